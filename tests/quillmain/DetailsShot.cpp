// Runs the real program on a fresh memo database with the details pane docked and saves a
// picture of the screen for each tab of the details panel (details-description.png,
// details-keywords.png, details-comments.png, details-hotkey.png), of the keyword dialog
// (details-keyword-dialog.png), of the comment editor (details-comment-editor.png), of the
// favourites panel grouped by type (favourites.png) and of the expiry date dialog
// (expiry-dialog.png) into the folder given.
// scripts/screenshot runs it on a virtual X server with a private home.
#include "ShotStart.h"

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <database/MemoSchema.h>
#include <features/details/frmVerfall.h>
#include <features/details/sidDetails.h>
#include <features/details/sidFav.h>
#include <mainwindow/MainWindowStart.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTabBar>
#include <core/MainWindowHook.h>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

// Starts the program in this process and steers it by one-shot timers set just before the event
// loop: the database is filled at 800 ms, the tabs are switched and pictured from 1400 to 3900 ms,
// and the dialogs and favourites follow from 4400 ms. The rows go into the database file by SQL,
// past the running program, so the tree is refreshed before the jump to the memo. A modal dialog
// holds up the code that opened it, so its picture and its closing are scheduled first. The exit
// code is 1 if the start fails or the memo window or details panel is missing.
const QString Anna = u"{A0000000-0000-4000-8000-00000000000A}"_s;
// A fixed id, because the timers in main jump to the memo that fillDatabase inserts under it.
const QString Memo = u"{C0000000-0000-4000-8000-00000000000C}"_s;

// Binds the values to the question marks of the statement in list order. The ADO type follows the
// type held by the QVariant: a QDateTime becomes adDate, an int adInteger and anything else text,
// so a 64-bit integer would be bound as text.
void run(ado::Connection &db, const QString &sql, const QVariantList &values)
{
    ado::Command cmd(db, sql);
    for (const QVariant &v : values)
        cmd.Parameters(cmd.Append(v.typeId() == QMetaType::QDateTime ? ado::adDate
                                  : v.typeId() == QMetaType::Int      ? ado::adInteger
                                                                      : ado::adVarWChar))
                .Value
                = v;
    cmd.Execute();
}

