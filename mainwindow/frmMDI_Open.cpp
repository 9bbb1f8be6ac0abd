// The main window's share of the memo files: the recent list with its pop-up, and what the file
// commands, compaction and the password dialog need of it.
#include "frmMDI.h"

#include "DatabaseFileCommands.h"

#include <controls/OleColor.h>
#include <controls/TWXInfoPanel.h>
#include <core/Global.h>
#include <database/CompactMemoDB.h>
#include <database/RecentDatabases.h>
#include <database/frmPasswort.h>
#include <database/popOpenPinMenu.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/Twips.h>

#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;

namespace qx {

// With serverId set, only server windows count and entry is ignored: the id is compared as text,
// so 7 matches an aktDBID of "7". Without it, only file windows count and entry must equal DBPfad
// character for character. The IsSQLDB test on both branches keeps a file window from answering
// for a server database.
bool frmMDI::activateMemoWindowOf(const QString &entry, std::optional<int> serverId)
{
    // Documents can hold windows that are not memos; memoWindow gives null for those and they are
    // passed over.
    for (const QString &key : Documents->keys()) {
        frmMemo *memo = memoWindow(key);
        if (!memo)
            continue;
        const bool same = serverId ? memo->IsSQLDB && memo->aktDBID == QString::number(*serverId)
                                   : !memo->IsSQLDB && memo->DBPfad == entry;
        if (same) {
            // Set before the activation, so that whatever runs on activating already finds this
            // memo as the current one.
            Global::CurrentMemoWindow = memo;
            Documents->activate(key);
            return true;
        }
    }
    // False tells the caller that nothing was brought forward and the database still has to be
    // opened.
    return false;
}

// Adapts the settings to the two-argument writer that the list expects: isNumber is fixed to
// false, so each value is written as text. The lambda holds its own copy of the write function and
// does not refer to this window.
RecentDatabases::Store frmMDI::recentListStore() const
{
    return {m_settings.read, [write = m_settings.write](const QString &key, const QString &value) {
                return write(key, value, /*isNumber*/ false);
            }};
}

// The argument is either one of the command words "Read" and "Save", spelled exactly so, or an
// entry of the recent list. Whatever is not a command word goes to OpenEntry, which works back
// into this window through the three callbacks.
void frmMDI::PinMenuAktion(const QString &sAktion)
{
    if (sAktion == u"Read"_s) {
        RecentDatabases::Read(recentListStore());
        return;
    }
    if (sAktion == u"Save"_s) {
        RecentDatabases::Save(recentListStore());
        return;
    }
    RecentDatabases::OpenActions actions;
    actions.activateOpenWindow = [this](const QString &entry, std::optional<int> id) {
        return activateMemoWindowOf(entry, id);
    };
    actions.openFile = [this](const QString &path) { OeffneMemo(path); };
    actions.openServer = [this](int id) {
        // The hook may be unset; a server entry then opens nothing here.
        if (OpenSQLMemoDBHook)
            OpenSQLMemoDBHook(QString::number(id), /*AufrufAusMRUList*/ true);
    };
    RecentDatabases::OpenEntry(sAktion, actions, recentListStore());
}

void frmMDI::PinMenuUpdate(const QString &entry, bool remove)
{
    RecentDatabases::Update(entry, remove, recentListStore());
}

// The panel is made on the first call, even one with false, and reused afterwards. The whole main
// window is disabled while the notice shows, so each call with true needs a later one with false,
// also when the work in between fails.
void frmMDI::showCompactNotice(bool on)
{
    if (!pnlCompact) {
        pnlCompact = new TWXInfoPanel(this);
        pnlCompact->setObjectName(u"pnlCompact"_s);
        pnlCompact->resize(platform::twipsToPixels(4455), platform::twipsToPixels(690));
        pnlCompact->setCaption(u"Please wait..."_s);
        pnlCompact->setText(u"Database will be compressed and repaired..."_s);
        pnlCompact->hide();
    }
    // Placed anew on each call, since the window may have been resized. 2225 twips is about half
    // the panel's width of 4455: at 15 twips to the pixel the panel is 297 pixels wide and starts
    // about 148 left of the middle. Its top edge, not its centre, lies at half the height.
    pnlCompact->move(width() / 2 - platform::twipsToPixels(2225), height() / 2);
    pnlCompact->setVisible(on);
    pnlCompact->raise();
    setEnabled(!on);
    if (on)
        pnlCompact->Refresh();
}

// Works on its own copy of the services and replaces just these three; the others come back as the
// caller filled them. PinMenuUpdate keeps a pointer to this window, so the result must not be used
// after the window is gone.
DatabaseFileServices frmMDI::withMemoFileServices(DatabaseFileServices services)
{
    services.PinMenuUpdate = [this](const QString &path, bool remove) { PinMenuUpdate(path, remove); };
    services.PasswortInit = [](const QString &WhatDo, const QString &sDBTitel, const QString &sPWD) {
        frmPasswort::Init(WhatDo, sDBTitel, sPWD);
    };
    services.CompactMemoDB = [](const QString &path, bool keepEncrypted) {
        ADOZeugs::CompactMemoDB(path, keepEncrypted);
    };
    return services;
}

void frmMDI::installMemoFileHandling()
{
    Global::Trap(u"frmMDI.PinMenuAktion"_s, [this] { PinMenuAktion(u"Read"_s); });

    // The drop-down of the toolbar's "OpenPinMenu" shows the recent list.
    platform::CommandBar *standard = Dock->bar(u"tbStandard"_s);
    // Without the toolbar or its entry there is nothing to hang the list on. A menu already on the
    // action means that an earlier call did the work, so a second call adds no second pop-up.
    QAction *action = standard ? Dock->actionOf(standard->entry(u"OpenPinMenu"_s)) : nullptr;
    if (!action || action->menu())
        return;
    auto *menu = new QMenu(this);
    auto *pop = new popOpenPinMenu(menu);
    // The recent list takes the menu background of the design style.
    if (const std::optional<quint32> &back = Dock->appearance().BarD(1)) {
        QPalette colours = pop->palette();
        colours.setColor(QPalette::Window, OleColor::TranslateColor(*back));
        colours.setColor(QPalette::Base, OleColor::TranslateColor(*back));
        pop->setPalette(colours);
        // A child widget does not paint its own Window colour unless this is on; the palette alone
        // would leave the background unchanged.
        pop->setAutoFillBackground(true);
    }
    // A QMenu shows actions, not widgets, so the list is wrapped in a widget action. That action
    // owns pop from here on, and the menu, a child of the main window, owns the action.
    auto *host = new QWidgetAction(menu);
    host->setDefaultWidget(pop);
    menu->addAction(host);
    pop->openEntry = [this](const QString &entry) { PinMenuAktion(entry); };
    pop->openDialog = [this] { Dock->Execute(Dock->tool(u"OpenPinMenu"_s)); };
    pop->closePopup = [menu] { menu->hide(); };
    pop->saveList = [this] { PinMenuAktion(u"Save"_s); };
    // The list changes with every database opened: it is read again each time it opens.
    connect(menu, &QMenu::aboutToShow, pop, &popOpenPinMenu::FillLists);
    action->setMenu(menu);
    // Splits the button: the arrow drops the list, while a click on the button itself still
    // triggers its action.
    if (auto *button = qobject_cast<QToolButton *>(m_tbStandard->widgetForAction(action)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

} // namespace qx
