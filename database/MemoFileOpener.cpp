#include "MemoFileOpener.h"

#include "ADOZeugs.h"
#include "DatabaseMessages.h"
#include "DatabasePassword.h"
#include "MemoFileInspection.h"
#include "MemoSchema.h"
#include "clsWartung.h"

#include <core/FileHandling.h>
#include <platform/ado/Command.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/VBDates.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;
using namespace DatabaseMessages;

namespace {

const QString FormatTitle = u"Invalid database format."_s;

struct Konfig
{
    QString PassProt;
    QVariant DBID;
    int Build = 0;
};

// The configuration row, or in refusal why it cannot be read.
std::optional<Konfig> readKonfig(ado::Connection &db, const QString &path, QString &refusal)
{
    ado::Recordset rs;
    if (!ADOZeugs::OpenRecordset(db, rs, u"SELECT PassProt,DBID,Build FROM Konfig"_s,
                                 ado::adOpenStatic, ado::adLockReadOnly, ado::adUseClient,
                                 /*reportErrors*/ false)) {
        refusal = u"The file is no Memo-Database of Quillbox, or it is damaged: its configuration "
                  u"cannot be read ("_s
                  + platform::Err().Description + u")."_s + u"\r\r'"_s + path + u"'."_s;
        return std::nullopt;
    }
    if (rs.IsEOF()) {
        refusal = u"The Memo-Database cannot be opened: its configuration is missing (the table "
                  u"'Konfig' holds no row)."_s
                  + u"\r\r'"_s + path + u"'."_s;
        return std::nullopt;
    }
    Konfig k;
    k.PassProt = rs.Fields(0).Value.toString();
    k.DBID = rs.Fields(1).Value;
    k.Build = rs.Fields(2).Value.toInt();
    return k;
}

// A rollback journal left beside the file by a writer that stopped midway is played back by
// the first reader, which writes the file and removes the journal. Such a file is looked at on
// a private copy of both, so that a refused file keeps them; an accepted one is recovered by
// its session as usual.
class LookedAtCopy
{
public:
    explicit LookedAtCopy(const QString &path)
        : m_path(path)
    {
        const QString journal = path + u"-journal"_s;
        if (QFileInfo(journal).size() == 0)
            return;
        m_dir = std::make_unique<QTemporaryDir>(); // private to the user
        const QString copy = m_dir->filePath(u"look.qxr"_s);
        if (m_dir->isValid() && QFile::copy(path, copy)
            && QFile::copy(journal, copy + u"-journal"_s)) {
            m_path = copy;
            m_copied = true;
        }
    }
    const QString &path() const { return m_path; }
    bool isCopy() const { return m_copied; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    bool m_copied = false;
};

} // namespace

MemoFileOpener::MemoFileOpener(Login login)
    : m_login(std::move(login))
{}

QString MemoFileOpener::CaptionOf(const QString &path)
{
    QString title = FileHandling::FilenameFromPath(path);
    if (title.endsWith(u".qxr"_s, Qt::CaseInsensitive))
        title.chop(4);
    return title;
}

std::optional<OpenedMemoFile> MemoFileOpener::Open(const QString &sPfad)
{
    std::optional<OpenedMemoFile> result;
    // A pass repeats only after an upgrade: it reads the build again.
    while (openOnce(sPfad, result) == Pass::Again) {
    }
    return result;
}

MemoFileOpener::Pass MemoFileOpener::openOnce(const QString &sPfad, std::optional<OpenedMemoFile> &result)
{
    QString readOnly = ReadOnlyReason(sPfad);
    // Everything is decided on a connection that writes nothing: a refused file keeps every
    // byte, its write-ahead journal included. It is closed before the user is asked or told
    // anything, so that nothing stands beside the file while a message is up.
    const LookedAtCopy copy(sPfad);
    std::unique_ptr<ado::Connection> look;
    if (!ADOZeugs::OpenConnection(look,
                                  copy.path(),
                                  QString(),
                                  MemoSchema::JetMarkerUser,
                                  !readOnly.isEmpty() && !copy.isCopy(),
                                  /*inspectOnly*/ true))
        return Pass::Refused;
    const auto refuse = [&](const QString &text, int buttons = vbExclamation) {
        look.reset();
        Show(text, buttons, FormatTitle);
        return Pass::Refused;
    };
    const QString where = u"\r\r'"_s + sPfad + u"'."_s;
    OpenedMemoFile opened;
    std::optional<Konfig> konfig;
    QString damage;
    int build = 0;
    try {
        look->SetStatementTimeLimit(StatementTimeLimitMs);
        QString unreadable;
        konfig = readKonfig(*look, sPfad, unreadable);
        if (!konfig)
            return refuse(unreadable);
        build = konfig->Build;
        // 202 differs from the current build only in what the program expects of it.
        if (build == 202)
            build = MemoSchema::CurrentBuild;
        if (build > MemoSchema::CurrentBuild)
            return refuse(u"The database was created by using a newer version of Quillbox."_s,
                          vbExclamation | vbSystemModal);
        if (const QStringList foreign = MemoFileInspection::ForeignLogic(*look); !foreign.isEmpty())
            return refuse(u"The Memo-Database cannot be opened: it holds triggers or views that "
                          u"Quillbox does not define, which would run logic of their own on every "
                          u"change: "_s
                          + foreign.join(u", "_s) + u"."_s + where);
        // Every page is checked only where a writer stopped midway; any other opening checks
        // what it reads itself, which keeps the start of a large file short.
        const bool fullCheck = MemoFileInspection::LeftOpen(sPfad)
                               && QFileInfo(sPfad).size() <= QuickCheckBytes;
        damage = MemoFileInspection::Damage(*look, copy.path(), fullCheck);
        if (!damage.isEmpty())
            readOnly = u"the file is damaged"_s;
        if (build == MemoSchema::CurrentBuild) {
            const QStringList missing
                    = MemoFileInspection::MissingSchema(*look, MemoFileInspection::ReferencePath());
            if (!missing.isEmpty())
                return refuse(u"The Memo-Database does not fit this version of Quillbox and cannot "
                              u"be opened: "_s
                              + missing.join(u", "_s) + u"."_s + where);
            if (const QString fault = MemoFileInspection::ElementFault(*look); !fault.isEmpty())
                return refuse(u"The Memo-Database is damaged and cannot be opened: "_s + fault
                              + u"."_s + where);
        }
    } catch (const platform::ComError &e) {
        return refuse((e.Number == ado::DB_E_DAMAGEDFILE
                               ? u"The Memo-Database is damaged and cannot be opened: "_s
                               : u"The Memo-Database cannot be opened: "_s)
                      + e.Description + where);
    }
    look.reset();

    if (build < MemoSchema::CurrentBuild) {
        if (!readOnly.isEmpty())
            return refuse(u"The database was created by using an earlier version of Quillbox and "
                          u"cannot be converted to the current format, because it can only be "
                          u"read: "_s
                          + readOnly + u"."_s + where);
        if (!askToUpgrade())
            return Pass::Refused;
        std::unique_ptr<ado::Connection> db;
        if (!ADOZeugs::OpenConnection(db, sPfad, QString(), MemoSchema::JetMarkerUser))
            return Pass::Refused;
        clsWartung().Init(*db, build);
        return Pass::Again;
    }
    if (!damage.isEmpty()) {
        Show(u"The Memo-Database is damaged: "_s + damage + u"."_s + where
                     + u"\r\rIt is opened read-only, so that nothing in it is changed: copy what "
                       u"you need into another memo database."_s,
             vbExclamation,
             FormatTitle);
    }
    opened.RaiseBuild = konfig->Build == 202 && readOnly.isEmpty();

    const QString title = CaptionOf(sPfad);
    if (!DatabasePassword::IsNone(konfig->PassProt) && !(m_login && m_login(title, konfig->PassProt)))
        return Pass::Refused;

    std::unique_ptr<ado::Connection> db;
    if (!ADOZeugs::OpenConnection(db,
                                  sPfad,
                                  QString(),
                                  MemoSchema::JetMarkerUser,
                                  !readOnly.isEmpty()))
        return Pass::Refused;
    // The memo window's set-up runs under the same limit; FinishOpening lifts it.
    db->SetStatementTimeLimit(StatementTimeLimitMs);
    opened.ReadOnlyReason = readOnly;
    // A file never opened gets its identity here; it is written only once the memo window's
    // set-up succeeded (FinishOpening), so that a refused opening leaves the file as it was.
    if (konfig->DBID.isNull() || konfig->DBID.toString().isEmpty()) {
        opened.aktDBID = MemoSchema::NewGuid();
        opened.IsNewFile = true;
    } else {
        opened.aktDBID = konfig->DBID.toString();
    }
    opened.DB = std::move(db);
    opened.DBPfad = sPfad;
    opened.Caption = title;
    opened.ServerDatum = platform::vb::OleDayNumber(QDate::currentDate());
    result = std::move(opened);
    return Pass::Opened;
}

void MemoFileOpener::BeginSetUp(const OpenedMemoFile &file)
{
    if (file.DB && file.ReadOnlyReason.isEmpty())
        file.DB->BeginTrans();
}

void MemoFileOpener::FinishOpening(ado::Connection &db,
                                   const OpenedMemoFile &file,
                                   const QString &userId,
                                   const QDateTime &when)
{
    if (!file.ReadOnlyReason.isEmpty()) {
        // The session's own work (a search, an export) takes as long as it takes.
        db.SetStatementTimeLimit(0);
        return;
    }
    if (file.RaiseBuild)
        db.Execute(u"UPDATE Konfig SET Build=%1"_s.arg(MemoSchema::CurrentBuild));
    if (file.IsNewFile) {
        ado::Command setId(db, u"UPDATE Konfig SET DBID=?"_s);
        setId.Append(ado::adGUID);
        setId.Parameters(0).Value = file.aktDBID;
        setId.Execute();
        if (!userId.isEmpty())
            StampFirstOpen(db, userId, when);
    }
    while (db.transactionLevel() > 0)
        db.CommitTrans();
    db.SetStatementTimeLimit(0);
    // A file that came in another journal mode (written by another SQLite program) is kept as
    // every memo file is: with a rollback journal beside it.
    db.Execute(u"PRAGMA journal_mode=DELETE"_s);
}

QString MemoFileOpener::ReadOnlyReason(const QString &path)
{
    if (ReadOnlyProbe)
        return ReadOnlyProbe(path);
    const QFileInfo file(path);
    if (file.exists() && !file.isWritable())
        return u"the file is write-protected"_s;
    if (file.exists() && !QFileInfo(file.absolutePath()).isWritable())
        return u"its folder cannot be written"_s;
    return {};
}

bool MemoFileOpener::askToUpgrade() const
{
    QApplication::beep();
    const QString text = u"The database was created by using an earlier version of Quillbox."_s + u"\r\r"_s
                         + u"Would you like to convert to the current format now?"_s + u"\r\r"_s
                         + u"Important: If you choose 'Yes', the database may no longer be opened in an older "
                           u"version of Quillbox."_s
                         + u"\r"_s
                         + u"Before you continue: We recommend to create a backup copy of this Memo database first."_s;
    return Show(text, vbYesNo | vbQuestion | vbDefaultButton2 | vbSystemModal, FormatTitle) == vbYes;
}

void MemoFileOpener::StampFirstOpen(ado::Connection &db, const QString &userId, const QDateTime &when)
{
    // One statement: every row gets exactly the same stamp.
    ado::Command stamp(db, u"UPDATE Memos SET FirstEdit=?, FirstUsr=?, LastEdit=?, LastUsr=?"_s);
    stamp.Append(ado::adDate);
    stamp.Append(ado::adGUID);
    stamp.Append(ado::adDate);
    stamp.Append(ado::adGUID);
    const QDateTime second = when.addMSecs(-when.time().msec());
    stamp.Parameters(0).Value = second;
    stamp.Parameters(1).Value = userId;
    stamp.Parameters(2).Value = second;
    stamp.Parameters(3).Value = userId;
    stamp.Execute();
}

} // namespace qx
