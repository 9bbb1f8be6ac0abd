#include "StartGeometry.h"

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {
// The margin the window keeps from the screen's edges when nothing is stored.
constexpr int DefaultInset = 1200;
} // namespace

StartGeometry RestoreStartGeometry(const SettingReader &read, const ScreenTwips &screen)
{
    StartGeometry g;
    g.top = read(u"StartT"_s, DefaultInset).toInt();
    g.left = read(u"StartL"_s, DefaultInset).toInt();
    g.width = read(u"StartW"_s, screen.width - 2 * DefaultInset).toInt();
    g.height = read(u"StartH"_s, screen.height - 2 * DefaultInset).toInt();
    // Only a window that also sticks out to the left gets its top edge raised; a negative top
    // with a visible left edge is kept as stored.
    if (g.left < 0) {
        g.left = 0;
        if (g.top < 0)
            g.top = 0;
    }
    if (g.top > screen.height - 2 * DefaultInset)
        g.top = screen.height - 2 * DefaultInset;
    return g;
}

int PlaceLeftEdge(int left, const ScreenTwips &screen, bool appStartOnMousePos)
{
    if (screen.monitors < 2) {
        if (left > screen.width - 2 * DefaultInset)
            return DefaultInset;
        return left;
    }
    if (!appStartOnMousePos)
        return left;
    const int x = screen.cursorX;
    if (screen.width < x && left < screen.width)
        return left + screen.width;
    if (screen.width > x && left > screen.width)
        return left - screen.width;
    return left;
}

} // namespace qx
