/*
 * Reads and writes a memo's change stamp, its content row and its plain-text row on a database
 * connection. A save first claims the element by updating it only where the loaded stamp still
 * stands, then writes both rows and commits, all in one transaction; the session's loaded stamp
 * follows only after the commit. Reading fetches the content and, where the stored document was
 * compressed with its plain text, the plain-text row as well. The two rows therefore belong
 * together and must change together.
 */
#include "MemoStorage.h"

#include "MemoSession.h"

#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>
#include <platform/textcontrol/DocumentContainer.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoStorage {

namespace {

using platform::ado::Command;
using platform::ado::Connection;

// Rolls back unless committed: a raising statement leaves nothing behind.
class Transaction final
{
public:
    // When BeginTrans raises, the object was never constructed, so the destructor does not run and
    // nothing is rolled back.
    explicit Transaction(Connection &db)
        : m_db(db)
    {
        m_db.BeginTrans();
    }
    // May run while an exception is already unwinding; a second one leaving it would end the
    // program, so everything is swallowed here.
    ~Transaction()
    {
        if (m_open) {
            try {
                m_db.RollbackTrans();
            } catch (...) {
                // A lost connection has rolled back on its own.
            }
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        // The flag falls only after CommitTrans has returned: a commit that raises still leaves
        // the rollback to the destructor.
        m_db.CommitTrans();
        m_open = false;
    }
    void rollback()
    {
        // The flag falls first here, so that a rollback that raises is not tried again by the
        // destructor.
        m_open = false;
        m_db.RollbackTrans();
    }

private:
    Connection &m_db;
    bool m_open = true;
};

// Drops the milliseconds: 10:15:30.789 becomes 10:15:30. The clock fields are kept and taken as
// local time, whatever time zone d carried.
QDateTime toSeconds(const QDateTime &d)
{
    return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
}

// Takes a stamp that arrives as a date or as text. Of text, 19 characters count, so "2024-03-05
// 10:15:30.123" loses its fraction; the ISO form with a "T" is tried second. NULL and unreadable
// text give an invalid date.
QDateTime dateValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return toSeconds(v.toDateTime());
    const QString text = v.toString().left(19);
    QDateTime d = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
    if (!d.isValid())
        d = QDateTime::fromString(text, Qt::ISODate);
    return d.isValid() ? toSeconds(d) : QDateTime();
}

int execute(Command &cmd)
{
    int affected = 0;
    cmd.Execute(&affected);
    return affected;
}

// Update first (the usual case); a missing row is inserted. The insert command updates a row
// that exists, so a marker that is wrong either way never loses the content.
void writeRow(Command &update, Command &insert, const QString &id, const QVariant &value, bool isNew)
{
    if (!isNew) {
        // The two commands take their parameters in opposite order: value then id here, id then
        // value for the insert.
        update.Parameters(0).Value = value;
        update.Parameters(1).Value = id;
        // No row hit means that the marker was wrong and the row is missing, so control falls
        // through to the insert.
        if (execute(update) == 1)
            return;
    }
    insert.Parameters(0).Value = id;
    insert.Parameters(1).Value = value;
    execute(insert);
}

void reached(SaveStep step)
{
    if (AfterSaveStep)
        AfterSaveStep(step);
}

} // namespace

QDateTime NextStamp(const QDateTime &now, const QDateTime &loaded)
{
    // With 10:15:30 loaded, a save at 10:15:30.800 is cut to 10:15:30, which is not later, and so
    // writes 10:15:31. A workstation clock that runs behind gets the same 10:15:31. Without a
    // loaded stamp, now is taken as it is.
    const QDateTime stamp = toSeconds(now);
    if (loaded.isValid() && stamp <= loaded)
        return loaded.addSecs(1);
    return stamp;
}

std::optional<ElementStamp> ReadStamp(MemoSession &s, const QString &elementId)
{
    // The outer join keeps the element's row when its last user no longer exists; an inner join
    // would make such an element look deleted.
    Command cmd(*s.DB,
                u"SELECT %1.LastEdit,%1.LastUsr,Benutzer.Fullname FROM %1 LEFT OUTER JOIN Benutzer ON (%1.LastUsr=Benutzer.ID) WHERE %1.ID=?"_s
                        .arg(s.MemoTable));
    cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = elementId;
    const platform::ado::Recordset rs = cmd.Execute();
    if (rs.IsEOF())
        return std::nullopt;
    return ElementStamp{dateValue(rs.Value(0)), rs.Value(1).toString(), rs.Value(2).toString()};
}

QVariant LoadedLastEditValue(const MemoSession &s)
{
    return s.LoadedLastEdit.isValid() ? QVariant(s.LoadedLastEdit) : QVariant();
}

QVariant LoadedLastUsrValue(const MemoSession &s)
{
    // ReadStamp turns a NULL user into an empty string; this is the way back, since an empty
    // string would not compare like NULL.
    return s.LoadedLastUsr.isEmpty() ? QVariant() : QVariant(s.LoadedLastUsr);
}

