// The sheet's cells: texts by cell type, format layers, sizes, spans, search and clipboard text.
#include <platform/grid/BlockCodec.h>
#include <platform/grid/Sheet.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace {

// Exercises a sheet through its public calls under a German locale, where typed and shown texts
// differ visibly from the sheet's own value texts. Positions are column first, then row; 1 is the
// first data cell, 0 the header, and All stands for a whole row, column or sheet. A cell's type
// decides how a typed text is read, so tests set the type before the text. Later tests cover
// format layers, sizes, spans, searches and the clipboard, and the last one runs the cell walk on
// a hand-built map without a sheet.
class GridSheet : public testing::Test
{
protected:
    // The decimal comma and the dot for groups and dates are the reverse of the value texts'
    // decimal point, so mixing up the two forms shows at once. The limits of 100 columns and 150
    // rows are the ground for the shrinking and search tests.
    GridSheet()
    {
        GridLocale german;
        german.decimal = u',';
        german.group = u'.';
        german.currencySymbol = u"€"_s;
        german.currencyBefore = false;
        german.dateSeparator = u'.';
        sheet.setLocale(german);
        sheet.setMaxColumns(100);
        sheet.setMaxRows(150);
    }

    // Works on a copy because the caller's layer is const. The type is set last, so it wins over a
    // type already in that layer.
    void typeCell(int col, int row, CellType type, const FormatLayer &more = {})
    {
        FormatLayer layer = more;
        layer.setType(type);
        sheet.applyFormat(CellRange::cell(col, row), layer);
    }

    Sheet sheet;
};

TEST_F(GridSheet, TypedTextsAreReadAndShownByTheCellType)
{
    // Each case gives the text typed, the text shown and the value text. Formatting touches only
    // what is shown: "-2,5" without decimals shows "-3" but keeps -2.5. A percent cell stores
    // "12,5" as 0.125. Value texts of dates run month, day, year, so "1.2.2024" read day first and
    // "2.1.2024" read month first both give "02012024". Texts that don't fit the type, such as
    // "31.2.2024", stay as typed.
    const struct
    {
        const char *name;
        CellType type;
        FormatLayer format;
        const char16_t *typed;
        const char16_t *shown;
        const char16_t *valueText;
    } cases[] = {
            {"edit keeps text", CellType::Edit, {}, u"3,125", u"3,125", u"3,125"},
            {"number", CellType::Number, FormatLayer().setDecimals(3), u"3,125", u"3,125", u"3.125"},
            {"number grouped",
             CellType::Number,
             FormatLayer().setDecimals(2).setShowSeparator(true).setThousandsSeparator(u'.'),
             u"1.234.567,891",
             u"1.234.567,89",
             u"1234567.891"},
            {"number rounds halves away",
             CellType::Number,
             FormatLayer().setDecimals(0),
             u"-2,5",
             u"-3",
             u"-2.5"},
            {"number keeps a non-number", CellType::Number, {}, u"abc", u"abc", u"abc"},
            {"currency",
             CellType::Currency,
             FormatLayer().setCurrencyShowSeparator(true),
             u"1234,5 €",
             u"1.234,50 €",
             u"1234.5"},
            {"percent", CellType::Percent, FormatLayer().setDecimals(1), u"12,5", u"12,5%", u"0.125"},
            {"date day first", CellType::Date, {}, u"1.2.2024", u"01.02.2024", u"02012024"},
            {"date two-digit year",
             CellType::Date,
             FormatLayer().setDateYear4(false),
             u"31.12.99",
             u"31.12.99",
             u"12311999"},
            {"date month first",
             CellType::Date,
             FormatLayer().setDateOrder(DateMonthDayYear),
             u"2.1.2024",
             u"02.01.2024",
             u"02012024"},
            {"date that is none", CellType::Date, {}, u"31.2.2024", u"31.2.2024", u"31.2.2024"},
            {"time", CellType::Time, {}, u"9:05", u"09:05", u"090500"},
            {"time twelve hours",
             CellType::Time,
             FormatLayer().setTime24Hour(false).setTimeSeconds(true),
             u"13:30:15",
             u"1:30:15 PM",
             u"133015"},
            {"check box", CellType::CheckBox, {}, u"1", u"1", u"1"},
    };
    // Each case gets a row of its own, so no format or value carries over from the one before.
    int row = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        typeCell(1, row, c.type, c.format);
        sheet.setText(1, row, QString::fromUtf16(c.typed));
        EXPECT_EQ(sheet.text(1, row), QString::fromUtf16(c.shown));
        EXPECT_EQ(sheet.valueText(1, row), QString::fromUtf16(c.valueText));
        ++row;
    }
}

