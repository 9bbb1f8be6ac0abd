// What the options dialog needs of the open memo windows and of the desktop. The main window
// fills it; the dialog itself knows no memo window.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qx::platform::shell {
class SystemIntegration;
}

namespace qx {

// One open memo window, as the dialog's OK and "Clear Search History" change it.
struct OptionsMemoWindow
{
    std::function<void(const QString &folder)> setExportFolder; // AktExpWizPfad
    std::function<int()> treeMaxLines;                          // treMemo.MaxLines
    std::function<void(int lines)> setTreeMaxLines;             // and refreshes the tree
    std::function<void()> clearSearchHistory;                   // the list of "cboSuch"
    std::function<void()> refillFonts;                          // the format bar's "FontName"
};

// The memo database of the current memo window, as "Add Current Database" adds it.
struct OptionsCurrentDatabase
{
    bool isServer = false;
    QString id;      // aktDBID of a server database
    QString caption; // the window's caption
    QString path;    // DBPfad of a memo file
};

struct OptionsServices
{
    // Every open memo window in the order of the program's forms.
    std::function<QList<OptionsMemoWindow>()> memoWindows;
    // The folder dialog: the chosen folder, or the initial one when cancelled.
    std::function<QString(const QString &title, const QString &initialFolder)> chooseFolder;
    // The number of monitors the desktop reports.
    std::function<int()> monitorCount;
    // The screen fonts for the font boxes; the font database's families when unset.
    std::function<QStringList()> screenFonts;
    // The current memo window's database; nothing without a memo window.
    std::function<std::optional<OptionsCurrentDatabase>()> currentDatabase;
    // The main window's popup "ktxAutostartDB" at a screen position, its two moves enabled as
    // given; they come back through the command router.
    std::function<void(bool upEnabled, bool downEnabled, const QPoint &at)> showStartupPopup;
    // The desktop's file types and login entries; the real desktop when unset.
    std::shared_ptr<platform::shell::SystemIntegration> desktop;
    // The program file the file types and the login entry start; the running program's when
    // empty.
    QString programPath;
};

} // namespace qx
