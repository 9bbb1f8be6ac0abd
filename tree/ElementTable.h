// The statements the memo tree runs on single rows of the element table; ids are bound.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

namespace qx::platform::ado {
class Command;
class Connection;
enum DataType : int;
} // namespace qx::platform::ado

namespace qx {

// Storage only: raises DatabaseError, shows nothing. Element ids go in as parameters, the
// table name is the session's own MemoTable.
class ElementTable final
{
public:
    ElementTable(platform::ado::Connection &db, const QString &memoTable);

    // Parent of the element as text; empty when there is no such row or its parent is NULL.
    // notDeleted: rows in a recycle bin count as missing.
    QString parentOf(const QString &id, bool notDeleted) const;
    // parentOf(id, notDeleted = true) for the many ids of a walk up the tree: one statement
    // prepared once, which a server otherwise prepares and drops for every step.
    class ParentWalk final
    {
    public:
        explicit ParentWalk(const ElementTable &table);
        ~ParentWalk();
        QString parentOf(const QString &id);

    private:
        std::unique_ptr<platform::ado::Command> m_cmd;
    };
    QString titleOf(const QString &id) const;
    // Puts the element directly below the root; returns the rows changed.
    int moveToRoot(const QString &id) const;

    // The smallest position below parent; nothing for an empty folder.
    std::optional<int> minPos(const QString &parent) const;
    std::optional<int> maxPos(const QString &parent) const;
    std::optional<int> posOf(const QString &id) const;
    int childCount(const QString &parent) const;
    // Every sibling below parent with a position above pos moves one place down.
    void shiftAfter(const QString &parent, int pos) const;
    // Positions 1, 2, 3 ... in the present order (ties by id); returns the number of children.
    int renumber(const QString &parent) const;
    // The children of parent with their positions, by position (ties by id), either way.
    QList<std::pair<QString, int>> positions(const QString &parent, bool descending) const;
    void setPos(const QString &id, int pos) const;
    // Returns the rows changed. del: NULL (invalid) clears the deletion mark.
    int setParentAndPos(const QString &id, const QString &parent, int pos) const;
    int setParentPosAndDel(const QString &id,
                           const QString &parent,
                           int pos,
                           const QVariant &del) const;
    // The deletion mark of every element below parent, at all levels.
    void setSubtreeDel(const QString &parent, const QVariant &del) const;

    // Returns the rows changed.
    int setTitle(const QString &id, const QString &title) const;
    // tag: NULL (invalid) for none.
    void setTag(const QString &id, const QVariant &tag) const;
    // clr: 0x00BBGGRR, NULL (invalid) for none.
    void setClr(const QString &id, const QVariant &clr) const;

    // The element the memo database opens on next time; empty key = none.
    void setLastDataKey(const QString &userId, const QString &key) const;
    void setServerLastDataKey(int dbListId, const QString &userId, const QString &key) const;

private:
    // One number column of the element's row (column is ours, never outside input).
    void setNumber(const QString &column,
                   platform::ado::DataType type,
                   const QString &id,
                   const QVariant &value) const;
    QVariant scalar(const QString &sql, const QVariantList &ids) const;
    int execute(const QString &sql, const QVariantList &values) const;

    platform::ado::Connection &m_db;
    QString m_table;
};

} // namespace qx
