/*
 * Measures how much room cell content takes, in pixels, and converts the result to the sheet's
 * units. The two fitting functions walk a range of one column or one row, skip cells without data
 * and keep the largest measure, while cellTextHeight measures a single cell. Fonts come from
 * GridPainter::fontOf and picture sizes from PictureCache, so the measures rest on the same fonts
 * that painting uses.
 */
#include "GridMetrics.h"

#include "GridPainter.h"
#include "GridUnits.h"

#include <QFontMetricsF>

namespace qx::platform::grid::GridMetrics {

namespace {

constexpr double Padding = 4; // both sides together, in pixels
constexpr double CheckBoxSide = 13;

double textWidth(const Sheet &sheet, int col, int row)
{
    const CellFormat f = sheet.format(col, row);
    if (f.type == CellType::Picture)
        return PictureCache::pictureSize(sheet.picture(col, row)).width();
    const QFontMetricsF metrics(GridPainter::fontOf(f));
    // The first Padding is the gap between box and caption, the second the cell's own: a caption
    // 50 pixels wide needs 13 + 4 + 50 + 4 = 71.
    if (f.type == CellType::CheckBox)
        return CheckBoxSide + Padding + metrics.horizontalAdvance(f.checkCaption) + Padding;
    double widest = 0;
    for (const QString &line : sheet.text(col, row).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + Padding;
}

// Pixels.
double textHeight(const Sheet &sheet, int col, int row)
{
    const CellFormat f = sheet.format(col, row);
    if (f.type == CellType::Picture)
        return PictureCache::pictureSize(sheet.picture(col, row)).height();
    const QFontMetricsF metrics(GridPainter::fontOf(f));
    const QString text = sheet.text(col, row);
    if (text.isEmpty() && f.type != CellType::CheckBox)
        return 0;
    if (!f.wordWrap)
        return metrics.height() * (text.count(u'\n') + 1);
    // Lines wrap in what the padding leaves of the column; the floor of 1 keeps the rectangle
    // valid when the column is narrower than the padding.
    const double width = std::max(1.0, widthToPixels(sheet.columnWidth(col)) - Padding);
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

} // namespace

double columnWidthNeeded(const Sheet &sheet, int col)
{
    double widest = 0;
    sheet.forEachCell({col, 1, col, sheet.maxRows()}, [&](int c, int r, const Cell &cell) {
        if (cell.hasData())
            widest = std::max(widest, textWidth(sheet, c, r));
    });
    // Rounding up has to come before the cast, which would cut 50.2 to 50 and leave the column too
    // narrow.
    return widest > 0 ? pixelsToWidth(int(std::ceil(widest))) : 0;
}

double rowHeightNeeded(const Sheet &sheet, int row)
{
    double tallest = 0;
    sheet.forEachCell({1, row, sheet.maxColumns(), row}, [&](int c, int r, const Cell &cell) {
        if (cell.hasData())
            tallest = std::max(tallest, textHeight(sheet, c, r));
    });
    return tallest > 0 ? pixelsToHeight(int(std::ceil(tallest))) : 0;
}

double cellTextHeight(const Sheet &sheet, int col, int row)
{
    const double h = textHeight(sheet, col, row);
    return h > 0 ? pixelsToHeight(int(std::ceil(h))) : 0;
}

} // namespace qx::platform::grid::GridMetrics
