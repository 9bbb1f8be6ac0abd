// The calculation memo's command handler on a stand-in memo window: the paste decision, the
// commands on rows, columns and cells with their steps in the journal, the view commands, and
// the edit right that each changing command checks itself.
#include "CalcMemoFixture.h"

#include <editors/calc/CalcCommands.h>
#include <platform/grid/GridMetrics.h>

#include <QApplication>
#include <QClipboard>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;
using G::CellRange;
using G::FormatLayer;
using Source = qx::CalcCommands::PasteSource;

namespace {

// Each string is one row and its blanks separate the cells: "a b" fills two cells side by side,
// and "-" leaves a cell untouched. A text that itself contains blanks has to be set with
// setText().
void fill(G::Sheet &sheet, const QStringList &rows, int col = 1, int row = 1)
{
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows.at(r).split(u' ');
        for (int c = 0; c < cells.size(); ++c)
            if (cells.at(c) != u"-")
                sheet.setText(col + c, row + r, cells.at(c));
    }
}

// Both ends are included. An empty cell gives an empty string, so gaps left by inserted or deleted
// rows show up in the comparison.
QStringList column(G::Sheet &sheet, int col, int from, int to)
{
    QStringList texts;
    for (int r = from; r <= to; ++r)
        texts << sheet.text(col, r);
    return texts;
}

} // namespace

// The order of the rules: "paste as text" takes the clipboard whatever else holds, a visible frame
// takes the program's own block, and without a frame the clipboard's text decides whether it is
// still that block. Without any text there is nothing to paste.
TEST(CalcCommands, ThePasteDecision)
{
    const struct
    {
        const char *name;
        std::function<void(test::StandInCalcWindow &)> before;
        const char16_t *key;
        Source expected;
    } cases[] = {
            {"no text on the clipboard",
             [](auto &) { QApplication::clipboard()->clear(); },
             u"Insert",
             Source::Nothing},
            {"the green frame of a copy, the clipboard changed since",
             [](auto &w) {
                 // The frame outweighs the clipboard: although other text has been put there
                 // since, the copied block is still the source.
                 w.edit(u"Copy"_s);
                 QApplication::clipboard()->setText(u"fremd"_s);
             },
             u"HotKeyEinfügen",
             Source::GlobalCopy},
            {"the red frame of a cut",
             [](auto &w) { w.edit(u"Cut"_s); },
             u"Insert",
             Source::GlobalCut},
            {"Paste as text, whatever the frame",
             [](auto &w) { w.edit(u"Copy"_s); },
             u"InsertText",
             Source::Clipboard},
            {"no frame, the clipboard still holds the copy's text in other letters",
             [](auto &w) {
                 // With the frame gone, the clipboard's text is compared with the copied text
                 // regardless of letter case. The sheet holds "äpfel", so the comparison must also
                 // match the umlaut in capitals.
                 w.edit(u"Copy"_s);
                 w.editor->GridSelBorder(-1);
                 QApplication::clipboard()->setText(QApplication::clipboard()->text().toUpper());
             },
             u"Insert",
             Source::GlobalCopy},
            {"no frame, other text on the clipboard",
             [](auto &w) {
                 // The same start as the case before, but the text no longer matches the copy, so
                 // it is taken for text from outside.
                 w.edit(u"Copy"_s);
                 w.editor->GridSelBorder(-1);
                 QApplication::clipboard()->setText(u"fremd"_s);
             },
             u"Insert",
             Source::Clipboard},
            {"nothing copied in the program yet",
             [](auto &) { QApplication::clipboard()->setText(u"x"_s); },
             u"Insert",
             Source::Clipboard},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The window is new for each case, but the clipboard is shared by all of them. That is why
        // each case that depends on its content sets or clears it itself.
        test::StandInCalcWindow w;
        w.show();
        fill(w.sheet(), {u"äpfel birnen"_s});
        w.grid().setSelection({1, 1, 2, 1});
        c.before(w);
        // Asks for the decision alone; no cell is pasted here.
        EXPECT_EQ(w.editor->commands().pasteSource(QString::fromUtf16(c.key)), c.expected);
    }
}

