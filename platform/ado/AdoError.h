// A provider error as the connection's error list holds it, and the error that statements raise.
#pragma once

#include "AdoTypes.h"

#include <platform/runtime/ComError.h>

#include <QList>
#include <QString>

namespace qx::platform::ado {

// What went wrong, independent of the backend: callers branch on this, never on message texts.
enum class ErrorKind {
    Other,
    DuplicateKey,       // a primary key or unique index already holds the value
    IntegrityViolation, // NOT NULL, CHECK or foreign key
    NotFoundOrDenied,   // the file or server is missing or refuses access
    LoginRefused,       // the server refused the user or the catalogue
    UnrecognizedFormat, // the file is no database of ours
    Busy,               // another connection holds a lock longer than the busy timeout
    Syntax,             // the statement is malformed or names an unknown table or column
    BadValue,           // a parameter value does not fit its declared type or size
    Closed,             // the connection is closed or was lost
    Damaged,            // the file's pages are damaged or cut off
    TimedOut,           // the statement ran past the connection's time limit
};

struct AdoError
{
    int Number = 0;
    QString Description;
    QString SQLState; // five characters, as PostgreSQL names its conditions
    QString Source;
    ErrorKind Kind = ErrorKind::Other;
};

// The connection's error list: the errors of the last failed operation.
class Errors
{
public:
    int Count() const { return int(m_items.size()); }
    const AdoError &Item(int index) const { return m_items.at(index); }
    void Clear() { m_items.clear(); }
    void Append(AdoError error) { m_items.append(std::move(error)); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QList<AdoError> m_items;
};

// Raised by connections, commands and recordsets; the guard at a routine boundary catches it as
// a ComError, callers that care look at the kind and the SQL state.
class DatabaseError : public ComError
{
public:
    explicit DatabaseError(const AdoError &error,
                           std::source_location where = std::source_location::current());

    ErrorKind Kind = ErrorKind::Other;
    QString SQLState;

    AdoError toAdoError() const;
};

// Raises adErrObjectClosed for the named object ("ADODB.Recordset", ...).
[[noreturn]] void raiseClosed(const QString &what);

} // namespace qx::platform::ado
