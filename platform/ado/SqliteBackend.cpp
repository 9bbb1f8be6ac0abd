// The SQLite backend: memo database files.
#include "Backend.h"
#include "BoundValue.h"
#include "UnicodeLike.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ado {

namespace {

const QString kSource = u"SQLite"_s;

AdoError sqliteError(int rc, const QString &message, const QString &path)
{
    AdoError e;
    e.Source = kSource;
    e.Description = message;
    switch (rc) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        e = {E_FAIL, message, u"23505"_s, kSource, ErrorKind::DuplicateKey};
        break;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        e = {DB_E_INTEGRITYVIOLATION, message, u"23503"_s, kSource, ErrorKind::IntegrityViolation};
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        e = {DB_E_INTEGRITYVIOLATION, message, u"23502"_s, kSource, ErrorKind::IntegrityViolation};
        break;
    case SQLITE_CONSTRAINT_CHECK:
        e = {DB_E_INTEGRITYVIOLATION, message, u"23514"_s, kSource, ErrorKind::IntegrityViolation};
        break;
    case SQLITE_NOTADB:
        e = {E_FAIL,
             u"Unrecognized database format '%1'."_s.arg(path),
             u"58000"_s,
             kSource,
             ErrorKind::UnrecognizedFormat};
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
        e = {E_FAIL, message, u"42501"_s, kSource, ErrorKind::NotFoundOrDenied};
        break;
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_TOOBIG:
        e = {DB_E_ERRORSOCCURRED, message, u"22000"_s, kSource, ErrorKind::BadValue};
        break;
    case SQLITE_ERROR:
        if (message.startsWith(u"no such table"_s) || message.startsWith(u"no such column"_s))
            e = {DB_E_NOTABLE, message, u"42P01"_s, kSource, ErrorKind::Syntax};
        else
            e = {DB_E_ERRORSINCOMMAND, message, u"42601"_s, kSource, ErrorKind::Syntax};
        break;
    default:
        switch (rc & 0xff) {
        case SQLITE_CONSTRAINT:
            e = {DB_E_INTEGRITYVIOLATION,
                 message,
                 u"23000"_s,
                 kSource,
                 ErrorKind::IntegrityViolation};
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            e = {E_FAIL, message, u"55P03"_s, kSource, ErrorKind::Busy};
            break;
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
            e = {E_FAIL, message, u"42501"_s, kSource, ErrorKind::NotFoundOrDenied};
            break;
        case SQLITE_CORRUPT:
            e = {DB_E_DAMAGEDFILE,
                 u"The memo database file is damaged (%1)."_s.arg(message),
                 u"XX001"_s,
                 kSource,
                 ErrorKind::Damaged};
            break;
        default:
            e = {E_FAIL, message, u"58030"_s, kSource, ErrorKind::Other};
        }
    }
    return e;
}

// How a column's values are read, decided once from its declared type.
enum class ColumnKind { Plain, Bool, Date, BigInt };

ColumnKind columnKind(const char *declared)
{
    if (!declared)
        return ColumnKind::Plain;
    const QByteArray t = QByteArray(declared).toUpper();
    if (t.contains("BOOL") || t == "BIT")
        return ColumnKind::Bool;
    if (t.contains("DATE") || t.contains("TIME"))
        return ColumnKind::Date;
    if (t.contains("BIGINT"))
        return ColumnKind::BigInt;
    return ColumnKind::Plain;
}

// The text is decoded straight into the variant: no reference-count traffic on the hot path.
QVariant textVariant(const char *text, int size)
{
    QVariant v(QMetaType::fromType<QString>());
    *static_cast<QString *>(v.data()) = QString::fromUtf8(text, size);
    return v;
}

class SqliteBackend;

class SqliteStatement final : public Statement
{
public:
    SqliteStatement(SqliteBackend *backend, QString commandText, bool persistent);
    ~SqliteStatement() override { detach(); }

protected:
    Recordset run(const std::vector<Parameter> &parameters, int *recordsAffected) override;
    void release() override;

private:
    void prepare();
    QVariant columnValue(int column) const;
    [[noreturn]] void fail(int rc);

