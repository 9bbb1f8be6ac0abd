/*
 * Checks how memo databases are opened and how failures become messages. DoubleApostrophes,
 * OpenFailureReport and DatabaseErrorMessage are compared with expected texts, while
 * OpenConnection, OpenRecordset and DatabaseErrorReport run against real files and servers, with
 * ShownMessages collecting the boxes. When OpenRecordset fails with reporting off, the number and
 * description stay in Err() and the provider's errors in the connection's list. Messages are built
 * from these, and DatabaseErrorReport empties both, so the tests read them before they report.
 */
#include "MemoDatabases.h"

#include <database/ADOZeugs.h>
#include <platform/runtime/ComError.h>

#include <QFile>
#include <QTemporaryDir>
#include <support/NetworkInstallation.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::ADOZeugs::OpenFailure;

namespace {

TEST(ADOZeugs, DoubleApostrophes)
{
    const struct
    {
        // Apostrophes that already stand in pairs are doubled too, so '' becomes ''''. The
        // function must therefore be applied only once to a text. The last case, 40000 in and
        // 80000 out, covers long input.
        QString in, out;
    } cases[] = {{u""_s, u""_s},
                 {u"'"_s, u"''"_s},
                 {u"''"_s, u"''''"_s},
                 {u"O'Neil"_s, u"O''Neil"_s},
                 {u"ohne"_s, u"ohne"_s},
                 {u"Müller's 'Küche'"_s, u"Müller''s ''Küche''"_s},
                 {QString(40000, u'\''), QString(80000, u'\'')}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.left(20).toStdString());
        EXPECT_EQ(qx::ADOZeugs::DoubleApostrophes(c.in), c.out);
    }
}

