// A desktop theme's symbolic picture (its name ends in "-symbolic") is a shape meant to be
// drawn in the colour of the text beside it.
#pragma once

#include <QColor>
#include <QIcon>
#include <QSize>

namespace qx::platform::Icons {

// The picture in that colour at size (and twice it); any other picture as it is.
QIcon InTextColour(const QIcon &icon, const QColor &colour, const QSize &size);

} // namespace qx::platform::Icons
