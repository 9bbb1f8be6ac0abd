/*
 * Carries cell formats, without the cells' contents, from one block of a grid to another. Pick
 * switches the painter and keeps what PickUp read in Global::FormatPainterData; Paint lays such
 * data over a target, which PaintTarget works out from the selection. The data is a list of
 * columns, each holding its rows, and both sides depend on that order.
 */
#include "GridFormatPainter.h"

#include <core/Global.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/VBConvert.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::GridFormatPainter {

namespace {

using namespace platform::grid;

// The grid's border index codes in the order of the record's border arrays.
constexpr int BorderCodes[5] = {Outline, SideLeft, SideRight, SideTop, SideBottom};
// The blinking frame around the picked block.
constexpr int PickedFrameColour = 0x80FF;
// Handed to GridSelBorder in place of a colour when the painter is switched off.
constexpr int NoFrame = -1;
// A grid cell's further character attribute: the text memo's apply step has its own.
constexpr int GridTextAttribute = 1;

} // namespace

FormatPainterCell ReadCell(const Sheet &sheet, int col, int row)
{
    const CellFormat f = sheet.format(col, row);
    FormatPainterCell cell;
    cell.FontName = f.fontName;
    // A size that cannot be converted is stored as 0.
    cell.FontSize = platform::vb::CInt(f.fontSize).value_or(0);
    cell.FontBold = f.bold;
    cell.FontItalic = f.italic;
    cell.FontStrikethru = f.strikeout;
    // A link is known by its colour alone. Its colour and underline are replaced by black and
    // none, so that painting does not make ordinary cells look like links.
    const bool link = int(f.foreColor) == LinkColour || int(f.foreColor) == VisitedLinkColour;
    cell.FontUnderline = link ? false : f.underline;
    cell.TextAttribute = GridTextAttribute;
    cell.ForeColor = link ? 0 : int(f.foreColor);
    cell.BackColor = int(f.backColor);
    // Position i of the record's arrays belongs to BorderCodes[i]. paintCell writes back through
    // the same table, so a changed order there affects reading and painting alike.
    for (size_t i = 0; i < std::size(BorderCodes); ++i) {
        const Border border = sheet.border(col, row, BorderCodes[i]);
        cell.BorderStyle[i] = int(border.style);
        cell.BorderColor[i] = int(border.color);
    }
    cell.CellType = int(f.type);
    if (isNumericType(f.type))
        cell.DecimalChar = Global::GridDecimalChar;
    cell.DecimalPlaces = f.decimals;
    cell.ShowSeparator = f.showSeparator;
    cell.HAlign = int(f.hAlign);
    cell.VAlign = int(f.vAlign);
    return cell;
}

namespace {

CellRange selectedBlock(const SpreadGrid &grid)
{
    const Sheet &sheet = grid.sheet();
    CellRange block = grid.selection();
    // Whole columns or rows are marked with All instead of an index. They become 1 up to the
    // sheet's maximum, so that callers can loop over real numbers; with the whole sheet selected
    // both cases apply.
    if (block.col == All) {
        block.col = 1;
        block.col2 = sheet.maxColumns();
    }
    if (block.row == All) {
        block.row = 1;
        block.row2 = sheet.maxRows();
    }
    return block;
}

FormatLayer fontAndColours(const FormatPainterCell &cell)
{
    FormatLayer layer;
    layer.setFontName(cell.FontName)
            .setFontSize(cell.FontSize)
            .setBold(cell.FontBold)
            .setItalic(cell.FontItalic)
            .setStrikeout(cell.FontStrikethru)
            .setUnderline(cell.FontUnderline)
            .setForeColor(OleColor(cell.ForeColor))
            .setBackColor(OleColor(cell.BackColor));
    return layer;
}

void paintCell(Sheet &sheet, int col, int row, const FormatPainterCell &cell, bool fontsOnly)
{
    FormatLayer layer = fontAndColours(cell);
    // Records from a text memo supply only font and colours, so type, decimals, alignment and
    // borders are left out for them.
    if (!fontsOnly) {
        layer.setType(CellType(cell.CellType.toInt()))
                .setDecimals(cell.DecimalPlaces)
                .setShowSeparator(cell.ShowSeparator.toBool())
                .setHAlign(cell.HAlign.toInt())
                .setVAlign(cell.VAlign.toInt());
    }
    const CellRange here = CellRange::cell(col, row);
    sheet.applyFormat(here, layer);
    if (fontsOnly)
        return;
    for (size_t i = 0; i < std::size(BorderCodes); ++i)
        sheet.setBorder(here,
                        BorderCodes[i],
                        OleColor(cell.BorderColor[i].toInt()),
                        cell.BorderStyle[i].toInt());
}

} // namespace

QList<QList<FormatPainterCell>> PickUp(const SpreadGrid &grid)
{
    const Sheet &sheet = grid.sheet();
    const CellRange block = selectedBlock(grid);
    QList<QList<FormatPainterCell>> data;
    data.reserve(block.col2 - block.col + 1);
    for (int col = block.col; col <= block.col2; ++col) {
        QList<FormatPainterCell> column;
        column.reserve(block.row2 - block.row + 1);
        // Cell (block.col + c, block.row + r) ends up at data[c][r]. A block two columns wide and
        // three rows high gives two lists of three records.
        for (int row = block.row; row <= block.row2; ++row)
            column.append(ReadCell(sheet, col, row));
        data.append(std::move(column));
    }
    return data;
}

void Pick(SpreadGrid &grid, const std::function<void(int Farbe)> &GridSelBorder)
{
    // A false result means that the painter is now off: only the frame goes, and the stored
    // formats are not touched.
    if (!FormatPainter::Toggle()) {
        GridSelBorder(NoFrame);
        return;
    }
    grid.setFocus();
    GridSelBorder(PickedFrameColour);
    Global::FormatPainterData = PickUp(grid);
}

CellRange PaintTarget(const SpreadGrid &grid, const QList<QList<FormatPainterCell>> &data)
{
    CellRange target = selectedBlock(grid);
    if (data.isEmpty() || data.first().isEmpty())
        return target;
    // A selection one column wide grows to the picked width, and the rows are treated likewise on
    // their own. With three columns and two rows picked and the cell at column 4, row 5 selected,
    // the target is columns 4 to 6 and rows 5 to 6. A selection that is already wider keeps its
    // size.
    if (target.col == target.col2)
        target.col2 = target.col + int(data.size()) - 1;
    if (target.row == target.row2)
        target.row2 = target.row + int(data.first().size()) - 1;
    return target;
}

void Paint(Sheet &sheet, const CellRange &target, const QList<QList<FormatPainterCell>> &data)
{
    // Besides having nothing to paint, empty data would make the remainder below divide by zero;
    // the test on each column guards the rows in the same way.
    if (data.isEmpty() || data.first().isEmpty())
        return;
    // The first record decides for the whole block, with DecimalPlaces serving as the mark of its
    // origin.
    const bool fontsOnly = data.first().first().DecimalPlaces == FormatPainterCell::FromTextMemo;
    for (int col = target.col; col <= target.col2; ++col) {
        // The remainder repeats the pattern across the target. With two picked columns and a
        // target from column 4 to 8, columns 4, 6 and 8 take the first and 5 and 7 the second. A
        // target smaller than the pattern gets only its beginning.
        const QList<FormatPainterCell> &column = data.at((col - target.col) % data.size());
        if (column.isEmpty())
            continue;
        for (int row = target.row; row <= target.row2; ++row)
            paintCell(sheet, col, row, column.at((row - target.row) % column.size()), fontsOnly);
    }
}

} // namespace qx::GridFormatPainter
