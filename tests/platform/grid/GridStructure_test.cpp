// Inserting and deleting rows and columns, clearing, sorting, copying and moving blocks:
// references, spans and settings follow the cells.
#include <platform/grid/Sheet.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace {

class GridStructure : public testing::Test
{
protected:
    // The row count matters to the tests: row 40 is the last one, and the test on growing sheets
    // puts text there. googletest builds a new fixture for each test, so no change carries over.
    GridStructure()
    {
        sheet.setMaxColumns(20);
        sheet.setMaxRows(40);
    }
    Sheet sheet;
};

TEST_F(GridStructure, InsertingARowAboveAReferencedCellShiftsTheFormula)
{
    sheet.setValue(1, 3, Value::number(21));
    sheet.setFormula(2, 10, u"A3*2+SUM(A1:A5)+$A$3"_s);
    // Two rows go in before row 2. The formula moves from B10 to B12, A3 becomes A5, and the range
    // grows to A1:A7 because the new rows fall inside it. The dollar signs give no protection
    // here, as they matter for copying and not for moved cells.
    sheet.insertRows(2, 2);
    EXPECT_EQ(sheet.formula(2, 12), u"A5*2+SUM(A1:A7)+$A$5"_s);
    // A5 holds 21, so the three parts are 21 * 2, the sum 21 and the absolute reference 21,
    // together 84.
    EXPECT_EQ(sheet.value(2, 12), Value::number(42 + 21 + 21));
    EXPECT_EQ(sheet.cellAt(2, 10), nullptr);
}

