// Calculation memos in the running program, worked as a user works them: a new calculation memo
// from the menu, typing into cells, Undo and Redo from the menus and the toolbar, saving and
// opening again with the memo's named cells.
#include <controls/SprSel.h>
#include <core/GlobalMessages.h>
#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/FunctionBar.h>
#include <editors/calc/clsSpread.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/Workbook.h>
#include <platform/shell/ShellExecute.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// Runs calculation memos in a complete program and checks what a user would see: cells, function
// bar, status panes, toolbar states and the text stored for the search. Input goes in through the
// RunningProgram helpers or as Qt key and mouse events, and the results are read from the sheet
// and the bars. Answers to message boxes and dialogs are queued before the action that opens them,
// because the box holds up the test until it is answered. The numbers are the message box results
// for OK and No. Tests that reopen a memo save it first, so they see what the database holds.
enum { AnswerOk = 1, AnswerNo = 7 };

// Each test gets a new fixture and with it a program of its own. Cell positions are given column
// first, then row, both counted from 1: (1, 4) is A4 and (2, 1) is B1.
class DockedCalcMemo : public testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the answer is queued when the program
    // closes. It is queued just for a changed memo, since otherwise no question would use it up.
    void TearDown() override
    {
        // The program's end asks about a changed memo even with automatic saving.
        if (program->hasMemoWindow() && saveEnabled())
            program->answers().answer(AnswerNo);
    }

    frmMemo &memo() const { return program->memoWindow(); }
    G::Sheet &sheet() const { return program->grid().sheet(); }
    FunctionBar &bar() const { return *memo().calc().panFunc; }
    // The tests read the state of the Save button as the sign that the memo has unsaved changes.
    bool saveEnabled() const { return program->memoBars().tool(u"Save"_s)->Enabled(); }
    // Text typed into the go-to box and Enter.
    void typeIntoGoToBox(const QString &text)
    {
        auto *edit = static_cast<QLineEdit *>(bar().goToEdit());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // The characters are sent as text with an unknown key code, so letters such as ö and ß
        // arrive as they are, whatever the keyboard layout.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Text typed into the formula entry and Enter.
    void typeIntoFormulaEntry(const QString &text)
    {
        QLineEdit *entry = bar().txtFunc;
        // The click comes before selectAll because a click sets the cursor and drops a selection.
        // The first typed character then replaces the whole old content.
        QTest::mouseClick(entry, Qt::LeftButton);
        entry->selectAll();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(c), {});
        QTest::keyClick(entry, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Another element and back: the memo is read from the database again.
    void openAgain(const QString &id)
    {
        program->clickNode(u"{00000001-0000-0000-0000-000000000000}"_s);
        program->clickNode(id);
    }

    std::unique_ptr<test::RunningProgram> program = std::make_unique<test::RunningProgram>();
};

} // namespace

