/*
 * Composes the SQL of a memo window's commands and stores them in the session's MemoCommands. In
 * PrepareMemoCommands, build() creates a command with the parameters that callers fill, and
 * bindFixed() then appends those whose values the session already knows. The "?" marks are matched
 * by position, so the order of these calls has to follow the order of the marks in the text. The
 * session's connection, table name, user and session number must be set beforehand, since their
 * values are taken over here; a later change needs a new set-up.
 */
#include "MemoCommands.h"

#include "MemoSession.h"

#include <database/SqlDialect.h>
#include <platform/ado/Command.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::ado::Command;
using namespace platform::ado;

// Defaulted here and not in the header, which only declares Command: destroying or replacing a
// unique_ptr needs the complete type that Command.h brings.
MemoCommands::MemoCommands() = default;
MemoCommands::~MemoCommands() = default;
MemoCommands::MemoCommands(MemoCommands &&) noexcept = default;
MemoCommands &MemoCommands::operator=(MemoCommands &&) noexcept = default;

// Move-assigning an empty set destroys each command held before, so isPrepared() is false until
// the next PrepareMemoCommands().
void MemoCommands::release()
{
    *this = MemoCommands();
}

namespace {

struct Param
{
    DataType type;
    int size;
    const char16_t *name;
};

std::unique_ptr<Command> build(Connection &db,
                               const QString &text,
                               std::initializer_list<Param> params)
{
    auto cmd = std::make_unique<Command>(db, text);
    for (const Param &p : params)
        cmd->Append(p.type, p.size, QString::fromUtf16(p.name));
    return cmd;
}

// A parameter that the session fixes: appended behind the callers' ones with its value set.
void bindFixed(Command &cmd, DataType type, const QString &name, const QVariant &value)
{
    cmd.Parameters(cmd.Append(type, 0, name)).Value = value;
}

// "(UserID=? OR GrpID IN(?,...))": the holders whose rights rows count for this user.
QString holderCondition(qsizetype groupCount)
{
    QString text = u"(UserID=?"_s;
    // Without groups the IN list is left out, as "IN()" is invalid in standard SQL. Two groups
    // give "(UserID=? OR GrpID IN(?,?))", which bindHolders() fills with one user id and two group
    // ids.
    if (groupCount > 0) {
        QStringList marks(groupCount, u"?"_s);
        text += u" OR GrpID IN("_s + marks.join(u',') + u')';
    }
    return text + u')';
}

void bindHolders(Command &cmd, const MemoSession &s, const QStringList &groups)
{
    bindFixed(cmd, adGUID, u"@UserID"_s, s.UserID);
    for (const QString &group : groups)
        bindFixed(cmd, adGUID, u"@GrpID"_s, group);
}

} // namespace