TEST_F(GridStructure, ReferencesFollowEveryKindOfRowAndColumnChange)
{
    // Each case starts with the same formula in C10. Rows inserted inside B2:B8 stretch the range,
    // while a row inserted at its top moves it as a whole to B3:B9. Deleting rows 7 to 9 cuts the
    // range to B2:B6 and pulls the formula up to row 7; a range becomes #REF! only when nothing of
    // it is left.
    const struct
    {
        const char *name;
        std::function<void(Sheet &)> change;
        int col, row; // where the formula of C10 stands afterwards
        const char16_t *formula;
    } cases[] = {
            {"rows inserted below",
             [](Sheet &s) { s.insertRows(11, 1); },
             3,
             10,
             u"A1+A21+SUM(B2:B8)+E$31"},
            {"rows inserted inside the range",
             [](Sheet &s) { s.insertRows(5, 3); },
             3,
             13,
             u"A1+A23+SUM(B2:B11)+E$33"},
            {"rows inserted at the range's top",
             [](Sheet &s) { s.insertRows(2, 1); },
             3,
             11,
             u"A1+A21+SUM(B3:B9)+E$31"},
            {"rows deleted inside the range",
             [](Sheet &s) { s.deleteRows(3, 2); },
             3,
             8,
             u"A1+A18+SUM(B2:B6)+E$28"},
            {"rows deleted over the range's end",
             [](Sheet &s) { s.deleteRows(7, 3); },
             3,
             7,
             u"A1+A17+SUM(B2:B6)+E$27"},
            {"row of a referenced cell deleted",
             [](Sheet &s) { s.deleteRows(20, 1); },
             3,
             10,
             u"A1+#REF!+SUM(B2:B8)+E$29"},
            {"whole range deleted",
             [](Sheet &s) { s.deleteRows(2, 7); },
             3,
             3,
             u"A1+A13+SUM(#REF!)+E$23"},
            {"columns inserted before",
             [](Sheet &s) { s.insertColumns(1, 2); },
             5,
             10,
             u"C1+C20+SUM(D2:D8)+G$30"},
            {"column of a referenced cell deleted",
             [](Sheet &s) { s.deleteColumns(2, 1); },
             2,
             10,
             u"A1+A20+SUM(#REF!)+D$30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for each case, since the fixture's sheet would carry the changes of one
        // case into the next.
        Sheet s;
        s.setMaxColumns(20);
        s.setMaxRows(40);
        s.setFormula(3, 10, u"A1+A20+SUM(B2:B8)+E$30"_s);
        c.change(s);
        EXPECT_EQ(s.formula(c.col, c.row), QString::fromUtf16(c.formula));
    }
}

TEST_F(GridStructure, DeletedReferencesGiveTheReferenceError)
{
    sheet.setValue(1, 5, Value::number(1));
    sheet.setFormula(2, 1, u"A5+1"_s);
    // Reading the value before the deletion matters: the result 2 has been calculated once, so the
    // check after it shows that an older result is not kept.
    EXPECT_EQ(sheet.value(2, 1), Value::number(2));
    sheet.deleteRows(5, 1);
    EXPECT_EQ(sheet.value(2, 1), Value::error(ErrorCode::Ref));
    // Inserting the row again does not bring a deleted reference back.
    sheet.insertRows(5, 1);
    EXPECT_EQ(sheet.formula(2, 1), u"#REF!+1"_s);
}

TEST_F(GridStructure, ReferencesPushedOffTheSheetBecomeReferenceErrors)
{
    sheet.setFormula(1, 1, u"A1048570+SUM(B5:B1048576)+B4"_s);
    // Ten rows take A1048570 to row 1048580, past the last possible row 1048576. The range's end
    // would leave the sheet as well, and then the whole range turns into the error instead of
    // being cut short. B4 simply becomes B14, and the formula in row 1 stays where it is.
    sheet.insertRows(3, 10);
    EXPECT_EQ(sheet.formula(1, 1), u"#REF!+SUM(#REF!)+B14"_s);
}

TEST_F(GridStructure, SpansSettingsAndHeadersMoveWithTheRows)
{
    sheet.addSpan(2, 5, 2, 3); // B5:C7
    sheet.setRowHeight(6, 30);
    sheet.setRowHidden(8, true);
    sheet.setRowPageBreak(9, true);
    sheet.setUserText(0, 6, u"30"_s); // a remembered height in the row header
    // Row 6 lies inside the span, so B5:C7 grows to B5:C9. Everything tied to row 6 or below moves
    // down by two: the height to row 8, the hidden row to 10, the page break to 11.
    sheet.insertRows(6, 2);
    EXPECT_EQ(sheet.spanAt(2, 5), (CellRange{2, 5, 3, 9}));
    EXPECT_EQ(sheet.rowHeight(8), 30);
    EXPECT_TRUE(sheet.rowHidden(10));
    EXPECT_EQ(sheet.nextRowPageBreak(0), 11);
    EXPECT_EQ(sheet.userText(0, 8), u"30"_s);
    // Rows 4 to 6 go, which takes two rows off the top of the span; its remaining rows 7 to 9 move
    // up to 4 to 6.
    sheet.deleteRows(4, 3);
    EXPECT_EQ(sheet.spanAt(2, 4), (CellRange{2, 4, 3, 6}));
    // Rows 3 to 12 cover the whole span, and a span without rows is removed.
    sheet.deleteRows(3, 10);
    EXPECT_TRUE(sheet.spans().empty());
}

TEST_F(GridStructure, ContentPushedBeyondTheLastRowMakesTheSheetLonger)
{
    sheet.setText(1, 40, u"last"_s);
    sheet.setText(1, 39, u"before"_s);
    // The text from row 40 needs row 45, so the row count grows from 40 to 45 instead of the text
    // being lost.
    sheet.insertRows(10, 5);
    EXPECT_EQ(sheet.maxRows(), 45);
    EXPECT_EQ(sheet.text(1, 45), u"last"_s);
    sheet.insertRows(1, 1); // content on the last row pushes the count on again
    EXPECT_EQ(sheet.maxRows(), 46);
    // By now "before" stands in row 45 and "last" in row 46. With both cleared, the next insertion
    // pushes only empty rows beyond the end, and the count stays at 46.
    sheet.clearRange({1, 45, 1, 46}, ClearMode::All);
    sheet.insertRows(1, 1);
    EXPECT_EQ(sheet.maxRows(), 46);
}

TEST_F(GridStructure, ClearModesKeepWhatTheyDoNotClear)
{
    sheet.setFormula(2, 2, u"1+1"_s);
    sheet.applyFormat(CellRange::cell(2, 2), FormatLayer().setBold(true));
    sheet.setNote(2, 2, u"n"_s);
    sheet.clearRange(CellRange::cell(2, 2), ClearMode::DataOnly);
    EXPECT_EQ(sheet.formula(2, 2), QString());
    EXPECT_TRUE(sheet.format(2, 2).bold);
    EXPECT_EQ(sheet.note(2, 2), u"n"_s);

    // The formula is set again because the first clearing removed it; this time the formula must
    // stay and the bold must go.
    sheet.setFormula(2, 2, u"1+1"_s);
    sheet.clearRange(CellRange::cell(2, 2), ClearMode::FormatsOnly);
    EXPECT_EQ(sheet.formula(2, 2), u"1+1"_s);
    EXPECT_FALSE(sheet.format(2, 2).bold);

    sheet.applyFormat({3, All, 3, All}, FormatLayer().setItalic(true));
    // The format belongs to the whole column, so it is checked in row 9, where no cell was ever
    // set.
    sheet.clearRange({3, All, 3, All}, ClearMode::All);
    EXPECT_FALSE(sheet.format(3, 9).italic);
    sheet.clearRange(CellRange::cell(2, 2), ClearMode::All);
    EXPECT_EQ(sheet.cellAt(2, 2), nullptr);
}

TEST_F(GridStructure, SortingOrdersRowsAndKeepsFormulasWithTheirRows)
{
    const char16_t *keys[] = {u"pear", u"3", u"", u"Apple", u"10", u"banana"};
    for (int i = 0; i < 6; ++i) {
        // Keys with a leading digit become numbers and the empty one a blank value. That makes the
        // order of 3 and 10 meaningful: as text, "10" would come first.
        sheet.setValue(1,
                       i + 1,
                       QStringView(keys[i]).isEmpty() ? Value()
                       : QStringView(keys[i]).front().isDigit()
                               ? Value::number(QString::fromUtf16(keys[i]).toDouble())
                               : Value::text(QString::fromUtf16(keys[i])));
        // Each formula refers to the key in its own row. After sorting it must point to the row it
        // has moved to, so the second column always shows the key beside it with an exclamation
        // mark, and just the mark for the blank key.
        sheet.setFormula(2, i + 1, u"A"_s + QString::number(i + 1) + u"&\"!\""_s);
    }
    sheet.sort({1, 1, 2, 6}, Axis::Rows, {{1, true}});
    const char16_t *ascending[] = {u"3", u"10", u"Apple", u"banana", u"pear", u""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sheet.text(1, i + 1), QString::fromUtf16(ascending[i])) << "row " << i + 1;
        EXPECT_EQ(sheet.text(2, i + 1), QString::fromUtf16(ascending[i]) + u'!');
    }
    sheet.sort({1, 1, 2, 6}, Axis::Rows, {{1, false}});
    // Texts now come before numbers, but the blank key stays at the end in both directions; a
    // plain reversal of the ascending order would put it first.
    const char16_t *descending[] = {u"pear", u"banana", u"Apple", u"10", u"3", u""};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sheet.text(1, i + 1), QString::fromUtf16(descending[i])) << "row " << i + 1;
}

