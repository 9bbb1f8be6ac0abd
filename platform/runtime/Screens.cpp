/*
 * Supplies monitor rectangles and the mouse position, either from Qt or from a provider that has
 * been set. Both providers live in function-local slots, and each call reads its slot anew, so a
 * change takes effect with the next call. VirtualScreen and ScreenNearest build on Screens(), so
 * an injected layout reaches them too.
 */
#include "Screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace qx::platform {

namespace {
ScreenProvider &providerSlot()
{
    static ScreenProvider provider;
    return provider;
}

CursorProvider &cursorSlot()
{
    static CursorProvider provider;
    return provider;
}

QList<ScreenArea> realScreens()
{
    QList<ScreenArea> areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append({primary->geometry(), primary->availableGeometry()});
    // Qt's list holds the primary screen as well; it went in first, so it is passed over here.
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append({screen->geometry(), screen->availableGeometry()});
    }
    return areas;
}

// Manhattan distance from a point to a rectangle, 0 inside it.
int distanceTo(const QRect &rect, QPoint p)
{
    // QRect::right() and bottom() are the last pixels inside, so for x from 0 to 1919 a point at
    // 1925 is 6 away.
    const int dx = p.x() < rect.left()    ? rect.left() - p.x()
                   : p.x() > rect.right() ? p.x() - rect.right()
                                          : 0;
    const int dy = p.y() < rect.top()      ? rect.top() - p.y()
                   : p.y() > rect.bottom() ? p.y() - rect.bottom()
                                           : 0;
    return dx + dy;
}
} // namespace

QList<ScreenArea> Screens()
{
    if (const ScreenProvider &provider = providerSlot())
        return provider();
    return realScreens();
}

QRect VirtualScreen()
{
    // A null rectangle is neutral in united(), so with no screens the result stays null.
    QRect all;
    for (const ScreenArea &area : Screens())
        all = all.united(area.geometry);
    return all;
}

std::optional<ScreenArea> ScreenNearest(QPoint point)
{
    std::optional<ScreenArea> best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const ScreenArea &area : Screens()) {
        const int d = distanceTo(area.geometry, point);
        // Strictly less: on a tie the earlier area wins, which for the real monitors favours the
        // primary one.
        if (d < bestDistance) {
            best = area;
            bestDistance = d;
        }
    }
    return best;
}

void SetScreenProvider(ScreenProvider provider)
{
    providerSlot() = std::move(provider);
}

QPoint CursorPos()
{
    if (const CursorProvider &provider = cursorSlot())
        return provider();
    return QCursor::pos();
}

void SetCursorProvider(CursorProvider provider)
{
    cursorSlot() = std::move(provider);
}

} // namespace qx::platform
