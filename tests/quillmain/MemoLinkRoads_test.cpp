// Links that meet a changed world in the running program: a link cell whose target element is
// gone, whose cell block is outside the sheet, a link followed from the preview while the memo
// being left has unsaved input, and link texts from memo content that must not open anything
// unsafe.
#include <core/cTooltips.h>
#include <editors/calc/LinkCell.h>
#include <features/archive/frmLinkToolTip.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/GridMouse.h>
#include <support/HostileFiles.h>
#include <support/ManualTipTimers.h>
#include <support/OpenedAddresses.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <controls/OleColor.h>
#include <controls/TWXLineHover.h>

#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// Drives the whole program through test::RunningProgram and checks what following a memo link does
// to the windows, the grid, the tree and the stored memos. The fixture starts its tests in a new
// calculation memo; memoLink builds a link text from the memo window current at that moment,
// putLink writes it into a cell, and a click on the cell or in the link preview follows it.
// Answers to message boxes are queued before the step that raises them, and answers().shown()
// lists the boxes that came. A parameterised suite at the end checks what reaches the desktop.
enum { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// The running program is a member, so it outlives TearDown and closes only when the fixture is
// destroyed. A question raised by that closing must therefore be answered in advance.
class MemoLinkRoads : public testing::Test
{
protected:
    // Leaves the new calculation memo open, so program.grid() can be used at once. Its key is kept
    // for links to it and for finding it in the tree again.
    void SetUp() override { calcId = program.newCalcMemo(); }
    // Queues a No for the save question that unsaved input raises on closing. hasMemoWindow is
    // asked first because a test may have closed its memo window, as the balloon tip test does.
    void TearDown() override
    {
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }
    // The kind letter and the database path share one field, with no bar between them. Kind T with
    // position 1_4_2_5_3 gives L|T, the path, then the database id, the element id and 1_4_2_5_3,
    // each followed by a bar. Path and id come from the current memo window, so call this before
    // another database is opened if the link is to lead back.
    QString memoLink(const QString &kind, const QString &elementId, const QString &position)
    {
        frmMemo &memo = program.memoWindow();
        return u"L|"_s + kind + memo.DBPfad + u"|"_s + memo.aktDBID + u"|"_s + elementId + u"|"_s
               + position + u"|"_s;
    }
    // Writes the formula straight into the sheet, without mouse or keys, so the link is placed but
    // not followed. Column comes before row, as in clickCell.
    void putLink(int col, int row, const QString &target)
    {
        program.grid().sheet().setFormula(col, row, LinkCell::Formula(target, u"Ziel"_s));
    }

    test::RunningProgram program;
    QString calcId;
};

} // namespace

TEST_F(MemoLinkRoads, ALinkToAnElementThatIsGoneSaysSoAndLeavesTheProgramUsable)
{
    // A fresh GUID in the braced upper-case form cannot be the key of an element in this database.
    const QString gone = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    putLink(1, 1, memoLink(u"M"_s, gone, u"<PipeEnd>"_s));
    program.answers().answer(AnswerOk);
    program.clickCell(1, 1);
    // The test stops here if no box came, because last() needs a list that is not empty.
    ASSERT_FALSE(program.answers().shown().isEmpty());
    EXPECT_EQ(program.answers().shown().last().title, u"The Memo Element was not found."_s);
    // A follow that ends early must not leave the menu bar or the memo window disabled, or the
    // user could not go on.
    EXPECT_TRUE(program.mainWindow().menuBar()->isEnabled());
    EXPECT_TRUE(program.memoWindow().isEnabled());
}

