#include "Screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace qx::platform::Screens {

namespace {
std::optional<Layout> &injected()
{
    static std::optional<Layout> layout;
    return layout;
}
} // namespace

QSize primarySize()
{
    if (injected())
        return injected()->primary;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

int monitorCount()
{
    if (injected())
        return injected()->monitors;
    return qMax(1, int(QGuiApplication::screens().size()));
}

QPoint cursorPos()
{
    if (injected())
        return injected()->cursor;
    return QCursor::pos();
}

void setInjected(std::optional<Layout> layout)
{
    injected() = layout;
}

} // namespace qx::platform::Screens
