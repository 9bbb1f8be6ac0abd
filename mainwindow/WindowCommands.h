// The router's own commands for the main window's documents and the program: closing one or
// all memo databases, tab groups, the tray, the end of the program, the help, the feedback
// mail, the web site, the system calculator and character map, and the node history's steps.
#pragma once

#include "MainWindowSettings.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class frmMDI;
struct MemoWindowAccess;

struct WindowCommandServices
{
    // Hands an address to the desktop; false when nothing took it.
    std::function<bool(const QUrl &url)> openUrl;
    // The first of the programs found on the search path, "" when none is.
    std::function<QString(const QStringList &programs)> findProgram;
    // Starts a program on its own; false when it could not be started.
    std::function<bool(const QString &program)> startProgram;
    // Global.ShowMsg with a prompt, a style and a title.
    std::function<int(const QString &prompt, int buttons, const QString &title)> showMsg;

    static WindowCommandServices standard();
};

class WindowCommands final
{
public:
    WindowCommands(frmMDI &mdi,
                   const MemoWindowAccess &memoWindows,
                   MainWindowSettings settings,
                   WindowCommandServices services);

    // The entry point for the router's window and application keys.
    void run(platform::CommandTool &Command);

    void CloseOne();
    void CloseAll();
    void Feedback();
    void TarnwellOnline();
    void Calc();
    void CharMap();
    void NodeHistoryStep(int step);
    // A history list entry: jumps to the position its key names.
    void NodeHistoryJump(const QString &key);

    // "mailto:" with the support address and the subject naming the running version.
    QUrl feedbackUrl() const;
    QUrl webSiteUrl() const;
    // "major.minor.revision" of the running program, each without leading zeros.
    static QString versionText();

private:
    void runSystemTool(const QStringList &programs);
    // Opens the address on the desktop, or says that no program opens it.
    void openAddress(const QUrl &url);

    frmMDI &m_mdi;
    const MemoWindowAccess &m_memoWindows;
    MainWindowSettings m_settings;
    WindowCommandServices m_services;
};

} // namespace qx