TEST_F(MemoLinkRoads, ALinkToAnElementInTheRecycleBinSaysItWasDeleted)
{
    const QString textId = program.newTextMemo();
    program.typeText(u"bald gelöscht"_s);
    // Going to the other memo and back leaves the typed text once before the delete, so the last
    // check can look for it in the store.
    program.clickNode(calcId);
    program.clickNode(textId);
    // Answers the question that the Delete command asks. It counts as the first of the two boxes
    // expected below.
    program.answers().answer(AnswerYes);
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Delete"_s);
    // Back to the calculation memo, since putLink writes into the grid of the memo that is open.
    program.clickNode(calcId);
    putLink(1, 1, memoLink(u"M"_s, textId, u"<PipeEnd>"_s));
    program.answers().answer(AnswerOk);
    program.clickCell(1, 1);
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().last().title, u"The Memo Element was not found."_s);
    // The element still exists in the recycle bin, so the follow could have opened it; the message
    // alone would not show that it did not.
    EXPECT_NE(program.memoWindow().aktNode.DataKey, textId);
    EXPECT_TRUE(program.mainWindow().menuBar()->isEnabled());
    // Deleting keeps the content in the database, which is why this link differs from one to an
    // element that is gone.
    EXPECT_TRUE(program.storedText(textId).contains(u"bald gelöscht"_s));
}

TEST_F(MemoLinkRoads, ACellBlockOutsideTheSheetLeavesAValidActiveCell)
{
    // A second memo gives each round a place to jump from, so arriving at the calculation memo is
    // a real change of memo.
    const QString textId = program.newTextMemo();
    program.typeText(u"Anderes"_s);
    program.clickNode(calcId);
    // The linked block lay in rows and on a sheet that no longer exist.
    for (const QString &position : {u"1_900_2_950_3"_s, u"7_2_2_3_3"_s}) {
        SCOPED_TRACE(position.toStdString());
        // The first round ends in the calculation memo, so the second has to leave it again before
        // it jumps.
        program.clickNode(textId);
        // The position reads sheet, first row, first column, last row, last column. 1_900_2_950_3
        // asks for rows 900 to 950 on sheet 1, and 7_2_2_3_3 for an ordinary block on sheet 7.
        program.mainWindow().Jump2BookmarkHook(memoLink(u"T"_s, calcId, position), false);
        // The checks below use the grid, so they make sense only once the calculation memo is the
        // open one.
        ASSERT_EQ(program.memoWindow().aktNode.DataKey, calcId);
        G::SpreadGrid &grid = program.grid();
        EXPECT_GE(grid.activeRow(), 1);
        EXPECT_LE(grid.activeRow(), grid.sheet().maxRows());
        // Sheet 1 is expected in both rounds: the first link names it, and the second names sheet
        // 7 and must not move the workbook there.
        EXPECT_EQ(grid.workbook().activeSheet(), 1);
    }
}

TEST_F(MemoLinkRoads, FollowingFromThePreviewKeepsTheInputOfTheMemoLeft)
{
    const QString textId = program.newTextMemo();
    program.typeText(u"Ziel der Vorschau"_s);
    program.clickNode(calcId);
    // The cell is clicked while it is still empty; a click after putLink would follow the link at
    // once.
    program.clickCell(1, 1);
    putLink(1, 1, memoLink(u"M"_s, textId, u"<PipeEnd>"_s));
    program.typeIntoCell(2, 2, u"ungespeichert"_s);
    // Without unsaved input the test would prove nothing about keeping it.
    ASSERT_TRUE(program.saveEnabled());
    // Makes the link cell active without a click, so that Preview finds the link and nothing is
    // followed yet.
    program.grid().setActiveCell(1, 1);
    program.clickMenuItem(program.mainBars(), u"Links"_s, u"Preview"_s);
    // The preview is looked up by object name among the main window's children and may be missing,
    // hence the null test before its members are used.
    auto *preview = program.mainWindow().findChild<frmLinkToolTip *>(u"frmLinkToolTip"_s);
    ASSERT_TRUE(preview && preview->hovOpen->isVisible());
    // The link row has the window's colour.
    EXPECT_EQ(OleColor::TranslateColor(preview->hovOpen->BackColor()),
              preview->palette().color(QPalette::Window));
    QTest::mouseClick(preview->hovOpen, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, textId);
    EXPECT_FALSE(preview->isVisible());
    // The value is read after returning to the memo, so it has been through leaving and reopening
    // and is not just what the old grid still showed.
    program.clickNode(calcId);
    EXPECT_EQ(program.grid().sheet().text(2, 2), u"ungespeichert"_s);
}