TEST_F(GridSheet, ValueTextsUseTheGridsOwnForms)
{
    typeCell(1, 1, CellType::Date);
    sheet.setValueText(1, 1, u"01312024"_s); // month, day, year
    // The comparison is exact, without a tolerance: 31 January 2024 must be stored as the whole
    // day number 45322.
    EXPECT_EQ(sheet.value(1, 1), Value::number(45322));
    typeCell(1, 2, CellType::Time);
    sheet.setValueText(1, 2, u"183000"_s);
    // 18:30 is 18.5 of 24 hours, hence 0.7708333333333334 of a day.
    EXPECT_EQ(sheet.value(1, 2), Value::number(0.7708333333333334));
    typeCell(1, 3, CellType::Number);
    sheet.setValueText(1, 3, u"1.5"_s);
    // A decimal point goes in and a comma comes out, with two decimals although the format sets
    // none.
    EXPECT_EQ(sheet.text(1, 3), u"1,50"_s);
}

TEST_F(GridSheet, ChangingTheTypeShowsTheSameValueTheNewWay)
{
    sheet.setText(2, 2, u"42"_s);
    EXPECT_EQ(sheet.value(2, 2), Value::text(u"42"_s)); // an edit cell keeps what was typed
    typeCell(2, 2, CellType::Number, FormatLayer().setDecimals(1));
    // Writing the shown text back makes the sheet read it again under the new type, so the text
    // "42" becomes a number.
    sheet.setText(2, 2, sheet.text(2, 2));
    EXPECT_EQ(sheet.text(2, 2), u"42,0"_s);
    sheet.setFormula(2, 3, u"B2/4"_s);
    typeCell(2, 3, CellType::Percent, FormatLayer().setDecimals(0));
    // 42 / 4 is 10.5. The formula's value stays the same while the type changes: as a percentage
    // it is 1050%, and in an edit cell it appears as "10,5".
    EXPECT_EQ(sheet.text(2, 3), u"1050%"_s);
    typeCell(2, 3, CellType::Edit);
    EXPECT_EQ(sheet.text(2, 3), u"10,5"_s);
}

TEST_F(GridSheet, FormatLayersStackFromSheetToCell)
{
    // The four layers overlap at column 3, row 5. The cell's own layer overrides only the bold it
    // sets; the font, text colour and back colour still come from the sheet, column and row.
    sheet.applyFormat({All, All, All, All}, FormatLayer().setFontName(u"Courier"_s).setBold(true));
    sheet.applyFormat({3, All, 3, All}, FormatLayer().setForeColor(0xFF));
    sheet.applyFormat({All, 5, All, 5}, FormatLayer().setBackColor(0xFFFF));
    sheet.applyFormat(CellRange::cell(3, 5), FormatLayer().setBold(false));
    const CellFormat crossing = sheet.format(3, 5);
    EXPECT_EQ(crossing.fontName, u"Courier"_s);
    EXPECT_FALSE(crossing.bold);
    EXPECT_EQ(crossing.foreColor, 0xFF);
    EXPECT_EQ(crossing.backColor, 0xFFFF);
    // Column 4, row 6 lies outside the formatted column and row, so only the sheet layer reaches
    // it.
    EXPECT_TRUE(sheet.format(4, 6).bold);
    EXPECT_EQ(sheet.format(4, 6).foreColor, 0);
    // Header cells take none of it.
    EXPECT_FALSE(sheet.format(3, 0).bold);
    // Compared with the neighbouring header cell instead of a fixed colour, so the check does not
    // depend on the default header colour.
    EXPECT_EQ(sheet.format(0, 5).backColor, sheet.format(0, 6).backColor);
}