// Covers the state before anything is typed: the grid and its format bar are visible, the text
// format bar is hidden, and Save is off.
TEST_F(DockedCalcMemo, ANewCalculationMemoOpensInTheGridWithItsBars)
{
    const QString id = program->newCalcMemo(u"Haushaltsbuch Müller's"_s);
    EXPECT_EQ(memo().aktNode.Picture, MemoContent::CalcMemo);
    EXPECT_TRUE(program->grid().isVisible());
    EXPECT_TRUE(bar().isVisible());
    EXPECT_TRUE(memo().findChild<QToolBar *>(u"FormatXL"_s)->isVisible());
    EXPECT_FALSE(memo().findChild<QToolBar *>(u"Format"_s)->isVisible());
    EXPECT_EQ(sheet().maxColumns(), 100);
    EXPECT_EQ(sheet().maxRows(), 100);
    // The marker in Tag stands for a memo that has not been stored yet; the first save empties it,
    // as the test of the saved grid checks.
    EXPECT_EQ(program->grid().Tag, MemoContent::NewCalcMarker);
    EXPECT_EQ(program->statusPane(u"StatMemo"_s), u"<New Calculation Memo>"_s);
    EXPECT_FALSE(saveEnabled());
    // Nothing typed, nothing to keep: leaving it writes no rows.
    program->clickNode(u"{00000001-0000-0000-0000-000000000000}"_s);
    EXPECT_TRUE(program->storedText(id).isEmpty());
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

// Two typed cells make two undo steps, which are taken back and repeated by different routes:
// menu, toolbar button, submenu entry and Ctrl+Z. All of them have to work on the same history.
TEST_F(DockedCalcMemo, UndoAndRedoFromTheMenuAndTheToolbarStepThroughTheTypedCells)
{
    program->newCalcMemo();
    program->typeIntoCell(1, 1, u"12"_s);
    program->typeIntoCell(1, 2, u"30"_s);
    ASSERT_EQ(sheet().text(1, 2), u"30"_s);
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(program->mainBars().tool(u"Undo"_s)->Enabled());

    program->clickMenuItem(program->mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    EXPECT_TRUE(sheet().text(1, 2).isEmpty());
    EXPECT_EQ(sheet().text(1, 1), u"12"_s);
    program->click(program->mainBars(), u"Rueckg"_s);
    EXPECT_TRUE(sheet().text(1, 1).isEmpty());
    // Going back to the first state makes the memo count as unchanged again, so Save is off as
    // well as Undo.
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(program->mainBars().tool(u"Undo"_s)->Enabled());

    program->clickMenuItem(program->mainBars(), u"mnuBearbeiten"_s, u"Redo"_s);
    EXPECT_EQ(sheet().text(1, 1), u"12"_s);
    // The step for A1 is already redone, so redoing all has just A2 left to bring back.
    program->clickMenuItem(program->mainBars(), u"Wdhlng"_s, u"WdhlngAlle"_s);
    EXPECT_EQ(sheet().text(1, 2), u"30"_s);
    EXPECT_TRUE(saveEnabled());
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(sheet().text(1, 2).isEmpty());
    // No command on the way said it is not built yet.
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(DockedCalcMemo, TheSavedGridWithItsNamedCellsComesBackAndTheSearchCopyHoldsTheCells)
{
    const QString id = program->newCalcMemo();
    program->typeIntoCell(1, 1, u"Öl"_s);
    program->typeIntoCell(2, 2, u"O'Neil"_s);
    // A text typed into the go-to box that is no cell reference names the active cell, so B2 has
    // to be active first.
    program->clickCell(2, 2);
    typeIntoGoToBox(u"Kunde"_s);
    // The list ends in a tilde after the name is typed. Once the memo has been saved and read
    // back, the tilde is gone.
    EXPECT_EQ(bar().listText(), u"B2|Kunde|~"_s);
    program->click(program->memoBars(), u"Save"_s);
    EXPECT_FALSE(saveEnabled());
    // The search copy holds the filled cells between bars and leaves empty ones out, so A1 and B2
    // stand side by side.
    EXPECT_EQ(program->storedText(id), u"|Öl|O'Neil|"_s);
    EXPECT_TRUE(program->statusPane(u"StatMemo"_s).startsWith(u"Filed on "_s));
    EXPECT_TRUE(program->grid().Tag.isEmpty());

    openAgain(id);
    EXPECT_EQ(sheet().text(1, 1), u"Öl"_s);
    EXPECT_EQ(sheet().text(2, 2), u"O'Neil"_s);
    EXPECT_EQ(bar().names().names(), QStringList{u"Kunde"_s});
    EXPECT_EQ(bar().listText(), u"B2|Kunde|"_s);
    // Loading fills the cells and names without counting as a change and without leaving anything
    // to undo.
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(program->mainBars().tool(u"Undo"_s)->Enabled());
    program->clickCell(2, 2);
    // For a cell with a name the go-to box shows the name in place of the address B2.
    EXPECT_EQ(bar().goToText(), u"Kunde"_s);
    // A second save updates the rows the first one inserted.
    program->typeIntoCell(3, 3, u"7"_s);
    program->click(program->memoBars(), u"Save"_s);
    EXPECT_EQ(program->storedText(id), u"|Öl|O'Neil|7|"_s);
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(DockedCalcMemo, NumbersAndTheirSumAreSavedAndTheReopenedMemoShowsTheResult)
{
    const QString id = program->newCalcMemo(u"Ausgaben"_s);
    program->typeIntoCell(1, 1, u"12"_s);
    program->typeIntoCell(1, 2, u"30"_s);
    program->typeIntoCell(1, 3, u"8"_s);
    program->typeIntoCell(1, 4, u"=SUM(A1:A3)"_s);
    // 12 + 30 + 8 = 50.
    EXPECT_EQ(sheet().text(1, 4), u"50"_s);
    program->click(program->memoBars(), u"Save"_s);
    // The search copy takes the result of a formula, 50, and not its text.
    EXPECT_EQ(program->storedText(id), u"|12|30|8|50|"_s);

    openAgain(id);
    EXPECT_EQ(sheet().text(1, 4), u"50"_s);
    program->clickCell(1, 4);
    // The formula itself has to survive the saving, since a stored 50 alone would look the same in
    // the cell. The formula entry shows it, while the grid shows the result.
    EXPECT_EQ(bar().txtFunc->text(), u"=SUM(A1:A3)"_s);
    EXPECT_EQ(bar().goToText(), u"A4"_s);
    // The sum follows a changed number, typed into the formula entry this time.
    program->clickCell(1, 2);
    typeIntoFormulaEntry(u"40"_s);
    EXPECT_EQ(sheet().text(1, 4), u"60"_s);
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(DockedCalcMemo, TheGoToBoxJumpsNamesAndRefusesABackwardBlock)
{
    program->newCalcMemo();
    typeIntoGoToBox(u"A5:B1"_s);
    // A5:B1 runs backwards in its rows but forwards in its columns, and is put in order as A1:B5:
    // column 1, row 1 to column 2, row 5. The outer parentheses keep the commas in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(sheet().resolve(program->grid().selection()), (G::CellRange{1, 1, 2, 5}));
    program->answers().answer(AnswerOk);
    // D5:A1 runs backwards in its columns too, and that is refused with a message.
    typeIntoGoToBox(u"D5:A1"_s);
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().first().title, u"Invalid Entry."_s);
    EXPECT_EQ(program->answers().shown().first().prompt,
              u"You either need a valid cell reference or a valid name."_s);
    program->clickCell(3, 2);
    // ZZ would be column 702, far outside the 100 by 100 sheet, so ZZ900 is no cell here and
    // becomes a name for C2. Naming a cell counts as a change.
    typeIntoGoToBox(u"ZZ900"_s);
    EXPECT_EQ(bar().listText(), u"C2|ZZ900|~"_s);
    EXPECT_TRUE(saveEnabled());
}

TEST_F(DockedCalcMemo, ARemovedNameStaysRemovedAfterSavingAndOpeningAgain)
{
    const QString id = program->newCalcMemo();
    program->clickCell(2, 2);
    typeIntoGoToBox(u"Kunde"_s);
    program->clickCell(3, 3);
    typeIntoGoToBox(u"Größe"_s);
    program->click(program->memoBars(), u"Save"_s);
    openAgain(id);
    // The comparison includes the order: the names come back in the order in which they were
    // entered.
    ASSERT_EQ(bar().names().names(), (QStringList{u"Kunde"_s, u"Größe"_s}));

    auto *edit = static_cast<QLineEdit *>(bar().goToEdit());
    program->clickCell(2, 2);
    ASSERT_EQ(bar().goToText(), u"Kunde"_s);
    // The focus is set after the click on the cell, so that Delete goes to the go-to box and
    // removes the name. In the grid the same key clears the cell's content.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_TRUE(saveEnabled());
    program->click(program->memoBars(), u"Save"_s);
    openAgain(id);
    EXPECT_EQ(bar().names().names(), QStringList{u"Größe"_s});
    program->clickCell(2, 2);
    // Without its name the cell goes by its address again.
    EXPECT_EQ(bar().goToText(), u"B2"_s);
}

TEST_F(DockedCalcMemo, KeysAndTheContextMenuReachTheCommandsOfTheGrid)
{
    program->newCalcMemo();
    program->typeIntoCell(1, 1, u"Öl"_s);
    program->clickCell(1, 1);
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_C));
    // The copied text ends its row with a line break, even for a single cell.
    EXPECT_EQ(QApplication::clipboard()->text(), u"Öl\r\n"_s);
    program->clickCell(3, 1);
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(sheet().text(3, 1), u"Öl"_s);

    // Delete clears as one step; Ctrl+Z brings the cell back.
    program->clickCell(3, 1);
    program->pressKey(QKeySequence(Qt::Key_Delete));
    EXPECT_TRUE(sheet().text(3, 1).isEmpty());
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(sheet().text(3, 1), u"Öl"_s);

    // The right button opens the grid's context menu; its commands run in the grid.
    const std::optional<QRect> cell = program->grid().cellRect(3, 1);
    ASSERT_TRUE(cell);
    QWidget *viewport = program->grid().mainView()->viewport();
    // The cell's rectangle is in twips relative to the grid, and 15 twips make one pixel at 96
    // dpi. The centre is divided by 15 and then mapped into the viewport, which receives the
    // click.
    const QPoint at = viewport->mapFrom(&program->grid(),
                                        QPoint(cell->center().x() / 15, cell->center().y() / 15));
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    QMenu *menu = program->mainBars().popupMenu(u"ktxGridPopup"_s);
    ASSERT_TRUE(menu && menu->isVisible());
    QAction *cut = nullptr;
    for (QAction *action : menu->actions())
        if (action->objectName() == u"Cut")
            cut = action;
    ASSERT_TRUE(cut);
    // The action is triggered directly, so the menu is closed by hand and no popup is left open
    // for the steps that follow.
    menu->hide();
    cut->trigger();
    // The cut cell is marked until the insertion. Afterwards the text is in E5 and C1 is empty, so
    // cutting and inserting moves the content.
    EXPECT_TRUE(memo().calc().SprSel->isVisible());
    program->clickCell(5, 5);
    program->click(program->mainBars(), u"Insert"_s);
    EXPECT_EQ(sheet().text(5, 5), u"Öl"_s);
    EXPECT_TRUE(sheet().text(3, 1).isEmpty());

    // The comment entry opens the comment dialog; cancelled, it leaves the cell alone.
    program->answers().answerWith([](QDialog &dialog) { dialog.reject(); });
    program->clickMenuItem(program->mainBars(), u"ktxGridPopup"_s, u"CellTipAdd"_s);
    // A count of one also shows that the commands before this one raised no message.
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().first().title, u"Cell Comment"_s);
    EXPECT_TRUE(sheet().note(5, 5).isEmpty());
}

// A plain TEST, because the fixture would start its program before the body could change the
// locale.
TEST(DockedCalcMemoInAGermanRegion, TheFormulaEntryShowsSemicolonsAndDecimalCommas)
{
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        test::RunningProgram program;
        program.newCalcMemo();
        program.typeIntoCell(1, 1, u"1,25"_s);
        program.typeIntoCell(2, 1, u"=ROUND(A1;1)"_s);
        G::Sheet &sheet = program.grid().sheet();
        // The sheet keeps formulas in one neutral form, with a comma between arguments and no
        // equals sign. The semicolon is put back for display, and in the same way 1,25 is shown
        // with the decimal comma of the region.
        EXPECT_EQ(sheet.formula(2, 1), u"ROUND(A1,1)"_s);
        program.clickCell(2, 1);
        EXPECT_EQ(program.memoWindow().calc().panFunc->txtFunc->text(), u"=ROUND(A1;1)"_s);
        program.clickCell(1, 1);
        EXPECT_EQ(program.memoWindow().calc().panFunc->txtFunc->text(), u"1,25"_s);
        program.answers().answer(AnswerNo); // the end asks about the unsaved memo
    }
    QLocale::setDefault(was);
}

