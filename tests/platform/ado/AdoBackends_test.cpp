// The ado layer's guarantees, run against both backends: a SQLite file and a PostgreSQL schema.
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

// Holds the database layer to the same behaviour on a SQLite file and on a PostgreSQL schema, so
// that its callers need not know which one they use. The AdoBackend fixture builds the same Elem
// table on either side and leaves conn open on it, and each of its tests starts with that table
// empty. Failures arrive as DatabaseError, judged by Kind and Number, and also in the connection's
// error list. The later tests concern one backend only and open connections of their own: file
// formats, locks and journals for SQLite, prepared statements and logins for PostgreSQL.
const QString kId1 = u"{0A1B2C3D-0000-4000-8000-000000000001}"_s;
// Upper case with braces is the form in which ids are stored and read back, so the tests can
// compare these constants as plain text.
const QString kId2 = u"{0A1B2C3D-0000-4000-8000-000000000002}"_s;

// m_path is filled for SQLite only and m_schema for PostgreSQL only. An empty m_schema therefore
// tells TearDown that there is nothing to drop.
class AdoBackend : public testing::TestWithParam<ado::Provider>
{
protected:
    void SetUp() override
    {
        if (GetParam() == ado::Provider::SQLite) {
            // The umlaut and the blank in the name also test how the path is handed to SQLite.
            m_path = m_dir.filePath(u"backend ü.qxr"_s);
            sqlite3 *db = nullptr;
            // The file is made with the SQLite library itself, because Connection::Open refuses a
            // file that does not exist.
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(m_path).constData(),
                                      &db,
                                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                      nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(
                              db,
                              "CREATE TABLE Elem (ID VARCHAR(38) PRIMARY KEY, Titel VARCHAR(255), "
                              "Pos SMALLINT, Flag BOOLEAN, Big BIGINT, Content BLOB, Note TEXT, "
                              "Stamp DATETIME DEFAULT (datetime('now','localtime')))",
                              nullptr,
                              nullptr,
                              nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            ado::ConnectionOptions options;
            options.dataSource = m_path;
            conn.Open(options);
        } else {
            QX_REQUIRE_PG(pg);
            // Writes 64 random bits as 16 hexadecimal digits padded with zeros, so 255 would give
            // qx_ado_00000000000000ff. Runs that share a server thus do not meet in one schema.
            m_schema = u"qx_ado_%1"_s.arg(QRandomGenerator::global()->generate64(),
                                          16,
                                          16,
                                          QChar(u'0'));
            ado::ConnectionOptions options;
            options.provider = ado::Provider::PostgreSQL;
            options.dataSource = pg;
            conn.Open(options);
            // The schema has to exist before the second Open, whose search_path names it.
            conn.ExecuteScript(u"CREATE SCHEMA "_s + m_schema);
            // The data source's own server options survive the ones the layer adds.
            options.dataSource = pg + u" options='-c search_path=%1'"_s.arg(m_schema);
            conn.Open(options);
            conn.ExecuteScript(
                    u"CREATE TABLE Elem (ID varchar(38) PRIMARY KEY, Titel varchar(255), "
                    "Pos smallint, Flag boolean, Big bigint, Content bytea, Note text, "
                    "Stamp timestamp(0) DEFAULT LOCALTIMESTAMP(0))"_s);
            // Proves that the search path took hold. Otherwise Elem would lie in another schema,
            // where it would disturb other runs and survive the clean-up.
            ASSERT_EQ(conn.Execute(u"SELECT current_schema()"_s).Fields(0).Value.toString(),
                      m_schema);
        }
    }

    void TearDown() override
    {
        if (!m_schema.isEmpty() && conn.State() == ado::adStateOpen) {
            // A test that failed halfway may leave transactions open. They are undone level by
            // level first, since PostgreSQL refuses further statements in a transaction that has
            // failed.
            while (conn.transactionLevel() > 0)
                conn.RollbackTrans();
            conn.ExecuteScript(u"DROP SCHEMA %1 CASCADE"_s.arg(m_schema));
        }
    }

    // Sets three columns only: the others stay NULL, and Stamp takes the table's default, which
    // DefaultStampIsLocalTime relies on.
    void insert(const QString &id, const QString &title, int pos)
    {
        ado::Command cmd(conn, u"INSERT INTO Elem (ID, Titel, Pos) VALUES (?, ?, ?)"_s);
        cmd.Append(ado::adGUID);
        cmd.Append(ado::adVarChar, 255);
        cmd.Append(ado::adSmallInt);
        cmd.Parameters(0).Value = id;
        cmd.Parameters(1).Value = title;
        cmd.Parameters(2).Value = pos;
        cmd.Execute();
    }

    int count() { return conn.Execute(u"SELECT COUNT(*) FROM Elem"_s).Fields(0).Value.toInt(); }

    ado::Connection conn;
    QTemporaryDir m_dir;
    QString m_path;
    QString m_schema;
};

TEST_P(AdoBackend, RecordsetWalksRowsAndFindsFieldsByNameIgnoringCase)
{
    insert(kId1, u"Erste Notiz über Öl"_s, 1);
    insert(kId2, u"O'Neil"_s, 2);
    ado::Recordset rs = conn.Execute(u"SELECT ID, Titel, Pos FROM Elem ORDER BY Pos"_s);
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Fields(u"titel"_s).Value.toString(), u"Erste Notiz über Öl"_s);
    EXPECT_EQ(rs.Fields(u"TITEL"_s).Value, rs.Fields(1).Value);
    EXPECT_EQ(rs.Fields(u"Pos"_s).Value.toInt(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).Value.toString(), kId2);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    // Past the last row there is no current record, so reading a field raises an error instead of
    // returning an empty value.
    EXPECT_THROW(rs.Fields(0), ado::DatabaseError);
    // Back on a valid row, so that the next error can only come from the unknown column name.
    rs.MoveFirst();
    EXPECT_THROW(rs.Fields(u"NoSuchColumn"_s), ado::DatabaseError);