// Copy and Cut run through the same steps. They differ in the frame's colour, in what is left of
// the source and in whether the frame outlives the paste.
TEST(CalcCommands, CopyPastesWithFormatsAndKeepsTheSourceCutMovesIt)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "Cut" : "Copy");
        test::StandInCalcWindow w;
        w.show();
        fill(w.sheet(), {u"1 2"_s});
        w.sheet().applyFormat({1, 1, 2, 1}, FormatLayer().setBold(true));
        // C1 adds 1 and 2, so it shows 3. The clipboard gets this result, while the paste inside
        // the program carries the formula.
        w.sheet().setFormula(3, 1, u"A1+B1"_s);
        w.grid().setSelection({1, 1, 3, 1});
        w.edit(cut ? u"Cut"_s : u"Copy"_s);
        EXPECT_TRUE(w.editor->SprSel->isVisible());
        EXPECT_EQ(w.editor->SprSel->Color(), cut ? 0xFF : 0x6400);
        EXPECT_EQ(QApplication::clipboard()->text(), u"1\t2\t3\r\n"_s);
        EXPECT_FALSE(w.spread().CanUndo()) << "marking changes no cell";
        // The three cells A1:C1 land on B4:D4, one column to the right and three rows down. The
        // formula's references move along, so A1+B1 in C1 becomes B4+C4 in D4.
        w.grid().setActiveCell(2, 4);
        w.edit(u"Insert"_s);
        EXPECT_EQ(column(w.sheet(), 2, 4, 4), QStringList{u"1"_s});
        EXPECT_EQ(w.sheet().text(4, 4), u"3"_s);
        EXPECT_EQ(w.sheet().formula(4, 4), u"B4+C4"_s);
        EXPECT_TRUE(w.sheet().format(3, 4).bold);
        EXPECT_EQ(w.sheet().text(1, 1), cut ? QString() : u"1"_s);
        // A cut block can be moved once, so its frame goes with the paste. The frame of a copy
        // stays for further pastes.
        EXPECT_EQ(w.editor->SprSel->isVisible(), !cut);
        // For a cut, the filled target and the emptied source have to be one step; a single Undo
        // restores both.
        w.edit(u"Undo"_s);
        EXPECT_TRUE(w.sheet().text(2, 4).isEmpty());
        EXPECT_EQ(w.sheet().text(1, 1), u"1"_s);
        EXPECT_TRUE(w.sheet().format(1, 1).bold);
    }
}

TEST(CalcCommands, APasteOfOtherTextGoesInAsTextAndLeavesTheClipboardAsItWas)
{
    test::StandInCalcWindow w;
    w.show();
    // Two lines of two cells, with tabs between cells and a line end after each line, the form
    // that Copy also writes.
    QApplication::clipboard()->setText(u"a\tb\r\nc\td\r\n"_s);
    w.grid().setActiveCell(2, 2);
    w.edit(u"Insert"_s);
    EXPECT_EQ(w.sheet().text(2, 2), u"a"_s);
    EXPECT_EQ(w.sheet().text(3, 3), u"d"_s);
    // Reading the text in must not put anything else on the clipboard, or a second paste would
    // insert something different.
    EXPECT_EQ(QApplication::clipboard()->text(), u"a\tb\r\nc\td\r\n"_s);
    // The step covers the block the text fills (and the row after its last line end).
    EXPECT_EQ(w.spread().journal().ReadUndoHeader().text(), u"1|1|2|2|4|3"_s);
    w.edit(u"Undo"_s);
    EXPECT_TRUE(w.sheet().text(3, 3).isEmpty());
}

// With the focus in the tree, Copy and Cut are not meant for the cells. Neither may draw a frame
// or replace what is on the clipboard.
TEST(CalcCommands, CopyAndCutFromTheFocusedTreeDoNothing)
{
    test::StandInCalcWindow w;
    fill(w.sheet(), {u"x"_s});
    w.activeControl = u"treMemo"_s;
    QApplication::clipboard()->setText(u"vorher"_s);
    for (const QString &key : {u"Copy"_s, u"Cut"_s}) {
        w.edit(key);
        EXPECT_FALSE(w.editor->SprSel->isVisible()) << key.toStdString();
    }
    EXPECT_EQ(QApplication::clipboard()->text(), u"vorher"_s);
}

