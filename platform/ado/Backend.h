// The interface each database backend implements for Connection and Command (internal).
#pragma once

#include "AdoError.h"
#include "Command.h"
#include "Connection.h"

#include <QSet>

#include <atomic>
#include <chrono>
#include <functional>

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

    // 0: no limit. A statement is timed from startStatement on.
    void setTimeLimit(int ms)
    {
        m_timeLimitMs = ms;
        applyTimeLimit(ms);
    }
    int timeLimit() const { return m_timeLimitMs; }
    void startStatement() { m_statementStart = std::chrono::steady_clock::now(); }
    bool timeLimitPassed() const
    {
        return m_timeLimitMs > 0
               && std::chrono::steady_clock::now() - m_statementStart
                          > std::chrono::milliseconds(m_timeLimitMs);
    }
    // The error of a statement cancelled at the time limit.
    AdoError timedOutError() const;

    Errors errors;

    // Records the error in the error list and raises it; a damaged file is told to onDamage
    // first.
    [[noreturn]] void fail(AdoError error);
    std::function<void(const QString &description)> onDamage;
    // A statement found the database locked by another connection and is about to wait.
    std::function<void()> onBusy;

    void registerStatement(Statement *statement) { m_statements.insert(statement); }
    void unregisterStatement(Statement *statement) { m_statements.remove(statement); }

protected:
    // Backends call this first in their destructor, while their handle is still valid.
    void detachStatements();
    // Stops the statement that runs now; safe from any thread, a no-op when none runs.
    virtual void cancelRunning() = 0;
    // A backend whose server keeps the time itself is told the limit here.
    virtual void applyTimeLimit(int /*ms*/) {}

private:
    QSet<Statement *> m_statements;
    std::atomic<bool> m_interruptRequested{false};
    int m_timeLimitMs = 0;
    std::chrono::steady_clock::time_point m_statementStart;
};

std::unique_ptr<Backend> openSqliteBackend(const ConnectionOptions &options);
std::unique_ptr<Backend> openPostgresBackend(const ConnectionOptions &options);

} // namespace qx::platform::ado