    QString m_commandText;
    bool m_persistent;
    sqlite3_stmt *m_stmt = nullptr;
    std::shared_ptr<const ColumnSet> m_columns;
    std::vector<ColumnKind> m_kinds;
    // The values bound to the statement (SQLITE_STATIC) live here until the next run.
    std::vector<BoundValue> m_bound;
};

class SqliteBackend final : public Backend
{
public:
    explicit SqliteBackend(const ConnectionOptions &options);
    ~SqliteBackend() override;

    std::unique_ptr<Statement> createStatement(const QString &commandText) override
    {
        return std::make_unique<SqliteStatement>(this, commandText, /*persistent*/ true);
    }
    Recordset execute(const QString &commandText, int *recordsAffected) override
    {
        SqliteStatement statement(this, commandText, /*persistent*/ false);
        return statement.execute({}, recordsAffected);
    }
    void executeScript(const QString &script) override;

    sqlite3 *db() const { return m_db; }
    [[noreturn]] void failWith(int rc) { fail(errorOf(rc, message())); }
    // A statement interrupted at the time limit says so; others as SQLite reports them.
    AdoError errorOf(int rc, const QString &text) const
    {
        if ((rc & 0xff) == SQLITE_INTERRUPT && timeLimitPassed() && !interruptRequested())
            return timedOutError();
        return sqliteError(rc, text, m_path);
    }
    QString message() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

protected:
    // SQLite's interrupt only sets a flag that the running statement checks.
    void cancelRunning() override { sqlite3_interrupt(m_db); }

private:
    void run(const char *sql);
    // SQLite's own busy timeout, with the connection's busy handler told at every try.
    static int waitForLock(void *backend, int count);

    sqlite3 *m_db = nullptr;
    int m_busyTimeoutMs = 0;
    QString m_path;
    // The side files that were not there before a look at the file: removed at its end.
    QStringList m_ownSideFiles;
};

// The files SQLite keeps beside a database in write-ahead mode.
QStringList sideFilesOf(const QString &path)
{
    return {path + u"-wal"_s, path + u"-shm"_s};
}

// After the close: an empty side file that the look made holds nothing anyone needs. (A look
// under its exclusive lock makes no index file; a read-only look may, and another reader may
// use it by then.)
void removeSideFiles(const QStringList &files)
{
    for (const QString &file : files) {
        const QFileInfo info(file);
        if (info.exists() && info.size() == 0)
            QFile::remove(file);
    }
}

