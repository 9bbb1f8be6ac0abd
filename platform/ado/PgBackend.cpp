// The PostgreSQL backend: server memo databases.
#include "Backend.h"
#include "BoundValue.h"
#include "PgPlaceholders.h"

#include <QTimeZone>

#include <libpq-fe.h>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ado {

namespace {

const QString kSource = u"PostgreSQL"_s;

// Type numbers of pg_type that decide how a value is read.
enum : Oid {
    // Types not listed here are delivered as text by decode.
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700
};

// Exact codes are tested before their class prefix, so the order matters: 23505 becomes
// DuplicateKey, while 23503 falls through to the "23" test and becomes IntegrityViolation.
AdoError errorFromState(const QString &state, const QString &message)
{
    auto make = [&](int number, ErrorKind kind) {
        return AdoError{number, message, state, kSource, kind};
    };
    if (state == u"23505"_s)
        return make(E_FAIL, ErrorKind::DuplicateKey);
    if (state.startsWith(u"23"_s))
        return make(DB_E_INTEGRITYVIOLATION, ErrorKind::IntegrityViolation);
    if (state == u"42P01"_s || state == u"42703"_s || state == u"42883"_s)
        return make(DB_E_NOTABLE, ErrorKind::Syntax);
    // Must precede the "42" prefix test, which would report a missing privilege as a syntax error.
    if (state == u"42501"_s)
        return make(int(0x80040E09), ErrorKind::NotFoundOrDenied);
    if (state.startsWith(u"42"_s))
        return make(DB_E_ERRORSINCOMMAND, ErrorKind::Syntax);
    if (state.startsWith(u"22"_s))
        return make(DB_E_ERRORSOCCURRED, ErrorKind::BadValue);
    // Serialization failure, deadlock and an unavailable lock: conflicts with other sessions that
    // may be gone on a new attempt.
    if (state == u"40001"_s || state == u"40P01"_s || state == u"55P03"_s)
        return make(E_FAIL, ErrorKind::Busy);
    if (state.startsWith(u"08"_s) || state.startsWith(u"57P"_s))
        return make(E_FAIL, ErrorKind::Closed);
    if (state.startsWith(u"28"_s))
        return make(DB_SEC_E_AUTH_FAILED, ErrorKind::LoginRefused);
    return make(DB_E_ERRORSINCOMMAND, ErrorKind::Other);
}

// A null pointer gives an empty string, which matters because libpq returns null for error fields
// that are absent.
QString trimmedMessage(const char *text)
{
    return QString::fromUtf8(text).trimmed();
}

// libpq reports connection failures as text only; these are the server's and libpq's own words.
AdoError connectError(PGconn *conn, const QString &user, const QString &catalog)
{
    // Has to run before PQfinish, since the message and the user name belong to conn. The tests
    // look for English wording; a message that matches none of them is reported as an unreachable
    // server.
    const QString message = trimmedMessage(PQerrorMessage(conn));
    const QString who = user.isEmpty() ? QString::fromUtf8(PQuser(conn)) : user;
    if (message.contains(u"database \""_s) && message.contains(u"does not exist"_s))
        return AdoError{DB_SEC_E_AUTH_FAILED,
                        u"Cannot open database \"%1\" requested by the login. The login failed. (%2)"_s
                                .arg(catalog, message),
                        u"3D000"_s,
                        kSource,
                        ErrorKind::LoginRefused};
    if (message.contains(u"authentication failed"_s) || message.contains(u"no pg_hba.conf entry"_s)
        || (message.contains(u"role \""_s) && message.contains(u"does not exist"_s))
        || message.contains(u"password is missing"_s)
        || message.contains(u"no password supplied"_s))
        return AdoError{DB_SEC_E_AUTH_FAILED,
                        u"Registration for the user '%1' failed. (%2)"_s.arg(who, message),
                        u"28000"_s,
                        kSource,
                        ErrorKind::LoginRefused};
    return AdoError{E_FAIL,
                    u"Server does not exist or access denied. (%1)"_s.arg(message),
                    u"08001"_s,
                    kSource,
                    ErrorKind::NotFoundOrDenied};
}

QByteArray hexDecode(const char *text, int length)
{
    // bytea arrives as "\x" and two hex digits a byte (bytea_output = hex).
    if (length < 2 || text[0] != '\\' || text[1] != 'x') {
        // Fallback for the older escape format. libpq allocates the result, so it is copied and
        // then released with PQfreemem.
        size_t size = 0;
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(size));
        PQfreemem(raw);
        return out;
    }
    // "\x4142" yields the two bytes 0x41 0x42. fromRawData only borrows the text, but fromHex
    // builds a new array, so the result does not depend on the PGresult.
    return QByteArray::fromHex(QByteArray::fromRawData(text + 2, length - 2));
}