TEST_F(GridSheet, AWholeColumnSettingReplacesTheSettingOfItsCells)
{
    sheet.applyFormat(CellRange::cell(2, 7), FormatLayer().setBorder(SideLeft, 0xFF, 1));
    // The later setting for the whole column must win although a cell's layer normally lies above
    // the column's, so the cell's own left border has to give way.
    sheet.applyFormat({2, All, 2, All}, FormatLayer().setBorder(SideLeft, 0xFF0000, 12));
    EXPECT_EQ(sheet.border(2, 7, SideLeft), (Border{0xFF0000, 12}));
    // Row 140 never had a border of its own and takes the column's.
    EXPECT_EQ(sheet.border(2, 140, SideLeft), (Border{0xFF0000, 12}));
    // Header cells stand apart: the page-break line keeps its state there.
    sheet.applyFormat(CellRange::cell(2, 0), FormatLayer().setBorder(SideLeft, 0xFFFFFF, 12));
    // Style 0 clears the line in the column's data cells, but row 0 must keep the border just
    // given to it.
    sheet.applyFormat({2, All, 2, All}, FormatLayer().setBorder(SideLeft, 0xFF0000, 0));
    EXPECT_EQ(sheet.border(2, 0, SideLeft), (Border{0xFFFFFF, 12}));
}

TEST_F(GridSheet, FormattingAllRowsOfABlockCostsNoCellPerRow)
{
    sheet.setMaxRows(MaxRowCount);
    // The block spans every possible row, so storing the format cell by cell would create a cell
    // for each of them. The missing cell in row 500 shows that it is kept another way.
    sheet.applyFormat({1, 1, 3, MaxRowCount}, FormatLayer().setItalic(true));
    EXPECT_TRUE(sheet.format(2, MaxRowCount).italic);
    EXPECT_EQ(sheet.cellAt(2, 500), nullptr);
}

TEST_F(GridSheet, BordersOfABlockAndItsOutline)
{
    // Outline sets only the outer edges of columns 2 to 4, rows 2 to 3.
    sheet.setBorder({2, 2, 4, 3}, Outline, 0xFF, 1);
    EXPECT_EQ(sheet.border(2, 2, SideLeft).style, 1);
    EXPECT_EQ(sheet.border(4, 3, SideRight).style, 1);
    EXPECT_EQ(sheet.border(3, 2, SideTop).style, 1);
    EXPECT_EQ(sheet.border(3, 3, SideBottom).style, 1);
    EXPECT_EQ(sheet.border(3, 2, SideLeft).style, 0); // inside stays free
    // The four sides given one by one apply to each cell of the block, so the inner edge that
    // stayed free above now gets a line.
    sheet.setBorder({2, 2, 4, 3}, SideLeft | SideRight | SideTop | SideBottom, 0x00FF00, 1);
    EXPECT_EQ(sheet.border(3, 2, SideLeft), (Border{0x00FF00, 1}));
}

TEST_F(GridSheet, HeaderAndCornerCellsHoldTextsAndUserTexts)
{
    sheet.setText(0, 0, u"1|1|2|2|4|4"_s);
    sheet.setUserText(0, 0, u"B3|Total|~"_s);
    sheet.setUserText(3, 0, u"12,5"_s);
    EXPECT_EQ(sheet.text(0, 0), u"1|1|2|2|4|4"_s);
    EXPECT_EQ(sheet.userText(0, 0), u"B3|Total|~"_s);
    EXPECT_EQ(sheet.userText(3, 0), u"12,5"_s);
    EXPECT_EQ(sheet.dataColumnCount(), 0); // headers hold no data
    // Formulas are refused in header cells; the formula text stays empty afterwards.
    sheet.setFormula(0, 2, u"1+1"_s);
    EXPECT_EQ(sheet.formula(0, 2), QString());
}

TEST_F(GridSheet, SizesAreClampedAndAllSetsTheDefault)
{
    sheet.setColumnWidth(3, 25);
    // Too large a width is cut to the maximum, whereas a negative or NaN height falls back to the
    // default height.
    sheet.setColumnWidth(4, 5000);
    sheet.setRowHeight(2, -3);
    sheet.setRowHeight(3, qQNaN());
    EXPECT_EQ(sheet.columnWidth(3), 25);
    EXPECT_EQ(sheet.columnWidth(4), Sheet::MaxColumnWidth);
    EXPECT_EQ(sheet.rowHeight(2), sheet.defaultRowHeight());
    EXPECT_EQ(sheet.rowHeight(3), sheet.defaultRowHeight());
    // Setting the width for All also replaces the 25 that column 3 had of its own.
    sheet.setColumnWidth(All, 10);
    EXPECT_EQ(sheet.columnWidth(3), 10);
    EXPECT_EQ(sheet.columnWidth(77), 10);
}