// A memo with a description, keywords, comments of two users and the user's hot key.
void fillDatabase(const QString &path, const QString &userId)
{
    ado::Connection db;
    ado::ConnectionOptions options;
    options.dataSource = path;
    db.Open(options);
    // The second user gives the comments below an author other than the one running the program.
    run(db, u"INSERT INTO Benutzer (ID, WinUsr, Fullname) VALUES (?, 'anna', 'Anna Müller')"_s, {Anna});
    run(db,
        u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,KInf) VALUES (?,?,1,10,?,?)"_s,
        {Memo,
         qx::MemoSchema::RootID,
         u"Angebot Müller & Söhne"_s,
         u"Angebot für die Renovierung des Ladens in der Hauptstraße, gültig bis Ende Juni. "
         u"Rückfragen an O'Neil."_s});
    const QStringList keywords{u"Angebot"_s, u"Dringend"_s, u"Kunde: Müller"_s};
    for (const QString &name : keywords) {
        // One new id joins the two rows: the keyword itself in Memos_KWList and its link to the
        // memo in Memos_Keywords.
        const QString id = qx::MemoSchema::NewGuid();
        run(db, u"INSERT INTO Memos_KWList (ID,Bez) VALUES (?,?)"_s, {id, name});
        run(db, u"INSERT INTO Memos_Keywords (MemoID,KeyID) VALUES (?,?)"_s, {Memo, id});
    }
    // A fixed start date keeps the comment dates the same in every run: the offsets 0, 2 and 5
    // give 20, 22 and 25 May 2024, each at 9:30.
    const QDateTime when(QDate(2024, 5, 20), QTime(9, 30));
    const struct
    {
        QString user;
        int days;
        QString text;
    } comments[] = {
            {Anna, 0, u"Preise mit dem Lieferanten abgestimmt."_s},
            {userId, 2, u"Herr Müller ruft am Donnerstag zurück."_s},
            {Anna, 5, u"Angebot verschickt, Kopie im Archiv."_s},
    };
    for (const auto &c : comments)
        run(db,
            u"INSERT INTO Memos_Com (ID,MemoID,CInf,FirstUsr,LastUsr,FirstEdit,LastEdit) "
            u"VALUES (?,?,?,?,?,?,?)"_s,
            {qx::MemoSchema::NewGuid(), Memo, c.text, c.user, c.user, when.addDays(c.days),
             when.addDays(c.days)});
    run(db,
        u"INSERT INTO Memos_TP (MemoID,OwnerID,KeyA,KeyB,Format,TColor) VALUES (?,?,?,?,?,?)"_s,
        {Memo, userId, 3, 112, 4, 255});
    // Favourites of every kind, and an expiry in two weeks.
    const struct
    {
        const char16_t *title;
        int type;
        const char16_t *favourite;
    } elements[] = {
            {u"Projekte", 2, u"Alle Projekte"},
            {u"Kostenplan 2024", 15, u"Kosten Müller"},
            {u"Import-Skript", 21, u"Skript für O'Neil"},
            {u"Handbuch.pdf", 18, u"Handbuch"},
            {u"Brief an Zoë", 10, u"Brief"},
    };
    // The memo inserted above has position 1 under the root, and the increment comes before the
    // use, so the five elements get positions 2 to 6.
    int pos = 1;
    run(db, u"INSERT INTO Memos_Fav (MemoID,OwnerID,Typ,Bez) VALUES (?,?,10,?)"_s,
        {Memo, userId, u"Angebot Müller"_s});
    for (const auto &e : elements) {
        const QString id = qx::MemoSchema::NewGuid();
        run(db,
            u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel) VALUES (?,?,?,?,?)"_s,
            {id, qx::MemoSchema::RootID, ++pos, e.type, QString::fromUtf16(e.title)});
        // The favourite repeats the type of its element, and its own label differs from the title,
        // as with "Brief" for "Brief an Zoë".
        run(db,
            u"INSERT INTO Memos_Fav (MemoID,OwnerID,Typ,Bez) VALUES (?,?,?,?)"_s,
            {id, userId, e.type, QString::fromUtf16(e.favourite)});
    }
    // The expiry is stored as a day count from 30 December 1899, the zero day of OLE dates, so 1
    // January 1900 would be 2. The cast to int matters: daysTo returns a 64-bit number, which run
    // would bind as text.
    run(db,
        u"INSERT INTO Memos_Verfall (MemoID,UserID,Verfall,Aktion,VInf) VALUES (?,?,?,1,?)"_s,
        {Memo, userId, int(QDate(1899, 12, 30).daysTo(QDate::currentDate()) + 14),
         u"Angebot gilt nur bis Ende Juni."_s});
}

