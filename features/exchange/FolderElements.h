// The elements the folder content window and the export wizard offer below a node: folders
// that have children and text memos (or memos of every kind) without a memo password, in tree order, and on a server only those the user
// may export.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qx::platform::ado {
class Connection;
}

namespace qx::FolderElements {

struct Element
{
    QString ID;
    int Typ = 0;
    QString Titel;
    std::optional<int> Clr;
    bool HasChildren = false; // at least one child row of any kind
};

// Where the children come from and who asks for them.
struct Source
{
    platform::ado::Connection *DB = nullptr;
    QString MemoTable;
    bool IsSQLDB = false;
    QString UserID;
    QStringList UserGroups;
    // Every memo kind (a structured export), not only the text memos.
    bool AllMemoKinds = false;
};

// The offered children of parentId (none without a connection). Raises DatabaseError.
QList<Element> ChildrenOf(const Source &source, const QString &parentId);

// The colour of an element's title, when it has one. Raises DatabaseError.
std::optional<int> ColourOf(const Source &source, const QString &id);

// Folders (types up to 9) are offered only when they hold any child row.
inline bool IsFolder(int typ)
{
    return typ <= 9;
}

} // namespace qx::FolderElements
