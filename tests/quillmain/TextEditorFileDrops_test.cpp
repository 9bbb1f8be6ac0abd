// Files dragged from a file manager onto the text editor of the real memo window: a memo
// database opens, other files go to the memo window with their count and the drop point.
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/clsDragDrop.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/DocumentHost.h>
#include <platform/textcontrol/TextControl.h>

#include <support/GridDropEvents.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Holds what a single FilesDropped signal delivered, in the order of the signal's last three
// arguments. The connected lambda fills it as an aggregate, so the order of the members matters.
struct Handed
{
    int count = -1;
    QStringList files;
    QPoint twips;
};

// The fixture records each hand-over to the first memo window in handed, so a test can tell files
// passed on to the window from files opened directly.
class TextEditorFileDrops : public testing::Test
{
protected:
    TextEditorFileDrops()
    {
        // The memo has to exist before memoWindow() is asked for, because its window owns the drop
        // object connected below.
        program.newTextMemo();
        memo = &program.memoWindow();
        QObject::connect(&memo->textEditorDrops(),
                         &clsDragDrop::FilesDropped,
                         memo,
                         [this](int, const QStringList &files, int count, const QPoint &twips) {
                             handed.push_back({count, files, twips});
                         });
        // Ages the last drop by 5000 on the clock's scale, so that the next one counts as a new
        // drop. The test that sets it back by only 100 takes the other branch.
        memo->LastDragDrop = clsDragDrop::DragDropClock() - 5000;
    }

    // Creates a real file in the temporary directory and returns its path. A name ending in .qxr,
    // in upper or lower case, becomes a copy of the template database, so Lager.QXR can really be
    // opened; other names give empty files.
    QString file(const QString &name)
    {
        const QString path = dir.filePath(name);
        if (name.endsWith(u".qxr"_s, Qt::CaseInsensitive))
            QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path);
        else
            QFile(path).open(QIODevice::WriteOnly);
        // QFile::copy takes over the template's permissions. Setting them here gives the copy
        // owner write access even when the template is read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // Drags the files over the editor and drops them there as a file manager does: the action
    // the file manager is told, IgnoreAction when the drop was refused.
    Qt::DropAction drop(const QStringList &paths, QPoint at = {100, 50})
    {
        // The events only point to the mime data, so it has to stay alive until the last of them
        // has been sent.
        const auto data = test::filesData(paths);
        QWidget *target = program.editor().viewport();
        QDragEnterEvent enter(at, test::OfferedActions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // A refused enter ends the drag here: neither a move nor a drop follows, and the caller
        // sees IgnoreAction.
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(at, test::OfferedActions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(QPointF(at), test::OfferedActions, data.get(), Qt::LeftButton, {});
        // The drop starts with the action the move event ended with, so a choice made by the
        // editor while dragging carries over.
        dropped.setDropAction(move.dropAction());
        QApplication::sendEvent(target, &dropped);
        QCoreApplication::processEvents();
        return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
    }

    int documents() const { return program.mainWindow().Documents->count(); }

    test::RunningProgram program;
    frmMemo *memo = nullptr;
    QTemporaryDir dir;
    std::vector<Handed> handed;
};

// The document count rises by one per case, even when three files are dropped together, and the
// first path becomes the database of the current window.
TEST_F(TextEditorFileDrops, AMemoDatabaseDroppedOnTheEditorOpensIt)
{
    struct Case
    {
        const char *name;
        QStringList files;
    };
    const Case cases[] = {
            {"one memo database", {u"Kunden.qxr"_s}},
            {"a memo database first, others after", {u"Lager.QXR"_s, u"notes.txt"_s, u"b.pdf"_s}},
    };
    int expected = documents();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList paths;
        for (const QString &name : c.files)
            paths << file(name);
        // The case before has opened another database, so the current memo window may be a
        // different one. It is fetched again and its last drop aged as in the constructor.
        memo = &program.memoWindow();
        memo->LastDragDrop = clsDragDrop::DragDropClock() - 5000;
        drop(paths);
        QCoreApplication::processEvents();
        EXPECT_EQ(documents(), ++expected);
        ASSERT_TRUE(Global::CurrentMemoWindow);
        EXPECT_EQ(Global::CurrentMemoWindow->DBPfad, paths.first());
        EXPECT_TRUE(handed.empty());
        EXPECT_TRUE(program.answers().shown().isEmpty());
    }
}

TEST_F(TextEditorFileDrops, OtherFilesGoToTheMemoWindowWithCountListAndPointInTwips)
{
    const QStringList paths{file(u"a.txt"_s), file(u"b.pdf"_s), file(u"c.docx"_s)};
    // Each file of a kind the editor embeds is asked for; "Abort process" skips it.
    program.answers().answer(10).answer(10).answer(10);
    EXPECT_EQ(drop(paths, {100, 50}), Qt::CopyAction);
    // Three files make one signal, not three.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].count, 3);
    // The list ends with an additional empty entry, so it holds four strings while the count says
    // 3.
    EXPECT_EQ(handed[0].files, paths + QStringList{QString()});
    // A pixel is 15 twips here: 100 x 15 = 1500 and 50 x 15 = 750.
    EXPECT_EQ(handed[0].twips, QPoint(1500, 750));
    EXPECT_EQ(program.editor().text(), QString());
    QCoreApplication::processEvents();
    ASSERT_EQ(program.answers().shown().size(), 3);
    for (const test::ShownBox &box : program.answers().shown())
        EXPECT_EQ(box.title, u"Please select..."_s);
}

// Both kinds of file are refused, since opening a database by a drop needs the right as much as
// adding a file does.
TEST_F(TextEditorFileDrops, ADropIsNotTakenWithoutTheEditRight)
{
    // As the window has it without the right: its editor read-only.
    memo->rEdit = false;
    program.editor().setEditMode(platform::TextControl::ReadOnly);
    const int before = documents();
    EXPECT_EQ(drop({file(u"Kunden.qxr"_s)}), Qt::IgnoreAction);
    EXPECT_EQ(drop({file(u"a.txt"_s)}), Qt::IgnoreAction);
    EXPECT_EQ(documents(), before);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(program.editor().text(), QString());
    memo->rEdit = true;
}

TEST_F(TextEditorFileDrops, ADropRightAfterTheWindowsOwnDropHandlingIsLeftToTheEditor)
{
    const int before = documents();
    // Only 100 back on the clock, this counts as the tail of a drop the window has just handled,
    // so no signal may arrive.
    memo->LastDragDrop = clsDragDrop::DragDropClock() - 100;
    drop({file(u"Kunden.qxr"_s)});
    QCoreApplication::processEvents();
    EXPECT_TRUE(handed.empty());
    // The editor's own drop handling opens the memo database just the same, and the memo
    // stays unchanged.
    EXPECT_EQ(documents(), before + 1);
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

TEST(clsDragDrop, PointsAndLists)
{
    struct Case
    {
        QPoint pixels, twips;
    };
    // The negative point shows that the sign survives the conversion: -4 x 15 = -60, beside 7 x 15
    // = 105.
    for (const Case &c :
         {Case{{100, 50}, {1500, 750}}, Case{{0, 0}, {0, 0}}, Case{{-4, 7}, {-60, 105}}})
        EXPECT_EQ(clsDragDrop::PixelsToTwips(c.pixels), c.twips);
    // The closing empty entry makes four strings of three names, and even an empty list comes back
    // with that one entry.
    EXPECT_EQ(clsDragDrop::DropList({u"a"_s, u"b"_s, u"c"_s}).size(), 4);
    EXPECT_EQ(clsDragDrop::DropList({}), QStringList{QString()});
}

} // namespace
