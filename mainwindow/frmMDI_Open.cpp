// The main window's share of opening memo files: the opening itself, docking the memo window,
// the recent list with its pop-up, and what compaction and the password dialog need of it.
#include "frmMDI.h"

#include "DatabaseFileCommands.h"

#include <controls/cMyTools.h>
#include <core/Global.h>
#include <database/CompactMemoDB.h>
#include <database/GlobalDBPassword.h>
#include <database/MemoFileOpener.h>
#include <database/MemoSchema.h>
#include <database/RecentDatabases.h>
#include <database/frmPasswort.h>
#include <database/popOpenPinMenu.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Twips.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;

namespace {

const char DBPfadProperty[] = "DBPfad";
const char DBIdProperty[] = "aktDBID";

QString loginName()
{
    return cMyTools().WinUserName();
}

// The opening user's row of a memo file, made with the values of a new user when missing.
QString fileUserId(ado::Connection &db)
{
    ado::Command find(db, u"SELECT ID FROM Benutzer WHERE WinUsr=?"_s);
    find.Append(ado::adVarWChar, 255);
    find.Parameters(0).Value = loginName();
    ado::Recordset rs = find.Execute();
    if (!rs.IsEOF())
        return rs.Fields(0).Value.toString();
    const QString id = MemoSchema::NewGuid();
    ado::Command insert(db, u"INSERT INTO Benutzer (ID, WinUsr, Fullname, Setting, ViewMode, TextWrap, PageSize, "
                            u"PageSizeGrd, PageSizeCode, TableGrid, SuchOption, PLT) VALUES (?, ?, ?, '3345', 3, 3, "
                            u"'1134|1418|1418|1418|12240|15840|0', '1418|1134|1134|1418|1|0|0|0', "
                            u"'1000|1000|1000|1000|0|0|0', 1, 0, 0)"_s);
    insert.Append(ado::adGUID);
    insert.Append(ado::adVarWChar, 255);
    insert.Append(ado::adVarWChar, 255);
    insert.Parameters(0).Value = id;
    insert.Parameters(1).Value = loginName();
    insert.Parameters(2).Value = loginName();
    insert.Execute();
    return id;
}

// Stands in for the memo window until that exists: it owns the connection and shows the root
// element's caption.
class PlainMemoWindow final : public QWidget
{
public:
    explicit PlainMemoWindow(OpenedMemoFile &opened)
        : DB(std::move(opened.DB))
    {
        setObjectName(u"frmMemo"_s);
        QString root;
        Global::Trap(u"frmMemo.Init"_s, [&] {
            ado::Command select(*DB, u"SELECT Titel FROM Memos WHERE ID=?"_s);
            select.Append(ado::adGUID);
            select.Parameters(0).Value = MemoSchema::RootID;
            ado::Recordset rs = select.Execute();
            root = rs.IsEOF() ? QString() : rs.Fields(0).Value.toString();
            UserID = fileUserId(*DB);
        });
        auto *caption = new QLabel(root, this);
        caption->setObjectName(u"lblRoot"_s);
        caption->setAlignment(Qt::AlignCenter);
        (new QVBoxLayout(this))->addWidget(caption);
    }

    std::unique_ptr<ado::Connection> DB;
    QString UserID;
};

frmMDI::MemoWindowHandle plainMemoWindow(OpenedMemoFile &opened)
{
    auto *window = new PlainMemoWindow(opened);
    return {window, window->UserID};
}

} // namespace

void frmMDI::OeffneMemo(const QString &sPfad)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Global::Trap(u"frmMDI.OeffneMemo"_s, [&] {
        MemoFileOpener opener([this](const QString &title, const QString &stored) {
            Dock->setRedraw(true);
            // The dialog takes the hourglass away while it waits.
            const bool given = frmPasswort::Init(u"Login"_s, title, stored);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return given;
        });
        std::optional<OpenedMemoFile> opened = opener.Open(sPfad);
        if (!opened)
            return;
        const MemoWindowFactory factory = m_memoWindowFactory ? m_memoWindowFactory : MemoWindowFactory(plainMemoWindow);
        const bool isNew = opened->IsNewFile;
        const QString caption = opened->Caption;
        const QString dbId = opened->aktDBID;
        ado::Connection *db = opened->DB.get();   // the memo window owns it from here on
        const MemoWindowHandle memo = factory(*opened);
        if (!memo.window)
            return;
        if (isNew && db && !memo.UserID.isEmpty()) {
            Global::Trap(u"frmMDI.OeffneMemo"_s, [&] {
                MemoFileOpener::StampFirstOpen(*db, memo.UserID, QDateTime::currentDateTime());
            });
        }
        memo.window->setProperty(DBPfadProperty, sPfad);
        memo.window->setProperty(DBIdProperty, dbId);
        DockMemoWindow(memo.window, caption);
        PinMenuUpdate(sPfad, false);
    });
    QApplication::restoreOverrideCursor();
}

