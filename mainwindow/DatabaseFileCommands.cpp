/*
 * Runs the commands that create, open, compact and password-protect memo databases. Creating
 * copies the template to a new file and then joins the path that menu and drag and drop use:
 * OpenDatabase tells server entries from files, brings an already loaded database to the front,
 * and otherwise hands over to the opening service. Dialogs, messages and the real opening are
 * replaceable functions in DatabaseFileServices, so each is tested before its call. The creating
 * and opening commands also keep Global::DBPath, the start folder of the next file dialog, up to
 * date.
 */
#include "DatabaseFileCommands.h"
#include "CommandOwners.h"
#include "IMemoWindow.h"

#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalText.h>
#include <core/MSubclass.h>
#include <core/MainWindowHook.h>
#include <core/ProgramFolder.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/ModalWait.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int MsgExclamation = 48;

// The one file type of the memo database dialogs.
const QString MemoDatabaseFilter = u"Quillbox Databases (*.qxr)|*.qxr"_s;

QString memoDatabaseDialog(bool isOpen, const QString &folder, const QString &title)
{
    return FileHandling::ShowFileDialog(isOpen,
                                        folder,
                                        /*defaultName*/ {},
                                        title,
                                        MemoDatabaseFilter,
                                        /*filterIndex*/ 1,
                                        /*multiSelect*/ false);
}

enum class CopyOutcome { Created, Exists, Failed };

// Copies source to a file that this call creates: an existing destination (also one that
// appears after the caller looked) is never touched, and a failed copy leaves nothing behind.
CopyOutcome copyToNewFile(const QString &source, const QString &destination)
{
    QFile in(source);
    // The source is opened first, so a missing template fails before a destination file is
    // created.
    if (!in.open(QIODevice::ReadOnly))
        return CopyOutcome::Failed;
    QFile out(destination);
    // NewOnly makes the existence check and the creation one step. When opening fails, looking for
    // the file afterwards tells a taken name from a folder that cannot be written.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(destination) ? CopyOutcome::Exists : CopyOutcome::Failed;
    bool ok = true;
    // Copies in pieces of 1 MiB, so a source of 2.5 MiB takes three rounds. An empty chunk before
    // the end means a read error, and a short write also ends the loop. An empty source skips the
    // loop and gives an empty file.
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    // Flushing here brings out write errors, such as a full disk, that buffering had held back.
    ok = ok && in.error() == QFileDevice::NoError && out.flush();
    out.close();
    // Closing can fail as well, so the error is read after it. Removing is allowed because NewOnly
    // guarantees that this call created the file.
    if (!ok || out.error() != QFileDevice::NoError) {
        out.remove();
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Created;
}

bool askWithSystemBox(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question,
                    title,
                    text,
                    QMessageBox::Yes | QMessageBox::No,
                    Global::MainWindow());
    // The text contains a file path, which must be shown literally and not be taken for rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return platform::ModalWait::Exec(box, u"msgbox"_s) == QMessageBox::Yes;
}

} // namespace

// Leaves OeffneMemo, OpenSQLMemoDB, PinMenuUpdate, PasswortInit and CompactMemoDB unset. The
// caller has to fill them in, or the commands that need them end in ReportUnsetHook.
DatabaseFileServices DatabaseFileServices::standard()
{
    DatabaseFileServices s;
    s.fileDialog = memoDatabaseDialog;
    s.askYesNo = askWithSystemBox;
    s.Hourglass = MSubclass::Hourglass;
    s.showMsg = [](const QString &prompt, int buttons, const QString &title) {
        return Global::ShowMsg(prompt, buttons, title);
    };
    s.processEvents = [] {
        QCoreApplication::processEvents();
    };
    s.programFolder = Global::ProgramFolder;
    return s;
}

// Keeps only a reference to memoWindows, which must therefore outlive this object; the services
// are held by value.
DatabaseFileCommands::DatabaseFileCommands(const MemoWindowAccess &memoWindows,
                                           DatabaseFileServices services)
    : m_memoWindows(memoWindows)
    , m_services(std::move(services))
{}