SqliteBackend::SqliteBackend(const ConnectionOptions &options)
    : m_path(options.dataSource)
{
    // Memory statistics take a global mutex on every allocation; nothing here reads them. The
    // setting only applies before SQLite's first use in the process, later calls are refused.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(configured);
    const QFileInfo file(m_path);
    // Opening never creates a database: a missing file is an error, as is a folder.
    if (!file.exists() || file.isDir())
        throw DatabaseError(AdoError{E_FAIL,
                                     u"Could not find file '%1'."_s.arg(m_path),
                                     u"58P01"_s,
                                     kSource,
                                     ErrorKind::NotFoundOrDenied});
    // SQLite takes an empty file for an empty database; for us it is no memo database.
    if (file.size() == 0)
        throw DatabaseError(sqliteError(SQLITE_NOTADB, {}, m_path));
    const bool lockedLook = options.inspectOnly && !options.readOnly;
    if (options.inspectOnly) {
        for (const QString &side : sideFilesOf(m_path))
            if (!QFileInfo::exists(side))
                m_ownSideFiles.append(side);
    }
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(),
                                   &m_db,
                                   (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                                           | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const AdoError e = sqliteError(rc, m_db ? message() : QString(), m_path);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        removeSideFiles(m_ownSideFiles);
        throw DatabaseError(e);
    }
    sqlite3_extended_result_codes(m_db, 1);
    m_busyTimeoutMs = options.busyTimeoutMs;
    sqlite3_busy_handler(m_db, &SqliteBackend::waitForLock, this);
    // An interrupt that comes just before a statement starts would be lost on SQLite's own
    // flag: the statement looks at the request itself as it runs, and at its time limit.
    sqlite3_progress_handler(
            m_db,
            1000,
            [](void *backend) {
                const auto *b = static_cast<SqliteBackend *>(backend);
                return b->interruptRequested() || b->timeLimitPassed() ? 1 : 0;
            },
            this);
    if (options.inspectOnly) {
        // The last connection's close would copy the write-ahead journal into the file and
        // remove it.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    // A memo file may come from anywhere (a drop, a mail): its schema cannot be rewritten
    // through the connection, and its triggers and views run no function that is not known
    // to be harmless.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    try {
        // Reading the schema version checks the file header: a foreign file fails here. The
        // journal mode stays as the file has it: opening changes no byte of the file (a memo
        // file's opener moves it to the rollback journal once the file is accepted).
        if (lockedLook) {
            // Before the first read: an exclusive lock keeps the index of a write-ahead journal
            // in memory instead of a shared-memory file beside the database.
            run("PRAGMA locking_mode=EXCLUSIVE");
        }
        run("PRAGMA schema_version");
        if (options.inspectOnly)
            run("PRAGMA query_only=1");
        run("PRAGMA foreign_keys=ON");
        // A large transaction (an import, a copy of a tree) must not spill to the file midway.
        run("PRAGMA cache_size=-65536");
        if (registerUnicodeLike(m_db) != SQLITE_OK)
            failWith(sqlite3_errcode(m_db));
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        removeSideFiles(m_ownSideFiles);
        throw;
    }
}

int SqliteBackend::waitForLock(void *backend, int count)
{
    auto *b = static_cast<SqliteBackend *>(backend);
    if (b->onBusy)
        b->onBusy();
    // The steps of sqlite3_busy_timeout: short waits first, then 100 ms each.
    static constexpr int Delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int Totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int Steps = int(std::size(Delays));
    int delay = Delays[std::min(count, Steps - 1)];
    const int prior = count < Steps ? Totals[count]
                                    : Totals[Steps - 1] + delay * (count - (Steps - 1));
    if (prior + delay > b->m_busyTimeoutMs) {
        delay = b->m_busyTimeoutMs - prior;
        if (delay <= 0)
            return 0;
    }
    sqlite3_sleep(delay);
    return 1;
}

SqliteBackend::~SqliteBackend()
{
    detachStatements();
    sqlite3_close_v2(m_db);
    removeSideFiles(m_ownSideFiles);
}

void SqliteBackend::run(const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        do
            rc = sqlite3_step(stmt);
        while (rc == SQLITE_ROW);
    }
    if (rc != SQLITE_DONE) {
        const AdoError e = errorOf(rc, message());
        sqlite3_finalize(stmt);
        fail(e);
    }
    sqlite3_finalize(stmt);
}

void SqliteBackend::executeScript(const QString &script)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        fail(errorOf(sqlite3_extended_errcode(m_db), text));
    }
}

SqliteStatement::SqliteStatement(SqliteBackend *backend, QString commandText, bool persistent)
    : Statement(backend)
    , m_commandText(std::move(commandText))
    , m_persistent(persistent)
{}

void SqliteStatement::release()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void SqliteStatement::fail(int rc)
{
    auto *b = static_cast<SqliteBackend *>(backend());
    const AdoError e = b->errorOf(rc, b->message());
    if (m_stmt)
        sqlite3_reset(m_stmt);
    b->fail(e);
}

