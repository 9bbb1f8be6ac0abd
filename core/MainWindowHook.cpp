/*
 * Keeps the one main window pointer in a function-local static, so it exists before the first call
 * uses it.
 */
#include "MainWindowHook.h"

#include <QPointer>
#include <QWidget>

namespace qx::Global {

namespace {
QPointer<QWidget> &mainWindowSlot()
{
    static QPointer<QWidget> mainWindow;
    return mainWindow;
}
} // namespace

void SetMainWindow(QWidget *mainWindow)
{
    mainWindowSlot() = mainWindow;
}

QWidget *MainWindow()
{
    return mainWindowSlot().data();
}

} // namespace qx::Global
