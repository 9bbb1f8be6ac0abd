/*
 * Connects the options dialog to the main window. ServicesOf packs the dialog's access to memo
 * windows, current database and start-up pop-up into callbacks, Run hands them to
 * frmEinstellungen, and Command picks the action by tool key. The window callbacks hold a QPointer
 * instead of a reference, so one that fires after its window was destroyed finds null and does
 * nothing or returns an empty result.
 */
#include "OptionsCommand.h"

#include "CommandOwners.h"
#include "FontNameTool.h"
#include "IMemoWindow.h"
#include "MemoWindowAdapter.h"
#include "frmMDI.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <features/options/frmAbout.h>
#include <features/options/frmEinstellungen.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/shell/SystemIntegration.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace qx::OptionsCommand {

namespace {

OptionsMemoWindow optionsWindowOf(frmMemo &memo)
{
    const QPointer<frmMemo> window(&memo);
    OptionsMemoWindow options;
    options.setExportFolder = [window](const QString &folder) {
        if (window)
            window->AktExpWizPfad = folder;
    };
    // 0 also stands for a window or tree that is gone.
    options.treeMaxLines = [window] {
        return window && window->treMemo ? window->treMemo->MaxLines() : 0;
    };
    options.setTreeMaxLines = [window](int lines) {
        if (window && window->treMemo)
            window->treMemo->setMaxLines(lines);
    };
    options.clearSearchHistory = [window] {
        if (!window || !window->DockFormat)
            return;
        // The tool is looked up by key at each call; a DockFormat without it is skipped.
        if (platform::CommandTool *search = window->DockFormat->tool(u"cboSuch"_s))
            search->setComboItems({});
    };
    options.refillFonts = [window] {
        if (!window || !window->DockFormat)
            return;
        if (platform::CommandTool *fonts = window->DockFormat->tool(u"FontName"_s))
            FontNameTool::Fill(*fonts, /*emptyFirst*/ true);
    };
    return options;
}

} // namespace

OptionsServices ServicesOf(frmMDI &mdi)
{
    OptionsServices services;
    const QPointer<frmMDI> main(&mdi);
    // The list is built anew at each call, so it follows windows opened or closed since the last
    // one.
    services.memoWindows = [main] {
        QList<OptionsMemoWindow> windows;
        if (!main)
            return windows;
        for (IMemoWindow *window : main->memoWindowAccess().loadedWindows()) {
            // The cast is unchecked: what loadedWindows() hands out has to be a MemoWindowAdapter,
            // or the behaviour is undefined. Adapters whose window() is null are left out.
            if (frmMemo *memo = static_cast<MemoWindowAdapter *>(window)->window())
                windows << optionsWindowOf(*memo);
        }
        return windows;
    };
    services.currentDatabase = []() -> std::optional<OptionsCurrentDatabase> {
        const frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return std::nullopt;
        // Filled by position, so the order has to match OptionsCurrentDatabase.
        return OptionsCurrentDatabase{memo->IsSQLDB,
                                      memo->aktDBID,
                                      memo->windowTitle(),
                                      memo->DBPfad};
    };
    services.showStartupPopup = [main](bool upEnabled, bool downEnabled, const QPoint &at) {
        if (!main || !main->Dock)
            return;
        // Both move tools are set before ShowPopup, so the pop-up opens with the states passed in.
        if (platform::CommandTool *up = main->Dock->tool(u"AutostartUp"_s))
            up->setEnabled(upEnabled);
        if (platform::CommandTool *down = main->Dock->tool(u"AutostartDwn"_s))
            down->setEnabled(downEnabled);
        main->Dock->ShowPopup(u"ktxAutostartDB"_s, at);
    };
    services.desktop = platform::shell::MakeDesktopIntegration();
    return services;
}

void Run(frmMDI &mdi)
{
    frmEinstellungen::Run(ServicesOf(mdi), &mdi);
}

// Keys are compared exactly, case included; one without a branch ends in ReportUnsetHook. For the
// two moves, qobject_cast gives null when the active modal widget is missing or another dialog,
// and the command then does nothing.
void Command(frmMDI &mdi, platform::CommandTool &tool)
{
    if (tool.key() == u"Options") {
        Run(mdi);
    } else if (tool.key() == u"About") {
        frmAbout about(&mdi);
        about.Init(frmAbout::AboutBox);
    } else if (tool.key() == u"AutostartUp" || tool.key() == u"AutostartDwn") {
        // The popup of the dialog's start-up list: the dialog is the open modal window.
        if (auto *dialog = qobject_cast<frmEinstellungen *>(QApplication::activeModalWidget()))
            dialog->MoveStartupEntry(tool.key() == u"AutostartUp" ? -1 : 1);
    } else {
        Global::ReportUnsetHook(tool.commandName());
    }
}

} // namespace qx::OptionsCommand
