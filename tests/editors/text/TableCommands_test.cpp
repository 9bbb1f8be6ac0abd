// The table commands of the text command handler on the table at the caret: columns that keep
// the table to the text width, rows, splitting, deleting, selecting, the grid lines, and where
// the table-size chooser drops down, and what the Table menu offers.
#include "TextFamiliesFixture.h"

#include <editors/text/TableGridPicture.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>

#include <QMap>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;
using platform::TextTables;

namespace {

class TableCommandsTest : public test::TextFamiliesFixture
{
protected:
    double width(int id, int row, int column)
    {
        return tables().cellAttribute(id, row, column, TextTables::CellWidth).toDouble();
    }
    // The caret into a cell.
    void caretTo(int id, int row, int column)
    {
        editor().setSelStart(tables().cellStart(id, row, column) - 1);
    }
};

} // namespace

TEST_F(TableCommandsTest, ANewColumnKeepsTheTableToTheTextWidth)
{
    EXPECT_EQ(TableCommands::EqualisedWidth(12240, 1620, 1620, 3), 2249.0);
    platform::PageSettings page = editor().pageSettings();
    page.PageWidth = 12240;
    page.MarginLeft = 1620;
    page.MarginRight = 1620; // 9,000 twips of text
    editor().setPageSettings(page);

    const struct
    {
        QString key;
        int columnOfText; // where the caret's column is afterwards
    } cases[] = {{u"TableColRechts"_s, 2}, {u"TableColLinks"_s, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        editor().setText({});
        const int id = table(2, 3);
        tables().setCellText(id, 1, 2, u"Mitte"_s);
        caretTo(id, 1, 2);
        run(c.key);
        ASSERT_EQ(tables().columns(id), 4);
        EXPECT_EQ(tables().cellText(id, 1, c.columnOfText), u"Mitte"_s);
        // The three columns there were got 9,000 / 4 - 1 before the new one came beside them.
        const int added = c.key == u"TableColRechts" ? 3 : 2;
        for (int column = 1; column <= 4; ++column) {
            if (column != added) {
                EXPECT_EQ(width(id, 1, column), 2249.0) << column;
            }
        }
    }
}

TEST_F(TableCommandsTest, RowCommandsSplittingAndDeletingWorkOnTheCaretsTable)
{
    const struct
    {
        QString key;
        int tablesAfter;
        int rowsAfter; // of the caret's table; 0 none
        int columnsAfter;
    } cases[] = {{u"TableRowOben"_s, 1, 4, 2},
                 {u"TableRowUnten"_s, 1, 4, 2},
                 {u"TableSplit"_s, 2, 2, 2},
                 {u"TableColDel"_s, 1, 3, 1},
                 {u"TableSpalteDel"_s, 1, 3, 1},
                 {u"TableRowDel"_s, 1, 2, 2},
                 {u"TableZeileDel"_s, 1, 2, 2},
                 {u"TableDelete"_s, 0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        editor().setText(u"Überschrift"_s);
        const int id = table(3, 2);
        tables().setCellText(id, 2, 1, u"Zoë"_s);
        caretTo(id, 2, 1);
        run(c.key);
        EXPECT_EQ(tables().ids().size(), c.tablesAfter);
        const int at = tables().atInputPos();
        EXPECT_EQ(tables().rows(at), c.rowsAfter);
        EXPECT_EQ(tables().columns(at), c.columnsAfter);
        EXPECT_TRUE(editor().text().startsWith(u"Überschrift"_s));
    }
}

TEST_F(TableCommandsTest, OutsideATableTheTableCommandsChangeNothing)
{
    editor().setText(u"Kein Tisch"_s);
    for (const QString &key : {u"TableColRechts"_s, u"TableRowOben"_s, u"TableSplit"_s,
                               u"TableDelete"_s, u"TableSelAll"_s, u"TableSelCell"_s,
                               u"AutoSizeColumns"_s}) {
        SCOPED_TRACE(key.toStdString());
        editor().setSelStart(3);
        run(key);
        EXPECT_EQ(editor().text(), u"Kein Tisch"_s);
        EXPECT_EQ(editor().selStart(), 3);
        EXPECT_EQ(editor().selLength(), 0);
    }
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(TableCommandsTest, SelectionsEndOneCharacterBehindTheLastSelectedCell)
{
    const int id = table(2, 3);
    tables().setCellText(id, 1, 1, u"Öl"_s);
    tables().setCellText(id, 2, 3, u"Zoë"_s);
    const struct
    {
        QString key;
        int row, column; // the caret's cell
        int firstRow, firstColumn, lastRow, lastColumn;
    } cases[] = {{u"TableSelCell"_s, 1, 2, 1, 2, 1, 2},
                 {u"TableSelCell"_s, 2, 3, 2, 3, 2, 3},
                 {u"TableSelRow"_s, 2, 2, 2, 1, 2, 3},
                 {u"TableSelAll"_s, 2, 2, 1, 1, 2, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE((c.key + QString::number(c.row) + QString::number(c.column)).toStdString());
        caretTo(id, c.row, c.column);
        run(c.key);
        const int start = tables().cellStart(id, c.firstRow, c.firstColumn) - 1;
        EXPECT_EQ(editor().selStart(), start);
        EXPECT_EQ(editor().selLength(), tables().cellStart(id, c.lastRow, c.lastColumn)
                                                + tables().cellLength(id, c.lastRow, c.lastColumn)
                                                - start);
    }
    // An empty cell is one character: its end mark.
    caretTo(id, 1, 2);
    run(u"TableSelCell"_s);
    EXPECT_EQ(editor().selLength(), 1);

    // In a one-column table the row is the cell.
    editor().setText({});
    const int single = table(2, 1);
    tables().setCellText(single, 2, 1, u"Grüße"_s);
    caretTo(single, 2, 1);
    run(u"TableSelCell"_s);
    const std::pair cell{editor().selStart(), editor().selLength()};
    caretTo(single, 2, 1);
    run(u"TableSelRow"_s);
    EXPECT_EQ(std::pair(editor().selStart(), editor().selLength()), cell);
    EXPECT_EQ(cell.second, 6);
}

TEST_F(TableCommandsTest, TheGridSwitchTwiceRestoresTheFirstState)
{
    platform::CommandTool &grid = mainTool(u"TableGridShow");
    grid.setChecked(1);
    host.gridLines = true;
    run(u"TableGridShow"_s);
    EXPECT_EQ(grid.Checked(), 0);
    EXPECT_FALSE(host.gridLines);
    EXPECT_FALSE(host.session().TableGrid);
    run(u"TableGridShow"_s);
    EXPECT_EQ(grid.Checked(), 1);
    EXPECT_TRUE(host.gridLines);
    EXPECT_TRUE(host.session().TableGrid);
}

TEST_F(TableCommandsTest, TheChooserOpensOnlyForATableButtonFromTheFifthToolOn)
{
    TableGridPicture &surface = *chooser.picTableGrid();
    // The standard toolbar of the program has its table button far behind the fourth tool.
    run(u"TableInsert"_s);
    EXPECT_TRUE(surface.isVisible());
    EXPECT_EQ(surface.statusText(), u"1 x 1 Table"_s);
    chooser.window().Hide();

    // A toolbar whose first four tools hold it opens nothing, and ends with the refresh.
    platform::CommandBars other;
    platform::CommandBar *bar = other.addBar(u"tbStandard"_s, platform::BarKind::ToolBar);
    for (const char16_t *key : {u"Cut", u"Copy", u"TableInsert", u"Rueckg", u"Wdhlng"})
        bar->addEntry(other.addTool(QString::fromUtf16(key), platform::ToolKind::Button));
    host.otherMainDock = &other;
    const int before = host.toolbarRefreshes;
    run(u"TableInsert"_s);
    host.otherMainDock = nullptr;
    EXPECT_FALSE(surface.isVisible());
    EXPECT_GT(host.toolbarRefreshes, before);
}