TEST(ADOZeugs, OpenFailureReportFollowsNumberAndText)
{
    const QString path = u"/home/jörg/Meine Memos.qxr"_s;
    const struct
    {
        int number;
        // The text counts beside the number. A failed login that speaks of the user's registration
        // gets the fixed rejection text, while the same number with "Cannot open database" shows
        // the provider's own words.
        QString description;
        // Decides what becomes of E_FAIL: the server case gives Nothing, while the file cases give
        // a Warning that names the path. An unrecognised format is detected from the English and
        // the German wording.
        bool isFile;
        OpenFailure::Action action;
        // Left empty where no warning is expected, because the loop compares them only for
        // Warning.
        QString title, text;
    } cases[] = {
            {ado::DB_E_ERRORSINCOMMAND, u"Syntax error"_s, false, OpenFailure::ErrorReport, {}, {}},
            {ado::DB_SEC_E_AUTH_FAILED,
             u"Registration for the user 'x' failed."_s,
             false,
             OpenFailure::Warning,
             u"(-2147217843) Error during login."_s,
             u"The server application was rejected.\r\rPlease check the administrative server access data."_s},
            {ado::DB_SEC_E_AUTH_FAILED,
             u"Cannot open database \"Quillmain\"."_s,
             false,
             OpenFailure::Warning,
             u"(-2147217843) Error during login."_s,
             u"Cannot open database \"Quillmain\"."_s},
            {ado::DB_E_NOTABLE,
             u"Server does not exist or access denied."_s,
             false,
             OpenFailure::Warning,
             u"(-2147217865) Error during login."_s,
             u"Server does not exist or access denied."_s},
            {ado::E_FAIL,
             u"Server does not exist or access denied."_s,
             false,
             OpenFailure::Nothing,
             {},
             {}},
            {ado::E_FAIL,
             u"Unrecognized database format '/x'."_s,
             true,
             OpenFailure::Warning,
             u"Error while opening..."_s,
             u"Unknown Memo-Database format:\r\r'/home/jörg/Meine Memos.qxr'."_s},
            {ado::E_FAIL,
             u"Nicht erkennbares Datenbankformat"_s,
             true,
             OpenFailure::Warning,
             u"Error while opening..."_s,
             u"Unknown Memo-Database format:\r\r'/home/jörg/Meine Memos.qxr'."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        const OpenFailure f = qx::ADOZeugs::OpenFailureReport(c.number,
                                                              c.description,
                                                              path,
                                                              c.isFile);
        EXPECT_EQ(f.action, c.action);
        if (c.action == OpenFailure::Warning) {
            EXPECT_EQ(f.message.title, c.title);
            EXPECT_EQ(f.message.text, c.text);
        }
    }
    // Any other failure of a file names the file and the reason.
    const OpenFailure other = qx::ADOZeugs::OpenFailureReport(ado::E_FAIL,
                                                              u"Could not find file."_s,
                                                              path,
                                                              true);
    EXPECT_EQ(other.action, OpenFailure::Warning);
    // Path and reason are looked for as parts of the text, so the wording around them is not fixed
    // here.
    EXPECT_TRUE(other.message.text.contains(u"'"_s + path + u"'"_s));
    EXPECT_TRUE(other.message.text.contains(u"Could not find file."_s));
}

TEST(ADOZeugs, ForeignFileIsAnUnknownMemoDatabaseFormat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Notizen ö.qxr"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name has the memo ending but the content is RTF, so the failure has to come from reading
    // the file. The space and the umlaut in the name must reach the message unchanged.
    file.write("{\\rtf1 this is a document, not a memo database}");
    file.close();

    qx::test::TempMemoFile other;
    // Starts with an unopened connection object instead of null, to show that a failed open leaves
    // the caller's pointer as it was.
    std::unique_ptr<ado::Connection> conn = std::make_unique<ado::Connection>();
    // Kept for comparing addresses only and not to be dereferenced, since a successful open
    // replaces the object it points to.
    ado::Connection *before = conn.get();
    qx::test::ShownMessages shown;
    EXPECT_FALSE(qx::ADOZeugs::OpenConnection(conn, path, u"pw"_s, u"~.~"_s));
    EXPECT_EQ(conn.get(), before); // kept what it held

    // The report is the format warning with the quoted path.
    EXPECT_EQ(shown.lines(),
              QStringList{u"Error while opening... Unknown Memo-Database format:\r\r'"_s + path
                          + u"'."_s});

    // The same variable now gets a file that does open, and only this success puts a new
    // connection in place.
    EXPECT_TRUE(qx::ADOZeugs::OpenConnection(conn, other.path(), u"pw"_s, u"~.~"_s));
    EXPECT_NE(conn.get(), before);
    EXPECT_FALSE(conn->isServer());
}

TEST(ADOZeugs, RefusedServerLoginShowsTheRejectionTexts)
{
    QX_REQUIRE_PG(pg);
    std::unique_ptr<ado::Connection> conn;
    // The warnings are shown (a box clears the pending error, as every box does).
    qx::test::ShownMessages shown;
    EXPECT_FALSE(qx::ADOZeugs::OpenConnection(conn, pg, u"geheim"_s, u"unbekannt"_s));
    // The pointer was null before the refused login and has to stay null, so callers can tell that
    // there is no connection.
    EXPECT_EQ(conn, nullptr);
    // Each box is compared as one string, the title and the text joined by a space.
    EXPECT_EQ(shown.boxes(),
              QStringList{u"(%1) Error during login. The server application was rejected."
                          u"\r\rPlease check the administrative server access data."_s
                                  .arg(ado::DB_SEC_E_AUTH_FAILED)});

    // The catalogue database of the installation is "Quillmain" unless the data source names one.
    shown.clear();
    // The section keeps what stands before " dbname=", so "host=h dbname=m" becomes "host=h" and
    // the default catalogue is tried. The box then has to name it.
    EXPECT_FALSE(
            qx::ADOZeugs::OpenConnection(conn, pg.section(u" dbname="_s, 0, 0), {}, u"postgres"_s));
    EXPECT_TRUE(shown.contains({u"Quillmain"_s})) << shown.boxes().join(u" | "_s).toStdString();
    // Same user and still no password, but with the database named again, so the missing name was
    // what made the call before fail.
    EXPECT_TRUE(qx::ADOZeugs::OpenConnection(conn, pg, {}, u"postgres"_s));
    ASSERT_NE(conn, nullptr);
    EXPECT_TRUE(conn->isServer());
}

// Its tests run for both kinds of memo database. conn() and table() hide which one is in use, so
// the SQL and the expected texts have to hold for either.
class ErrorReport : public qx::test::EitherMemoDatabase
{};

TEST_P(ErrorReport, DuplicateRecordTextOnlyForADuplicateKey)
{
    // A row with RootID is already in the table, so this insert violates the key.
    const QString insert = u"INSERT INTO %1 (ID, Titel) VALUES ('%2', 'Wurzel')"_s
                                   .arg(table(), qx::MemoSchema::RootID);
    // Without this, a number left by earlier work could be mistaken for the result of the call
    // below.
    qx::platform::Err().Clear();
    ado::Recordset rs;
    // With reporting off no box appears, and Err() and the connection's errors are still filled
    // for the checks that follow.
    EXPECT_FALSE(qx::ADOZeugs::OpenRecordset(conn(),
                                             rs,
                                             insert,
                                             ado::adOpenStatic,
                                             ado::adLockReadOnly,
                                             ado::adUseClient,
                                             /*reportErrors*/ false));
    // E_FAIL is a general failure, so the number alone does not reveal a duplicate. The
    // connection's error list, passed in below, makes the difference.
    EXPECT_EQ(qx::platform::Err().Number, ado::E_FAIL);
    const auto duplicate = qx::ADOZeugs::DatabaseErrorMessage(u"OpenRecordset"_s,
                                                              qx::platform::Err().Number,
                                                              qx::platform::Err().Description,
                                                              &conn().errors());
    EXPECT_EQ(duplicate.title, u"Error on DB execute: 'OpenRecordset'"_s);
    EXPECT_EQ(duplicate.text,
              u"You can not save the record. You have attempted to enter\r\n"
              "an existing record (or a clear field) twice.\r\n\r\n"
              "Check your entry and change it accordingly."_s);

    // Reporting clears the error and the connection's list.
    qx::test::ShownMessages shown;
    qx::ADOZeugs::DatabaseErrorReport(&conn(), u"OpenRecordset"_s, qx::platform::Err().Description);
    EXPECT_TRUE(shown.contains({u"Error on DB execute: 'OpenRecordset'"_s}));
    EXPECT_EQ(qx::platform::Err().Number, 0);
    EXPECT_EQ(conn().errors().Count(), 0);

    // Fails for another reason, a column that does not exist, so the general text with number and
    // description has to appear instead of the duplicate text.
    EXPECT_FALSE(qx::ADOZeugs::OpenRecordset(conn(),
                                             rs,
                                             u"SELECT Nichts FROM %1"_s.arg(table()),
                                             ado::adOpenStatic,
                                             ado::adLockReadOnly,
                                             ado::adUseClient,
                                             false));
    const auto other = qx::ADOZeugs::DatabaseErrorMessage(u"OpenRecordset"_s,
                                                          qx::platform::Err().Number,
                                                          qx::platform::Err().Description,
                                                          &conn().errors());
    EXPECT_TRUE(other.text.startsWith(u"Error "_s + QString::number(qx::platform::Err().Number)
                                      + u"\r\n"_s));
    EXPECT_TRUE(other.text.contains(qx::platform::Err().Description));

    EXPECT_TRUE(qx::ADOZeugs::OpenRecordset(conn(), rs, u"SELECT ID FROM %1"_s.arg(table())));
    // The two rows the table started with are still all there is, so the failed insert added
    // nothing.
    EXPECT_EQ(rs.RecordCount(), 2);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(ErrorReport);

TEST(ADOZeugs, ErrorReportListsTheProviderErrorsOfOtherNumbers)
{
    ado::Errors errors;
    // Has the same number as the error being reported, so the list leaves it out. Only the second
    // entry adds lines: its number, then 42P01 behind JetErr, then its text.
    errors.Append({-2147217900, u"same number"_s, u"42601"_s, {}, ado::ErrorKind::Syntax});
    errors.Append(
            {-2147217865, u"no such column: Nichts"_s, u"42P01"_s, {}, ado::ErrorKind::Syntax});
    const auto m = qx::ADOZeugs::DatabaseErrorMessage(u"Save"_s, -2147217900, u"Fehler"_s, &errors);
    EXPECT_EQ(m.text,
              u"Error -2147217900\r\nFehler\r\nADOErr: -2147217865   JetErr: 42P01\r\nno such column: Nichts"_s);
    // Without a connection an E_FAIL cannot be told apart, so it keeps its own text.
    const auto unknown = qx::ADOZeugs::DatabaseErrorMessage(u"Save"_s,
                                                            ado::E_FAIL,
                                                            u"locked"_s,
                                                            nullptr);
    // -2147467259 is E_FAIL as a decimal number. The text ends with the line break because there
    // are no provider errors to put behind it.
    EXPECT_EQ(unknown.text, u"Error -2147467259\r\nlocked\r\n"_s);
}

} // namespace
