// The keyword list of a memo database (<MemoTable>_KWList) and the keywords its elements carry
// (<MemoTable>_Keywords): what the details panel lists and the keyword dialog writes. Every
// method raises DatabaseError; a second keyword of the same name (the unique index decides,
// without regard to case) raises one of kind DuplicateKey.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qx {

struct MemoSession;

class KeywordStore final
{
public:
    struct Keyword
    {
        QString id;
        QString name;
        bool assigned = false; // to the element the list was read for
    };

    explicit KeywordStore(MemoSession &session);

    // The names of the keywords the element carries.
    QStringList AssignedNames(const QString &elementId) const;
    // Every keyword, each marked whether the element carries it.
    QList<Keyword> All(const QString &elementId) const;

    void Assign(const QString &elementId, const QString &keywordId) const;
    void Unassign(const QString &elementId, const QString &keywordId) const;

    // A new keyword named name; its new id.
    QString Add(const QString &name) const;
    // False when no keyword has the id (deleted meanwhile).
    bool Rename(const QString &keywordId, const QString &name) const;
    // Whether any element carries the keyword.
    bool IsAssigned(const QString &keywordId) const;
    // The keyword and, by the store's cascade, every assignment of it.
    void Delete(const QString &keywordId) const;

private:
    MemoSession &m_session;
    QString T;
};

} // namespace qx