// Every case starts from the same sheet: a to f down column A, a long text in B1, x in C1, and
// A1:A2 in bold. The case checks its own effect, then the common part checks that one Undo leads
// back to this state.
TEST(CalcCommands, EachCommandChangesTheGridAndOneUndoTakesItBack)
{
    const struct
    {
        const char *name;
        const char16_t *key;
        CellRange selection;
        std::function<void(test::StandInCalcWindow &)> check;
    } cases[] = {
            {"RowsDel deletes the selected rows",
             u"RowsDel",
             {1, 3, 1, 5},
             [](auto &w) {
                 // Rows 3 to 5 held c, d and e. The f from row 6 moves up to row 3, and the row
                 // after it is empty.
                 EXPECT_EQ(column(w.sheet(), 1, 1, 4), (QStringList{u"a"_s, u"b"_s, u"f"_s, u""_s}));
             }},
            {"ColsDel deletes the selected columns",
             u"ColsDel",
             {1, 1, 1, 1},
             [](auto &w) {
                 // The x stood in column C and moves one to the left when column A goes.
                 EXPECT_EQ(w.sheet().text(2, 1), u"x"_s);
             }},
            {"CellContentDel keeps the formats",
             u"CellContentDel",
             {1, 1, 1, 2},
             [](auto &w) {
                 EXPECT_TRUE(w.sheet().text(1, 1).isEmpty());
                 EXPECT_TRUE(w.sheet().format(1, 1).bold);
             }},
            {"CellFormatDel keeps the values",
             u"CellFormatDel",
             {1, 1, 1, 2},
             [](auto &w) {
                 EXPECT_EQ(w.sheet().text(1, 1), u"a"_s);
                 EXPECT_FALSE(w.sheet().format(1, 1).bold);
             }},
            {"CellFullDel clears both",
             u"CellFullDel",
             {1, 1, 1, 2},
             [](auto &w) {
                 EXPECT_TRUE(w.sheet().text(1, 2).isEmpty());
                 EXPECT_FALSE(w.sheet().format(1, 1).bold);
             }},
            {"RowsInsOben inserts above",
             u"RowsInsOben",
             {1, 2, 1, 2},
             [](auto &w) {
                 EXPECT_EQ(column(w.sheet(), 1, 1, 3), (QStringList{u"a"_s, u""_s, u"b"_s}));
             }},
            {"ColsInsLinks inserts to the left",
             u"ColsInsLinks",
             {2, 1, 2, 1},
             [](auto &w) {
                 EXPECT_EQ(w.sheet().text(4, 1), u"x"_s);
             }},
            {"RowHide hides every selected row",
             u"RowHide",
             {1, 2, 1, 4},
             [](auto &w) {
                 // Every row of the selection is checked, and row 5 after it, so hiding too few or
                 // too many is noticed.
                 for (int r = 2; r <= 4; ++r)
                     EXPECT_TRUE(w.sheet().rowHidden(r)) << r;
                 EXPECT_FALSE(w.sheet().rowHidden(5));
             }},
            {"ColHide hides the columns",
             u"ColHide",
             {2, 1, 3, 1},
             [](auto &w) {
                 // Column C is the far end of the selection; a command that took just the first
                 // column would fail here.
                 EXPECT_TRUE(w.sheet().columnHidden(3));
             }},
            {"ColWidthIdeal fits the width to the text",
             u"ColWidthIdeal",
             {2, 1, 2, 1},
             [](auto &w) {
                 // The first check makes sure that the width really had to change. Otherwise the
                 // second could pass with a command that did nothing.
                 EXPECT_GT(w.sheet().columnWidth(2), w.sheet().defaultColumnWidth());
                 EXPECT_EQ(w.sheet().columnWidth(2),
                           G::GridMetrics::columnWidthNeeded(w.sheet(), 2));
             }},
            {"TSortDown sorts the rows by the first column, descending",
             u"TSortDown",
             {1, 1, 1, 6},
             [](auto &w) {
                 EXPECT_EQ(column(w.sheet(), 1, 1, 6),
                           (QStringList{u"f"_s, u"e"_s, u"d"_s, u"c"_s, u"b"_s, u"a"_s}));
             }},
            {"a key in other letter case runs the same command",
             u"rowsdel",
             {1, 1, 1, 1},
             [](auto &w) {
                 EXPECT_EQ(w.sheet().text(1, 1), u"b"_s);
             }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::StandInCalcWindow w;
        w.show();
        fill(w.sheet(), {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s});
        // Set directly, since fill() would spread the four words over four cells.
        w.sheet().setText(2, 1, u"eine recht lange Zelle"_s);
        w.sheet().setText(3, 1, u"x"_s);
        w.sheet().applyFormat({1, 1, 1, 2}, FormatLayer().setBold(true));
        // Empties the journal after the preparation, so that it holds the tested command's step
        // and nothing else. The check for "one step" below depends on it.
        w.spread().ResetUndo();
        w.grid().setSelection(c.selection);
        // edit() takes the key as a string, while the table keeps it as a plain UTF-16 literal.
        w.edit(QString::fromUtf16(c.key));
        c.check(w);
        ASSERT_TRUE(w.spread().CanUndo());
        EXPECT_TRUE(w.saveEnabled());
        w.edit(u"Undo"_s);
        EXPECT_FALSE(w.spread().CanUndo()) << "one step";
        // These checks run for every command, also where it did not touch the cells in question:
        // Undo must not disturb anything else either.
        EXPECT_EQ(column(w.sheet(), 1, 1, 6),
                  (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}));
        EXPECT_EQ(w.sheet().text(3, 1), u"x"_s);
        EXPECT_TRUE(w.sheet().format(1, 1).bold);
        EXPECT_FALSE(w.sheet().rowHidden(3));
        EXPECT_FALSE(w.sheet().columnHidden(3));
    }
}

