#include "MemoFileOpener.h"

#include "ADOZeugs.h"
#include "DatabaseMessages.h"
#include "DatabasePassword.h"
#include "MemoSchema.h"
#include "clsWartung.h"

#include <core/FileHandling.h>
#include <platform/ado/Command.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/VBDates.h>

#include <QApplication>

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

std::optional<Konfig> readKonfig(ado::Connection &db)
{
    ado::Recordset rs;
    if (!ADOZeugs::OpenRecordset(db, rs, u"SELECT PassProt,DBID,Build FROM Konfig"_s) || rs.IsEOF())
        return std::nullopt;
    Konfig k;
    k.PassProt = rs.Fields(0).Value.toString();
    k.DBID = rs.Fields(1).Value;
    k.Build = rs.Fields(2).Value.toInt();
    return k;
}

// Single statements of the opening may fail (a read-only file): the opening goes on without.
void runIgnoringErrors(const std::function<void()> &statement)
{
    try {
        statement();
    } catch (const platform::ComError &) {
        platform::Err().Clear();
    }
}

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
    std::unique_ptr<ado::Connection> db;
    if (!ADOZeugs::OpenConnection(db, sPfad, QString(), MemoSchema::JetMarkerUser))
        return Pass::Refused;
    const std::optional<Konfig> konfig = readKonfig(*db);
    if (!konfig)
        return Pass::Refused;

    int build = konfig->Build;
    if (build == 202) {
        // 202 differs from the current build only in what the program expects of it.
        runIgnoringErrors([&] { db->Execute(u"UPDATE Konfig SET Build=%1"_s.arg(MemoSchema::CurrentBuild)); });
        build = MemoSchema::CurrentBuild;
    }
    if (build > MemoSchema::CurrentBuild) {
        Show(u"The database was created by using a newer version of Quillbox."_s, vbExclamation | vbSystemModal,
             FormatTitle);
        return Pass::Refused;
    }
    if (build < MemoSchema::CurrentBuild) {
        if (!askToUpgrade())
            return Pass::Refused;
        clsWartung().Init(*db, build);
        return Pass::Again;
    }

    const QString title = CaptionOf(sPfad);
    if (!DatabasePassword::IsNone(konfig->PassProt) && !(m_login && m_login(title, konfig->PassProt)))
        return Pass::Refused;

    OpenedMemoFile opened;
    // The identity is written only once the password was given, so that a refused opening
    // leaves the file as it was.
    if (konfig->DBID.isNull() || konfig->DBID.toString().isEmpty()) {
        opened.aktDBID = MemoSchema::NewGuid();
        ado::Command setId(*db, u"UPDATE Konfig SET DBID=?"_s);
        setId.Append(ado::adGUID);
        setId.Parameters(0).Value = opened.aktDBID;
        runIgnoringErrors([&] { setId.Execute(); });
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
