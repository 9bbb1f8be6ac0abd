/*
 * Holds the callbacks through which core code reaches the main window, and builds the save
 * question on top of them. Setting the services replaces the whole set at once, so a caller that
 * wants to change one has to pass the others again. The readers work on the shared set itself, and
 * each helper tests its callback before calling it, so an empty set is valid.
 */
#include "MainWindowServices.h"
#include "GlobalMessages.h"
#include "IMainWindow.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {
MainWindowServices &services()
{
    static MainWindowServices s;
    return s;
}
} // namespace

void SetMainWindowServices(MainWindowServices s)
{
    services() = std::move(s);
}

const MainWindowServices &MainWindowServicesInUse()
{
    return services();
}

bool AskToSaveChangedMemos(bool activateEach)
{
    const MainWindowServices &mdi = services();
    if (!mdi.MemoWindows)
        return true;
    const QList<OpenMemoWindow> windows = mdi.MemoWindows();
    for (const OpenMemoWindow &window : windows) {
        if (!window.SaveEnabled)
            continue;
        if (activateEach && window.Activate)
            window.Activate();
        IMainWindow *mainWindow = MainWindowInterface();
        const QPixmap picture = mainWindow ? mainWindow->img32x32(u"MsgSave"_s) : QPixmap();
        const int answer = ShowMsg(u"Would you like to save the changes in '"_s
                                           + window.CurrentNodeTitle + u"'?"_s,
                                   /*vbYesNoCancel*/ 3,
                                   u"Changes in "_s + window.Caption + u" Database"_s,
                                   {},
                                   0,
                                   0,
                                   {},
                                   false,
                                   picture);
        if (answer == /*vbYes*/ 6) {
            if (window.MemoSave)
                window.MemoSave();
        } else if (answer != /*vbNo*/ 7) {
            // Any answer but 6 or 7 ends here, such as 2 for Cancel. With three changed memos, Yes
            // then Cancel has already called MemoSave for the first, and the third is not asked
            // about.
            return false;
        }
    }
    return true;
}

cTooltips *MainWindowTooltips()
{
    const auto &service = MainWindowServicesInUse().Tooltips;
    return service ? service() : nullptr;
}

modMouseOut *MainWindowMouseOut()
{
    const auto &service = MainWindowServicesInUse().MouseOut;
    return service ? service() : nullptr;
}

} // namespace qx::Global