TEST(CalcCommands, ViewCommandsToggleWithTheirToolAndFreezeByItsCaption)
{
    test::StandInCalcWindow w;
    w.show();
    // Brings the tools in line with the grid first; their checked state and captions are read
    // below.
    w.editor->UpdateGridTB(true);
    EXPECT_EQ(w.dock.tool(u"GridH"_s)->Checked(), 1);
    w.edit(u"GridH"_s);
    EXPECT_FALSE(w.sheet().horizontalGridLines());
    EXPECT_EQ(w.dock.tool(u"GridH"_s)->Checked(), 0);
    w.edit(u"GridH"_s);
    EXPECT_TRUE(w.sheet().horizontalGridLines());
    w.edit(u"GridHeadV"_s);
    EXPECT_FALSE(w.sheet().rowHeadersShown());
    // GridH twice and GridHeadV once. Switching back on is a step of its own and does not cancel
    // the first.
    EXPECT_EQ(w.spread().journal().sheetCount(), 4); // three steps and the work sheet

    // Freezing takes everything up to and including the active cell: row 4 gives four frozen rows,
    // column 2 gives two frozen columns.
    w.grid().setActiveCell(2, 4);
    // The caption is more than a label: the command reads from it whether to freeze or to
    // unfreeze. It must therefore change each time the state does.
    ASSERT_EQ(w.dock.tool(u"RowFix"_s)->Caption(), u"Freeze Panes"_s);
    w.edit(u"RowFix"_s);
    EXPECT_EQ(w.sheet().frozenRows(), 4);
    EXPECT_EQ(w.dock.tool(u"RowFix"_s)->Caption(), u"Unfreeze Panes"_s);
    w.edit(u"RowFix"_s);
    EXPECT_EQ(w.sheet().frozenRows(), 0);
    w.edit(u"ColFix"_s);
    EXPECT_EQ(w.sheet().frozenColumns(), 2);
    // Takes back every step at once: the frozen columns, the row headers and the steps before
    // them, until nothing is left to undo.
    w.edit(u"RueckgAlle"_s);
    EXPECT_EQ(w.sheet().frozenColumns(), 0);
    EXPECT_TRUE(w.sheet().rowHeadersShown());
    EXPECT_FALSE(w.spread().CanUndo());
}