TEST_F(GridSheet, SmallerCountsDropWhatLiesBeyond)
{
    sheet.setText(90, 10, u"far"_s);
    sheet.setText(5, 140, u"low"_s);
    // The last two arguments are counts, so this span reaches past column 85 and must be shortened
    // to end there, not dropped.
    sheet.addSpan(80, 1, 30, 2);
    sheet.setMaxColumns(85);
    sheet.setMaxRows(100);
    EXPECT_EQ(sheet.cellAt(90, 10), nullptr);
    EXPECT_EQ(sheet.cellAt(5, 140), nullptr);
    ASSERT_EQ(sheet.spans().size(), 1u);
    EXPECT_EQ(sheet.spans()[0], (CellRange{80, 1, 85, 2}));
    // Both texts lay beyond the new limits, so no data remains to count.
    EXPECT_EQ(sheet.dataRowCount(), 0);
}

TEST_F(GridSheet, SpansReplaceTheSpansTheyOverlap)
{
    // Start cell and counts go in, corner cells come out: 3 columns and 2 rows from (2, 2) give
    // {2, 2, 4, 3}.
    EXPECT_TRUE(sheet.addSpan(2, 2, 3, 2));
    EXPECT_TRUE(sheet.addSpan(10, 10, 1, 1)); // a span of one cell is a span
    EXPECT_EQ(sheet.spanAt(4, 3), (CellRange{2, 2, 4, 3}));
    // The new span shares only cell (4, 3) with the first one, yet the first goes entirely, so (2,
    // 2) is no longer covered.
    EXPECT_TRUE(sheet.addSpan(4, 3, 2, 2));
    EXPECT_FALSE(sheet.spanAt(2, 2));
    EXPECT_EQ(sheet.spanAt(5, 4), (CellRange{4, 3, 5, 4}));
    // Any covered cell names its span: (5, 4) is the last cell, not the first.
    sheet.removeSpan(5, 4);
    EXPECT_FALSE(sheet.spanAt(4, 3));
    EXPECT_TRUE(sheet.spanAt(10, 10));
    // Column 0 is the header, where a span may not begin.
    EXPECT_FALSE(sheet.addSpan(0, 1, 2, 2));
}

TEST_F(GridSheet, DataExtentCountsValuesFormulasAndPicturesOnly)
{
    sheet.setNote(20, 20, u"a note"_s);
    sheet.applyFormat(CellRange::cell(30, 30), FormatLayer().setBold(true));
    EXPECT_EQ(sheet.dataColumnCount(), 0);
    sheet.setText(3, 8, u"x"_s);
    sheet.setFormula(5, 2, u"1"_s);
    sheet.setPicture(4, 9, QByteArray("\x89PNG", 4));
    // The two extents are found separately: column 5 comes from the formula in row 2, and row 9
    // from the picture in column 4.
    EXPECT_EQ(sheet.dataColumnCount(), 5);
    EXPECT_EQ(sheet.dataRowCount(), 9);
}

TEST_F(GridSheet, SearchesStartAfterTheGivenCellAndMatchByFlags)
{
    sheet.setText(2, 3, u"Apfelbaum"_s);
    sheet.setText(2, 5, u"apfel"_s);
    sheet.setText(4, 5, u"Äpfel"_s);
    // Without flags the whole text must match, ignoring case, so "Apfelbaum" in row 3 is passed
    // over.
    EXPECT_EQ(sheet.searchColumn(2, 0, 150, u"apfel"_s, 0), 5);
    EXPECT_EQ(sheet.searchColumn(2, 0, 150, u"apfel"_s, Sheet::SearchPartial), 3);
    // The search begins after row 3, so the match there is not found again.
    EXPECT_EQ(sheet.searchColumn(2, 3, 150, u"Apfel"_s, Sheet::SearchPartial), 5);
    EXPECT_EQ(sheet.searchColumn(2,
                                 0,
                                 150,
                                 u"Apfel"_s,
                                 Sheet::SearchPartial | Sheet::SearchCaseSensitive),
              3);
    EXPECT_EQ(sheet.searchColumn(2, 3, 4, u"apfel"_s, 0), -1);
    // Ä and ä match as the same letter in two cases, but "apfel" in column 2 does not match
    // "äpfel".
    EXPECT_EQ(sheet.searchRow(5, 0, 100, u"äpfel"_s, 0), 4);
    EXPECT_EQ(sheet.searchRow(5, 2, 100, u"apfel"_s, 0), -1);
}