TEST(MemoLinkPreview, FollowingFromAPreviewInATextMemoAsksFirstAndCancelStays)
{
    // Automatic saving is switched off so that leaving a changed memo asks. The setting goes in at
    // the start, which is why this test builds its own program and does not use the fixture.
    test::RunningProgram::Start asking;
    asking.autoSave = false;
    test::RunningProgram program(asking);
    const QString target = program.newTextMemo();
    program.typeText(u"Ziel"_s);
    // Creating the next memo leaves the changed target memo, and this Yes saves it.
    program.answers().answer(AnswerYes);
    const QString source = program.newTextMemo();
    frmMemo &memo = program.memoWindow();
    const QString link = u"L|M"_s + memo.DBPfad + u"|"_s + memo.aktDBID + u"|"_s + target
                         + u"|<PipeEnd>|"_s;
    program.typeText(u"neu "_s);
    memo.LinkInsert(u"LinkQXkit"_s, link, u"Zum Ziel"_s, true);
    ASSERT_TRUE(program.saveEnabled());
    // The text is now "neu Zum Ziel". The link text starts at offset 4, so offset 6 puts the caret
    // inside it, after "Zu", where Preview can find the link.
    program.editor().setSelStart(6);
    program.clickMenuItem(program.mainBars(), u"Links"_s, u"Preview"_s);
    auto *preview = program.mainWindow().findChild<frmLinkToolTip *>(u"frmLinkToolTip"_s);
    ASSERT_TRUE(preview && preview->hovOpen->isVisible());
    // Cancel must stop the follow altogether: the source memo stays open, with its text and its
    // unsaved state.
    program.answers().answer(AnswerCancel);
    QTest::mouseClick(preview->hovOpen, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    // The question about the target memo, then the one about this memo.
    EXPECT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, source);
    EXPECT_TRUE(program.editor().text().contains(u"neu"_s));
    EXPECT_TRUE(program.saveEnabled());
    // The memo is still unsaved, so closing the program at the end of the test asks once more.
    program.answers().answer(AnswerNo);
}

// The preview of a link whose memo database is a FIFO or a link to an endless device names
// the file and what it is, rather than calling it deleted or moved.
TEST_F(MemoLinkRoads, ThePreviewOfALinkIntoAFifoOrADeviceSaysWhatStandsThere)
{
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never comes to an end,
    // so a preview that simply read the path would hang or run on without limit.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"Rohr.qxr"_s);
    const QString zero = dir.filePath(u"Null.qxr"_s);
    test::makeFifo(fifo);
    test::makeLink(u"/dev/zero"_s, zero);
    const struct
    {
        QString path;
        QString kind;
    } cases[] = {{fifo, u"is a FIFO"_s}, {zero, u"is a device"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // The ids are random, as neither path holds a database they could come from. The link is
        // put together by hand because memoLink would insert the path of the open database.
        const QString elsewhere = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        const QString target = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        putLink(1, 1, u"L|M"_s + c.path + u"|"_s + elsewhere + u"|"_s + target + u"|<PipeEnd>|"_s);
        program.grid().setActiveCell(1, 1);
        {
            // The guard covers only the preview command, the step in which the path might be read.
            const test::HostileReadGuard guard(c.path);
            program.clickMenuItem(program.mainBars(), u"Links"_s, u"Preview"_s);
            EXPECT_FALSE(guard.waitedOnFifo());
        }
        auto *preview = program.mainWindow().findChild<frmLinkToolTip *>(u"frmLinkToolTip"_s);
        ASSERT_TRUE(preview && preview->lblInf->isVisible());
        const QString said = preview->lblInf->text();
        EXPECT_TRUE(said.contains(c.path)) << said.toStdString();
        EXPECT_TRUE(said.contains(c.kind)) << said.toStdString();
        EXPECT_FALSE(said.contains(u"deleted or moved"_s)) << said.toStdString();
        // Hidden again so that the visibility check of the second round can be met only by a
        // preview shown anew.
        preview->hide();
    }
}

TEST_F(MemoLinkRoads, ALinkIntoAClosedReadOnlyDatabaseFileOpensItForReading)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(u"Archiv 2019.qxr"_s);
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, other));
    // With only the owner's read permission left, the file can be opened for reading but not for
    // writing.
    QFile::setPermissions(other, QFile::ReadOwner);
    const QString root = u"{00000001-0000-0000-0000-000000000000}"_s;
    putLink(1,
            1,
            u"L|O"_s + other + u"|{0A1B2C3D-0000-1111-2222-333344445555}|"_s + root
                    + u"|<PipeEnd>|"_s);
    program.clickCell(1, 1);
    // No box is expected. Each one that did come is reported with its title and text, which says
    // more than a wrong count.
    for (const test::ShownBox &box : program.answers().shown())
        ADD_FAILURE() << box.title.toStdString() << ": " << box.prompt.toStdString();
    // The first database keeps its window and the linked one gets a second.
    EXPECT_EQ(program.mainWindow().Documents->count(), 2);
    EXPECT_EQ(program.memoWindow().DBPfad, other);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, root);
    EXPECT_TRUE(program.mainWindow().menuBar()->isEnabled());
}