    const ado::Recordset empty = conn.Execute(u"SELECT ID FROM Elem WHERE Pos > 100"_s);
    EXPECT_TRUE(empty.IsEOF());
    // An empty result is at its end and at its beginning at once.
    EXPECT_TRUE(empty.IsBOF());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_P(AdoBackend, UpdateReportsMatchedRowsEvenWhenNothingChanges)
{
    insert(kId1, u"same"_s, 1);
    ado::Command update(conn, u"UPDATE Elem SET Titel=? WHERE ID=?"_s);
    update.Append(ado::adVarChar, 255);
    update.Append(ado::adGUID);
    update.Parameters(0).Value = u"same"_s;
    update.Parameters(1).Value = kId1;
    // Starts with a number no statement returns, so the 1 below must have been written by Execute.
    int affected = -5;
    update.Execute(&affected);
    // The row counts as affected although its title was "same" before; the caller can therefore
    // read 0 as "no such row".
    EXPECT_EQ(affected, 1);
    update.Parameters(1).Value = kId2;
    update.Execute(&affected);
    EXPECT_EQ(affected, 0);
}

TEST_P(AdoBackend, DuplicateKeyIsItsOwnKindAndLandsInTheErrorList)
{
    insert(kId1, u"a"_s, 1);
    try {
        insert(kId1, u"b"_s, 2);
        FAIL() << "the second insert succeeded";
    } catch (const ado::DatabaseError &e) {
        EXPECT_EQ(e.Kind, ado::ErrorKind::DuplicateKey);
        EXPECT_EQ(e.Number, ado::E_FAIL);
        // 23505 is PostgreSQL's code for a unique violation. SQLite has no such codes, so the
        // layer has to supply it there.
        EXPECT_EQ(e.SQLState, u"23505"_s);
        // The error is both thrown and kept in the connection's list, as its single entry.
        ASSERT_EQ(conn.errors().Count(), 1);
        EXPECT_EQ(conn.errors().Item(0).Kind, ado::ErrorKind::DuplicateKey);
    }
    // Other failures are not taken for duplicates.
    try {
        conn.Execute(u"SELECT NoSuchColumn FROM Elem"_s);
        FAIL() << "a bad statement ran";
    } catch (const ado::DatabaseError &e) {
        EXPECT_EQ(e.Kind, ado::ErrorKind::Syntax);
        // The number must differ too, for callers that look at E_FAIL and not at the kind.
        EXPECT_NE(e.Number, ado::E_FAIL);
    }
    EXPECT_EQ(count(), 1);
}

TEST_P(AdoBackend, ValuesRoundTripWithTheirTypes)
{
    // Every byte value once, including zero, which would cut the content short if it were handled
    // as a C string.
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    // Whole seconds only, because the PostgreSQL column is a timestamp(0) and would round a
    // fraction away.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    ado::Command cmd(conn,
                     u"INSERT INTO Elem (ID, Titel, Pos, Flag, Big, Content, Note, Stamp) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s);
    cmd.Append(ado::adGUID);
    cmd.Append(ado::adVarChar, 255);
    cmd.Append(ado::adSmallInt);
    cmd.Append(ado::adBoolean);
    cmd.Append(ado::adBigInt);
    cmd.Append(ado::adVarBinary);
    cmd.Append(ado::adLongVarWChar);
    cmd.Append(ado::adDate);
    // A GUID in lower case without braces is stored in the one form that SQL compares.
    cmd.Parameters(0).Value = u"0a1b2c3d-0000-4000-8000-000000000001"_s;
    // An invalid QVariant stands for NULL; the Titel field is checked with IsNull() below.
    cmd.Parameters(1).Value = QVariant();
    // The lowest value a 16-bit column can hold.
    cmd.Parameters(2).Value = -32768;
    cmd.Parameters(3).Value = true;
    // This is 2^53 + 1, which a double cannot represent; on a detour through floating point it
    // would come back ending in 992.
    cmd.Parameters(4).Value = qlonglong(9007199254740993LL);
    cmd.Parameters(5).Value = allBytes;
    // Carriage returns must survive, and the last character lies outside the 16-bit range, so it
    // takes two QChars and four bytes in UTF-8.
    cmd.Parameters(6).Value = u"Zeile 1\r\nZeile 2 – “Anführung” ☺ 𝄞"_s;
    cmd.Parameters(7).Value = when;
    cmd.Execute();
    // Text written into a binary column reads back as the same text.
    cmd.Parameters(0).Value = kId2;
    // The same command runs again with only two values replaced; the other parameters keep what
    // they had.
    cmd.Parameters(5).Value = u"<html>Grüße 😀</html>"_s;
    cmd.Execute();

    ado::Command select(conn, u"SELECT * FROM Elem WHERE ID=?"_s);
    select.Append(ado::adGUID);
    select.Parameters(0).Value = kId1;
    ado::Recordset rs = select.Execute();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(u"ID"_s).Value.toString(), kId1);
    EXPECT_TRUE(rs.Fields(u"Titel"_s).IsNull());
    EXPECT_EQ(rs.Fields(u"Pos"_s).Value.toInt(), -32768);
    // SQLite stores a boolean as an integer, so the layer must bring back the type and not just
    // the value.
    EXPECT_EQ(rs.Fields(u"Flag"_s).Value.typeId(), QMetaType::Bool);
    EXPECT_TRUE(rs.Fields(u"Flag"_s).Value.toBool());
    EXPECT_EQ(rs.Fields(u"Big"_s).Value.toLongLong(), 9007199254740993LL);
    EXPECT_EQ(rs.Fields(u"Content"_s).Value.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(rs.Fields(u"Content"_s).Bytes(), allBytes);
    EXPECT_EQ(rs.Fields(u"Note"_s).Value.toString(), u"Zeile 1\r\nZeile 2 – “Anführung” ☺ 𝄞"_s);
    EXPECT_EQ(rs.Fields(u"Stamp"_s).Value.toDateTime(), when);

    select.Parameters(0).Value = kId2;
    rs = select.Execute();
    EXPECT_EQ(rs.Fields(u"Content"_s).Text(), u"<html>Grüße 😀</html>"_s);
}

TEST_P(AdoBackend, ValuesThatDoNotFitTheirParameterAreRefusedAndNothingIsWritten)
{
    // Each value misses its parameter in another way: 40000 is above the 32767 of a small integer,
    // "sechs!" has six characters for a size of 5, and the remaining texts are no GUID, number or
    // date. SQLite would store several of these without complaint, so the refusal has to come from
    // the layer.
    const struct
    {
        ado::DataType type;
        int size;
        QVariant value;
        QString column;
    } cases[] = {
            {ado::adGUID, 0, u"not-a-guid"_s, u"ID"_s},
            {ado::adSmallInt, 0, 40000, u"Pos"_s},
            {ado::adSmallInt, 0, u"zwölf"_s, u"Pos"_s},
            {ado::adVarChar, 5, u"sechs!"_s, u"Titel"_s},
            {ado::adDate, 0, u"gestern"_s, u"Stamp"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // The bad GUID is itself the ID. In the other cases the ID is the valid kId1, so only the
        // value in the second column can be at fault.
        ado::Command cmd(conn,
                         c.column == u"ID"_s
                                 ? u"INSERT INTO Elem (ID) VALUES (?)"_s
                                 : u"INSERT INTO Elem (ID, %1) VALUES ('%2', ?)"_s.arg(c.column,
                                                                                       kId1));
        cmd.Append(c.type, c.size);
        cmd.Parameters(0).Value = c.value;
        try {
            cmd.Execute();
            ADD_FAILURE() << "accepted";
        } catch (const ado::DatabaseError &e) {
            EXPECT_EQ(e.Kind, ado::ErrorKind::BadValue);
        }
    }
    EXPECT_EQ(count(), 0);
}

TEST_P(AdoBackend, TransactionsRollBackAndNestWithSavepoints)
{
    // BeginTrans returns the new depth: 1 is the real transaction, 2 a savepoint within it.
    EXPECT_EQ(conn.BeginTrans(), 1);
    insert(kId1, u"outer"_s, 1);
    EXPECT_EQ(conn.BeginTrans(), 2);
    insert(kId2, u"inner"_s, 2);
    // Undoes the inner level only. The commit after it ends the outer one, so of the two rows
    // "outer" stays and the count is 1.
    conn.RollbackTrans();
    conn.CommitTrans();
    EXPECT_EQ(count(), 1);

    conn.BeginTrans();
    conn.Execute(u"DELETE FROM Elem"_s);
    conn.RollbackTrans();
    EXPECT_EQ(count(), 1);
    // The rollback has brought the level to 0, and a commit without an open transaction is an
    // error.
    EXPECT_THROW(conn.CommitTrans(), ado::DatabaseError);
}

TEST_P(AdoBackend, FailedStepInsideATransactionLeavesTheRestStanding)
{
    conn.BeginTrans();
    insert(kId1, u"erste"_s, 1);
    // After an error PostgreSQL refuses every further statement of the transaction unless it goes
    // back to a savepoint. TryStatements must therefore undo just its own step, so that "erste"
    // stays and "zweite" can follow.
    EXPECT_FALSE(conn.TryStatements([&] { insert(kId1, u"doppelt"_s, 2); }));
    // TryStatements swallows the exception and returns false; the reason is found in the error
    // list.
    EXPECT_EQ(conn.errors().Item(0).Kind, ado::ErrorKind::DuplicateKey);
    EXPECT_TRUE(conn.TryStatements([&] { insert(kId2, u"zweite"_s, 3); }));
    conn.CommitTrans();
    EXPECT_EQ(count(), 2);
    // Outside a transaction a failure is just reported.
    EXPECT_FALSE(conn.TryStatements([&] { insert(kId2, u"wieder"_s, 4); }));
    EXPECT_EQ(count(), 2);
}

TEST_P(AdoBackend, DefaultStampIsLocalTime)
{
    insert(kId1, u"x"_s, 1);
    const QDateTime stamp = conn.Execute(u"SELECT Stamp FROM Elem"_s).Fields(0).Value.toDateTime();
    ASSERT_TRUE(stamp.isValid());
    // Two minutes allow for a slow run, while a stamp in UTC would be off by the whole zone
    // offset, such as 3600 seconds.
    EXPECT_LT(qAbs(stamp.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_P(AdoBackend, QuestionMarksInsideLiteralsAreNoParameters)
{
    insert(kId1, u"Was?"_s, 1);
    // Only the second question mark is a parameter. Were the one in 'Was?' counted as well, the
    // statement would want two values and get one.
    ado::Command cmd(conn, u"SELECT Titel FROM Elem WHERE Titel = 'Was?' AND Pos = ?"_s);
    cmd.Append(ado::adSmallInt);
    cmd.Parameters(0).Value = 1;
    EXPECT_EQ(cmd.Execute().RecordCount(), 1);
}

TEST_P(AdoBackend, LikeTakesAnyOneCharacterAsItsEscape)
{
    insert(kId1, u"100% sure"_s, 1);
    insert(kId2, u"100 percent"_s, 2);
    // The backslash is PostgreSQL's own default escape, the hash an ordinary character, and the
    // accented letter takes two bytes in UTF-8 but is still one character.
    for (const QString &escape : {u"\\"_s, u"#"_s, u"é"_s}) {
        SCOPED_TRACE(escape.toStdString());
        ado::Command cmd(conn, u"SELECT ID FROM Elem WHERE Titel LIKE ? ESCAPE '%1'"_s.arg(escape));
        cmd.Append(ado::adVarWChar);
        // The escape makes the first percent sign literal and the second stays a wildcard: 100#%%
        // finds "100% sure" but not "100 percent".
        cmd.Parameters(0).Value = u"100"_s + escape + u"%%"_s;
        const ado::Recordset rs = cmd.Execute();
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Fields(0).Value.toString(), kId1);
    }
    // An escape of two characters is an error on both sides, not silently cut to its first.
    ado::Command twoCharacters(conn, u"SELECT ID FROM Elem WHERE Titel LIKE ? ESCAPE 'ab'"_s);
    twoCharacters.Append(ado::adVarWChar);
    twoCharacters.Parameters(0).Value = u"100%"_s;
    EXPECT_THROW(twoCharacters.Execute(), ado::DatabaseError);
}

TEST_P(AdoBackend, OneCommandRunsOneStatementOnly)
{
    insert(kId1, u"x"_s, 1);
    // The whole text is refused, so not even the part after the semicolon runs; the count of 1
    // below shows that the row is still there.
    EXPECT_THROW(conn.Execute(u"SELECT 1; DELETE FROM Elem"_s), ado::DatabaseError);
    EXPECT_EQ(count(), 1);
}

TEST_P(AdoBackend, CommandsOfAClosedConnectionRaiseInsteadOfCrashing)
{
    ado::Command cmd(conn, u"SELECT COUNT(*) FROM Elem"_s);
    // Runs once first, so the command already holds a prepared statement when its connection is
    // closed.
    EXPECT_EQ(cmd.Execute().Fields(0).Value.toInt(), 0);
    // Takes the name away from TearDown: this test drops the schema itself over a reopened
    // connection, and a second drop would fail.
    const QString schema = std::exchange(m_schema, {});
    conn.Close();
    try {
        cmd.Execute();
        FAIL() << "ran on a closed connection";
    } catch (const ado::DatabaseError &e) {
        EXPECT_EQ(e.Number, ado::adErrObjectClosed);
    }
    EXPECT_THROW(conn.Execute(u"SELECT 1"_s), ado::DatabaseError);
    if (!schema.isEmpty()) {
        ado::ConnectionOptions options;
        options.provider = ado::Provider::PostgreSQL;
        options.dataSource = qx::test::testPgConnection();
        conn.Open(options);
        conn.ExecuteScript(u"DROP SCHEMA %1 CASCADE"_s.arg(schema));
    }
}

TEST_P(AdoBackend, AnInterruptStopsEveryStatementUntilItIsCleared)
{
    insert(kId1, u"x"_s, 1);
    ado::Command cmd(conn, u"SELECT COUNT(*) FROM Elem"_s);
    // Asked before the statement starts: it is not lost on the statement that comes.
    conn.Interrupt();
    EXPECT_THROW(cmd.Execute(), ado::DatabaseError);
    // The interrupt is a state and not a single event: the statement it stopped does not use it
    // up, so the next one fails too.
    EXPECT_THROW(conn.Execute(u"SELECT 1"_s), ado::DatabaseError);
    conn.ClearInterrupt();
    // The refused command is still usable and needs no new preparation by the caller.
    EXPECT_EQ(cmd.Execute().Fields(0).Value.toInt(), 1);
    EXPECT_EQ(count(), 1);
}

TEST_P(AdoBackend, AStatementPastTheTimeLimitIsCancelledAndTheLimitCanBeLifted)
{
    const bool sqlite = GetParam() == ado::Provider::SQLite;
    // SQLite has no sleep function in SQL, so a recursion without an end keeps it busy; PostgreSQL
    // sleeps for 30 seconds, far beyond the limit.
    const QString endless
            = sqlite ? u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                       u"SELECT COUNT(*) FROM n"_s
                     : u"SELECT pg_sleep(30)"_s;
    const QString someWork
            = sqlite ? u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       u"LIMIT 300000) SELECT COUNT(*) FROM n"_s
                     : u"SELECT pg_sleep(0.3)"_s;
    // The limit is in milliseconds: 100 appears as "0.1 seconds" in the message checked below.
    conn.SetStatementTimeLimit(100);
    QElapsedTimer clock;
    clock.start();
    try {
        conn.Execute(endless);
        FAIL() << "an endless statement ended";
    } catch (const ado::DatabaseError &e) {
        EXPECT_EQ(e.Kind, ado::ErrorKind::TimedOut);
        EXPECT_EQ(e.Number, ado::DB_E_ABORTLIMITREACHED);
        EXPECT_TRUE(e.Description.contains(u"0.1 seconds"_s)) << e.Description.toStdString();
    }
    // Wide enough for a slow machine, yet far below the 30 seconds the sleep would take without a
    // limit.
    EXPECT_LT(clock.elapsed(), 3000);
    // Each statement has the whole limit: the one that failed does not count against the next.
    insert(kId1, u"x"_s, 1);
    EXPECT_EQ(count(), 1);
    // Zero lifts the limit. The PostgreSQL statement that follows sleeps 0.3 seconds, three times
    // the former limit, and would fail if it still applied.
    conn.SetStatementTimeLimit(0);
    conn.Execute(someWork);
}

// The name function makes the tests end in /SQLite and /PostgreSQL instead of /0 and /1, so a
// filter can pick one backend.
INSTANTIATE_TEST_SUITE_P(Backends,
                         AdoBackend,
                         testing::Values(ado::Provider::SQLite, ado::Provider::PostgreSQL),
                         [](const auto &info) {
                             return info.param == ado::Provider::SQLite ? std::string("SQLite")
                                                                        : std::string("PostgreSQL");
                         });

// --- SQLite only ---------------------------------------------------------------------------------

namespace {

// A SQLite file made outside our layer, holding the table T (A INTEGER).
void createFileWithTable(const QString &path)
{
    sqlite3 *db = nullptr;
    // Opened with the create flag, which the layer itself does not use for a missing file.
    sqlite3_open_v2(QFile::encodeName(path).constData(),
                    &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_exec(db, "CREATE TABLE T (A INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

TEST(AdoSqlite, OpeningNeverCreatesAMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"missing.qxr"_s);
    ado::Connection conn;
    ado::ConnectionOptions options;
    options.dataSource = path;
    try {
        conn.Open(options);
        FAIL() << "opened a missing file";
    } catch (const ado::DatabaseError &e) {
        EXPECT_EQ(e.Kind, ado::ErrorKind::NotFoundOrDenied);
        EXPECT_EQ(e.Number, ado::E_FAIL);
        EXPECT_TRUE(e.Description.contains(path));
    }
    // The failed Open must not leave an empty file behind, which a later start could take for a
    // database.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(conn.State(), ado::adStateClosed);
    // The error list is filled even though the connection never came to be open.
    EXPECT_EQ(conn.errors().Count(), 1);
}

TEST(AdoSqlite, ForeignFilesAreAnUnrecognizedFormat)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        // The empty file is the harder case: SQLite itself accepts zero bytes as a new, empty
        // database, so the layer has to refuse it.
        QByteArray content;
    } files[] = {{"text.qxr", "This is no database at all, just some text.\n"}, {"empty.qxr", ""}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.content);
        file.close();
        ado::Connection conn;
        ado::ConnectionOptions options;
        options.dataSource = path;
        try {
            conn.Open(options);
            ADD_FAILURE() << "opened a foreign file";
        } catch (const ado::DatabaseError &e) {
            EXPECT_EQ(e.Kind, ado::ErrorKind::UnrecognizedFormat);
            EXPECT_EQ(e.Number, ado::E_FAIL);
            EXPECT_TRUE(
                    e.Description.contains(u"Unrecognized database format"_s, Qt::CaseInsensitive));
        }
        QFile check(path);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        // Reads the bytes again to show that the attempt wrote no database header into a file that
        // is not ours.
        EXPECT_EQ(check.readAll(), f.content); // untouched
    }
}

TEST(AdoSqlite, SecondConnectionWaitsForTheLockThenReportsBusy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shared.qxr"_s);
    createFileWithTable(path);

    ado::ConnectionOptions options;
    options.dataSource = path;
    // A short wait, so the refused write below fails after about 50 ms.
    options.busyTimeoutMs = 50;
    ado::Connection first, second;
    first.Open(options);
    second.Open(options);
    first.BeginTrans();
    // The insert takes the file's write lock and keeps it until the commit, since SQLite allows a
    // single writer.
    first.Execute(u"INSERT INTO T VALUES (1)"_s);
    try {
        second.Execute(u"INSERT INTO T VALUES (2)"_s);
        FAIL() << "wrote past another connection's lock";
    } catch (const ado::DatabaseError &e) {
        EXPECT_EQ(e.Kind, ado::ErrorKind::Busy);
    }
    first.CommitTrans();
    // The same statement goes through once the lock is gone, so Busy has left the second
    // connection usable.
    second.Execute(u"INSERT INTO T VALUES (2)"_s);
    EXPECT_EQ(first.Execute(u"SELECT COUNT(*) FROM T"_s).Fields(0).Value.toInt(), 2);
    // SQLite leaves foreign keys off by default and sets them per connection, so a 1 means that
    // opening switched them on.
    EXPECT_EQ(first.Execute(u"PRAGMA foreign_keys"_s).Fields(0).Value.toInt(), 1);
    EXPECT_EQ(first.Execute(u"PRAGMA journal_mode"_s).Fields(0).Value.toString(), u"delete"_s);
}

// A background reader lets a writer in when the writer's busy handler asks it to: the write
// goes through long before its busy timeout, without an error.
TEST(AdoSqlite, AWriterMeetingALockTellsItsBusyHandlerBeforeItWaits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shared.qxr"_s);
    createFileWithTable(path);

    ado::ConnectionOptions options;
    options.dataSource = path;
    // Twice the time allowed below. A writer that merely waited for its timeout would miss the
    // 10000 ms mark.
    options.busyTimeoutMs = 20000;
    ado::Connection writer, reader;
    writer.Open(options);
    reader.Open(options);
    // In rollback-journal mode a writer cannot commit while another connection holds a shared
    // lock, and within a transaction the reader keeps that lock after its SELECT.
    reader.BeginTrans();
    reader.Execute(u"SELECT COUNT(*) FROM T"_s); // holds the file's shared lock from here on
    int calls = 0;
    writer.SetBusyHandler([&] {
        ++calls;
        // The handler may be called more than once, and CommitTrans without a transaction raises
        // an error, so the level is checked first.
        if (reader.transactionLevel() > 0)
            reader.CommitTrans();
    });
    QElapsedTimer clock;
    clock.start();
    writer.Execute(u"INSERT INTO T VALUES (1)"_s);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(reader.transactionLevel(), 0);
    EXPECT_EQ(reader.Execute(u"SELECT COUNT(*) FROM T"_s).Fields(0).Value.toInt(), 1);

    // Without a lock in the way the handler is not called.
    calls = 0;
    // The reader's last SELECT ran outside a transaction and released its lock, so nothing stands
    // in the writer's way.
    writer.Execute(u"INSERT INTO T VALUES (2)"_s);
    EXPECT_EQ(calls, 0);
}

TEST(AdoSqlite, AFileCannotRewriteItsOwnSchemaAndItsSchemaIsNotTrusted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"foreign.qxr"_s);
    createFileWithTable(path);

    ado::ConnectionOptions options;
    options.dataSource = path;
    ado::Connection conn;
    conn.Open(options);
    // With 0, SQLite bars views and triggers stored in the file from calling functions that are
    // not marked as harmless.
    EXPECT_EQ(conn.Execute(u"PRAGMA trusted_schema"_s).Fields(0).Value.toInt(), 0);
    conn.Execute(u"PRAGMA writable_schema=ON"_s);
    EXPECT_THROW(conn.Execute(u"UPDATE sqlite_master SET sql='CREATE TABLE T (B)' WHERE name='T'"_s),
                 ado::DatabaseError);
    EXPECT_EQ(conn.Execute(u"SELECT sql FROM sqlite_master WHERE name='T'"_s).Fields(0).Value,
              QVariant(u"CREATE TABLE T (A INTEGER)"_s));
}

TEST(AdoSqlite, ALookAtAFileKeepsItAndItsWriteAheadJournalByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"received.qxr"_s);
    createFileWithTable(path);
    // A copy taken while another program had the file open: its last row only in the journal.
    const QString copy = dir.filePath(u"copy.qxr"_s);
    {
        ado::ConnectionOptions options;
        options.dataSource = path;
        ado::Connection writer;
        // The writer stays open until both files are copied. Closing the last connection would
        // move the journal into the database and delete it.
        writer.Open(options);
        writer.Execute(u"PRAGMA journal_mode=WAL"_s);
        // Without automatic checkpoints the row 7 stays in the journal, so a reader of the copy
        // finds it only by reading the -wal file as well.
        writer.Execute(u"PRAGMA wal_autocheckpoint=0"_s);
        writer.Execute(u"INSERT INTO T VALUES (7)"_s);
        ASSERT_TRUE(QFile::copy(path, copy));
        ASSERT_TRUE(QFile::copy(path + u"-wal"_s, copy + u"-wal"_s));
    }
    // An unreadable file gives an empty hash. The assertion below rules that out for the journal,
    // or two missing journals would compare as equal.
    const auto hash = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly)
                       ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                       : QByteArray();
    };
    const QByteArray before = hash(copy), journalBefore = hash(copy + u"-wal"_s);
    ASSERT_FALSE(journalBefore.isEmpty());
    {
        ado::ConnectionOptions options;
        options.dataSource = copy;
        // In this mode the connection has to read the journal's row, refuse writes, and create no
        // -shm file beside the database even while it is open.
        options.inspectOnly = true;
        ado::Connection look;
        look.Open(options);
        EXPECT_EQ(look.Execute(u"SELECT A FROM T"_s).Fields(0).Value.toInt(), 7);
        EXPECT_THROW(look.Execute(u"INSERT INTO T VALUES (8)"_s), ado::DatabaseError);
        EXPECT_FALSE(QFile::exists(copy + u"-shm"_s));
    }
    EXPECT_EQ(hash(copy), before);
    EXPECT_EQ(hash(copy + u"-wal"_s), journalBefore);
    EXPECT_FALSE(QFile::exists(copy + u"-shm"_s));
    // Opened for work, the same file takes the journal in as usual.
    ado::ConnectionOptions options;
    options.dataSource = copy;
    {
        // The normal opening may change the files: when this last connection closes, the journal
        // is taken into the database and removed, which sets up the next case.
        ado::Connection work;
        work.Open(options);
        EXPECT_EQ(work.Execute(u"SELECT A FROM T"_s).Fields(0).Value.toInt(), 7);
    }
    // A file in write-ahead mode without a journal beside it: the look leaves none behind.
    ASSERT_FALSE(QFile::exists(copy + u"-wal"_s));
    options.inspectOnly = true;
    {
        ado::Connection look;
        look.Open(options);
        // The database header still says write-ahead mode although no journal lies beside the
        // file.
        EXPECT_EQ(look.Execute(u"PRAGMA journal_mode"_s).Fields(0).Value.toString(), u"wal"_s);
    }
    // The pattern would also match copy.qxr-wal and copy.qxr-shm, so a list of one name shows that
    // neither was left.
    EXPECT_EQ(QDir(dir.path()).entryList({u"copy.qxr*"_s}, QDir::Files), QStringList{u"copy.qxr"_s});
}

