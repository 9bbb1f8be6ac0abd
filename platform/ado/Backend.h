// The interface each database backend implements for Connection and Command (internal).
#pragma once

#include "AdoError.h"
#include "Command.h"
#include "Connection.h"

#include <QSet>

#include <atomic>

namespace qx::platform::ado {

class Backend;

// One prepared statement of a backend. It is registered with its backend, which detaches it
// when the connection closes; a detached statement raises adErrObjectClosed.
class Statement
{
public:
    explicit Statement(Backend *backend);
    virtual ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Recordset execute(const std::vector<Parameter> &parameters, int *recordsAffected);
    // Frees the backend's handle while the backend still exists.
    void detach();

protected:
    virtual Recordset run(const std::vector<Parameter> &parameters, int *recordsAffected) = 0;
    virtual void release() = 0;
    Backend *backend() const { return m_backend; }

private:
    Backend *m_backend = nullptr;
};

class Backend
{
public:
    virtual ~Backend();

    virtual std::unique_ptr<Statement> createStatement(const QString &commandText) = 0;
    virtual Recordset execute(const QString &commandText, int *recordsAffected) = 0;
    virtual void executeScript(const QString &script) = 0;

    // Any thread (Connection::Interrupt): the running statement stops, and every statement
    // that starts fails at once, until clearInterrupt.
    void requestInterrupt()
    {
        m_interruptRequested = true;
        cancelRunning();
    }
    void clearInterrupt() { m_interruptRequested = false; }
    bool interruptRequested() const { return m_interruptRequested; }
    // Raises the error of an interrupted statement while an interrupt is requested.
    void checkInterrupt();

    Errors errors;

    // Records the error in the error list and raises it.
    [[noreturn]] void fail(AdoError error);

    void registerStatement(Statement *statement) { m_statements.insert(statement); }
    void unregisterStatement(Statement *statement) { m_statements.remove(statement); }

protected:
    // Backends call this first in their destructor, while their handle is still valid.
    void detachStatements();
    // Stops the statement that runs now; safe from any thread, a no-op when none runs.
    virtual void cancelRunning() = 0;

private:
    QSet<Statement *> m_statements;
    std::atomic<bool> m_interruptRequested{false};
};

std::unique_ptr<Backend> openSqliteBackend(const ConnectionOptions &options);
std::unique_ptr<Backend> openPostgresBackend(const ConnectionOptions &options);

} // namespace qx::platform::ado
