// Element rows written straight into a memo file, for tests and picture drivers that set up a
// tree before the window opens it.
#pragma once

#include <database/MemoSchema.h>
#include <platform/ado/Command.h>

namespace qx::test {

// Returns the new element's id.
inline QString addMemoFileRow(platform::ado::Connection &db, const QString &parent, int pos, int typ, const QString &title)
{
    const QString id = MemoSchema::NewGuid();
    platform::ado::Command insert(db, QStringLiteral("INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?,?,?,?,?)"));
    for (const QVariant &v : QVariantList{id, parent, pos, typ, title})
        insert.Parameters(insert.Append(v.typeId() == QMetaType::Int ? platform::ado::adInteger
                                                                     : platform::ado::adVarChar))
                .Value
                = v;
    insert.Execute();
    return id;
}

// A column of the element's row; invalid when the row is gone.
inline QVariant memoFileColumn(platform::ado::Connection &db, const QString &column, const QString &id)
{
    platform::ado::Command cmd(db, QStringLiteral("SELECT %1 FROM Memos WHERE ID=?").arg(column));
    cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = id;
    platform::ado::Recordset rs = cmd.Execute();
    return rs.IsEOF() ? QVariant() : rs.Value(0);
}

} // namespace qx::test
