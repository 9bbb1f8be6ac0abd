/*
 * Keeps a statement's parameter list and hands it to the backend's Statement, which does the
 * running. The usual order is construct, Append for each "?", set the values through Parameters,
 * then Execute; the values stay in place for the next run.
 */
#include "Command.h"
#include "Backend.h"
#include "Connection.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ado {

Command::Command(Connection &connection, const QString &commandText)
    : m_commandText(commandText)
{
    // With a closed connection m_statement stays null and Execute raises; opening the connection
    // later does not revive this command.
    if (connection.State() == adStateOpen)
        m_statement = connection.openBackend().createStatement(commandText);
}

// Defined here because the header only forward-declares Statement, and unique_ptr needs the full
// type to delete it.
Command::~Command() = default;

int Command::Append(DataType type, int size, const QString &name)
{
    // Growing the vector may move its elements, so a reference from Parameters must not be kept
    // across an Append.
    m_parameters.push_back(Parameter{name, type, size, {}});
    return int(m_parameters.size()) - 1;
}

namespace {
[[noreturn]] void raiseUnknownParameter(const QString &what)
{
    throw DatabaseError(AdoError{adErrItemNotFound,
                                 u"Item cannot be found in the collection corresponding to the "
                                 "requested name or ordinal: '%1'."_s.arg(what),
                                 {},
                                 u"ADODB.Parameters"_s,
                                 ErrorKind::Other});
}
} // namespace

Parameter &Command::Parameters(int index)
{
    if (index < 0 || index >= int(m_parameters.size()))
        raiseUnknownParameter(QString::number(index));
    return m_parameters[size_t(index)];
}

// Names match without regard to case, and the first of several equal names wins.
Parameter &Command::Parameters(const QString &name)
{
    for (Parameter &p : m_parameters) {
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    raiseUnknownParameter(name);
}

Recordset Command::Execute(int *recordsAffected)
{
    if (!m_statement)
        raiseClosed(u"ADODB.Command"_s);
    return m_statement->execute(m_parameters, recordsAffected);
}

Recordset ExecuteWith(Connection &connection,
                      const QString &commandText,
                      const QVariantList &values,
                      int *recordsAffected)
{
    Command command(connection, commandText);
    // Only an Int variant is declared as an integer; a 64-bit number travels as its decimal text.
    // An invalid variant still binds NULL.
    for (const QVariant &value : values)
        command.Parameters(command.Append(value.typeId() == QMetaType::Int ? adInteger : adVarWChar))
                .Value
                = value;
    return command.Execute(recordsAffected);
}

} // namespace qx::platform::ado
