// The four ways the autosize keys fit the columns of the table at the caret, each one undo
// step: to the contents, rows to the text width, equal columns to the text width, equal
// columns keeping the table's width.
#include "TextFamiliesFixture.h"

#include <editors/text/TableAutosize.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextTables;

namespace {

// Builds tables at the caret, gives them known column widths, runs an autosize key through the
// command handler and reads the widths back cell by cell. Expected widths come from the page set
// up here and from the first cell's offset, so the page must be set before a table is made. Widths
// are in twips, and rows and columns count from 1. The last test calls the autosize directly, with
// a key it does not know, to see that its clean-up runs even then.
class TableAutosizeTest : public test::TextFamiliesFixture
{
protected:
    void SetUp() override
    {
        TextFamiliesFixture::SetUp();
        // Leaves 12240 - 1620 - 1620 = 9000 twips of text. The fixture's own set-up has to come
        // first, since the editor is used right after it.
        platform::PageSettings page = editor().pageSettings();
        page.PageWidth = 12240;
        page.MarginLeft = 1620;
        page.MarginRight = 1620;
        editor().setPageSettings(page);
    }

    double width(int id, int row, int column)
    {
        return tables().cellAttribute(id, row, column, TextTables::CellWidth).toDouble();
    }
    void setWidths(int id, const QList<double> &widths)
    {
        // An assertion in a helper ends the helper and not the test, so after a refused width the
        // test goes on with the widths as they are.
        for (int c = 1; c <= widths.size(); ++c)
            ASSERT_TRUE(tables().setCellAttribute(id, 0, c, TextTables::CellWidth, widths[c - 1]));
    }
    QList<double> widths(int id, int row = 1)
    {
        QList<double> result;
        for (int c = 1; c <= tables().columns(id); ++c)
            result.append(width(id, row, c));
        return result;
    }
    int available(int id)
    {
        // The offset is read from the table itself, because it reduces the width and depends on
        // how the table was made.
        return TableAutosize::AvailableWidth(
                12240, 1620, 1620,
                tables().cellAttribute(id, 1, 1, TextTables::CellPosition).toInt());
    }
};

} // namespace

TEST_F(TableAutosizeTest, TheAvailableWidthIsTheTextWidthAndTwoPixelsLessTheFirstCellsOffset)
{
    // 12240 - 1418 - 1418 = 9404, and two pixels of 15 twips make it 9434. In the second call 9000
    // + 30 - 105 = 8925.
    EXPECT_EQ(TableAutosize::AvailableWidth(12240, 1418, 1418, 0), 9434);
    EXPECT_EQ(TableAutosize::AvailableWidth(12240, 1620, 1620, 105), 8925);
}

TEST_F(TableAutosizeTest, EvenColumnsKeepTheTablesWidthOrFillTheTextWidth)
{
    const int id = table(2, 2);
    setWidths(id, {3000, 6000});
    run(u"AutoSizeColumns"_s);
    // The sum stays: 3000 + 6000 = 9000, shared by two columns. The second row is checked too,
    // since each cell has a width of its own.
    EXPECT_EQ(widths(id), (QList<double>{4500, 4500}));
    EXPECT_EQ(widths(id, 2), (QList<double>{4500, 4500}));

    // Takes the first table away, so the caret's table is the new one.
    editor().setText({});
    const int four = table(1, 4);
    // These add up to 6500, clearly less than the text width, so a table that merely kept its
    // width would fail.
    setWidths(four, {1000, 2000, 3000, 500});
    run(u"AutoSizeColPaperWidth"_s);
    const double quarter = available(four) / 4.0;
    EXPECT_EQ(widths(four), (QList<double>{quarter, quarter, quarter, quarter}));
}

TEST_F(TableAutosizeTest, RowsScaledToThePaperKeepTheirProportions)
{
    const int id = table(1, 2);
    setWidths(id, {3000, 6000});
    run(u"AutoSizePaperWidth"_s);
    const double full = available(id);
    // 3000 to 6000 is one to two, so the columns get a third and two thirds of the full width.
    EXPECT_DOUBLE_EQ(width(id, 1, 1), full / 3);
    EXPECT_DOUBLE_EQ(width(id, 1, 2), full * 2 / 3);
}

TEST_F(TableAutosizeTest, ContentWidthsFitTheCellsAndAnEmptyColumnIsNinetyTwipsWide)
{
    const int id = table(2, 3);
    tables().setCellText(id, 1, 1, u"Zoë"_s);
    tables().setCellText(id, 2, 1, u"Öl"_s);
    tables().setCellText(id, 2, 3, u"Grüße aus Köln"_s);
    setWidths(id, {3000, 3000, 3000});
    run(u"AutoSizeContent"_s);
    const QList<double> fitted = widths(id);
    // No cell of column 2 has text, and it still keeps 90 twips instead of vanishing.
    EXPECT_EQ(fitted[1], 90.0);
    EXPECT_GT(fitted[0], 90.0);
    EXPECT_GT(fitted[2], fitted[0]) << "the longer text makes the wider column";
    EXPECT_LT(fitted[0] + fitted[1] + fitted[2], available(id)) << "fitting widths stay as they are";
    // The caret ends in the last cell, its text selected.
    EXPECT_EQ(tables().rowAtInputPos(), 2);
    EXPECT_EQ(tables().columnAtInputPos(), 3);
}

TEST_F(TableAutosizeTest, ContentWiderThanThePaperEndsAsWideAsTheAvailableWidth)
{
    const int id = table(2, 2);
    // 27 characters four times give 108. The cells take 60 and 100 of them in row 1, and 80 and
    // the full 108 in row 2, where 120 are asked for and left() stops at the end.
    const QString longText = u"Grüße aus Köln und Zürich, "_s.repeated(4);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            tables().setCellText(id, r, c, longText.left(40 * c + 20 * r));
    run(u"AutoSizeContent"_s);
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        // Scaled widths need not add up exactly, hence the tolerance of one twip.
        EXPECT_NEAR(width(id, r, 1) + width(id, r, 2), available(id), 1.0);
    }
}

TEST_F(TableAutosizeTest, OneUndoStepTakesTheFittingBackAndAnotherKeyChangesNothing)
{
    const int id = table(1, 2);
    setWidths(id, {3000, 6000});
    run(u"AutoSizeColumns"_s);
    ASSERT_EQ(widths(id), (QList<double>{4500, 4500}));
    // One undo must lead straight back to 3000 and 6000; a fitting recorded column by column would
    // stop at a width in between.
    editor().undo();
    EXPECT_EQ(widths(id), (QList<double>{3000, 6000}));

    TableAutosize::Run(host, u"AutoSizeNothing"_s);
    EXPECT_EQ(widths(id), (QList<double>{3000, 6000}));
    EXPECT_TRUE(editor().hasFocus());
    // The toolbar updates and the editor's redrawing must be on again after the run, or the window
    // would stay frozen after a key that fits nothing.
    EXPECT_TRUE(host.session().AllowUpdateToolbar);
    EXPECT_FALSE(editor().bulkUpdate());
}