// Expects text-format results, which the calls here request with result format 0. The returned
// variant owns its data and outlives res.
QVariant decode(const PGresult *res, int row, int column, Oid type)
{
    // PQgetvalue returns an empty string for NULL, so this test is what tells NULL from ''.
    if (PQgetisnull(res, row, column))
        return {};
    const char *text = PQgetvalue(res, row, column);
    const int length = PQgetlength(res, row, column);
    switch (type) {
    case kBool:
        return QVariant(text[0] == 't');
    case kInt2:
    case kInt4:
        return QVariant(QByteArrayView(text, length).toInt());
    // An oid is unsigned with 32 bits and can exceed the range of int, so it is read as 64 bits
    // too.
    case kInt8:
    case kOid:
        return QVariant(qlonglong(QByteArrayView(text, length).toLongLong()));
    // A numeric goes through a double and keeps about 15 to 17 significant digits.
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(QByteArrayView(text, length).toDouble());
    // parseDateText ignores a fraction and a zone offset. The clock reading is still local,
    // because the session's TimeZone is set to that of the workstation at connect.
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return QVariant(parseDateText(QByteArrayView(text, length)));
    case kBytea:
        return QVariant(hexDecode(text, length));
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

class PgBackend;

// One command's statement on the server. The first run prepares it under its own name; later runs
// send just the values and reuse the types and column names found before.
class PgStatement final : public Statement
{
public:
    PgStatement(PgBackend *backend, const QString &commandText);
    // Called here because release() still resolves to this class while this destructor runs; in
    // the base destructor it no longer would.
    ~PgStatement() override { detach(); }

protected:
    Recordset run(const std::vector<Parameter> &parameters, int *recordsAffected) override;
    void release() override;

private:
    NumberedStatement m_statement;
    QByteArray m_name;
    bool m_prepared = false;
    // Fixed when the statement is prepared and used again in every run to choose each blob's
    // transfer format.
    std::vector<Oid> m_types;
    // Filled by the first run and then shared with the recordsets of later runs.
    std::shared_ptr<const ColumnSet> m_columns;
};

// Owns the libpq session. Results pass through check, which either returns a usable PGresult or
// raises, and then through toRecordset, which copies the values out and frees it.
class PgBackend final : public Backend
{
public:
    explicit PgBackend(const ConnectionOptions &options);
    ~PgBackend() override;

    std::unique_ptr<Statement> createStatement(const QString &commandText) override
    {
        // Statements refused for release inside a failed transaction get another attempt here.
        deallocatePending();
        return std::make_unique<PgStatement>(this, commandText);
    }
    Recordset execute(const QString &commandText, int *recordsAffected) override;
    void executeScript(const QString &script) override;

    PGconn *conn() const { return m_conn; }
    // The serial only grows, so a delayed DEALLOCATE cannot hit a newer statement that took over
    // the name.
    QByteArray nextStatementName() { return "qx_s" + QByteArray::number(++m_statementSerial); }
    void deallocate(const QByteArray &name);

    // Takes ownership of res; raises the server's error unless it succeeded.
    PGresult *check(PGresult *res);
    // Takes ownership of res and clears it. columns is read and written: an empty pointer is
    // filled, a fitting set is reused.
    Recordset toRecordset(PGresult *res,
                          std::shared_ptr<const ColumnSet> &columns,
                          int *recordsAffected);

protected:
    void cancelRunning() override;
    // The server keeps the time: its cancel comes back as query_canceled. A connection that
    // cannot take the setting (lost, or inside a failed transaction) fails its next statement
    // anyway.
    void applyTimeLimit(int ms) override
    {
        // PostgreSQL reads a bare number as milliseconds, and 0 turns the limit off.
        PQclear(PQexec(m_conn,
                       QByteArray("SET statement_timeout = " + QByteArray::number(ms)).constData()));
    }

private:
    void deallocatePending();

    PGconn *m_conn = nullptr;
    // Made once in the connection's own thread; PQcancel on it is safe from any thread.
    PGcancel *m_cancel = nullptr;
    quint64 m_statementSerial = 0;
    // Set by the destructor so that deallocate sends nothing more.
    bool m_closing = false;
    QList<QByteArray> m_pendingDeallocations;
};

// Collects keyword and value pairs in rising priority: libpq takes the last non-empty value of a
// repeated keyword. The user given in the options therefore overrides one in the data source,
// while a dbname in the data source suppresses the catalog.
PgBackend::PgBackend(const ConnectionOptions &options)
{
    // Keywords rather than one connection string: no value can add options of its own.
    std::vector<QByteArray> keys, values;
    auto add = [&](const char *key, const QString &value) {
        keys.emplace_back(key);
        values.push_back(value.toUtf8());
    };
    bool namesDatabase = false;
    QString serverOptions; // the data source's own, kept before ours
    // An equals sign marks a libpq connection string; anything else is a host with an optional
    // port.
    if (options.dataSource.contains(u'=')) {
        char *error = nullptr;
        PQconninfoOption *parsed = PQconninfoParse(options.dataSource.toUtf8().constData(), &error);
        if (!parsed) {
            // The message is copied before PQfreemem releases libpq's buffer.
            const QString message = trimmedMessage(error);
            PQfreemem(error);
            throw DatabaseError(
                    AdoError{E_FAIL,
                             u"Server does not exist or access denied. (%1)"_s.arg(message),
                             u"08001"_s,
                             kSource,
                             ErrorKind::NotFoundOrDenied});
        }
        for (PQconninfoOption *o = parsed; o->keyword; ++o) {
            // PQconninfoParse lists every keyword it knows; those not given have a null value.
            if (!o->val)
                continue;
            if (qstrcmp(o->keyword, "options") == 0) {
                // Held back because a second "options" entry would replace the first. Put in front
                // of the settings below, it keeps its effect, while for a setting named twice the
                // later one counts.
                serverOptions = QString::fromUtf8(o->val) + u' ';
                continue;
            }
            add(o->keyword, QString::fromUtf8(o->val));
            namesDatabase = namesDatabase || qstrcmp(o->keyword, "dbname") == 0;
        }
        PQconninfoFree(parsed);
    } else if (!options.dataSource.isEmpty()) {
        // "db1:5433" gives host db1 and port 5433; "db1" gives the host alone, and libpq chooses
        // the port.
        const qsizetype colon = options.dataSource.lastIndexOf(u':');
        add("host", colon > 0 ? options.dataSource.left(colon) : options.dataSource);
        if (colon > 0)
            add("port", options.dataSource.mid(colon + 1));
    }
    if (!namesDatabase && !options.catalog.isEmpty())
        add("dbname", options.catalog);
    // With both empty neither keyword is passed, and libpq falls back to its own defaults, such as
    // the operating-system user.
    if (!options.user.isEmpty() || !options.password.isEmpty()) {
        add("user", options.user);
        add("password", options.password);
    }
    // Text is sent with toUtf8 and read with fromUtf8, so the session encoding has to be UTF-8
    // whatever the data source says.
    add("client_encoding", u"UTF8"_s);
    add("application_name", u"Quillbox"_s);
    // Added only when absent, since a later entry would override the data source's own timeout.
    if (std::find(keys.begin(), keys.end(), QByteArray("connect_timeout")) == keys.end())
        add("connect_timeout", u"10"_s);
    // Dates are stored and compared in the workstation's local time, as text "yyyy-MM-dd ...".
    add("options",
        serverOptions
                + u"-c DateStyle=ISO,MDY -c TimeZone=%1 -c standard_conforming_strings=on"_s.arg(
                        QString::fromUtf8(QTimeZone::systemTimeZoneId())));
    // These pointers reach into keys and values, so both vectors must be complete by now and live
    // until the connect call returns. libpq finds the end by the null pointer.
    std::vector<const char *> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // With expand_dbname 0 the database name is taken literally and not parsed as a connection
    // string.
    m_conn = PQconnectdbParams(k.data(), v.data(), /*expand_dbname*/ 0);
    // A failed attempt still returns a PGconn that must be finished. It happens here because the
    // destructor does not run when a constructor throws.
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const AdoError e = connectError(m_conn, options.user, options.catalog);
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DatabaseError(e);
    }
    // libpq's default processor would print server notices to stderr.
    PQsetNoticeProcessor(
            m_conn, [](void *, const char *) {}, nullptr);
    m_cancel = PQgetCancel(m_conn);
}

// Only asks the server to cancel. The running statement then ends with SQLSTATE 57014 and raises
// through check in its own thread.
void PgBackend::cancelRunning()
{
    char error[256];
    if (m_cancel)
        PQcancel(m_cancel, error, int(sizeof error));
}

PgBackend::~PgBackend()
{
    // The statements die with the session; no DEALLOCATE needed on close.
    m_closing = true;
    // Comes after m_closing is set and before PQfinish, so that nothing is sent and no statement
    // is left pointing at a dead session.
    detachStatements();
    PQfreeCancel(m_cancel);
    PQfinish(m_conn);
}

PGresult *PgBackend::check(PGresult *res)
{
    // libpq returns a null result when memory runs out or the command could not be sent; it counts
    // as a failure.
    const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return res;
    AdoError e;
    // A broken session is reported as Closed, whatever the result itself says.
    if (!res || PQstatus(m_conn) != CONNECTION_OK) {
        e = AdoError{E_FAIL,
                     u"The connection to the server was lost. (%1)"_s.arg(
                             trimmedMessage(PQerrorMessage(m_conn))),
                     u"08006"_s,
                     kSource,
                     ErrorKind::Closed};
    } else {
        QString message = trimmedMessage(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
        const char *detail = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL);
        if (detail)
            message += u" "_s + trimmedMessage(detail);
        const QString state = QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE));
        // The server sends 57014 both for its timeout and for a cancel request. It counts as a
        // timeout only when a limit is set and no interrupt was asked for; otherwise it ends as
        // ErrorKind::Other.
        e = state == u"57014" && timeLimit() > 0 && !interruptRequested()
                    ? timedOutError()
                    : errorFromState(state, message);
    }
    // Cleared before fail, which leaves by exception. The strings in e are copies, and PQclear
    // accepts null.
    PQclear(res);
    fail(e);
}