// Sorts the commands into lists by what they should do: run without a message, open an address, or
// open a dialog. It checks that the lists cover the grid's context menu, then runs the commands
// one after another on the same sheet.
TEST_F(DockedCalcMemo, EveryCalculationCommandOfTheMenusRunsInTheGrid)
{
    program->newCalcMemo();
    program->typeIntoCell(1, 1, u"2"_s);
    program->typeIntoCell(1, 2, u"1"_s);
    program->clickCell(1, 1);
    const QStringList built{u"Cut"_s,           u"Copy"_s,           u"Insert"_s,
                            u"InsertText"_s,    u"RowsInsOben"_s,    u"ColsInsLinks"_s,
                            u"TSortUp"_s,       u"TSortDown"_s,      u"RowsDel"_s,
                            u"ColsDel"_s,       u"CellContentDel"_s, u"CellFormatDel"_s,
                            u"CellFullDel"_s,   u"DeleteSplit"_s,    u"RowHeightIdeal"_s,
                            u"RowHide"_s,       u"RowShow"_s,        u"RowFix"_s,
                            u"ColWidthIdeal"_s, u"ColHide"_s,        u"ColShow"_s,
                            u"ColFix"_s,        u"GridHeadH"_s,      u"GridHeadV"_s,
                            u"GridH"_s,         u"GridV"_s,          u"Undo"_s,
                            u"Redo"_s,          u"Rueckg"_s,         u"Wdhlng"_s,
                            u"RueckgAlle"_s,    u"WdhlngAlle"_s,     u"TextReplace"_s,
                            u"TimeStamp"_s,     u"InsertDate"_s,     u"InsertTime"_s,
                            u"CellTipDel"_s,    u"PageBreak"_s,      u"LinkDelete"_s};
    const QStringList lookUps{u"GoogleSuche"_s, u"WikiSuche"_s, u"WoertbSuche"_s};
    // Commands that open a dialog of their own.
    const QStringList dialogs{u"Chars"_s,      u"RowHeight"_s,   u"RowMax"_s,
                              u"ColWidth"_s,   u"ColMax"_s,      u"RowOrColInsert"_s,
                              u"CellTipAdd"_s, u"CellTipEdit"_s, u"InsertImage"_s,
                              u"LinkURL"_s,    u"LinkEMail"_s,   u"LinkFile"_s,
                              u"LinkFolder"_s};
    // The look-ups hand their address over instead of starting a browser.
    QList<QUrl> opened;
    platform::shell::SetDocumentOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // The opener refers to the local list, so it must not stay in place after the test. The guard
    // is declared after the list and therefore resets the opener while the list still exists, even
    // when an ASSERT leaves early.
    const auto openerBack = qScopeGuard([] { platform::shell::SetDocumentOpener({}); });
    // Every entry of the grid's context menu is one of them, or a command of its own owner.
    const QStringList ownOwners{u"MwStCalc"_s,
                                u"CRMPhone"_s,
                                u"SetBookmarkKtx"_s,
                                u"SetBookmarkAsFileKtx"_s,
                                u"KeinVorschlag"_s,
                                u"Thesaurus"_s};
    // A std::function, because the lambda has to call itself for submenus. A new entry in the
    // context menu fails here until its key is added to one of the lists.
    std::function<void(const platform::CommandTool &)> visit =
            [&](const platform::CommandTool &popup) {
                for (const platform::CommandEntry *entry : popup.items()) {
                    const platform::CommandTool *tool = entry->tool();
                    if (tool->kind() == platform::ToolKind::Popup) {
                        visit(*tool);
                        continue;
                    }
                    EXPECT_TRUE(built.contains(tool->key())
                                || lookUps.contains(tool->key())
                                || dialogs.contains(tool->key()) || ownOwners.contains(tool->key()))
                            << tool->key().toStdString();
                }
            };
    visit(*program->mainBars().tool(u"ktxGridPopup"_s));

    for (const QString &key : built) {
        SCOPED_TRACE(key.toStdString());
        program->mainWindow().Dock_CommandClick(program->mainBars().tool(key));
        // The messages shown add up over the loop, so one message makes the later keys fail too;
        // the first key reported is the one to look at.
        EXPECT_TRUE(program->answers().shown().isEmpty());
    }
    // The replace window that the commands left open would take typed keys.
    sheet().setText(1, 1, u"Haus"_s);
    program->clickCell(1, 1);
    for (const QString &key : lookUps)
        program->mainWindow().Dock_CommandClick(program->mainBars().tool(key));
    EXPECT_TRUE(program->answers().shown().isEmpty());
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened.first().toString().contains(u"Haus"_s));
    for (const QString &key : dialogs) {
        SCOPED_TRACE(key.toStdString());
        program->answers().answerWith([](QDialog &dialog) { dialog.reject(); });
        program->mainWindow().Dock_CommandClick(program->mainBars().tool(key));
        ASSERT_FALSE(program->answers().shown().isEmpty());
        // A box alone is not enough, since a command without its hook shows one as well; that box
        // is told apart by its title.
        EXPECT_NE(program->answers().shown().last().title, Global::UnsetHookTitle());
    }
}