TEST_F(MemoLinkRoads, ALinkIntoAnotherOpenDatabaseMakesItsWindowCurrent)
{
    program.typeIntoCell(1, 1, u"in A"_s);
    // Built now, while database A is current; after OeffneMemo the same call would name the second
    // database.
    const QString linkToA = memoLink(u"T"_s, calcId, u"1_4_2_5_3"_s);
    const QString pathA = program.memoWindow().DBPfad;
    QTemporaryDir dir;
    const QString other = dir.filePath(u"Zweite.qxr"_s);
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, other));
    // The copy needs write permission because a calculation memo is added to it next.
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    program.mainWindow().OeffneMemo(other);
    ASSERT_EQ(program.memoWindow().DBPfad, other);
    program.newCalcMemo();
    program.typeIntoCell(3, 3, u"in B"_s);
    putLink(1, 1, linkToA);
    program.clickCell(1, 1);
    EXPECT_EQ(program.memoWindow().DBPfad, pathA);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, calcId);
    // In the second database cell (1, 1) holds the link itself, so this text can come only from
    // the memo in A.
    EXPECT_EQ(program.grid().sheet().text(1, 1), u"in A"_s);
    // The position gives rows before columns and the range columns before rows: 1_4_2_5_3 is sheet
    // 1, row 4, column 2 to row 5, column 3, hence {2, 4, 3, 5}.
    EXPECT_EQ(program.grid().selection(), (G::CellRange{2, 4, 3, 5}));
    EXPECT_TRUE(program.mainWindow().menuBar()->isEnabled());
    EXPECT_TRUE(program.memoWindow().isEnabled());
}

TEST_F(MemoLinkRoads, ALinkToItsOwnMemoKeepsTheInputAndShowsTheBlock)
{
    program.typeIntoCell(1, 1, u"eigener Wert"_s);
    // The link sits in cell (2, 2), outside the block it points to, so the selection checked below
    // cannot come from the click alone.
    putLink(2, 2, memoLink(u"T"_s, calcId, u"1_4_2_5_3"_s));
    program.clickCell(2, 2);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, calcId);
    EXPECT_EQ(program.grid().sheet().text(1, 1), u"eigener Wert"_s);
    EXPECT_EQ(program.grid().selection(), (G::CellRange{2, 4, 3, 5}));
    EXPECT_TRUE(program.storedText(calcId).contains(u"eigener Wert"_s));
}

TEST_F(MemoLinkRoads, ALinkToAFolderSelectsTheFolder)
{
    const QString folder = program.newFolder();
    // The new folder may have become the current element; the link has to go into the calculation
    // memo's grid.
    program.clickNode(calcId);
    putLink(1, 1, memoLink(u"O"_s, folder, u"<PipeEnd>"_s));
    program.clickCell(1, 1);
    // The memo window and the tree are checked separately, since both have to move to the folder.
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, folder);
    EXPECT_EQ(program.tree().selectedNode().dataKey(), folder);
}

