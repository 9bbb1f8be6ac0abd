// The screens the program places its windows on, with a seam that lets tests put in a
// screen layout of their own (one monitor, two monitors, a given mouse position).
#pragma once

#include <QPoint>
#include <QSize>

#include <optional>

namespace qx::platform::Screens {

struct Layout
{
    QSize primary;    // the primary screen, pixels
    int monitors = 1; // number of monitors of the desktop
    QPoint cursor;    // the mouse on the desktop, pixels
};

QSize primarySize();
int monitorCount();
QPoint cursorPos();

// With a layout set the answers above come from it; std::nullopt returns to the real screens.
void setInjected(std::optional<Layout> layout);

} // namespace qx::platform::Screens