// Each key gets a window in which it would have something to work on, so an unchanged memo is due
// to the missing right and not to a lack of work. A new command that changes the memo belongs in
// this list.
TEST(CalcCommands, WithoutTheEditRightNoCommandChangesTheMemo)
{
    for (const QString &key :
         {u"Insert"_s,      u"InsertText"_s,     u"Cut"_s,           u"RowsDel"_s,
          u"ColsDel"_s,     u"CellContentDel"_s, u"CellFormatDel"_s, u"CellFullDel"_s,
          u"DeleteSplit"_s, u"RowsInsOben"_s,    u"ColsInsLinks"_s,  u"RowHide"_s,
          u"ColShow"_s,     u"RowHeightIdeal"_s, u"ColWidthIdeal"_s, u"TSortUp"_s,
          u"GridH"_s,       u"GridHeadH"_s,      u"RowFix"_s,        u"Undo"_s,
          u"Redo"_s}) {
        SCOPED_TRACE(key.toStdString());
        test::StandInCalcWindow w;
        w.show();
        // The rows are out of order on purpose, so that sorting upwards would swap them.
        fill(w.sheet(), {u"b x"_s, u"a y"_s});
        // A hidden column for ColShow.
        w.sheet().setColumnHidden(3, true);
        w.grid().setSelection({1, 1, 2, 2});
        w.edit(u"Copy"_s); // a block in the copy buffer for the paste
        w.grid().setActiveCell(1, 1);
        w.grid().setSelection({1, 1, 2, 2});
        // Gives Undo a step that it could take back. Note that the coordinates for the journal are
        // passed row first, unlike those of the sheet.
        w.sheet().setText(1, 3, u"undo me"_s);
        int r = 3, c = 1, r2 = 3, c2 = 1;
        w.spread().AddUndoData(r, c, r2, c2, 1);
        // The right is withdrawn after the preparation, because the Copy above and the recorded
        // step need to have happened already.
        w.memo.rEdit = false;
        // The saved bytes of the whole workbook are compared, which covers texts, formats, sizes
        // and hidden columns without naming them one by one.
        const QByteArray before = w.grid().workbook().save();
        w.edit(key);
        EXPECT_EQ(w.grid().workbook().save(), before);
        EXPECT_FALSE(w.saveEnabled());
    }
}

// Either right is enough to copy. With neither, the clipboard must keep its old text, as any other
// program could read the cells from there.
TEST(CalcCommands, CopyHandsCellsOutOnlyWithTheExportOrTheEditRight)
{
    const struct
    {
        bool rEdit, rExp;
        bool copied;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "edit " << c.rEdit << " export " << c.rExp);
        test::StandInCalcWindow w;
        w.show();
        fill(w.sheet(), {u"geheim"_s});
        w.memo.rEdit = c.rEdit;
        w.memo.rExp = c.rExp;
        // A known text, so that a refused copy can be told from one that put something empty
        // there.
        QApplication::clipboard()->setText(u"vorher"_s);
        w.grid().setActiveCell(1, 1);
        w.edit(u"Copy"_s);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied ? u"geheim\r\n"_s : u"vorher"_s);
    }
}

// Even for an unknown key the handler runs its common ending: drawing is switched on again and the
// block mode is off, while the workbook stays the same to the byte.
TEST(CalcCommands, AKeyOfNoCommandOnlyCloses)
{
    test::StandInCalcWindow w;
    w.show();
    fill(w.sheet(), {u"a"_s});
    const QByteArray before = w.grid().workbook().save();
    // Switched off beforehand, so that the check below shows the handler turning it on and not
    // merely the normal state.
    w.grid().setRedraw(false);
    w.edit(u"KeinBefehl"_s);
    EXPECT_TRUE(w.grid().redraw());
    EXPECT_FALSE(w.grid().pointer().blockMode);
    EXPECT_EQ(w.grid().workbook().save(), before);
}

TEST(CalcCommands, TheDeleteKeyClearsTheSelectionAsOneStepShiftDeleteCuts)
{
    test::StandInCalcWindow w;
    w.show();
    fill(w.sheet(), {u"a b"_s, u"c d"_s});
    w.grid().setSelection({1, 1, 2, 2});
    // The key goes to the widget that has the focus, as it would for a user, and not through
    // edit(). The window has to be shown first for this.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_TRUE(w.sheet().text(1, 1).isEmpty());
    EXPECT_TRUE(w.sheet().text(2, 2).isEmpty());
    w.edit(u"Undo"_s);
    EXPECT_EQ(w.sheet().text(2, 2), u"d"_s);
    // Four cells were cleared, yet one Undo empties the journal: the selection is one step and not
    // one for each cell.
    EXPECT_FALSE(w.spread().CanUndo());

    w.grid().setSelection({1, 1, 2, 1});
    // Shift+Delete marks the block as Cut does. The cells keep their content until the paste moves
    // them, so A1 still holds its text and the red frame is the visible sign.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(w.sheet().text(1, 1), u"a"_s);
    EXPECT_TRUE(w.editor->SprSel->isVisible());
    EXPECT_EQ(w.editor->SprSel->Color(), 0xFF);
}
