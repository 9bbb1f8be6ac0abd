/*
 * Holds what the database backends share: the life of prepared statements, the start of each
 * execution and the raising of errors. Statement and Backend point to each other, so whichever
 * ends first must undo the link. Errors raised through fail are also left in the connection's
 * error list.
 */
#include "Backend.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ado {

Statement::Statement(Backend *backend)
    : m_backend(backend)
{
    if (m_backend)
        m_backend->registerStatement(this);
}

Statement::~Statement()
{
    // The derived class released its handle in its own destructor through detach().
    if (m_backend)
        m_backend->unregisterStatement(this);
}

Recordset Statement::execute(const std::vector<Parameter> &parameters, int *recordsAffected)
{
    if (!m_backend)
        raiseClosed(u"ADODB.Command"_s);
    // Old errors are cleared first, so that an interrupt found next leaves its own error in the
    // list. The clock starts last, just before the backend runs the statement.
    m_backend->errors.Clear();
    m_backend->checkInterrupt();
    m_backend->startStatement();
    return run(parameters, recordsAffected);
}

void Statement::detach()
{
    if (!m_backend)
        return;
    // The handle is released while m_backend is still set, since release may need it. A second
    // call finds null and returns.
    release();
    m_backend->unregisterStatement(this);
    m_backend = nullptr;
}

Backend::~Backend() = default;

void Backend::fail(AdoError error)
{
    errors.Clear();
    errors.Append(error);
    if (error.Kind == ErrorKind::Damaged && onDamage)
        onDamage(error.Description);
    throw DatabaseError(error);
}

void Backend::checkInterrupt()
{
    if (m_interruptRequested)
        fail(AdoError{E_FAIL,
                      u"The operation was interrupted."_s,
                      u"57014"_s, // PostgreSQL's query_canceled
                      u"ADODB.Connection"_s,
                      ErrorKind::Other});
}

AdoError Backend::timedOutError() const
{
    // The limit is shown in seconds: 1500 ms gives "1.5".
    return AdoError{DB_E_ABORTLIMITREACHED,
                    u"The database did not answer within %1 seconds: the statement was cancelled."_s
                            .arg(QString::number(m_timeLimitMs / 1000.0)),
                    u"57014"_s, // PostgreSQL's query_canceled
                    u"ADODB.Connection"_s,
                    ErrorKind::TimedOut};
}

void Backend::detachStatements()
{
    // Works on a copy because each detach removes its statement from m_statements, which would
    // upset a loop over the set itself.
    const auto statements = m_statements;
    for (Statement *statement : statements)
        statement->detach();
    m_statements.clear();
}

void raiseClosed(const QString &what)
{
    throw DatabaseError(AdoError{adErrObjectClosed,
                                 u"Operation is not allowed when the object is closed."_s,
                                 {},
                                 what,
                                 ErrorKind::Closed});
}

} // namespace qx::platform::ado
