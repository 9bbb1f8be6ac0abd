// Tags and background colours of the memo tree in the real program: the tag menu from the tags
// files (the default one, the user's with damaged positions, read once per run), tagging and
// colouring the current element from the main window's menus, and what the tree, the path
// status and the database show afterwards.
#include <core/Global.h>
#include <core/ProgramFolder.h>
#include <core/TagsFile.h>
#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <support/CpuClock.h>
#include <support/MemoFileRows.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

constexpr int Ok = 1;

// The entries of a pop-up of the main window as its menu shows them: captions, "|" for a
// separator, "*" after a ticked one.
QStringList menuEntries(platform::CommandBars &bars, const QString &key)
{
    // An unknown key gives the single entry "no menu", not an empty list. An empty result
    // therefore means that the pop-up exists but shows no entry, which the test without the
    // program's tags file relies on.
    QMenu *menu = bars.popupMenu(key);
    if (!menu)
        return {u"no menu"_s};
    // The menu is really opened and the events run before it is read, so the texts and ticks are
    // those of an opened menu. It is hidden again below, so the next call opens it afresh.
    menu->popup(QPoint(40, 40));
    QCoreApplication::processEvents();
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            entries << u"|"_s;
        else
            entries << action->text() + (action->isChecked() ? u"*"_s : u""_s);
    }
    menu->hide();
    return entries;
}

QString freshDatabase(const QTemporaryDir &dir, const QString &name)
{
    // QFile::copy does not overwrite, so each name may be used only once per directory. It also
    // takes over the permissions of the template, which may be read-only, hence the write
    // permission set afterwards.
    const QString path = dir.filePath(name);
    EXPECT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// A user tags file of these menu positions (NaN: the position is missing) with the user's
// names of the tags in it.
void writeUserTags(const QList<double> &positions)
{
    // The count includes the missing positions, position keys start at 1, and names are keyed by
    // the tag and not by its position. {30, NaN, 178, 0} gives a count of 4, positions 1, 3 and 4,
    // and names for 30, 178 and 0. The count is a qint16, so a list may hold at most 32767
    // entries.
    platform::PropertyBag bag;
    bag.WriteProperty(TagsFile::CountKey, QVariant::fromValue(qint16(positions.size())));
    for (int i = 0; i < positions.size(); ++i) {
        if (std::isnan(positions.at(i)))
            continue;
        bag.WriteProperty(TagsFile::PosKey(i + 1), positions.at(i));
        bag.WriteProperty(TagsFile::BezKey(int(positions.at(i))),
                          u"Eigener %1"_s.arg(int(positions.at(i))));
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(TagsFile::Write(TagsFile::UserPath(), bag));
}

// Runs the program with two memos below the root, the first of them current. The menu commands act
// on the current element, so the tests read their effect on memoId in the tree and in the
// database.
class TreeTagsAndColours : public testing::Test
{
protected:
    void SetUp() override
    {
        program = std::make_unique<test::RunningProgram>();
        // The rows go straight into the database, past the tree, so the tree has to be refreshed
        // before their nodes can be clicked.
        memoId = test::addMemoFileRow(program->database(), MemoSchema::RootID, 1, 10, u"Angebot Müller"_s);
        other = test::addMemoFileRow(program->database(), MemoSchema::RootID, 2, 10, u"Notiz"_s);
        program->memoWindow().memoTree().EditTree(u"Refresh"_s);
        program->clickNode(memoId);
    }
    void TearDown() override { program.reset(); }

    platform::CommandBars &bars() { return program->mainBars(); }
    platform::TreeNode node(const QString &id) { return program->tree().node(id); }
    // Reads the stored row and not the tree, so a test can tell what was saved from what is merely
    // shown.
    QVariant column(const QString &name) { return test::memoFileColumn(program->database(), name, memoId); }
    // What the tree paints behind the node's text.
    QColor background(const QString &id)
    {
        platform::TreeView &tree = program->tree();
        // The node index counts from 1 in the order in which the iterator visits the items, so the
        // second item visited is the node with index 2. If no item matches, the result is an
        // invalid colour, which equals no real one.
        int position = 1;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++position)
            if (position == node(id).index())
                return (*it)->data(0, Qt::BackgroundRole).value<QBrush>().color();
        return {};
    }

    std::unique_ptr<test::RunningProgram> program;
    QString memoId, other;
};

} // namespace