TEST_F(MemoLinkRoads, ABalloonTipGoesWithTheMemoWindowItWasShownFor)
{
    test::ManualTipTimers timers;
    cTooltips *tips = program.mainWindow().tooltips();
    ASSERT_TRUE(tips);
    // Set before the mouse moves, so that the delays of the tip are run by the test and not by the
    // clock.
    tips->setTimers(timers.factory());
    putLink(2, 2, u"https://example.org"_s);
    program.grid().sheet().setNote(3, 3, u"Anna:\r\nBitte prüfen"_s);
    test::moveMouseOnto(program.grid(), 3, 3);
    // The tip must really be up before the window closes, or its absence afterwards would mean
    // nothing.
    ASSERT_TRUE(timers.passShowDelay());
    ASSERT_TRUE(tips->isShown());
    frmMDI &main = program.mainWindow();
    ASSERT_TRUE(main.Documents->closeDocument(main.Documents->activeKey()));
    // Lets work that closing the window has posted to the event loop run before the tip is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(tips->isShown());
    // A delay still running when the window went shows nothing later.
    timers.passShowDelay();
    timers.passAutoHide();
    EXPECT_FALSE(tips->isShown());
}

namespace {

// One link text with the outcome expected of it. An empty opened list means that nothing may reach
// the desktop.
struct HostileLink
{
    const char *name;
    QString target;
    QStringList opened; // what reaches the desktop
    bool message;       // the user is told why nothing opened
};

class HostileLinkCell : public testing::TestWithParam<HostileLink>
{};

} // namespace

TEST_P(HostileLinkCell, OpensNothingUnsafeAndSaysWhy)
{
    const HostileLink &c = GetParam();
    // Created before the program and so destroyed after it, which lets it record throughout the
    // program's life.
    test::OpenedAddresses desktop;
    test::RunningProgram program;
    program.newCalcMemo();
    program.grid().sheet().setFormula(1, 1, LinkCell::Formula(c.target, u"Ziel"_s));
    // An answer is queued only where a box is expected; the count below then checks both that it
    // came and that no other did.
    if (c.message)
        program.answers().answer(AnswerOk);
    program.clickCell(1, 1);
    EXPECT_EQ(desktop.opened, c.opened);
    EXPECT_EQ(program.answers().shown().size(), c.message ? 1 : 0);
    EXPECT_TRUE(program.mainWindow().menuBar()->isEnabled());
    if (program.saveEnabled())
        program.answers().answer(AnswerNo);
}

// MailWithAttachment still opens, but cut off before the question mark. In the escaped case the
// percent sign is escaped again, %3F becoming %253F, so one decoding yields %3F and not a question
// mark. VeryLongPath is 9 + 20000 = 20009 characters long.
INSTANTIATE_TEST_SUITE_P(
        MemoLinkRoads,
        HostileLinkCell,
        testing::Values(HostileLink{"ScriptAddress", u"javascript:alert(1)"_s, {}, true},
                        HostileLink{"FileAddress", u"file:///etc/passwd"_s, {}, true},
                        HostileLink{"MailWithAttachment",
                                    u"mailto:a@example.org?attach=/etc/passwd"_s,
                                    {u"mailto:a@example.org"_s},
                                    false},
                        // The escaped "?" stays a literal part of the address: no header is formed.
                        HostileLink{"MailWithEscapedAttachment",
                                    u"mailto:a@example.org%3Fattach=/etc/passwd"_s,
                                    {u"mailto:a@example.org%253Fattach=/etc/passwd"_s},
                                    false},
                        HostileLink{"MemoLinkWithBrokenId",
                                    u"L|M/tmp/x.qxr|{1234|no-guid|<PipeEnd>|"_s,
                                    {},
                                    true},
                        HostileLink{"ControlCharacters", u"www.exa\u0001mple.org\r\n"_s, {}, true},
                        HostileLink{"VeryLongPath", u"/nowhere/"_s + QString(20000, u'a'), {}, true},
                        HostileLink{"MissingRelativePath", u"../../gibt-es-nicht.txt"_s, {}, true}),
        [](const testing::TestParamInfo<HostileLink> &info) {
            // GoogleTest puts this name into the test's own name, so it must be unique in the list
            // and made of letters, digits or underscores.
            return std::string(info.param.name);
        });
