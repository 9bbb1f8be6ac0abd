// The elements that one deletion concerns, and what is done to all of them at once.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace qx::platform::ado {
class Connection;
}

namespace qx {

struct MemoSession;

// A temporary table of the session's connection, named after the session's DeletionArea: no
// other connection sees it, two sessions of one user never share it, and no user needs the
// right to create tables in the shared database. It lives as long as this object; run it
// inside the deletion's transaction. Storage only: raises DatabaseError, shows nothing.
class DeletionArea final
{
public:
    // Creates the area, replacing a leftover one of this connection.
    explicit DeletionArea(MemoSession &session);
    ~DeletionArea();
    DeletionArea(const DeletionArea &) = delete;
    DeletionArea &operator=(const DeletionArea &) = delete;

    void add(const QString &id);
    // Every element below parent at all levels, but not parent itself.
    void addBelow(const QString &parent);
    // The elements directly below parent whose deletion mark is deletedBy, with everything
    // below them.
    void addMarkedBelow(const QString &parent, const QString &deletedBy);

    QStringList ids() const;
    // Sets the deletion mark of every listed element (NULL for an invalid del).
    void setDeletionMark(const QVariant &del);
    // Deletes every listed element with the rows that refer to it.
    void deleteForGood();

private:
    void addSubtrees(const QString &startCondition, const QVariantList &values);

    MemoSession &m_session;
    platform::ado::Connection &m_db;
    QString m_name; // qualified with the connection's temporary schema
};

namespace ElementRows {

// Deletes the elements for good together with the rows of the other element tables that
// refer to them, also those the schema has no cascading delete for.
void DeleteForGood(platform::ado::Connection &db, const QString &memoTable, const QStringList &ids);

} // namespace ElementRows
} // namespace qx