// However the active cell moves, the function bar, the format bar and the status panes show
// the cell that typing goes into.
TEST_F(DockedCalcMemo, TheBarsFollowTheActiveCellThroughDragsHeaderClicksAndKeys)
{
    const QString id = program->newCalcMemo(u"Kasse"_s);
    program->typeIntoCell(1, 1, u"1"_s);
    program->typeIntoCell(1, 2, u"2"_s);
    program->typeIntoCell(1, 3, u"3"_s);
    program->typeIntoCell(1, 4, u"=SUM(A1:A3)"_s);
    program->typeIntoCell(2, 1, u"Öl"_s);
    // The format is set on the sheet directly and marks B1, so the Bold button can tell it from
    // its neighbours.
    sheet().applyFormat(G::CellRange::cell(2, 1), G::FormatLayer().setBold(true));
    platform::CommandTool *bold = program->memoBars().tool(u"Bold"_s);
    platform::CommandTool *tableFormat = program->memoBars().tool(u"TableTemplate"_s);
    ASSERT_TRUE(bold && tableFormat);

    program->clickCell(1, 1);
    EXPECT_EQ(bar().txtFunc->text(), u"1"_s);
    // The table format needs more than one cell, so it is off for A1 alone and on for the dragged
    // block.
    EXPECT_FALSE(tableFormat->Enabled());
    program->dragCells(1, 1, 1, 4);
    EXPECT_TRUE(tableFormat->Enabled());
    G::SpreadGrid &grid = program->grid();
    ASSERT_EQ(grid.activeRow(), 4);
    // After the drag the active cell is A4, where it ended. The formula entry shows that cell,
    // while the go-to box shows the whole block.
    EXPECT_EQ(bar().txtFunc->text(), u"=SUM(A1:A3)"_s);
    EXPECT_EQ(bar().goToText(), u"A1:A4"_s);
    EXPECT_EQ(program->statusPane(u"StatZe"_s), u"Row 4"_s);
    EXPECT_EQ(program->statusPane(u"StatSp"_s), u"Col 1"_s);

    // A click on column B's header: the bars show B1, bold, and typing goes there.
    QHeaderView *columns = grid.mainView()->horizontalHeader();
    // Header sections count from 0, so section 1 is column B. The point is the middle of the
    // section, away from the edges where a drag would change the width.
    const QPoint onB(columns->sectionViewportPosition(1) + columns->sectionSize(1) / 2,
                     columns->height() / 2);
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, onB);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_EQ(bar().txtFunc->text(), u"Öl"_s);
    EXPECT_EQ(bold->Checked(), 1);
    EXPECT_EQ(program->statusPane(u"StatSp"_s), u"Col 2"_s);
    EXPECT_EQ(program->statusPane(u"StatZe"_s), u"Row 1"_s);
    EXPECT_TRUE(tableFormat->Enabled());
    grid.setFocus();
    // The first key opens the cell editor, which takes the focus. Return therefore goes to the
    // widget that has the focus then, not to the grid's view.
    QTest::keyClicks(grid.mainView(), u"9"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet().text(2, 1), u"9"_s);
    // A4 was active before the header click and must not have received the 9.
    EXPECT_EQ(sheet().formula(1, 4), u"SUM(A1:A3)"_s);

    // An arrow key moves on from B2 to C2; the bars name C2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(program->statusPane(u"StatSp"_s), u"Col 3"_s);
    EXPECT_EQ(program->statusPane(u"StatZe"_s), u"Row 2"_s);
    EXPECT_EQ(bold->Checked(), 0);
    EXPECT_TRUE(bar().txtFunc->text().isEmpty());
    EXPECT_FALSE(tableFormat->Enabled());

    program->click(program->memoBars(), u"Save"_s);
    // The stored text runs row by row: A1 and B1 give 1 and 9, then come A2, A3 and the sum 1 + 2
    // + 3 = 6 from A4.
    EXPECT_EQ(program->storedText(id), u"|1|9|2|3|6|"_s);
    openAgain(id);
    EXPECT_EQ(sheet().formula(1, 4), u"SUM(A1:A3)"_s);
    EXPECT_EQ(sheet().text(2, 1), u"9"_s);
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