// --- PostgreSQL only ------------------------------------------------------------------------------

TEST(AdoPostgres, EachCommandHasItsOwnPreparedStatementReleasedWithIt)
{
    QX_REQUIRE_PG(pg);
    ado::Connection conn;
    ado::ConnectionOptions options;
    options.provider = ado::Provider::PostgreSQL;
    options.dataSource = pg;
    conn.Open(options);
    // The view lists the statements of the current session only. The tests compare with the number
    // taken before, so whatever the counting query adds is in both figures.
    auto prepared = [&] {
        return conn.Execute(u"SELECT COUNT(*) FROM pg_prepared_statements"_s).Fields(0).Value.toInt();
    };
    const int before = prepared();
    {
        ado::Command a(conn, u"SELECT ?::int + 1"_s);
        // The same text as a's, on purpose: the two must not share a statement, or one command's
        // release would take the other's away.
        ado::Command b(conn, u"SELECT ?::int + 1"_s);
        a.Append(ado::adInteger);
        b.Append(ado::adInteger);
        a.Parameters(0).Value = 1;
        b.Parameters(0).Value = 41;
        EXPECT_EQ(a.Execute().Fields(0).Value.toInt(), 2);
        EXPECT_EQ(b.Execute().Fields(0).Value.toInt(), 42);
        EXPECT_EQ(a.Execute().Fields(0).Value.toInt(), 2);
        // Three executions but two commands: running a again reuses its statement instead of
        // preparing another.
        EXPECT_EQ(prepared(), before + 2);
    }
    // Both commands ended with the block, and the session must not keep their statements.
    EXPECT_EQ(prepared(), before);
}

