// What the application core needs of the main window, so that the core neither includes nor
// waits for it. The main window implements it and registers itself (Global::SetMainWindow).
#pragma once

#include <core/MainWindowHook.h>

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace qx {

class msg;

namespace platform {
class TaskDialog;
}

class IMainWindow
{
public:
    virtual ~IMainWindow() = default;

    // Makes the menus and tool bars visible again (they hide with the window in the tray).
    virtual void showDock() = 0;
    // The 32-pixel picture stored under key ("MsgError", "MsgSave"); null when there is none.
    virtual QPixmap img32x32(const QString &key) = 0;
    // The message box control through which every message box of the program shows.
    virtual qx::msg &msg() = 0;
    // The task dialog that clsTaskMsgBox fills and shows.
    virtual platform::TaskDialog &tskDlg() = 0;
};

namespace Global {
// The registered main window as the core uses it; null before and after its lifetime (messages
// then show nothing).
inline IMainWindow *MainWindowInterface()
{
    return dynamic_cast<IMainWindow *>(MainWindow());
}
} // namespace Global

} // namespace qx