void frmMDI::DockMemoWindow(QWidget *memo, const QString &caption)
{
    const QString key = platform::DocumentHost::documentKey(QString::number(quintptr(memo)));
    if (!Documents->contains(key))
        Documents->addDocument(key, memo, caption);
    Documents->activate(key);
}

bool frmMDI::activateMemoWindowOf(const QString &entry, std::optional<int> serverId)
{
    for (const QString &key : Documents->keys()) {
        const QWidget *memo = Documents->document(key);
        if (!memo)
            continue;
        const bool same = serverId ? memo->property(DBIdProperty).toString() == QString::number(*serverId)
                                   : memo->property(DBPfadProperty).toString() == entry;
        if (same) {
            Documents->activate(key);
            return true;
        }
    }
    return false;
}

RecentDatabases::Store frmMDI::recentListStore() const
{
    return {m_settings.read, [write = m_settings.write](const QString &key, const QString &value) {
                return write(key, value, /*isNumber*/ false);
            }};
}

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
        if (m_openServer)
            m_openServer(id);
    };
    RecentDatabases::OpenEntry(sAktion, actions, recentListStore());
}

void frmMDI::PinMenuUpdate(const QString &entry, bool remove)
{
    RecentDatabases::Update(entry, remove, recentListStore());
}

void frmMDI::showCompactNotice(bool on)
{
    if (!pnlCompact) {
        pnlCompact = new QLabel(u"<b>Please wait...</b><br>Database will be compressed and repaired..."_s, this);
        pnlCompact->setObjectName(u"pnlCompact"_s);
        static_cast<QLabel *>(pnlCompact)->setAlignment(Qt::AlignCenter);
        pnlCompact->setAutoFillBackground(true);
        pnlCompact->resize(platform::twipsToPixels(4455), platform::twipsToPixels(690));
    }
    pnlCompact->move(width() / 2 - platform::twipsToPixels(2225), height() / 2);
    pnlCompact->setVisible(on);
    pnlCompact->raise();
    setEnabled(!on);
    if (on)
        pnlCompact->repaint();
}

DatabaseFileServices frmMDI::withMemoFileServices(DatabaseFileServices services)
{
    services.OeffneMemo = [this](const QString &sPfad) { OeffneMemo(sPfad); };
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

    // The hooks outlive no main window: each one asks whether its window still exists.
    const QPointer<frmMDI> self(this);
    ADOZeugs::CompactHost.closeActiveMemoWindow = [self] {
        if (!self)
            return false;
        const QString key = self->Documents->activeKey();
        return key.isEmpty() || self->Documents->closeDocument(key);
    };
    ADOZeugs::CompactHost.setBusy = [self](bool on) {
        if (self)
            self->showCompactNotice(on);
    };
    ADOZeugs::CompactHost.reopen = [self](const QString &path) {
        if (self)
            self->OeffneMemo(path);
    };

    // The stand-in memo window answers what the password dialog and its check need.
    auto currentPlain = [self]() -> PlainMemoWindow * {
        return self ? dynamic_cast<PlainMemoWindow *>(self->Documents->document(self->Documents->activeKey()))
                    : nullptr;
    };
    if (!m_memoWindowFactory) {
        frmPasswort::CurrentTargetHook = [currentPlain]() -> std::optional<PasswordTarget> {
            PlainMemoWindow *memo = currentPlain();
            if (!memo)
                return std::nullopt;
            PasswordTarget target;
            target.DB = memo->DB.get();
            target.DBPfad = memo->property(DBPfadProperty).toString();
            return target;
        };
        Global::CurrentMemoDatabaseHook = [currentPlain]() -> std::optional<Global::CurrentMemoDatabase> {
            PlainMemoWindow *memo = currentPlain();
            if (!memo)
                return std::nullopt;
            return Global::CurrentMemoDatabase{memo->DB.get(), 0};
        };
    }

    // The drop-down of the toolbar's "OpenPinMenu" shows the recent list.
    platform::CommandBar *standard = Dock->bar(u"tbStandard"_s);
    QAction *action = standard ? Dock->actionOf(standard->entry(u"OpenPinMenu"_s)) : nullptr;
    if (!action || action->menu())
        return;
    auto *menu = new QMenu(this);
    auto *pop = new popOpenPinMenu(menu);
    auto *host = new QWidgetAction(menu);
    host->setDefaultWidget(pop);
    menu->addAction(host);
    pop->openEntry = [this](const QString &entry) { PinMenuAktion(entry); };
    pop->openDialog = [this] { Dock->Execute(Dock->tool(u"OpenPinMenu"_s)); };
    pop->closePopup = [menu] { menu->hide(); };
    pop->saveList = [this] { PinMenuAktion(u"Save"_s); };
    action->setMenu(menu);
    if (auto *button = qobject_cast<QToolButton *>(m_tbStandard->widgetForAction(action)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

} // namespace qx
