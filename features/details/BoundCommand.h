// A prepared statement of the details features with its values bound in the order of its "?"
// marks: the one way these features put outside text and ids into SQL.
#pragma once

#include <platform/ado/Command.h>

#include <QVariant>

#include <initializer_list>
#include <utility>

namespace qx::details {

struct BoundValue
{
    platform::ado::DataType type;
    QVariant value; // invalid: NULL
};

// Declares one parameter per value and gives it the value.
inline void bindAll(platform::ado::Command &command, std::initializer_list<BoundValue> values)
{
    for (const BoundValue &v : values)
        command.Parameters(command.Append(v.type)).Value = v.value;
}

// Runs text with values; rows affected by an INSERT, UPDATE or DELETE. Raises DatabaseError.
inline int execute(platform::ado::Connection &conn,
                   const QString &text,
                   std::initializer_list<BoundValue> values)
{
    platform::ado::Command command(conn, text);
    bindAll(command, values);
    int affected = 0;
    command.Execute(&affected);
    return affected;
}

// Runs a SELECT with values and returns its rows. Raises DatabaseError.
inline platform::ado::Recordset select(platform::ado::Connection &conn,
                                       const QString &text,
                                       std::initializer_list<BoundValue> values)
{
    platform::ado::Command command(conn, text);
    bindAll(command, values);
    return command.Execute();
}

} // namespace qx::details
