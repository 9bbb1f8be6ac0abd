// The main window as core code sees it: the main window registers itself when it loads, so
// that placement and the program's end can reach it without depending on it.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::Global {

// Held as a guarded pointer: a destroyed main window reads as none.
void SetMainWindow(QWidget *mainWindow);
QWidget *MainWindow();

} // namespace qx::Global