// Cells dragged over while Insert Function builds a call name the block; Apply writes the call
// into the cell where it began, whichever cell the drag ended on.
TEST_F(DockedCalcMemo, ADragWhileInsertFunctionBuildsTheCallWritesItIntoTheStartCell)
{
    program->newCalcMemo();
    program->typeIntoCell(2, 2, u"2"_s);
    program->typeIntoCell(2, 3, u"3"_s);
    program->typeIntoCell(2, 4, u"=B2*2"_s);
    // C6 is the cell where the call begins and where it has to end up.
    program->clickCell(3, 6);
    for (const TWXHoverPic *button : bar().hovF)
        EXPECT_EQ(button->size(), QSize(19, 19)); // 285 x 285 twips
    QTest::mouseClick(bar().hovF[2], Qt::LeftButton);
    // Without selection mode the drag below would just select cells and the later checks would
    // mean nothing, so the test stops here.
    ASSERT_TRUE(memo().calc().spread().SelMode());
    EXPECT_TRUE(bar().hovF[1]->isVisible());
    program->dragCells(2, 2, 2, 4);
    EXPECT_EQ(bar().txtFunc->text(), u"=SUM(B2:B4)"_s);
    // The second button in the row applies the call that the third one began.
    QTest::mouseClick(bar().hovF[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(memo().calc().spread().SelMode());
    EXPECT_EQ(sheet().formula(3, 6), u"SUM(B2:B4)"_s);
    // B4 holds 2 * 2 = 4, so the sum is 2 + 3 + 4 = 9.
    EXPECT_EQ(sheet().text(3, 6), u"9"_s);
    // The drag ended on B4, whose own formula has to stay as it was; the active cell goes back to
    // C6.
    EXPECT_EQ(sheet().formula(2, 4), u"B2*2"_s);
    EXPECT_EQ(program->grid().activeCol(), 3);
    EXPECT_EQ(program->grid().activeRow(), 6);
}
