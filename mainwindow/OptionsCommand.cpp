#include "OptionsCommand.h"

#include "CommandOwners.h"
#include "IMemoWindow.h"
#include "MemoWindowAdapter.h"
#include "frmMDI.h"

#include <features/options/frmAbout.h>
#include <features/options/frmEinstellungen.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/treeview/TreeView.h>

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
        if (platform::CommandTool *search = window->DockFormat->tool(u"cboSuch"_s))
            search->setComboItems({});
    };
    return options;
}

} // namespace

OptionsServices ServicesOf(frmMDI &mdi)
{
    OptionsServices services;
    const QPointer<frmMDI> main(&mdi);
    services.memoWindows = [main] {
        QList<OptionsMemoWindow> windows;
        if (!main)
            return windows;
        for (IMemoWindow *window : main->memoWindowAccess().loadedWindows()) {
            if (frmMemo *memo = static_cast<MemoWindowAdapter *>(window)->window())
                windows << optionsWindowOf(*memo);
        }
        return windows;
    };
    return services;
}

void Run(frmMDI &mdi)
{
    frmEinstellungen::Run(ServicesOf(mdi), &mdi);
}

void Command(frmMDI &mdi, platform::CommandTool &tool)
{
    if (tool.key() == u"Options") {
        Run(mdi);
    } else if (tool.key() == u"About") {
        frmAbout about(&mdi);
        about.Init(frmAbout::AboutBox);
    } else {
        CommandOwners::NotAvailableYet(tool);
    }
}

} // namespace qx::OptionsCommand