Recordset PgBackend::toRecordset(PGresult *res,
                                 std::shared_ptr<const ColumnSet> &columns,
                                 int *recordsAffected)
{
    const int rows = PQntuples(res);
    const int count = PQnfields(res);
    // execute passes an empty pointer and gets a new set; a prepared statement passes the one from
    // its last run.
    if (!columns || columns->count() != count) {
        QStringList names;
        names.reserve(count);
        for (int c = 0; c < count; ++c)
            names.append(QString::fromUtf8(PQfname(res, c)));
        columns = std::make_shared<const ColumnSet>(std::move(names));
    }
    std::vector<Oid> types(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c)
        types[size_t(c)] = PQftype(res, c);
    // Stored row by row: with 3 columns, row 2 column 1 stands at index 7.
    std::vector<QVariant> values;
    values.reserve(size_t(rows) * size_t(count));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < count; ++c)
            values.push_back(decode(res, r, c, types[size_t(c)]));
    if (recordsAffected) {
        // The server also counts the rows of a SELECT, but its status is PGRES_TUPLES_OK, so it
        // yields -1. Commands such as CREATE TABLE give an empty string and -1 too.
        const char *tuples = PQcmdTuples(res);
        *recordsAffected = tuples && *tuples && PQresultStatus(res) == PGRES_COMMAND_OK
                                   ? atoi(tuples)
                                   : -1;
    }
    PQclear(res);
    return Recordset(columns, std::move(values), rows);
}

