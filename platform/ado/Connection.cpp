/*
 * Owns one backend for the life of an open connection and passes statements on to it. Statement
 * calls go through openBackend, which refuses a closed connection, and clear old errors or
 * announce the new statement before running it. The transaction level is tracked here and decides
 * whether a step is a real transaction or a savepoint, so BEGIN, COMMIT and ROLLBACK should go
 * through these methods rather than Execute.
 */
#include "Connection.h"
#include "Backend.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ado {

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

void Connection::Open(const ConnectionOptions &options)
{
    // A failed Open leaves the connection closed, since the former backend is already gone.
    // Provider, data source and options keep their earlier values, as they are set after success.
    Close();
    m_closedErrors.Clear();
    try {
        m_backend = options.provider == Provider::SQLite ? openSqliteBackend(options)
                                                         : openPostgresBackend(options);
    } catch (const DatabaseError &e) {
        m_closedErrors.Append(e.toAdoError());
        throw;
    }
    m_provider = options.provider;
    m_dataSource = options.dataSource;
    m_options = options;
}

void Connection::Close()
{
    m_backend.reset();
    m_transactionLevel = 0;
}

ObjectState Connection::State() const
{
    return m_backend ? adStateOpen : adStateClosed;
}

void Connection::SetDamageHandler(std::function<void(const QString &description)> handler)
{
    openBackend().onDamage = std::move(handler);
}

void Connection::SetBusyHandler(std::function<void()> handler)
{
    openBackend().onBusy = std::move(handler);
}

// While closed, the list of the failed Open is returned. The reference belongs to the current
// backend otherwise, so it must not be held across Close or Open.
Errors &Connection::errors()
{
    return m_backend ? m_backend->errors : m_closedErrors;
}

Backend &Connection::openBackend()
{
    if (!m_backend)
        raiseClosed(u"ADODB.Connection"_s);
    return *m_backend;
}

Recordset Connection::Execute(const QString &commandText, int *recordsAffected)
{
    Backend &backend = openBackend();
    backend.errors.Clear();
    backend.checkInterrupt();
    backend.startStatement();
    return backend.execute(commandText, recordsAffected);
}

void Connection::ExecuteScript(const QString &script)
{
    Backend &backend = openBackend();
    backend.errors.Clear();
    backend.startStatement();
    backend.executeScript(script);
}

// Both backends take the outermost transaction as BEGIN and inner ones as savepoints, so a
// failed inner step can be undone without losing the outer work.
int Connection::BeginTrans()
{
    Backend &backend = openBackend();
    backend.startStatement();
    // From level 0 this sends BEGIN and returns 1; from level 1 it sends SAVEPOINT qx_level1 and
    // returns 2. BEGIN IMMEDIATE takes SQLite's write lock now, so a conflict shows here and not
    // halfway through the work.
    if (m_transactionLevel == 0)
        backend.execute(m_provider == Provider::SQLite ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s, nullptr);
    else
        backend.execute(u"SAVEPOINT qx_level%1"_s.arg(m_transactionLevel), nullptr);
    return ++m_transactionLevel;
}

// The open backend for ending a transaction; without one it fails the way the server refuses.
Backend &Connection::transactionBackend()
{
    Backend &backend = openBackend();
    backend.startStatement();
    if (m_transactionLevel <= 0)
        backend.fail(AdoError{E_FAIL,
                              u"No transaction is active."_s,
                              u"25P01"_s,
                              u"ADODB.Connection"_s,
                              ErrorKind::Other});
    return backend;
}

void Connection::CommitTrans()
{
    Backend &backend = transactionBackend();
    if (m_transactionLevel == 1)
        backend.execute(u"COMMIT"_s, nullptr);
    else
        backend.execute(u"RELEASE SAVEPOINT qx_level%1"_s.arg(m_transactionLevel - 1), nullptr);
    // Lowered after the statement, so a COMMIT that raises leaves the level as it was and
    // RollbackTrans can still be called.
    --m_transactionLevel;
}

void Connection::RollbackTrans()
{
    Backend &backend = transactionBackend();
    // The level drops even when the rollback fails: the server has ended the transaction then.
    const int level = m_transactionLevel--;
    if (level == 1) {
        backend.execute(u"ROLLBACK"_s, nullptr);
    } else {
        const QString name = u"qx_level%1"_s.arg(level - 1);
        backend.execute(u"ROLLBACK TO SAVEPOINT "_s + name, nullptr);
        // ROLLBACK TO undoes the work but keeps the savepoint, so it needs a release of its own.
        // At level 3 both statements name qx_level2.
        backend.execute(u"RELEASE SAVEPOINT "_s + name, nullptr);
    }
}

void Connection::Interrupt()
{
    // Without a backend there is nothing to stop, so this does nothing instead of raising.
    if (m_backend)
        m_backend->requestInterrupt();
}

void Connection::ClearInterrupt()
{
    if (m_backend)
        m_backend->clearInterrupt();
}

void Connection::SetStatementTimeLimit(int ms)
{
    if (m_backend)
        m_backend->setTimeLimit(ms);
}

int Connection::statementTimeLimit() const
{
    return m_backend ? m_backend->timeLimit() : 0;
}

bool Connection::TryStatements(const std::function<void()> &body)
{
    // Outside a transaction no savepoint is set, because there is no outer work that a failed
    // statement could end.
    const bool guarded = m_transactionLevel > 0;
    if (guarded)
        BeginTrans();
    try {
        body();
    } catch (const DatabaseError &e) {
        if (guarded) {
            const AdoError error = e.toAdoError();
            RollbackTrans();
            // The rollback's own success cleared the list: keep the failure that counts.
            errors().Clear();
            errors().Append(error);
        }
        return false;
    }
    // Stands outside the try block: if releasing the savepoint fails, the error reaches the caller
    // as an exception, not as false.
    if (guarded)
        CommitTrans();
    return true;
}

} // namespace qx::platform::ado
