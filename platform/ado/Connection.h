// A connection to a memo database: a SQLite file or a PostgreSQL server database.
#pragma once

#include "AdoError.h"
#include "AdoTypes.h"
#include "Recordset.h"

#include <QString>

#include <functional>
#include <memory>

namespace qx::platform::ado {

class Backend;

struct ConnectionOptions
{
    Provider provider = Provider::SQLite;
    // SQLite: the file path (never created by opening). PostgreSQL: a host name, "host:port",
    // or a libpq connection string ("host=... port=..."); its dbname wins over catalog.
    QString dataSource;
    QString catalog; // PostgreSQL database name when dataSource names none
    QString user;    // PostgreSQL; empty with an empty password = the operating-system login
    QString password;
    int busyTimeoutMs = 5000; // SQLite: how long a statement waits for another connection's lock
    bool readOnly = false;    // SQLite: opened for reading only; every write fails
    // SQLite: a look at a file before it is accepted. No statement writes, no side file is
    // made beside it and its write-ahead journal stays as it is (neither copied into the file
    // nor removed at the close); the file is locked against others while the connection lives.
    bool inspectOnly = false;
};

// A connection and its commands belong to the thread that opened it (the UI thread).
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Raises DatabaseError (and fills Errors()) when the database cannot be opened.
    void Open(const ConnectionOptions &options);
    void Close();
    ObjectState State() const;
    Provider provider() const { return m_provider; }
    bool isServer() const { return m_provider == Provider::PostgreSQL; }
    const QString &dataSource() const { return m_dataSource; }
    // What the connection was opened with: another connection to the same database opens
    // with these.
    const ConnectionOptions &options() const { return m_options; }

    // One statement without parameters. recordsAffected as for Command::Execute.
    Recordset Execute(const QString &commandText, int *recordsAffected = nullptr);
    // Several statements separated by ";" (schema scripts); no parameters, no rows.
    void ExecuteScript(const QString &script);

    // Nested calls use savepoints; returns the new nesting level (1 for the outermost).
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int transactionLevel() const { return m_transactionLevel; }

    // Runs body so that its failure undoes only its own work and the transaction goes on: a
    // failed statement would otherwise end a PostgreSQL transaction. Returns false, with the
    // error in errors(), when body raised a DatabaseError; other exceptions pass.
    bool TryStatements(const std::function<void()> &body);

    // Stops the statement running on this connection (it raises DatabaseError), and makes
    // every statement that starts afterwards fail at once, until ClearInterrupt. The one call
    // that another thread may make, as long as the connection stays open until it returns.
    void Interrupt();
    void ClearInterrupt();

    // Every statement that runs longer than ms is cancelled and raises a DatabaseError of kind
    // TimedOut; 0 (the default) lets statements run as long as they take. Kept until the
    // connection closes.
    void SetStatementTimeLimit(int ms);
    int statementTimeLimit() const;

    // Runs, inside the failing statement, whenever a statement finds the file damaged; kept
    // until the connection closes. It must not raise.
    void SetDamageHandler(std::function<void(const QString &description)> handler);

    // SQLite: runs, inside the statement, each time a statement of this connection finds the
    // file locked by another connection, before it waits (up to busyTimeoutMs) and tries again;
    // kept until the connection closes. It must not raise.
    void SetBusyHandler(std::function<void()> handler);

    Errors &errors();

private:
    friend class Command;
    Backend &openBackend();
    Backend &transactionBackend();

    std::unique_ptr<Backend> m_backend;
    Errors m_closedErrors;
    Provider m_provider = Provider::SQLite;
    QString m_dataSource;
    ConnectionOptions m_options;
    int m_transactionLevel = 0;
};

} // namespace qx::platform::ado
