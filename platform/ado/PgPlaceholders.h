// Rewrites ADO's "?" parameter marks into PostgreSQL's $1, $2, ... (internal).
#pragma once

#include <QString>

namespace qx::platform::ado {

struct NumberedStatement
{
    QString text;
    int parameterCount = 0;
};

// Marks inside string literals ('...', E'...', $tag$...$tag$), quoted names and comments stay.
NumberedStatement numberPlaceholders(const QString &statement);

} // namespace qx::platform::ado