void PrepareMemoCommands(MemoSession &s, const QStringList &userGroups)
{
    Connection &db = *s.DB;
    const QString &T = s.MemoTable;
    const bool sql = s.IsSQLDB;
    MemoCommands &c = s.Commands;
    const QString lastEdit = SqlDialect::LastEditEquals(sql);
    const QString lastUsr = SqlDialect::LastUsrEquals(sql);

    // Typ=Typ changes no value: the statement only serves to count the rows whose stamp still
    // equals the loaded one, so a deleted or newly stamped memo gives 0.
    c.cmdStampCheck
            = build(db,
                    u"UPDATE %1 SET Typ=Typ WHERE %2 AND %3 AND ID=?"_s.arg(T, lastEdit, lastUsr),
                    {{adDate, 0, u"@LastEdit"}, {adVarChar, 0, u"@LastUsr"}, {adGUID, 0, u"@ID"}});
    // Check and write are one statement, so no other save can slip in between them. The new
    // stamp's marks stand in SET and therefore come before those of the loaded stamp.
    c.cmdSaveStamp = build(db,
                           u"UPDATE %1 SET LastEdit=?,LastUsr=? WHERE %2 AND %3 AND ID=?"_s
                                   .arg(T, lastEdit, lastUsr),
                           {{adDate, 0, u"@LastEdit"},
                            {adGUID, 0, u"@LastUsr"},
                            {adDate, 0, u"@LastEditChk"},
                            {adVarChar, 0, u"@LastUsrChk"},
                            {adGUID, 0, u"@ID"}});
    c.cmdInsertElement = build(
            db,
            u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,KInf,FirstUsr,LastUsr,Clr,Tag) VALUES(?,?,?,?,?,?,?,?,?,?)"_s
                    .arg(T),
            {{adGUID, 0, u"@ID"},
             {adGUID, 0, u"@Parent"},
             {adSmallInt, 0, u"@Pos"},
             {adTinyInt, 0, u"@Typ"},
             {adVarChar, 255, u"@Titel"},
             {adVarChar, 255, u"@KInf"},
             {adGUID, 0, u"@FirstUsr"},
             {adGUID, 0, u"@LastUsr"},
             {adBigInt, 0, u"@Clr"},
             {adSmallInt, 0, u"@Tag"}});
    const QString k = SqlDialect::HasChildrenColumn(T, sql);
    c.cmdChildNodes = build(
            db,
            u"SELECT %1.ID,%1.Typ,%1.Titel,%1.Clr,%1.Tag,%1.MPW,%2 FROM %1 WHERE Parent=? ORDER BY Pos"_s
                    .arg(T, k),
            {{adGUID, 0, u"@ParentID"}});
    c.cmdBinChildNodes = build(db,
                               u"SELECT *,%2 FROM %1 WHERE Parent=? AND Del=? ORDER BY Pos"_s.arg(T,
                                                                                                  k),
                               {{adGUID, 0, u"@ParentID"}});
    // Fills the second mark, Del=?, behind @ParentID, so callers set only the parent.
    bindFixed(*c.cmdBinChildNodes, adGUID, u"@Del"_s, s.UserID);
    c.cmdSelectTexte = build(db,
                             u"SELECT RTF FROM %1_Texte WHERE MemoID=?"_s.arg(T),
                             {{adGUID, 0, u"@MemoID"}});
    // ON CONFLICT(MemoID) works only while MemoID is a primary key or has a unique index;
    // excluded.RTF is the value this insert tried to store.
    c.cmdInsertTexte = build(
            db,
            u"INSERT INTO %1_Texte (MemoID,RTF) VALUES(?,?) ON CONFLICT(MemoID) DO UPDATE SET RTF=excluded.RTF"_s
                    .arg(T),
            {{adGUID, 0, u"@MemoID"}, {adLongVarBinary, -1, u"@RTF"}});
    c.cmdInsertRaw = build(
            db,
            u"INSERT INTO %1_Raw (MemoID,Raw) VALUES(?,?) ON CONFLICT(MemoID) DO UPDATE SET Raw=excluded.Raw"_s
                    .arg(T),
            {{adGUID, 0, u"@MemoID"}, {adLongVarWChar, -1, u"@Raw"}});
    // Here the content comes before the id, the reverse of the inserts, as SET precedes WHERE. A
    // missing row is not created.
    c.cmdUpdateTexte = build(db,
                             u"UPDATE %1_Texte SET RTF=? WHERE MemoID=?"_s.arg(T),
                             {{adLongVarBinary, -1, u"@RTF"}, {adGUID, 0, u"@MemoID"}});
    c.cmdUpdateRaw = build(db,
                           u"UPDATE %1_Raw SET Raw=? WHERE MemoID=?"_s.arg(T),
                           {{adLongVarWChar, -1, u"@Raw"}, {adGUID, 0, u"@MemoID"}});
    c.cmdRights
            = build(db,
                    u"SELECT rEdit,rDel,rExp,rChg FROM %1_Rechte WHERE MemoID=? AND rRead=1 AND %2"_s
                            .arg(T, holderCondition(userGroups.size())),
                    {{adGUID, 0, u"@MemoID"}});
    // Must get the same list whose size made the IN list above; another one would leave marks
    // unfilled or parameters left over.
    bindHolders(*c.cmdRights, s, userGroups);
    c.cmdRightsCount = build(db,
                             u"SELECT COUNT(*) FROM %1_Rechte WHERE MemoID=?"_s.arg(T),
                             {{adGUID, 0, u"@MemoID"}});
    // The server's lock row also carries the database id. Its marks run MemoID, UsrID, DBListID,
    // as Png is a fixed 0 in the text.
    if (sql) {
        c.cmdLockInsert = build(db,
                                u"INSERT INTO BMPng (MemoID,UsrID,Png,DBListID) VALUES(?,?,0,?)"_s,
                                {{adGUID, 0, u"@MemoID"}});
        bindFixed(*c.cmdLockInsert, adGUID, u"@UsrID"_s, s.UserID);
        bindFixed(*c.cmdLockInsert, adInteger, u"@DBListID"_s, s.aktDBID.toInt());
    } else {
        c.cmdLockInsert = build(db,
                                u"INSERT INTO BMPng (MemoID,UsrID,Png) VALUES(?,?,0)"_s,
                                {{adGUID, 0, u"@MemoID"}});
        bindFixed(*c.cmdLockInsert, adGUID, u"@UsrID"_s, s.UserID);
    }
    // Renews only this user's row: a row that another window took over stays as it is.
    c.cmdLockPing = build(db,
                          u"UPDATE BMPng SET Png=? WHERE MemoID=? AND UsrID=?"_s,
                          {{adTinyInt, 0, u"@Png"}, {adGUID, 0, u"@MemoID"}});
    bindFixed(*c.cmdLockPing, adGUID, u"@UsrID"_s, s.UserID);
    // No user condition: the row is found whoever holds it, and UsrID tells whose it is.
    c.cmdLockRead = build(db,
                          u"SELECT Png, UsrID FROM BMPng WHERE MemoID=?"_s,
                          {{adGUID, 0, u"@MemoID"}});
    // Keep this one last: isPrepared() looks at cmdSessionCheck alone, so if an earlier build
    // throws during a first set-up, the set does not count as prepared.
    c.cmdSessionCheck = build(db, u"SELECT ViewMode FROM Benutzer WHERE ID=? AND PLT=?"_s, {});
    bindFixed(*c.cmdSessionCheck, adGUID, u"@ID"_s, s.UserID);
    bindFixed(*c.cmdSessionCheck, adInteger, u"@PLT"_s, s.SessionNumber);
}

} // namespace qx