Recordset PgBackend::execute(const QString &commandText, int *recordsAffected)
{
    // The extended protocol runs exactly one statement.
    const QByteArray sql = commandText.toUtf8();
    // A second statement in the text makes the server refuse the whole call; scripts go through
    // executeScript.
    PGresult *res = check(
            PQexecParams(m_conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    std::shared_ptr<const ColumnSet> columns;
    return toRecordset(res, columns, recordsAffected);
}

// The simple protocol takes the whole script in one call. Unless it contains its own transaction
// commands, the server treats it as one transaction: an error stops the rest and undoes what came
// before.
void PgBackend::executeScript(const QString &script)
{
    PQclear(check(PQexec(m_conn, script.toUtf8().constData())));
}

void PgBackend::deallocate(const QByteArray &name)
{
    if (m_closing)
        return;
    // Does not raise, since it is reached from destructors. A null result counts as failed as well
    // and puts the name on the list.
    PGresult *res = PQexec(m_conn, ("DEALLOCATE " + name).constData());
    // Inside a failed transaction the server refuses it; try again later.
    if (PQresultStatus(res) != PGRES_COMMAND_OK)
        m_pendingDeallocations.append(name);
    PQclear(res);
}

void PgBackend::deallocatePending()
{
    if (m_pendingDeallocations.isEmpty() || PQtransactionStatus(m_conn) == PQTRANS_INERROR)
        return;
    // The list is emptied first because deallocate appends to it again when the server refuses a
    // name.
    const QList<QByteArray> names = std::exchange(m_pendingDeallocations, {});
    for (const QByteArray &name : names)
        deallocate(name);
}

// Nothing is sent yet; only the "?" marks are rewritten into the numbered form that PostgreSQL
// expects.
PgStatement::PgStatement(PgBackend *backend, const QString &commandText)
    : Statement(backend)
    , m_statement(numberPlaceholders(commandText))
{}

void PgStatement::release()
{
    if (m_prepared)
        static_cast<PgBackend *>(backend())->deallocate(m_name);
    // Another run would prepare the statement again under a new name.
    m_prepared = false;
}

// Checks the parameter count and converts all values before the server sees anything, so a bad
// value does not put an open transaction into the failed state. Then it prepares if needed, lays
// out the arrays for libpq and executes.
Recordset PgStatement::run(const std::vector<Parameter> &parameters, int *recordsAffected)
{
    auto *b = static_cast<PgBackend *>(backend());
    if (m_statement.parameterCount != int(parameters.size()))
        b->fail(AdoError{DB_E_PARAMNOTOPTIONAL,
                         u"The statement has %1 parameters, the command %2."_s
                                 .arg(m_statement.parameterCount)
                                 .arg(parameters.size()),
                         u"07001"_s,
                         kSource,
                         ErrorKind::BadValue});
    std::vector<BoundValue> bound;
    bound.reserve(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        try {
            bound.push_back(bindValue(parameters[i], int(i)));
        } catch (const DatabaseError &e) {
            // bindValue knows no backend, so its error is raised again through fail like the other
            // errors of this statement.
            b->fail(e.toAdoError());
        }
    }
    if (!m_prepared) {
        // Binary parameters travel as bytea; every other type is left for the server to infer
        // from where the parameter stands.
        m_types.resize(parameters.size());
        for (size_t i = 0; i < parameters.size(); ++i)
            m_types[i] = parameters[i].Type == adVarBinary || parameters[i].Type == adLongVarBinary
                                 ? Oid(kBytea)
                                 : Oid(0);
        m_name = b->nextStatementName();
        PQclear(b->check(PQprepare(b->conn(),
                                   m_name.constData(),
                                   m_statement.text.toUtf8().constData(),
                                   int(m_types.size()),
                                   m_types.data())));
        // Set only after success: if preparing raises, the next run tries again with a fresh name.
        m_prepared = true;
    }
    // The vectors start as zeros, so a parameter has format 0 (text) unless set otherwise. libpq
    // ignores the length of text values and reads to the terminating zero.
    std::vector<const char *> values(bound.size());
    std::vector<int> lengths(bound.size()), formats(bound.size());
    // Keeps the digits alive until the call below. It has its full size from the start, so the
    // pointers stored in values stay valid.
    std::vector<QByteArray> numbers(bound.size());
    for (size_t i = 0; i < bound.size(); ++i) {
        const BoundValue &v = bound[i];
        switch (v.kind) {
        case BoundValue::Null:
            values[i] = nullptr;
            break;
        case BoundValue::Integer:
            numbers[i] = QByteArray::number(v.integer);
            values[i] = numbers[i].constData();
            break;
        case BoundValue::Real:
            // 17 significant digits bring back exactly the same double when the server reads the
            // text.
            numbers[i] = QByteArray::number(v.real, 'g', 17);
            values[i] = numbers[i].constData();
            break;
        case BoundValue::Text:
            // For empty text constData still points to a terminating zero, so the server gets ''
            // and not NULL.
            values[i] = v.bytes.constData();
            break;
        case BoundValue::Blob:
            values[i] = v.bytes.constData();
            // Needed for the binary format, as the bytes may contain zeros.
            lengths[i] = int(v.bytes.size());
            formats[i] = m_types[i] == kBytea ? 1 : 0;
            break;
        }
    }
    PGresult *res = b->check(PQexecPrepared(b->conn(),
                                            m_name.constData(),
                                            int(values.size()),
                                            values.data(),
                                            lengths.data(),
                                            formats.data(),
                                            0));
    return b->toRecordset(res, m_columns, recordsAffected);
}

} // namespace

std::unique_ptr<Backend> openPostgresBackend(const ConnectionOptions &options)
{
    // The constructor connects, so the backend returned is already open; a refused connection
    // raises DatabaseError instead.
    return std::make_unique<PgBackend>(options);
}

} // namespace qx::platform::ado