TEST_F(GridSheet, ClipboardTextGoesOutAndComesBackByCells)
{
    sheet.setText(1, 1, u"a"_s);
    sheet.setText(2, 1, u"b c"_s);
    sheet.setText(2, 2, u"ü"_s);
    // Cells are parted by tabs and each row ends with a line break, the last one too. The empty
    // cell in column 1 still gives its tab.
    EXPECT_EQ(sheet.clipText({1, 1, 2, 2}), u"a\tb c\r\n\tü\r\n"_s);
    const CellRange written = sheet.pasteText(5, 5, u"1\t2\r\n3\t4\t5\r\n"_s);
    // The rows have two and three fields; the range is as wide as the longest, so columns 5 to 7.
    // The final line break adds no third row.
    EXPECT_EQ(written, (CellRange{5, 5, 7, 6}));
    EXPECT_EQ(sheet.text(7, 6), u"5"_s);
    EXPECT_EQ(sheet.text(5, 7), QString());
}

} // namespace

// Positions before the header row or column have no cell: writing one is refused, and the
// sheet's walks over blocks still end.
TEST_F(GridSheet, NegativePositionsAreRefusedAndWalksStillEnd)
{
    sheet.setValue(3, 2, Value::number(7));
    sheet.setValue(-1, 3, Value::number(1));
    sheet.setValue(3, -1, Value::number(1));
    sheet.setText(-2, -2, u"x"_s);
    sheet.setNote(4, -1, u"note"_s);
    sheet.setUserText(-1, 4, u"user"_s);
    sheet.setPicture(-1, -1, QByteArray("GIF89a"));
    const CellRange pasted = sheet.pasteText(-1, 2, u"a\tb\r\nc"_s);
    // A paste that starts at a negative column writes nothing and reports an empty range, even
    // though its second field would fall on column 0.
    EXPECT_EQ(pasted.columnCount(), 0);
    sheet.copyBlock({3, 2, 3, 2}, 3, -4);
    // A refused move must also leave its source alone, which the last check confirms by finding 7
    // still in place.
    sheet.moveBlock({3, 2, 3, 2}, -3, 2);
    BlockCodec::loadBlock(sheet,
                          CellRange{-1, -1, 0, 0},
                          BlockCodec::saveBlock(sheet, {3, 2, 3, 2}));
    int visited = 0;
    sheet.forEachCell({1, 1, 100, 150}, [&](int c, int r, const Cell &) {
        EXPECT_GE(c, 0);
        EXPECT_GE(r, 0);
        ++visited;
    });
    // The one visited cell is the value set at the start, so none of the refused writes left a
    // cell in the data area.
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(sheet.value(3, 2), Value::number(7));
}

// A key that lies below its column's first row (as a negative row would) is passed over.
TEST(GridCellWalk, AStrayKeyDoesNotTurnTheWalkBack)
{
    CellMap cells;
    cells[cellKey(2, 1)].value = Value::number(1);
    // Built directly in the map, because the sheet refuses such a position. Its column lies inside
    // the walked range but its row does not, so the walk must step past it and still reach column
    // 3.
    cells[cellKey(2, -1)].value = Value::number(2);
    cells[cellKey(3, 2)].value = Value::number(3);
    QList<double> seen;
    forEachCellIn(cells, CellRange{1, 1, 5, 5}, [&](int, int, const Cell &cell) {
        seen.append(cell.value.asNumber());
    });
    // The list is in visiting order, so this also checks that column 2 comes before column 3 and
    // that neither value is seen twice.
    EXPECT_EQ(seen, (QList<double>{1, 3}));
}
