#include "GridCursors.h"

#include <QBitmap>
#include <QPainter>
#include <QPolygon>

namespace qx::platform::grid::GridCursors {

namespace {

constexpr int Side = 32;

// Black shapes with a one-pixel white edge: the mask holds shape and edge, the bitmap the shape.
QCursor cursorOf(const QList<QPolygon> &shapes, QPoint hotSpot)
{
    QBitmap bitmap(Side, Side);
    QBitmap mask(Side, Side);
    bitmap.fill(Qt::color0);
    mask.fill(Qt::color0);
    {
        QPainter m(&mask);
        m.setPen(QPen(Qt::color1, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        m.setBrush(Qt::color1);
        for (const QPolygon &shape : shapes)
            m.drawPolygon(shape);
    }
    {
        QPainter b(&bitmap);
        b.setPen(QPen(Qt::color1, 1));
        b.setBrush(Qt::color1);
        for (const QPolygon &shape : shapes)
            b.drawPolygon(shape);
    }
    return QCursor(bitmap, mask, hotSpot.x(), hotSpot.y());
}

} // namespace

QCursor moveBlock()
{
    // The arrow, and a four-way cross beside its point.
    const QPolygon arrow({{1, 1}, {1, 16}, {5, 12}, {8, 19}, {10, 18}, {7, 11}, {12, 11}});
    const QPolygon cross({{20, 10}, {23, 13}, {21, 13}, {21, 16}, {24, 16}, {24, 14},
                          {27, 17}, {24, 20}, {24, 18}, {21, 18}, {21, 21}, {23, 21},
                          {20, 24}, {17, 21}, {19, 21}, {19, 18}, {16, 18}, {16, 20},
                          {13, 17}, {16, 14}, {16, 16}, {19, 16}, {19, 13}, {17, 13}});
    return cursorOf({arrow, cross}, {1, 1});
}

QCursor columnHeader()
{
    const QPolygon down({{13, 8}, {18, 8}, {18, 16}, {22, 16}, {15, 24}, {9, 16}, {13, 16}});
    return cursorOf({down}, {15, 24});
}

QCursor rowHeader()
{
    const QPolygon right({{8, 13}, {16, 13}, {16, 9}, {24, 15}, {16, 22}, {16, 18}, {8, 18}});
    return cursorOf({right}, {24, 15});
}

QCursor formatPainter()
{
    // A thick cell cross, and the brush above it to the right; the cross's middle is the hot spot.
    const QPolygon cross({{6, 2}, {10, 2}, {10, 6}, {14, 6}, {14, 10}, {10, 10}, {10, 14},
                          {6, 14}, {6, 10}, {2, 10}, {2, 6}, {6, 6}});
    const QPolygon handle({{22, 2}, {26, 2}, {26, 10}, {22, 10}});
    const QPolygon bristles({{20, 12}, {28, 12}, {28, 20}, {20, 20}});
    return cursorOf({cross, handle, bristles}, {8, 8});
}

} // namespace qx::platform::grid::GridCursors
