// A prepared statement with "?" parameters of ADO types, run as often as needed.
#pragma once

#include "AdoTypes.h"
#include "Recordset.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace qx::platform::ado {

class Connection;
class Statement;

struct Parameter
{
    QString Name;
    DataType Type = adVarChar;
    int Size = 0;   // characters or bytes; 0 = unlimited
    QVariant Value; // invalid = NULL
};

// The statement is prepared on the first Execute and kept until the command dies or its
// connection closes; a PostgreSQL statement gets a name of its own and is released with it.
class Command
{
public:
    Command(Connection &connection, const QString &commandText);
    ~Command();
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    const QString &CommandText() const { return m_commandText; }

    // Declares the next "?" parameter; returns its index.
    int Append(DataType type, int size = 0, const QString &name = {});
    Parameter &Parameters(int index);
    Parameter &Parameters(const QString &name);
    int ParameterCount() const { return int(m_parameters.size()); }

    // Runs the statement with the parameters' current values. recordsAffected gets the rows an
    // INSERT, UPDATE or DELETE matched (-1 for other statements). Raises DatabaseError.
    Recordset Execute(int *recordsAffected = nullptr);

private:
    QString m_commandText;
    std::vector<Parameter> m_parameters;
    std::unique_ptr<Statement> m_statement;
};

// Runs a statement once with its values bound to its "?" in order: integers as integers,
// everything else as text. recordsAffected as for Command::Execute. Raises DatabaseError.
Recordset ExecuteWith(Connection &connection,
                      const QString &commandText,
                      const QVariantList &values,
                      int *recordsAffected = nullptr);

} // namespace qx::platform::ado
