// Paints the cells of a sheet: backgrounds, selection, grid lines, texts running over empty
// neighbours, check boxes, pictures, borders and the active cell. The view and the printout use
// it alike; only their geometry differs.
#pragma once

#include "Sheet.h"

#include <QCache>
#include <QColor>
#include <QPalette>
#include <QPixmap>

#include <functional>

QT_BEGIN_NAMESPACE
class QPaintDevice;
class QPainter;
QT_END_NAMESPACE

namespace qx::platform::grid {

// Where columns and rows stand on the painted device; also for columns and rows outside the
// painted block (a span or a running text may start there). Hidden ones have size 0.
class GridGeometry
{
public:
    virtual ~GridGeometry() = default;
    virtual double columnLeft(int col) const = 0;
    virtual double columnWidth(int col) const = 0;
    virtual double rowTop(int row) const = 0;
    virtual double rowHeight(int row) const = 0;
};

// Decoded pictures of picture cells, decoded once and at most MaxPictureSide pixels a side, so
// that a stored picture of absurd size costs no more than a large one.
class PictureCache final
{
public:
    static constexpr int MaxPictureSide = 4096;
    QPixmap pixmap(const QByteArray &bytes);
    // Size of the picture in its file, without decoding; empty for bytes that are no picture.
    static QSize pictureSize(const QByteArray &bytes);
    // The picture as the grid shows it, at most MaxPictureSide a side; null for bytes that are
    // no picture or cannot be decoded.
    static QImage decode(const QByteArray &bytes);
    // Where a picture of this size stands in its cell: shrunk to fit it, centred from top to
    // bottom and placed from left to right by the cell's alignment (HAlign).
    static QRectF placed(const QSizeF &picture, const QRectF &cell, quint8 hAlign);

private:
    QCache<size_t, QPixmap> m_cache{64 * 1024 * 1024};
};

struct GridPaintOptions
{
    CellRange cells{1, 1, 0, 0}; // the columns and rows to paint
    bool horizontalLines = true;
    bool verticalLines = true;
    QColor gridColor = QColor(192, 192, 192);
    bool overflow = true; // texts run into empty neighbours
    std::function<bool(int col, int row)> selected;
    OleColor selectionBack = 0xF5ECEA;
    OleColor selectionFore = 0x800000;
    int activeCol = 0;
    int activeRow = 0;
    int activeStyle = 0; // 0 none, 1 thin frame, 2 thick frame
    bool monochrome = false;
    double scale = 1; // device pixels per screen pixel: line widths, paddings, check boxes
    QPalette palette;
    PictureCache *pictures = nullptr;
};

class GridPainter final
{
public:
    GridPainter(const Sheet &sheet, const GridGeometry &geometry, const GridPaintOptions &options);
    void paint(QPainter &painter);

    // The fonts of cells, as painting and measuring use them.
    static QFont fontOf(const CellFormat &format);

private:
    struct CellInfo
    {
        CellFormat format;
        QString text;
        bool hasData = false;
        bool covered = false; // by a span it is not the first cell of
    };
    struct Run // the horizontal extent a text is drawn in, when it runs beyond its cell
    {
        int col;
        double left;
        double right;
    };

    CellInfo &info(int col, int row);
    QColor color(OleColor c) const;
    QRectF cellRect(int col, int row) const;
    QRectF spanRect(const CellRange &span) const;
    bool isEmptyForRun(int col, int row) const;
    void computeRuns();
    void paintBackgrounds(QPainter &p);
    void paintGridLines(QPainter &p);
    void paintContents(QPainter &p);
    void paintContent(QPainter &p, int col, int row, const QRectF &rect, const QRectF &textRect);
    void paintBorders(QPainter &p);
    void paintActiveCell(QPainter &p);
    std::optional<CellRange> spanOf(int col, int row) const;

    const Sheet &m_sheet;
    const GridGeometry &m_geometry;
    const GridPaintOptions &m_options;
    CellRange m_block;
    std::vector<CellRange> m_spans;
    std::vector<CellInfo> m_cells;        // row by row over m_block
    std::vector<std::vector<Run>> m_runs; // per row of m_block
    QPaintDevice *m_device = nullptr;     // for text measures in the device's resolution
};

} // namespace qx::platform::grid
