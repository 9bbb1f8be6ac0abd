// Who may do what with an element of a server memo database: the rule over the rights rows of
// users and groups, as plain functions over a connection, the memo table and the current user.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace qx::platform::ado {
class Command;
class Connection;
} // namespace qx::platform::ado

namespace qx::ElementRights {

// The five rights of one user on one element; rEditTestObOK is the edit right as the commands
// use it (cleared inside the recycle bin together with rEdit).
struct UserRights
{
    bool rRead = false;
    bool rEdit = false;
    bool rDel = false;
    bool rExp = false;
    bool rChg = false;
    bool rEditTestObOK = false;

    // Every right; delete not on the root element.
    static UserRights all(bool isRoot);
    bool operator==(const UserRights &) const = default;
};

// The current user for every evaluation: his Benutzer.ID and the IDs of his groups (none is
// allowed: then only his own rows count).
struct RightsHolder
{
    QString userId;
    QStringList groupIds;
};

enum class Right { Read, Edit, Del, Exp, Chg };
// The rights table's column of right ("rRead", ...).
QString Column(Right right);

// The rights table of memoTable ("Memos12" gives "Memos12_Rechte").
QString RightsTable(const QString &memoTable);

// "(A.UserID=? OR A.GrpID IN (?,?))" for the rows of alias A that belong to holder; without
// groups only "(A.UserID=?)", so no statement ever holds an empty IN list. BindHolder appends
// the matching parameters to a command, in the same order.
QString HolderCondition(const QString &alias, const RightsHolder &holder);
void BindHolder(platform::ado::Command &command, const RightsHolder &holder);

// The condition on a memo table left-joined with its rights table as alias: no rights row at
// all, or a row of holder that has the read right and each of rights. Bind with BindHolder.
QString GrantCondition(const QString &alias, const QList<Right> &rights, const RightsHolder &holder);

// The IDs of memoTable that holder may use for right (the read right is always required as
// well, so a row without it grants nothing here either): a sub-select of one column "ID" for
// "WHERE X.ID IN (...)". Bind with BindHolder.
QString IDFilter(const QString &memoTable, Right right, const RightsHolder &holder);

// Works out the current user's rights on elements of one memo database; the statements are
// prepared once and kept. A failed query never grants a right.
class Evaluator
{
public:
    // isSQLDB false: a memo file, whose rights table is never read.
    Evaluator(platform::ado::Connection &conn,
              const QString &memoTable,
              RightsHolder holder,
              bool isSQLDB);
    ~Evaluator();
    Evaluator(const Evaluator &) = delete;
    Evaluator &operator=(const Evaluator &) = delete;

    // The rights on elementId; inRecycleBin clears the edit right.
    UserRights Evaluate(const QString &elementId, bool inRecycleBin = false);

    // The element has no rights row, or a row of the holder grants the change right. Raises
    // DatabaseError, so that callers inside a transaction can end it.
    bool MayChangeRights(const QString &elementId);

    // May all of elementIds be deleted? Elements without rows always; the others need a row
    // of the holder with the read and the delete right. Raises DatabaseError.
    bool MayDeleteAll(const QStringList &elementIds);

private:
    platform::ado::Connection &m_conn;
    QString m_memoTable;
    RightsHolder m_holder;
    bool m_isSQLDB;
    std::unique_ptr<platform::ado::Command> m_rowCount;
    std::unique_ptr<platform::ado::Command> m_userRows;
    std::unique_ptr<platform::ado::Command> m_changeRight;
};

} // namespace qx::ElementRights
