// The comments of the elements of a memo database (<MemoTable>_Com). Everyone reads every
// comment of an element; only its author changes or deletes it, and the statements themselves
// hold the author in their condition, so that no id handed in can touch another user's row.
// Every method raises DatabaseError.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qx::platform::ado {
class Command;
}

namespace qx {

struct MemoSession;

class CommentStore final
{
public:
    // One row of the comment list.
    struct Listed
    {
        QString id;
        QString authorId;
        QString authorName; // "<Unknown>" for an author without a user row
        QDate day;          // of creation
        QString text;
    };
    // What the comment editor shows of a stored comment.
    struct Stored
    {
        QString text;
        QDateTime firstEdit;
        QString firstName;
        QDateTime lastEdit;
        QString lastName;
    };

    // Prepares the list query on the session's connection, once for the panel's life.
    explicit CommentStore(MemoSession &session);
    ~CommentStore();
    CommentStore(const CommentStore &) = delete;
    CommentStore &operator=(const CommentStore &) = delete;

    // The element's comments, oldest first.
    QList<Listed> List(const QString &elementId);
    // nullopt when the comment is gone.
    std::optional<Stored> Read(const QString &commentId) const;

    // A new comment of the session's user with text without its leading and trailing blanks;
    // a text of blanks only stores nothing. The new id, or empty.
    QString Add(const QString &elementId, const QString &text) const;
    // The user's own comment gets text (trimmed; an empty text is stored too) and a new
    // last-edit stamp. False when no row changed: another user's comment, or one deleted
    // meanwhile.
    bool Update(const QString &commentId, const QString &text) const;
    // Deletes the user's own comment; false when no row went (as Update).
    bool Delete(const QString &commentId) const;

private:
    MemoSession &m_session;
    QString T;
    std::unique_ptr<platform::ado::Command> m_list;
};

} // namespace qx