void saveScreen(const QString &file)
{
    // Window 0 stands for the whole screen, so dialogs, which are top-level windows of their own,
    // are in the picture too. The image format follows from the file's suffix.
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

// Runs a command of the panel that opens a modal dialog, and pictures the screen while it is up.
void shootDialog(qx::sidDetails &panel, const QString &toolKey, const QString &file)
{
    // Set before Execute, which does not return while the dialog is open; the timer fires inside
    // the dialog's own event loop. The file name is captured by value, so it stays valid however
    // late the timer fires. If no dialog is up, the screen is still saved and nothing is rejected.
    QTimer::singleShot(900, [file] {
        saveScreen(file);
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    panel.Dock->Execute(panel.Dock->tool(toolKey));
}

// Looks the panel up anew at each call and gives null if there is no memo window or its fDetails
// is of another class.
qx::sidDetails *panelOf()
{
    return qx::Global::CurrentMemoWindow
                   ? qobject_cast<qx::sidDetails *>(qx::Global::CurrentMemoWindow->fDetails)
                   : nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;
    qx::test::ShotStart shot(u"mem.tpl"_s, u"Notes.qxr"_s);
    shot.setText(u"QXDetailsProps"_s, u"0|0|1|0|300|5400|4500"_s);
    const QString database = shot.database();
    // The hot-key tool "installed", so that its tab is offered.
    QFile tapper(shot.folder() + u"/QXTapper.exe"_s);
    tapper.open(QIODevice::WriteOnly);
    tapper.close();
    // AppDir ends in a slash, so the folder followed by the file name gives the path of the empty
    // file just created.
    qx::cRegSettings().SetKeyValue(quint32(qx::Global::HKEY_LOCAL_MACHINE),
                                   u"SOFTWARE\\Tarnwell\\QXTapper"_s,
                                   u"AppDir"_s,
                                   shot.folder() + u'/',
                                   false);

    // Has to outlive the event loop. Being declared after app and shot, it is destroyed before
    // them.
    qx::MainWindowStart start;
    if (qx::Global::Main({database}) != qx::Global::StartEnd::MainWindowRunning)
        return 1;
    QTimer::singleShot(800, [&] {
        qx::frmMemo *memo = qx::Global::CurrentMemoWindow;
        if (!memo) {
            app.exit(1);
            return;
        }
        // The filling waits until the program runs because it needs the id of the user who is
        // logged on. Then the order is fixed: rows, refresh, jump, since the tree has no node for
        // the memo before the refresh.
        fillDatabase(database, memo->UserID);
        memo->memoTree().EditTree(u"Refresh"_s);
        memo->Jump2TreeNode(Memo);
    });
    const char *names[] = {"details-description", "details-keywords", "details-comments",
                           "details-hotkey"};
    // Tab n is selected at 1400 + 700n ms and pictured 400 ms later, which leaves time for
    // painting. Tab 3 is thus selected at 3500 ms and pictured at 3900 ms, before the dialogs
    // begin at 4400 ms. The index is captured by value because the loop has ended when the timers
    // fire.
    for (int tab = 0; tab < 4; ++tab) {
        QTimer::singleShot(1400 + tab * 700, [tab] {
            if (qx::sidDetails *panel = panelOf())
                panel->tabDetails->setCurrentIndex(tab);
        });
        QTimer::singleShot(1800 + tab * 700, [&, tab] {
            saveScreen(out + u'/' + QString::fromLatin1(names[tab]) + u".png"_s);
        });
    }
    QTimer::singleShot(4400, [&] {
        qx::sidDetails *panel = panelOf();
        if (!panel)
            return app.exit(1);
        panel->tabDetails->setCurrentIndex(qx::sidDetails::KeywordsTab);
        shootDialog(*panel, u"EditKeywords"_s, out + u"/details-keyword-dialog.png"_s);
        panel->tabDetails->setCurrentIndex(qx::sidDetails::CommentsTab);
        panel->rctComments->setFocusedRow(panel->rctComments->row(1));
        shootDialog(*panel, u"EditComment"_s, out + u"/details-comment-editor.png"_s);

        // The favourites tab, grouped by type.
        qx::frmMemo *memo = qx::Global::CurrentMemoWindow;
        memo->tabNav->setCurrentIndex(3);
        if (auto *favourites = qobject_cast<qx::sidFav *>(memo->SidePanels()[2])) {
            // The new text is set before Execute, which gets the tool itself and so runs the
            // command with "by Type" as its text.
            qx::platform::CommandTool *grouping = favourites->Dock->tool(u"cboGrpTyp"_s);
            grouping->setText(u"by Type"_s);
            favourites->Dock->Execute(grouping);
        }
        QTimer::singleShot(600, [&] {
            saveScreen(out + u"/favourites.png"_s);
            // Scheduled ahead of the Show call below for the same reason as in shootDialog: the
            // picture is taken and the dialog rejected while Show is still waiting.
            QTimer::singleShot(900, [&] {
                saveScreen(out + u"/expiry-dialog.png"_s);
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
            // Fetched again because the outer lambda, with its local memo pointer, has returned by
            // the time this one runs.
            qx::frmMemo *current = qx::Global::CurrentMemoWindow;
            current->Jump2TreeNode(Memo);
            qx::frmVerfall::Show(*current, qx::Global::MainWindow());
            // Reached once the expiry dialog is closed, which makes its picture the last one.
            app.quit();
        });
    });
    return app.exec();
}
