/*
 * Turns a memo link into either the target element's content or a notice telling why there is
 * none. Load splits the link, checks the element id and picks one of three routes: an open session
 * with the same database id, a database file, or a server database. The file and server routes
 * each build a temporary session after their own password checks. All routes end in readElement,
 * which makes the element's checks before it reads any content.
 */
#include "LinkPreviewSource.h"

#include <core/FileHandling.h>
#include <core/GlobalText.h>
#include <database/ADOZeugs.h>
#include <database/DatabasePassword.h>
#include <database/ElementRights.h>
#include <database/MemoSchema.h>
#include <database/ServerCatalogue.h>
#include <database/ServerMemoDatabase.h>
#include <database/ServerUser.h>
#include <memosession/MemoCommands.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoStorage.h>
#include <memosession/UserSettingsRow.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/Trap.h>

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx::LinkPreviewSource {

namespace {

using Notice = LinkPreview::Notice;
using platform::ado::Command;

const QString Pipe = u"|"_s;
const QString CodeMark = u"¿"_s;

struct Target
{
    QString path; // a memo database file; empty for a server database
    QString dbId;
    QString elementId;
    QString position;
};

// Fields count from 1, and the second holds the type letter with the path straight after it.
// "L|M/data/a.db|7|{id}|12" gives path "/data/a.db", dbId "7" and position "12"; "L|T|7|{id}|12"
// gives an empty path, which sends Load to the server.
Target parse(const QString &link)
{
    const QString kindAndPath = Global::GetField(link, 2, Pipe);
    Target t;
    t.path = kindAndPath.mid(1);
    t.dbId = Global::GetField(link, 3, Pipe);
    t.elementId = Global::GetField(link, 4, Pipe);
    t.position = Global::GetField(link, 5, Pipe);
    // This marker in the position field means the link has no position.
    if (t.position == Global::PipeEnd)
        t.position.clear();
    return t;
}

LinkPreview notice(Notice n)
{
    LinkPreview p;
    p.notice = n;
    return p;
}

// The element's content on the session's connection, after the checks that opening it makes:
// the element must still exist, the user must have the read right and no memo password may
// guard it.
LinkPreview readElement(MemoSession &s, LinkPreview::Kind kind, const Target &t)
{
    // A table name cannot be a bound parameter, so it is put into the statement text; the element
    // id, which comes from the link, is bound.
    Command mpw(*s.DB, u"SELECT MPW FROM %1 WHERE ID=?"_s.arg(s.MemoTable));
    mpw.Parameters(mpw.Append(platform::ado::adGUID)).Value = t.elementId;
    const platform::ado::Recordset rs = mpw.Execute();
    if (rs.IsEOF())
        return notice(Notice::QXDelted);
    // A guarded element gives the general error; the password notice is kept for whole databases.
    if (!DatabasePassword::IsNone(rs.Value(0)))
        return notice(Notice::Error);
    // Groups are read for server databases alone; elsewhere the rights are judged with an empty
    // group list.
    ElementRights::RightsHolder holder{s.UserID, {}};
    if (s.IsSQLDB)
        holder.groupIds = UserSettingsRow::ReadUserGroups(s);
    ElementRights::Evaluator rights(*s.DB, s.MemoTable, holder, s.IsSQLDB);
    if (!rights.Evaluate(t.elementId).rRead)
        return notice(Notice::Error);

    LinkPreview p;
    p.kind = kind;
    p.position = t.position;
    // Code memos are read as plain text without their header. Every other kind, including Other,
    // takes the branch that returns the stored document unchanged.
    if (kind == LinkPreview::Kind::Code) {
        const std::optional<QString> code = MemoStorage::ReadPlainText(s, t.elementId);
        if (!code)
            return notice(Notice::QXDelted);
        p.code = CodeText(*code);
    } else {
        const std::optional<QByteArray> content = MemoStorage::ReadContent(s, t.elementId);
        // The row was there for the password query, yet its content can still be missing by now;
        // that is reported as a deleted element.
        if (!content)
            return notice(Notice::QXDelted);
        p.content = *content;
    }
    return p;
}

LinkPreview readFile(LinkPreview::Kind kind, const Target &t)
{
    if (!FileHandling::FileExists(t.path)) {
        // Something there that is no file (a FIFO, a device) is named, not taken for gone.
        if (!QFileInfo::exists(t.path))
            return notice(Notice::DBDelted);
        LinkPreview p = notice(Notice::NotAFile);
        p.noticeText = platform::NotARegularFile(t.path);
        return p;
    }
    MemoSession other;
    if (!ADOZeugs::OpenConnection(other.OwnConnection, t.path, {}, u"~.~"_s, /*readOnly*/ true))
        return notice(Notice::Wait); // the opening reported why
    // DB merely points into OwnConnection, so this session must live until the read is done. The
    // preview is returned by value and does not need the connection afterwards.
    other.DB = other.OwnConnection.get();
    other.MemoTable = u"Memos"_s;
    const platform::ado::Recordset konfig = other.DB->Execute(u"SELECT PassProt FROM Konfig"_s);
    // A missing settings row is treated like a set password, so a database whose protection cannot
    // be determined shows no content.
    if (konfig.IsEOF() || !DatabasePassword::IsNone(konfig.Value(0)))
        return notice(Notice::IsPW);
    // DB and MemoTable must be set before the commands are prepared, and readElement comes last.
    PrepareMemoCommands(other, {});
    return readElement(other, kind, t);
}

LinkPreview readServer(LinkPreview::Kind kind, const Target &t)
{
    if (!ADOZeugs::Connection)
        return notice(Notice::NoSQLConnect);
    const std::optional<int> number = ServerMemoDatabase::ParseCatalogueNumber(t.dbId);
    // The link's database id has to parse as a number, since the table name below is built from
    // that number and not from the link's text.
    if (!number)
        return notice(Notice::Error);
    // Only a database that the user may open: one the catalogue lists for him.
    const ServerUser user = ADOZeugs::CurrentServerUser();
    std::optional<CatalogueEntry> entry;
    for (const CatalogueEntry &e : ServerCatalogue(*ADOZeugs::Connection, user).List())
        if (e.id == *number)
            entry = e;
    if (!entry)
        return notice(Notice::Error);
    if (entry->hasPassword)
        return notice(Notice::IsPW);
    MemoSession server;
    // The central connection is borrowed, not owned: OwnConnection stays unset here, unlike in
    // readFile.
    server.DB = ADOZeugs::Connection.get();
    server.IsSQLDB = true;
    // Each server database has its own memo table: number 12 reads from "Memos12".
    server.MemoTable = u"Memos"_s + QString::number(*number);
    server.UserID = user.id;
    server.aktDBID = QString::number(*number);
    PrepareMemoCommands(server, user.groupIds);
    return readElement(server, kind, t);
}

} // namespace

LinkPreview::Kind KindOf(const QString &link)
{
    // The comparison is case-sensitive, and a link with any other beginning is Other.
    if (link.startsWith(u"L|M"_s))
        return LinkPreview::Kind::Text;
    if (link.startsWith(u"L|T"_s))
        return LinkPreview::Kind::Calc;
    if (link.startsWith(u"L|C"_s))
        return LinkPreview::Kind::Code;
    return LinkPreview::Kind::Other;
}

QString CodeText(const QString &stored)
{
    // Text without the mark is returned whole. Only the first mark counts, so "a¿b¿c" gives "b¿c".
    const qsizetype mark = stored.indexOf(CodeMark);
    return mark < 0 ? stored : stored.mid(mark + CodeMark.size());
}

LinkPreview Load(const QString &link, const QList<MemoSession *> &openSessions)
{
    const Target t = parse(link);
    // Ids reach the queries only as checked values.
    if (!MemoSchema::IsGuidText(t.elementId))
        return notice(Notice::Error);
    const LinkPreview::Kind kind = KindOf(link);
    // This value stands if the load below fails before it assigns a result.
    LinkPreview result = notice(Notice::Error);
    // Any failure of the load: the other connection closes with its session, and the notice
    // says access failed.
    platform::IgnoreErrors([&] {
        for (MemoSession *s : openSessions) {
            // Null sessions and those without a connection are skipped. A match ends the search,
            // so a database already open in a window is not opened a second time.
            if (s && s->DB && s->aktDBID.compare(t.dbId, Qt::CaseInsensitive) == 0) {
                result = readElement(*s, kind, t);
                return;
            }
        }
        result = t.path.isEmpty() ? readServer(kind, t) : readFile(kind, t);
    });
    return result;
}

} // namespace qx::LinkPreviewSource
