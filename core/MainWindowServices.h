// What start-up, the single-instance receiver and the update check need of the main window
// and its memo windows. The main window sets the services when it exists; core code never
// includes it. A service that is not set does nothing (and reads as "none").
#pragma once

#include "Hook.h"

#include <QList>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class cTooltips;
class frmMemo;
class modMouseOut;

// One open memo database document of the main window, in document order.
struct OpenMemoWindow
{
    QString DBPfad; // compared exactly with a path handed over
    QString Caption;
    QString CurrentNodeTitle;
    bool SaveEnabled = false;       // the memo has unsaved changes
    std::function<void()> Activate; // the document becomes the current memo window
    std::function<void()> MemoSave; // saves without forcing an insert
};

struct MainWindowServices
{
    // The visual-style start-up of the main window's module; true when styles are active.
    std::function<bool()> ThemeSupport;
    // Start: frmAbout.Init with 0 (splash shown) or 2 (kept off-screen), and its unload.
    std::function<void(int mode)> AboutInit;
    std::function<void()> AboutUnload;
    // Loads frmMDI, showing it (modeless) or not.
    std::function<void(bool show)> LoadMainWindow;
    std::function<void(bool toTray)> SystemTray;
    std::function<bool()> IsInTray;
    // The main window was loaded and has closed since (asked to end while starting).
    std::function<bool()> MainWindowClosed;
    // Open memo database documents; -1 when the count cannot be read.
    std::function<int()> DocumentCount;
    std::function<QList<OpenMemoWindow>()> MemoWindows;
    // Follows a memo link of memo content; FromOutside one that a second start handed over.
    std::function<void(const QString &link)> Jump2Bookmark;
    std::function<void(const QString &link)> Jump2BookmarkFromOutside;
    std::function<void(const QString &path)> OeffneMemo;
    // Focuses the main window and imports the memo document into the current memo window.
    std::function<void(const QString &file)> ImportMemoDocument;
    // The client configuration reader of a network installation.
    std::function<void()> ReadClientConfig;

    // The current memo window's parts that the window helpers reach: its document becomes
    // the active one, its format command bar, the title of its side pane.
    std::function<void(frmMemo *memoWindow)> ActivateMemoDocument;
    std::function<QWidget *()> MemoCommandBar;
    std::function<void(const QString &title)> SetSidePaneTitle;
    // The main window's balloon tips; none without a main window.
    std::function<cTooltips *()> Tooltips;
    // The main window's mouse-leave watch; none without a main window.
    std::function<modMouseOut *()> MouseOut;
};

// Which services are set, for the wiring check.
inline QList<HookState> HookStates(const MainWindowServices &s)
{
    return Hooks::MemberStates("MainWindowServices",
                               s,
                               Hooks::member("ThemeSupport", &MainWindowServices::ThemeSupport),
                               Hooks::member("AboutInit", &MainWindowServices::AboutInit),
                               Hooks::member("AboutUnload", &MainWindowServices::AboutUnload),
                               Hooks::member("LoadMainWindow", &MainWindowServices::LoadMainWindow),
                               Hooks::member("SystemTray", &MainWindowServices::SystemTray),
                               Hooks::member("IsInTray", &MainWindowServices::IsInTray),
                               Hooks::member("MainWindowClosed",
                                             &MainWindowServices::MainWindowClosed),
                               Hooks::member("DocumentCount", &MainWindowServices::DocumentCount),
                               Hooks::member("MemoWindows", &MainWindowServices::MemoWindows),
                               Hooks::member("Jump2Bookmark", &MainWindowServices::Jump2Bookmark),
                               Hooks::member("Jump2BookmarkFromOutside",
                                             &MainWindowServices::Jump2BookmarkFromOutside),
                               Hooks::member("OeffneMemo", &MainWindowServices::OeffneMemo),
                               Hooks::member("ImportMemoDocument",
                                             &MainWindowServices::ImportMemoDocument),
                               Hooks::member("ReadClientConfig",
                                             &MainWindowServices::ReadClientConfig),
                               Hooks::member("ActivateMemoDocument",
                                             &MainWindowServices::ActivateMemoDocument),
                               Hooks::member("MemoCommandBar", &MainWindowServices::MemoCommandBar),
                               Hooks::member("SetSidePaneTitle",
                                             &MainWindowServices::SetSidePaneTitle),
                               Hooks::member("Tooltips", &MainWindowServices::Tooltips),
                               Hooks::member("MouseOut", &MainWindowServices::MouseOut));
}

namespace Global {
void SetMainWindowServices(MainWindowServices services);
const MainWindowServices &MainWindowServicesInUse();

// The main window's shared tips; null before the main window has them.
cTooltips *MainWindowTooltips();
// The main window's mouse-leave watch; null before the main window has it.
modMouseOut *MainWindowMouseOut();

// Asks for every open memo with unsaved changes, in document order, whether to save it (Yes
// saves, No goes on); activateEach first makes that document the current one. False when the
// user cancelled: the caller stops what it was about to do.
bool AskToSaveChangedMemos(bool activateEach);
} // namespace Global

} // namespace qx