TEST(AdoPostgres, RefusedLoginAndMissingServerAreTold)
{
    QX_REQUIRE_PG(pg);
    ado::Connection conn;
    ado::ConnectionOptions options;
    options.provider = ado::Provider::PostgreSQL;
    options.dataSource = pg;
    // The role comes from the option and not from the data source, and the message has to name it.
    options.user = u"nobody_here"_s;
    try {
        conn.Open(options);
        FAIL() << "an unknown role logged in";
    } catch (const ado::DatabaseError &e) {
        EXPECT_EQ(e.Kind, ado::ErrorKind::LoginRefused);
        EXPECT_EQ(e.Number, ado::DB_SEC_E_AUTH_FAILED);
        EXPECT_TRUE(e.Description.contains(u"Registration for the user 'nobody_here'"_s));
    }
    // Cleared so that the next failure comes from the missing server and not from the unknown
    // role.
    options.user.clear();
    // A port on which no server is expected, with a timeout of 2 seconds so that the attempt
    // cannot hang.
    options.dataSource = u"host=127.0.0.1 port=1 connect_timeout=2"_s;
    try {
        conn.Open(options);
        FAIL() << "connected to a closed port";
    } catch (const ado::DatabaseError &e) {
        EXPECT_EQ(e.Number, ado::E_FAIL);
        EXPECT_TRUE(e.Description.contains(u"not exist or access denied"_s));
    }
}

} // namespace