TEST_F(TreeTagsAndColours, TheDefaultTagMenuTagsTheElementAndThePathNamesTheTag)
{
    EXPECT_EQ(menuEntries(bars(), u"NodeTag"_s),
              (QStringList{u"Important"_s, u"To Do"_s, u"Red Flag"_s, u"Idea"_s,
                           u"Priority High"_s, u"Priority Normal"_s, u"Priority Low"_s,
                           u"Without Tag*"_s, u"|"_s, u"Tags &Customize..."_s}))
            << "an element without tag ticks \"Without Tag\"";
    // The key is "T" followed by the tag's number: T178 stores 178, ticks "Important", and the
    // node carries 178 as its tag picture.
    program->clickMenuItem(bars(), u"NodeTag"_s, u"T178"_s);
    EXPECT_EQ(column(u"Tag"_s).toInt(), 178);
    EXPECT_TRUE(menuEntries(bars(), u"NodeTag"_s).contains(u"Important*"_s));
    EXPECT_EQ(node(memoId).tagPicture(), 178);
    // Leaving the element and coming back makes the program write the path status for it again,
    // now with the name of the tag in front.
    program->clickNode(other);
    program->clickNode(memoId);
    EXPECT_EQ(program->statusPane(u"StatMsg"_s), u"Important » Memos\\Angebot Müller"_s);

    program->clickMenuItem(bars(), u"NodeTag"_s, u"T0"_s);
    // T0 removes the tag by storing NULL. toInt() would give 0 for a stored 0 as well, so the test
    // asks for isNull().
    EXPECT_TRUE(column(u"Tag"_s).isNull());
    EXPECT_EQ(node(memoId).tagPicture(), 0);
    EXPECT_TRUE(program->answers().shown().isEmpty()) << "no notice of something still to come";
}

TEST_F(TreeTagsAndColours, AChosenColourIsStoredAndShownAndTheMenuTicksIt)
{
    EXPECT_TRUE(menuEntries(bars(), u"NodeColor"_s).contains(u"No Color*"_s))
            << "a node without colour counts as white";
    program->clickMenuItem(bars(), u"NodeColor"_s, u"TreC18"_s);
    // The red part sits in the lowest byte: 255 is pure red, QColor(255, 0, 0), where Qt's own RGB
    // number 255 would be blue.
    EXPECT_EQ(column(u"Clr"_s).toInt(), 255);
    EXPECT_EQ(background(memoId), QColor(255, 0, 0));
    QStringList entries = menuEntries(bars(), u"NodeColor"_s);
    // Filtering by the star leaves the ticked entries, so this also proves that the tick has moved
    // away from "No Color".
    EXPECT_EQ(entries.filter(u"*"_s), QStringList{u"Bright Red*"_s});
    EXPECT_EQ(entries.size(), 19 + 3) << "the named colours, more colours, a line, no colour";
    // Entries 0 to 18 are the named colours, so mid(19) is the remaining three.
    EXPECT_EQ(entries.mid(19), (QStringList{u"More Colors..."_s, u"|"_s, u"No Color"_s}));

    // The colour dialog cancelled changes nothing.
    program->answers().answerWith([](QDialog &dialog) {
        EXPECT_TRUE(qobject_cast<QColorDialog *>(&dialog));
        dialog.reject();
    });
    program->clickMenuItem(bars(), u"NodeColor"_s, u"TreCMore"_s);
    EXPECT_EQ(column(u"Clr"_s).toInt(), 255);
    EXPECT_EQ(node(memoId).backColor(), 255);

    // No colour is stored as NULL.
    program->clickMenuItem(bars(), u"NodeColor"_s, u"TreC1"_s);
    EXPECT_TRUE(column(u"Clr"_s).isNull());
    // The refresh reads the node from the database again, so the -1 below comes from the stored
    // NULL and not from what the menu click left in the node.
    program->clickNode(MemoSchema::RootID);
    program->memoWindow().memoTree().EditTree(u"Refresh"_s);
    EXPECT_EQ(node(memoId).backColor(), -1) << "read again: no colour";
}

namespace {

// Starts the program without a memo window. The tags are read when the first one opens, so a test
// can put its tags file in place before it calls OeffneMemo.
class UserTagsFile : public testing::Test
{
protected:
    void SetUp() override
    {
        test::RunningProgram::Start start;
        start.argument = u"-"_s; // the tags file is written before a memo window opens
        program = std::make_unique<test::RunningProgram>(start);
    }
    void TearDown() override { program.reset(); }

    // Declared before the program and so destroyed after it: the databases in it are no longer in
    // use when the directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<test::RunningProgram> program;
};

} // namespace