namespace {

std::optional<QString> readPlainText(platform::ado::Connection &db,
                                     const QString &memoTable,
                                     const QString &elementId)
{
    Command cmd(db, u"SELECT Raw FROM %1_Raw WHERE MemoID=?"_s.arg(memoTable));
    cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = elementId;
    const platform::ado::Recordset rs = cmd.Execute();
    // No row and a row holding NULL differ: the first gives null, the second an empty string.
    if (rs.IsEOF())
        return std::nullopt;
    return rs.Value(0).toString();
}

// The content column of the row that select (its one parameter set) finds, read alone.
std::optional<QByteArray> readContent(Command &select,
                                      platform::ado::Connection &db,
                                      const QString &memoTable,
                                      const QString &elementId)
{
    const platform::ado::Recordset rs = select.Execute();
    if (rs.IsEOF())
        return std::nullopt;
    const QVariant value = rs.Value(0);
    // A code memo's header is stored as text; it is handed out as UTF-8 bytes so that callers get
    // one type.
    const QByteArray stored = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                      : value.toString().toUtf8();
    if (!platform::DocumentContainer::needsText(stored))
        return stored;
    try {
        // A missing plain-text row counts as empty text; if the document cannot be rebuilt with
        // that, the handler below returns the stored bytes.
        return platform::DocumentContainer::withoutText(
                stored, readPlainText(db, memoTable, elementId).value_or(QString()));
    } catch (const platform::ComError &) {
        // Left as it is, the document fails to load with the reason.
        return stored;
    }
}

} // namespace

std::optional<QByteArray> ReadContent(MemoSession &s, const QString &elementId)
{
    // Uses the session's prepared command, whose parameter already exists and only gets a new
    // value.
    Command &cmd = *s.Commands.cmdSelectTexte;
    cmd.Parameters(0).Value = elementId;
    return readContent(cmd, *s.DB, s.MemoTable, elementId);
}

std::optional<QByteArray> ReadContent(platform::ado::Connection &db,
                                      const QString &memoTable,
                                      const QString &elementId)
{
    return ContentReader(db, memoTable).read(elementId);
}

// Keeps a reference to the connection, which must outlive the reader. The one parameter is
// appended here, once; read only replaces its value.
ContentReader::ContentReader(platform::ado::Connection &db, const QString &memoTable)
    : m_db(db)
    , m_memoTable(memoTable)
    , m_select(std::make_unique<Command>(
              db, u"SELECT RTF FROM %1_Texte WHERE MemoID=?"_s.arg(memoTable)))
{
    m_select->Append(platform::ado::adGUID);
}

// Defined here because the header only forward-declares Command, and unique_ptr needs the complete
// type to delete it.
ContentReader::~ContentReader() = default;

std::optional<QByteArray> ContentReader::read(const QString &elementId)
{
    m_select->Parameters(0).Value = elementId;
    return readContent(*m_select, m_db, m_memoTable, elementId);
}

std::optional<QString> ReadPlainText(MemoSession &s, const QString &elementId)
{
    return readPlainText(*s.DB, s.MemoTable, elementId);
}

QVariant StoredContent(const MemoSession &s, const QVariant &content, const QString &plainText)
{
    if (content.typeId() != QMetaType::QByteArray)
        return content;
    // The plain text must come back from the file exactly as it is now: the file stores it as
    // UTF-8.
    const bool withText = !s.IsSQLDB && !plainText.contains(QChar(0))
                          && QString::fromUtf8(plainText.toUtf8()) == plainText;
    // A document compressed with its text can be rebuilt only with that same text. Text with a NUL
    // or a lone surrogate, which toUtf8 replaces, fails the test above, so the document is then
    // compressed without it, as on a server.
    return platform::DocumentContainer::compressed(content.toByteArray(),
                                                   withText ? plainText : QString());
}

bool ElementExists(MemoSession &s, const QString &elementId)
{
    Command cmd(*s.DB, u"SELECT ID FROM %1 WHERE ID=?"_s.arg(s.MemoTable));
    cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = elementId;
    return !cmd.Execute().IsEOF();
}

SaveOutcome Save(MemoSession &s, const SaveRequest &r)
{
    MemoCommands &c = s.Commands;
    const QDateTime stamp = NextStamp(r.Now, s.LoadedLastEdit);
    Transaction transaction(*s.DB);
    // With ErzwingeInsert no stamp is compared, so a change made elsewhere goes unnoticed and the
    // rows are written regardless.
    if (!r.ErzwingeInsert) {
        Command &claim = *c.cmdSaveStamp;
        // The new stamp and user come first, then the loaded pair to compare with, then the id;
        // the order must match the prepared statement.
        claim.Parameters(0).Value = stamp;
        claim.Parameters(1).Value = s.UserID;
        claim.Parameters(2).Value = LoadedLastEditValue(s);
        claim.Parameters(3).Value = LoadedLastUsrValue(s);
        claim.Parameters(4).Value = r.ElementId;
        if (execute(claim) != 1) {
            // Ends the transaction before the look-ups that find the reason, so they hold nothing
            // open and a failure in them leaves nothing to undo.
            transaction.rollback();
            if (ElementExists(s, r.ElementId))
                return SaveOutcome::ChangedElsewhere;
            // The folder is asked for only when the element itself is gone.
            return ElementExists(s, r.ParentId) ? SaveOutcome::Deleted : SaveOutcome::FolderDeleted;
        }
        reached(SaveStep::StampClaimed);
    }
    if (r.Rows) {
        writeRow(*c.cmdUpdateTexte,
                 *c.cmdInsertTexte,
                 r.ElementId,
                 StoredContent(s, r.Rows->Content, r.Rows->PlainText),
                 r.Rows->IsNew);
        reached(SaveStep::ContentWritten);
        // Must stay in the same transaction as the content: new content beside old plain text
        // could not be rebuilt on reading.
        writeRow(*c.cmdUpdateRaw, *c.cmdInsertRaw, r.ElementId, r.Rows->PlainText, r.Rows->IsNew);
        reached(SaveStep::PlainTextWritten);
    }
    transaction.commit();
    // Without a claim the stamp in the database did not move, so the loaded one must not either. A
    // commit that raises never gets here, and a repeated save still compares with the old stamp.
    if (!r.ErzwingeInsert) {
        s.LoadedLastEdit = stamp;
        s.LoadedLastUsr = s.UserID;
    }
    reached(SaveStep::Committed);
    return SaveOutcome::Saved;
}

} // namespace qx::MemoStorage