void DatabaseFileCommands::run(platform::CommandTool &Command)
{
    const QString key = Command.key();
    if (key == u"NewDB")
        NewDB();
    else if (key == u"OpenPinMenu")
        OpenPinMenu();
    else if (key == u"OpenDBFromDragDrop")
        OpenDBFromDragDrop(Command.Parameter().toString());
    else if (key == u"PasswortSet" || key == u"PasswortDel")
        PasswortSetOrDel(key);
    else if (key == u"Reorg")
        Reorg();
}

QString DatabaseFileCommands::templatePath() const
{
    const QString folder = m_services.programFolder ? m_services.programFolder() : QString();
    return FileHandling::AddPathSeparator(folder) + u"res/mem.tpl"_s;
}

void DatabaseFileCommands::NewDB()
{
    if (!m_services.fileDialog)
        return Global::ReportUnsetHook(u"The file dialog"_s);
    QString path = m_services.fileDialog(false, Global::DBPath, u"Create new Memo Database"_s);
    if (path.trimmed().isEmpty())
        return;
    // The ending is compared without regard to case: "Notes.QXR" stays, "Notes.txt" becomes
    // "Notes.txt.qxr". This has to precede the existence check, which must see the final name.
    if (!path.right(4).toLower().endsWith(u".qxr"_s))
        path += u".qxr"_s;

    const auto refuseExisting = [this] {
        showMsg(u"A Memo database with this name already exists."_s,
                MsgExclamation,
                u"Write error!"_s);
    };
    if (FileHandling::FileExists(path)) {
        refuseExisting();
        return;
    }
    // Set before the copy, so the chosen folder is remembered even when creating the file fails.
    Global::DBPath = FileHandling::PathFromPathAndFileName(path);

    switch (copyToNewFile(templatePath(), path)) {
    case CopyOutcome::Exists:
        refuseExisting();
        return;
    case CopyOutcome::Failed:
        showMsg(u"The Memo Database could not be created."_s, MsgExclamation, u"Access error!"_s);
        return;
    case CopyOutcome::Created:
        break;
    }
    OpenDatabase(path);
}

void DatabaseFileCommands::OpenPinMenu()
{
    if (!m_services.fileDialog)
        return Global::ReportUnsetHook(u"The file dialog"_s);
    const QString path = m_services.fileDialog(true, Global::DBPath, u"Open Memo Database"_s);
    // A cancelled dialog gives a path too short for this test, which keeps the remembered folder.
    // OpenDatabase ignores such a path too.
    if (path.size() > 2)
        Global::DBPath = FileHandling::PathFromPathAndFileName(path);
    OpenDatabase(path);
}

void DatabaseFileCommands::OpenDBFromDragDrop(const QString &path)
{
    // Switched off again by OpenDatabase, on each of its returns; a new return there must do the
    // same.
    hourglass(true);
    if (m_services.processEvents)
        m_services.processEvents();
    if (path.size() > 2)
        Global::DBPath = FileHandling::PathFromPathAndFileName(path);
    OpenDatabase(path);
}

