// What the application core needs of the main window, so that the core neither includes nor
// waits for it. The main window implements it and registers itself while it exists.
#pragma once

#include <QPixmap>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class msg;

namespace platform {
class TaskDialog;
}

class IMainWindow
{
public:
    virtual ~IMainWindow() = default;

    // The window itself: the owner of the program's message boxes and task dialogs.
    virtual QWidget *window() = 0;
    // Makes the menus and tool bars visible again (they hide with the window in the tray).
    virtual void showDock() = 0;
    // The 32-pixel picture stored under key ("MsgError", "MsgSave"); null when there is none.
    virtual QPixmap img32x32(const QString &key) = 0;
    // The task dialog that clsTaskMsgBox fills and shows.
    virtual platform::TaskDialog &tskDlg() = 0;
};

namespace Global {
// Set by the main window for its lifetime; null before and after (messages then show nothing).
inline IMainWindow *MainWindow = nullptr;
} // namespace Global

} // namespace qx
