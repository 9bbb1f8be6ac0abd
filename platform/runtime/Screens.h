// The monitors as the placement code sees them, in pixels; tests inject their own layout.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

namespace qx::platform {

struct ScreenArea
{
    QRect geometry; // the whole monitor
    QRect workArea; // without task bars and panels
};

// Primary monitor first. Empty only when the platform has no screen at all.
QList<ScreenArea> Screens();

// The bounding rectangle of all monitors.
QRect VirtualScreen();

// The monitor that contains point, else the one nearest to it; nothing when there is none.
std::optional<ScreenArea> ScreenNearest(QPoint point);

// An empty provider restores the real monitors (QGuiApplication::screens()).
using ScreenProvider = std::function<QList<ScreenArea>()>;
void SetScreenProvider(ScreenProvider provider);

// The mouse position on the desktop in pixels; an empty provider restores QCursor::pos().
QPoint CursorPos();
using CursorProvider = std::function<QPoint()>;
void SetCursorProvider(CursorProvider provider);

} // namespace qx::platform