TEST_F(UserTagsFile, ATagTwiceShowsOnceWithOneMessageAndASecondWindowReadsNothing)
{
    // Both cases end in the same fault. In the first, 30 is listed twice; in the second, the
    // missing position 2 takes over the 30 of position 1. Either way the menu keeps one 30,
    // followed by 178.
    const struct
    {
        const char *name;
        QList<double> positions;
        QStringList menu;
    } cases[] = {
            {"a position twice", {30, 178, 30, 0}, {u"Eigener 30"_s, u"Eigener 178"_s}},
            {"a missing position repeats the one before",
             {30, std::nan(""), 178, 0},
             {u"Eigener 30"_s, u"Eigener 178"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The tags are read once per run, so each case needs a new run. The old program is ended
        // first because make_unique would otherwise build the new one while the old one still
        // exists.
        program.reset();
        test::RunningProgram::Start start;
        start.argument = u"-"_s;
        program = std::make_unique<test::RunningProgram>(start);
        writeUserTags(c.positions);
        program->answers().answer(Ok);
        program->mainWindow().OeffneMemo(freshDatabase(dir, u"Erste %1.qxr"_s.arg(c.name)));
        // An ASSERT, because first() below must not be called on an empty list.
        ASSERT_EQ(program->answers().shown().size(), 1);
        EXPECT_EQ(program->answers().shown().first().title, u"Error on Tag character."_s);
        EXPECT_EQ(program->answers().shown().first().prompt, u"The Tag Directory is corrupt."_s);
        // The root is current: it has no tag.
        const QStringList menu = c.menu
                                 + QStringList{u"Without Tag*"_s, u"|"_s, u"Tags &Customize..."_s};
        EXPECT_EQ(menuEntries(program->mainBars(), u"NodeTag"_s), menu);

        // Another file now, but the run read its tags once: no message, the same menu.
        writeUserTags({179, 0});
        // Had the file been read again, tag 179 would replace the two entries in the menu. The
        // count of messages stays at the 1 from the first window.
        program->mainWindow().OeffneMemo(freshDatabase(dir, u"Zweite %1.qxr"_s.arg(c.name)));
        EXPECT_EQ(program->answers().shown().size(), 1);
        EXPECT_EQ(menuEntries(program->mainBars(), u"NodeTag"_s), menu);
        EXPECT_FALSE(program->tree().pictureSource()(30).isNull()) << "the pictures, too";
    }
}

TEST_F(UserTagsFile, AFileOfThirtyThousandTagsOpensTheFirstWindowWithinTwoSeconds)
{
    // The tags all differ, so no message is due. Comparing each position with all those before it
    // would take about 450 million comparisons (30000 * 29999 / 2), which is the kind of growth
    // the limit is meant to catch.
    constexpr int Tags = 30000;
    QList<double> positions;
    for (int tag = 1; tag <= Tags; ++tag)
        positions << tag;
    writeUserTags(positions);
    // Started after the file is written, so only the opening counts. Processor time leaves out the
    // waiting on a busy machine.
    const test::CpuClock cpu;
    program->mainWindow().OeffneMemo(freshDatabase(dir, u"Memos.qxr"_s));
    EXPECT_LT(cpu.elapsed(), 2000.0) << "milliseconds of processor time";
    ASSERT_TRUE(program->hasMemoWindow());
    EXPECT_TRUE(program->answers().shown().isEmpty());
    // Read from the command bar's own items, without popping up a menu of 30000 entries. The line
    // that an opened menu shows is no item here, hence Tags + 2 and not + 3.
    const QList<platform::CommandEntry *> items = program->mainBars().tool(u"NodeTag"_s)->items();
    ASSERT_EQ(items.size(), Tags + 2) << "each tag, Without Tag and Customize";
    EXPECT_EQ(items.at(Tags - 1)->tool()->Caption(), u"Eigener %1"_s.arg(Tags));
}

TEST_F(UserTagsFile, ADamagedFileIsReportedAndTheDefaultMenuStandsIn)
{
    QFile damaged(TagsFile::UserPath());
    // QFile::open creates the file but not its folder.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(damaged).absolutePath()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("QXPB\x01\xff\xff\xff\x7f", 9);
    // Closed before the memo opens, so that the bytes are written out by the time the program
    // reads them.
    damaged.close();
    program->answers().answer(Ok);
    program->mainWindow().OeffneMemo(freshDatabase(dir, u"Memos.qxr"_s));
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_TRUE(program->answers().shown().first().prompt.contains(u"Tags.dat can not be read."_s))
            << program->answers().shown().first().prompt.toStdString();
    EXPECT_EQ(menuEntries(program->mainBars(), u"NodeTag"_s).first(), u"Important"_s);
    EXPECT_TRUE(QFile::exists(TagsFile::UserPath())) << "the user's file stays as it was";
}

TEST_F(UserTagsFile, WithoutTheProgramTagsFileEveryWindowReportsItAndTheTreeStillWorks)
{
    // Only the program's own lookups move to the empty folder; freshDatabase still copies its
    // template from the test's binary directory.
    Global::SetProgramFolder(dir.path()); // a program folder without res/tagse.dat
    for (const QString &name : {u"Eins.qxr"_s, u"Zwei.qxr"_s}) {
        SCOPED_TRACE(name.toStdString());
        program->answers().answer(Ok);
        program->mainWindow().OeffneMemo(freshDatabase(dir, name));
        ASSERT_TRUE(program->hasMemoWindow());
        // The list of shown boxes grows over both rounds: 1 after the first window, 2 after the
        // second. A failed start is thus reported anew for each window, unlike the user's tags,
        // which are read once per run.
        ASSERT_EQ(program->answers().shown().size(), name == u"Eins.qxr"_s ? 1 : 2);
        const test::ShownBox &report = program->answers().shown().last();
        EXPECT_TRUE(report.title.contains(u"Procedure: \"Tags Initialization: "_s))
                << report.title.toStdString();
        EXPECT_TRUE(report.prompt.contains(u"Path of Settings: "_s + Global::SettingPath));
    }
    EXPECT_TRUE(menuEntries(program->mainBars(), u"NodeTag"_s).isEmpty()) << "no tag menu";
    // Creating a folder shows that the tree can still be changed after the tags failed to load.
    program->newFolder();
    EXPECT_EQ(program->memoWindow().aktNode.Picture, 2);
}
