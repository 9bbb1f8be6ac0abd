// Window handles as the program's routines see them: a positive number per widget, valid while
// the widget lives. Numbers are never reused during a run, so a stale handle can only miss.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {

// The widget's handle, given out on first request; 0 for no widget. UI thread only.
int WindowHandle(QWidget *widget);

// The widget behind a handle; null when the widget is gone or the handle was never given out.
QWidget *WindowOf(int hWnd);

inline bool IsWindow(int hWnd)
{
    return WindowOf(hWnd) != nullptr;
}

} // namespace qx::platform
