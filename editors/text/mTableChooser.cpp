/*
 * Works out which cells of the table-size grid the pointer picks and paints the result.
 * DrawTableGrid handles one mouse event: it has PickAt do the geometry, enlarges the chooser if
 * the drag went past an edge, then paints frame, cells and caption into the picture's image and
 * hands the chosen size back. PickAt and Caption depend on their arguments alone and can be called
 * without a window. Nothing is remembered here between events; the current size of the grid is
 * read from the picture each time.
 */
#include "mTableChooser.h"
#include "TableGridPicture.h"
#include "cDropDownToolWindow.h"

#include <platform/runtime/Twips.h>

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::mTableChooser {

namespace {

constexpr int CellFill = 22; // each cell from its origin + 1, with 2-pixel gaps

// Windows rectangles as Qt rectangles: right and bottom lie outside.
int rightOf(const QRect &r)
{
    // QRect::right() would give the last pixel inside, x + width - 1. For a client 126 wide at 0
    // this gives 126, the edge the offsets below are measured from.
    return r.x() + r.width();
}
int bottomOf(const QRect &r)
{
    return r.y() + r.height();
}

QRect captionRect(const QRect &client)
{
    const int top = bottomOf(client) - 24;
    // A QRect made from two points includes the second one, hence the extra - 1. In a client of
    // 126 x 126 the pane runs from 4, 102 to 122, 121, which is 119 x 20 pixels.
    return QRect(QPoint(client.x() + 4, top), QPoint(rightOf(client) - 3 - 1, bottomOf(client) - 4 - 1));
}

} // namespace

Pick PickAt(const QRect &client, const QPoint &pointer, bool inRect, int button)
{
    Pick pick;
    pick.client = client;
    if (inRect) {
        pick.inGrid = true;
    } else if (button == LeftButton) {
        // Each call grows an axis by one step, however far away the pointer is. With a client of
        // 126 x 126 and the pointer at 130, 50 the width becomes 150 and the height stays. A drag
        // past the left or top edge alone grows nothing and leaves inGrid false.
        int right = rightOf(client);
        int bottom = bottomOf(client);
        if (pointer.x() > right)
            right += GrowthStep;
        if (pointer.y() > bottom)
            bottom += GrowthStep;
        pick.grew = right != rightOf(client) || bottom != bottomOf(client);
        pick.client = QRect(client.topLeft(), QPoint(right - 1, bottom - 1));
        pick.inGrid = pick.grew;
    }
    // The cells run from left + 3, top + 3 to right - 9, bottom - 51 (the caption strip below).
    const int gridLeft = pick.client.x() + 3;
    const int gridTop = pick.client.y() + 3;
    // For a client of 126 x 126 the origins run from 3 to at most 117 across and 75 down: 3, 27,
    // 51, 75, 99 and 3, 27, 51, 75, so 5 columns and 4 rows. At a width of 150 the limit is 141
    // and a sixth column at 123 fits.
    const int gridRight = rightOf(pick.client) - 9;
    const int gridBottom = bottomOf(pick.client) - 51;
    int largestX = 0;
    int largestY = 0;
    for (int cx = gridLeft; cx <= gridRight; cx += CellPitch) {
        for (int cy = gridTop; cy <= gridBottom; cy += CellPitch) {
            pick.cells.append({cx, cy});
            // The column counts from the cell's first pixel, the row only past it.
            if (pick.inGrid && pointer.x() >= cx + 1 && pointer.y() > cy + 1) {
                pick.selected.append({cx, cy});
                largestX = std::max(largestX, cx);
                largestY = std::max(largestY, cy);
            }
        }
    }
    if (pick.inGrid) {
        // The division turns an origin into a number: with the pointer at 60, 30 the largest
        // origins are 51 and 27, giving 51 / 24 + 1 = 3 columns and 27 / 24 + 1 = 2 rows. This
        // counts on a client that starts at 0, 0, as the picture's rect() does. A pointer in the
        // margin before the first cell highlights nothing but still yields 1 x 1.
        pick.columns = largestX / CellPitch + 1;
        pick.rows = largestY / CellPitch + 1;
    }
    return pick;
}

QString Caption(const Pick &pick)
{
    if (!pick.inGrid)
        return u"Cancel"_s;
    return QString::number(pick.columns) + u" x "_s + QString::number(pick.rows) + u" Table"_s;
}

void ResetTableGrid(TableGridPicture &picture)
{
    picture.resize(InitialSize, InitialSize);
    picture.Cls();
}

void DrawTableGrid(cDropDownToolWindow &chooser,
                   int x,
                   int y,
                   int button,
                   bool &inGrid,
                   int &columns,
                   int &rows)
{
    TableGridPicture *picture = chooser.DropDownObject();
    // Without a picture inGrid, columns and rows all keep the caller's values.
    if (!picture)
        return;
    const QPalette &colours = picture->palette();
    // InRect is asked in twips, while PickAt works in pixels.
    const bool inRect = chooser.InRect(platform::pixelsToTwips(x), platform::pixelsToTwips(y));
    const Pick pick = PickAt(picture->rect(), {x, y}, inRect, button);
    if (pick.grew)
        chooser.Resize(pick.client.width(), pick.client.height());
    // The image has to cover the grown client before the painter is opened on it.
    picture->ensureImage(pick.client.size());

    QPainter painter(&picture->Image());
    // After growth the old frame and caption would lie in the middle of the larger surface, so the
    // whole area is painted over first. Without growth both land on the same pixels again.
    if (pick.grew)
        painter.fillRect(pick.client.adjusted(0, 0, 3, 3), colours.color(QPalette::Button));
    // The frame: a shadow outline, lit on the left and at the top.
    const QRect &c = pick.client;
    painter.setPen(QPen(colours.color(QPalette::Dark), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the width and height given, so 125 draws the
    // columns 0 to 125.
    painter.drawRect(c.x(), c.y(), c.width() - 1, c.height() - 1);
    painter.setPen(QPen(colours.color(QPalette::Light), 1));
    painter.drawLine(1, bottomOf(c) - 2, 1, c.y() + 1);
    painter.drawLine(1, c.y() + 1, rightOf(c) - 2, c.y() + 1);

    // Every cell is filled again on each event, which also takes the highlight off cells the
    // pointer has left.
    for (const QPoint &cell : pick.cells) {
        const bool selected = pick.selected.contains(cell);
        painter.fillRect(QRect(cell + QPoint(1, 1), QSize(CellFill, CellFill)),
                         colours.color(selected ? QPalette::Highlight : QPalette::Base));
    }

    // The caption as a sunken status-bar pane.
    const QRect caption = captionRect(c);
    const QString text = Caption(pick);
    qDrawShadePanel(&painter, caption, colours, /*sunken*/ true, 1, &colours.brush(QPalette::Button));
    painter.setPen(colours.color(QPalette::ButtonText));
    painter.setFont(picture->font());
    painter.drawText(caption.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    // The painter must let go of the image before the picture is refreshed from it.
    painter.end();

    picture->setStatusText(text);
    picture->Refresh();
    inGrid = pick.inGrid;
    if (pick.inGrid) {
        columns = pick.columns;
        rows = pick.rows;
    }
}

} // namespace qx::mTableChooser