TEST_F(GridStructure, CopiedFormulasShiftAndMovedOnesKeepTheirTargets)
{
    sheet.setValue(1, 1, Value::number(5));
    sheet.setFormula(2, 1, u"A1*2+$A$1"_s);
    sheet.setFormula(4, 4, u"B1+1"_s); // refers to the cell that moves
    // B1 is copied one column right and two rows down, so A1 becomes B3, while $A$1 stays fixed.
    sheet.copyBlock({2, 1, 2, 1}, 3, 3);
    EXPECT_EQ(sheet.formula(3, 3), u"B3*2+$A$1"_s);
    // A move differs from a copy: the formula's own references follow A1 to F10, even the absolute
    // one, and D4, which lies outside the block, now points to G10.
    sheet.moveBlock({1, 1, 2, 1}, 6, 10); // A1:B1 to F10:G10
    EXPECT_EQ(sheet.formula(7, 10), u"F10*2+$F$10"_s);
    EXPECT_EQ(sheet.formula(4, 4), u"G10+1"_s);
    // G10 gives 5 * 2 + 5 = 15, and D4 adds 1.
    EXPECT_EQ(sheet.value(4, 4), Value::number(16));
    EXPECT_EQ(sheet.cellAt(1, 1), nullptr);
}

} // namespace
