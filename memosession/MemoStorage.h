// Reading and writing a memo's stamp and content rows on the session's database, both
// dialects; no window, no messages. Failures raise (platform::ComError) after rolling back.
#pragma once

#include <core/Hook.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace qx {

namespace platform::ado {
class Command;
class Connection;
}

struct MemoSession;

namespace MemoStorage {

// The change stamp of an element as the opening reads it.
struct ElementStamp
{
    QDateTime LastEdit; // to the second
    QString LastUsr;
    QString LastUsrName; // empty when the user row is gone
};

// Null when the element row does not exist (any more).
std::optional<ElementStamp> ReadStamp(MemoSession &session, const QString &elementId);

// The session's loaded stamp as the values that a claim compares with: NULL where the row
// held none.
QVariant LoadedLastEditValue(const MemoSession &session);
QVariant LoadedLastUsrValue(const MemoSession &session);

// The content column of a memo, as a document that reads alone (StoredContent undone); null
// when it has no content row yet.
std::optional<QByteArray> ReadContent(MemoSession &session, const QString &elementId);
// The same on any connection to the memo table family memoTable.
std::optional<QByteArray> ReadContent(platform::ado::Connection &db,
                                      const QString &memoTable,
                                      const QString &elementId);

// ReadContent for many memos in a row, its statement prepared once.
class ContentReader final
{
public:
    ContentReader(platform::ado::Connection &db, const QString &memoTable);
    ~ContentReader();
    ContentReader(const ContentReader &) = delete;
    ContentReader &operator=(const ContentReader &) = delete;

    std::optional<QByteArray> read(const QString &elementId);

private:
    platform::ado::Connection &m_db;
    QString m_memoTable;
    std::unique_ptr<platform::ado::Command> m_select;
};

// The plain-text column of a memo (a code memo's code); null when it has no such row yet.
std::optional<QString> ReadPlainText(MemoSession &session, const QString &elementId);

bool ElementExists(MemoSession &session, const QString &elementId);

// What a save writes for a text, calculation or code memo.
struct ContentRows
{
    QVariant Content; // QByteArray (text and calculation memos) or QString (code header)
    QString PlainText;
    // The editor's new-document marker was set: the rows are expected not to exist yet.
    bool IsNew = false;
};

// The content column as the database stores it beside plainText: a text memo's document is
// compressed, in a memo file with its plain text as well, which the file holds beside it
// anyway (what a server database is given is compressed without). Any other content as it is.
QVariant StoredContent(const MemoSession &session, const QVariant &content, const QString &plainText);

struct SaveRequest
{
    QString ElementId;
    QString ParentId;
    // Null for element kinds without content rows (PDF memos): only the stamp is claimed.
    std::optional<ContentRows> Rows;
    // Skips the claim: the stamp in the database stays as it is.
    bool ErzwingeInsert = false;
    QDateTime Now; // the workstation's time of the save
};

enum class SaveOutcome {
    Saved,            // stamp, content and plain text written together
    ChangedElsewhere, // another workstation saved the element since it was loaded; nothing written
    Deleted,          // the element is gone, its folder exists; nothing written
    FolderDeleted,    // the element and its folder are gone; nothing written
};

// Claims the element with the loaded stamp (session.LoadedLastEdit/LoadedLastUsr) and writes
// both content rows, insert-or-update, in one transaction. Only after the commit the session's
// loaded stamp becomes the one written. Raises on a database failure; nothing is kept then.
SaveOutcome Save(MemoSession &session, const SaveRequest &request);

// The points of a save after each of its writes, in their order: the claimed stamp, the content
// row, the plain-text row (all three still inside the save's transaction), then the commit.
enum class SaveStep { StampClaimed, ContentWritten, PlainTextWritten, Committed };

// The fault-injection seam of the save: while set, it runs at every step a save reaches. What it
// raises fails the save as a database failure at that point would (nothing kept before the
// commit); a hook that never returns leaves the save stopped there, with the transaction open,
// for a test to kill the process. The program never sets it.
inline Hook<void(SaveStep step)> AfterSaveStep{"MemoStorage::AfterSaveStep"};

// The stamp a save writes: now to the second, but always after the loaded stamp, so that a
// second save within the same second still moves the stamp and other windows see the change.
QDateTime NextStamp(const QDateTime &now, const QDateTime &loaded);

} // namespace MemoStorage
} // namespace qx
