// What the options dialog needs of the open memo windows and of the desktop. The main window
// fills it; the dialog itself knows no memo window.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qx {

// One open memo window, as the dialog's OK and "Clear Search History" change it.
struct OptionsMemoWindow
{
    std::function<void(const QString &folder)> setExportFolder; // AktExpWizPfad
    std::function<int()> treeMaxLines;                          // treMemo.MaxLines
    std::function<void(int lines)> setTreeMaxLines;             // and refreshes the tree
    std::function<void()> clearSearchHistory;                   // the list of "cboSuch"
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
};

} // namespace qx
