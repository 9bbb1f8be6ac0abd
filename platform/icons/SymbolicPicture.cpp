/*
 * Recolours symbolic theme icons by painting over their opaque pixels, and hands back other icons
 * unchanged.
 */
#include "SymbolicPicture.h"

#include <QPainter>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::Icons {

QIcon InTextColour(const QIcon &icon, const QColor &colour, const QSize &size)
{
    if (!icon.name().endsWith(u"-symbolic"_s) || size.isEmpty())
        return icon;
    QIcon coloured;
    // Twice the size as well: a fine screen draws from it.
    for (const QSize &at : {size, size * 2}) {
        QPixmap shape = icon.pixmap(at);
        if (shape.isNull())
            continue;
        QPainter painter(&shape);
        // SourceIn keeps the shape's transparency and replaces its colour, so soft edges stay
        // soft.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shape.rect(), colour);
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        coloured.addPixmap(shape);
    }
    // If no size gave a pixmap, the original icon is better than an empty one.
    return coloured.isNull() ? icon : coloured;
}

} // namespace qx::platform::Icons