void SqliteStatement::prepare()
{
    auto *b = static_cast<SqliteBackend *>(backend());
    const QByteArray sql = m_commandText.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(b->db(),
                                      sql.constData(),
                                      int(sql.size()),
                                      m_persistent ? SQLITE_PREPARE_PERSISTENT : 0,
                                      &m_stmt,
                                      &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    // One statement per command: a second one would run unseen.
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && *tail != ' ' && *tail != '\n' && *tail != '\r' && *tail != '\t') {
            release();
            b->fail(AdoError{DB_E_ERRORSINCOMMAND,
                             u"Characters found after end of SQL statement."_s,
                             u"42601"_s,
                             kSource,
                             ErrorKind::Syntax});
        }
    }
    if (!m_stmt) // only blanks or a comment
        b->fail(AdoError{DB_E_ERRORSINCOMMAND,
                         u"The command text is empty."_s,
                         u"42601"_s,
                         kSource,
                         ErrorKind::Syntax});
    const int count = sqlite3_column_count(m_stmt);
    QStringList names;
    names.reserve(count);
    m_kinds.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        names.append(QString::fromUtf8(sqlite3_column_name(m_stmt, i)));
        m_kinds[size_t(i)] = columnKind(sqlite3_column_decltype(m_stmt, i));
    }
    m_columns = std::make_shared<const ColumnSet>(std::move(names));
}

QVariant SqliteStatement::columnValue(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(m_stmt, column);
        switch (m_kinds[size_t(column)]) {
        case ColumnKind::Bool:
            return QVariant(v != 0);
        case ColumnKind::BigInt:
            return QVariant(qlonglong(v));
        default:
            return v >= INT_MIN && v <= INT_MAX ? QVariant(int(v)) : QVariant(qlonglong(v));
        }
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        const int size = sqlite3_column_bytes(m_stmt, column);
        if (m_kinds[size_t(column)] == ColumnKind::Date) {
            const QDateTime when = parseDateText(QByteArrayView(text, size));
            if (when.isValid())
                return QVariant(when);
        }
        return textVariant(text, size);
    }
    default: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    }
}

Recordset SqliteStatement::run(const std::vector<Parameter> &parameters, int *recordsAffected)
{
    if (!m_stmt)
        prepare();
    auto *b = static_cast<SqliteBackend *>(backend());
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (expected != int(parameters.size()))
        b->fail(AdoError{DB_E_PARAMNOTOPTIONAL,
                         u"The statement has %1 parameters, the command %2."_s.arg(expected).arg(
                                 parameters.size()),
                         u"07001"_s,
                         kSource,
                         ErrorKind::BadValue});
    // SQLITE_STATIC saves a copy per parameter; m_bound keeps the values alive.
    m_bound.resize(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        try {
            m_bound[i] = bindValue(parameters[i], int(i));
        } catch (const DatabaseError &e) {
            b->fail(e.toAdoError());
        }
        const BoundValue &v = m_bound[i];
        const int at = int(i) + 1;
        int rc = SQLITE_OK;
        switch (v.kind) {
        case BoundValue::Null:
            rc = sqlite3_bind_null(m_stmt, at);
            break;
        case BoundValue::Integer:
            rc = sqlite3_bind_int64(m_stmt, at, v.integer);
            break;
        case BoundValue::Real:
            rc = sqlite3_bind_double(m_stmt, at, v.real);
            break;
        case BoundValue::Text:
            rc = sqlite3_bind_text(m_stmt,
                                   at,
                                   v.bytes.constData(),
                                   int(v.bytes.size()),
                                   SQLITE_STATIC);
            break;
        case BoundValue::Blob:
            rc = sqlite3_bind_blob(m_stmt,
                                   at,
                                   v.bytes.constData(),
                                   int(v.bytes.size()),
                                   SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }

    const int columns = m_columns->count();
    std::vector<QVariant> values;
    values.reserve(size_t(columns));
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            values.push_back(columnValue(c));
        ++rows;
    }
    if (rc != SQLITE_DONE) {
        values.clear();
        fail(rc);
    }
    if (recordsAffected)
        *recordsAffected = sqlite3_stmt_readonly(m_stmt) ? -1 : int(sqlite3_changes64(b->db()));
    sqlite3_reset(m_stmt);
    return Recordset(m_columns, std::move(values), rows);
}

} // namespace

std::unique_ptr<Backend> openSqliteBackend(const ConnectionOptions &options)
{
    return std::make_unique<SqliteBackend>(options);
}

} // namespace qx::platform::ado