int DatabaseFileCommands::serverEntryId(const QString &path)
{
    if (!path.contains(u'|'))
        return 0;
    // Only a positive whole number counts as a catalogue id; anything else is a file whose
    // name happens to hold "|".
    const QString field = Global::GetField(path, 1, u"|"_s);
    bool isNumber = false;
    const int id = field.toInt(&isNumber);
    // toInt alone would also accept a sign or surrounding spaces, so "+5|x" is refused here.
    // "12|Notes" gives 12; "0|x" and a number too large for int give 0.
    const bool digitsOnly = std::all_of(field.cbegin(), field.cend(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    return isNumber && digitsOnly && id > 0 ? id : 0;
}

void DatabaseFileCommands::OpenDatabase(const QString &path)
{
    if (path.size() < 3) {
        hourglass(false);
        return;
    }
    const int catalogueId = serverEntryId(path);
    if (catalogueId == 0 && !FileHandling::FileExists(path)) {
        // The pointer goes back to normal before the question box waits for the user.
        hourglass(false);
        askToForget(path);
        return;
    }

    // Made from the parsed number, so an entry "012|x" is compared as "12" with the windows' ids.
    const QString id = QString::number(catalogueId);
    for (IMemoWindow *window : m_memoWindows.loadedWindows()) {
        const bool same = catalogueId > 0 ? window->IsSQLDB() && window->aktDBID() == id
                                          : !window->IsSQLDB() && window->DBPfad() == path;
        if (same) {
            if (m_memoWindows.makeCurrent)
                m_memoWindows.makeCurrent(*window);
            hourglass(false);
            return;
        }
    }

    if (catalogueId > 0) {
        if (m_services.OpenSQLMemoDB)
            m_services.OpenSQLMemoDB(catalogueId, /*AufrufAusMRUList*/ true);
        else
            Global::ReportUnsetHook(u"Opening a server memo database"_s);
    } else if (m_services.OeffneMemo) {
        m_services.OeffneMemo(path);
    } else {
        Global::ReportUnsetHook(u"Opening a memo database"_s);
    }
    hourglass(false);
    if (m_services.processEvents)
        m_services.processEvents();
    // Looked up only now, since opening may have changed the current window; there may be none if
    // nothing was opened.
    if (IMemoWindow *current = m_memoWindows.currentWindow())
        current->focusTree();
}

void DatabaseFileCommands::askToForget(const QString &path)
{
    if (!m_services.askYesNo)
        return;
    const QString text = u"The Database was not found..\n ("_s + path
                         + u")\n\nDelete from List of 'Recent Databases'?"_s;
    if (!m_services.askYesNo(u"#6641 This Database was not found."_s, text))
        return;
    if (m_services.PinMenuUpdate)
        m_services.PinMenuUpdate(path, /*remove*/ true);
    else
        Global::ReportUnsetHook(u"The list of recent databases"_s);
}

void DatabaseFileCommands::PasswortSetOrDel(const QString &WhatDo)
{
    IMemoWindow &memo = RequireMemoWindow(m_memoWindows);
    const QString dbTitle = memo.IsSQLDB() ? u"-"_s : QString();
    if (m_services.PasswortInit)
        m_services.PasswortInit(WhatDo, dbTitle, QString());
    else
        Global::ReportUnsetHook(u"The password dialog"_s);
}

void DatabaseFileCommands::Reorg()
{
    IMemoWindow &memo = RequireMemoWindow(m_memoWindows);
    platform::ado::Connection *db = memo.DB();
    if (!db)
        throw Error(91, u"Object variable or With block variable not set"_s);
    platform::ado::Recordset rs = db->Execute(u"SELECT Setting FROM Konfig"_s);
    const QString setting = rs.IsEOF() ? QString() : rs.Value(0).toString();
    // Only the first field of the setting counts: "CRYPT|x" keeps the encryption, while a table
    // without rows yields false.
    const bool keepEncrypted = Global::GetField(setting, 1, u"|"_s) == u"CRYPT";
    if (m_services.CompactMemoDB)
        m_services.CompactMemoDB(memo.DBPfad(), keepEncrypted);
    else
        Global::ReportUnsetHook(u"Compacting a memo database"_s);
}

// Unlike the opening services, an unset message or hourglass function is passed over silently.
void DatabaseFileCommands::showMsg(const QString &prompt, int buttons, const QString &title) const
{
    if (m_services.showMsg)
        m_services.showMsg(prompt, buttons, title);
}

void DatabaseFileCommands::hourglass(bool on) const
{
    if (m_services.Hourglass)
        m_services.Hourglass(on);
}

} // namespace qx
