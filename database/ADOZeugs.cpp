/*
 * Opens file or server connections, runs statements into recordsets and turns database failures
 * into message boxes. A caught error is first copied by noteError into the shared platform::Err(),
 * from which DatabaseErrorReport takes the number. OpenConnection lets OpenFailureReport choose
 * between a plain warning, the general error report and silence, while OpenRecordset uses the
 * general report or none. The functions that build the texts show nothing themselves; showWarning
 * does that.
 */
#include "ADOZeugs.h"
#include "MemoSchema.h"

#include <core/GlobalMessages.h>
#include <platform/ado/AdoError.h>
#include <platform/runtime/ComError.h>

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace qx::ADOZeugs {

namespace ado = platform::ado;

namespace {

constexpr int vbExclamation = 48;
const QString CrLf = u"\r\n"_s;

// Has to run before DatabaseErrorReport, which reads the number from here and clears it
// afterwards. After a plain warning, or with reportErrors off, the error stays here for the caller
// to read.
void noteError(const platform::ComError &e)
{
    platform::ErrObject &err = platform::Err();
    err.Number = e.Number;
    err.Description = e.Description;
    err.Source = e.Source;
    err.Line = int(e.Where.line());
}

void showWarning(const Message &message)
{
    QApplication::beep();
    Global::ShowMsg(message.text, vbExclamation, message.title);
}

} // namespace

Message DatabaseErrorMessage(const QString &name,
                             int number,
                             const QString &errorText,
                             const ado::Errors *errors)
{
    Message m;
    m.title = u"Error on DB execute: '"_s + name + u"'"_s;
    // Only a real duplicate key gets the duplicate-record text; other failures that share its
    // number keep their own text.
    bool duplicate = false;
    // The number alone does not prove a duplicate, so the connection's list must hold an entry of
    // that kind; without a list the general text is used.
    if (number == ado::E_FAIL && errors) {
        for (const ado::AdoError &e : *errors)
            duplicate = duplicate || e.Kind == ado::ErrorKind::DuplicateKey;
    }
    if (duplicate) {
        m.text = u"You can not save the record. You have attempted to enter"_s + CrLf
                 + u"an existing record (or a clear field) twice."_s + CrLf + CrLf
                 + u"Check your entry and change it accordingly."_s;
        return m;
    }
    m.text = u"Error "_s + QString::number(number) + CrLf + errorText + CrLf;
    if (errors) {
        for (const ado::AdoError &e : *errors) {
            // An entry with the reported number is left out, since that number already heads the
            // text.
            if (e.Number != number)
                m.text += u"ADOErr: "_s + QString::number(e.Number) + u"   JetErr: "_s + e.SQLState
                          + CrLf + e.Description;
        }
    }
    return m;
}

void DatabaseErrorReport(ado::Connection *conn, const QString &name, const QString &errorText)
{
    // The text is built first because it draws on both the shared error and the connection's list,
    // which are cleared below.
    const Message m = DatabaseErrorMessage(name,
                                           platform::Err().Number,
                                           errorText,
                                           conn ? &conn->errors() : nullptr);
    showWarning(m);
    platform::Err().Clear();
    if (conn)
        conn->errors().Clear();
}

OpenFailure OpenFailureReport(int n, const QString &d, const QString &dataSource, bool isFile)
{
    // Lets one German search text match a description written with spaces or with underscores:
    // "existiert nicht oder" becomes "existiert_nicht_oder". The English texts are looked for in
    // the unchanged description.
    const QString d_ = QString(d).replace(u' ', u'_');
    OpenFailure f;
    if (isFile && n == ado::DB_E_DAMAGEDFILE) {
        f.action = OpenFailure::Warning;
        f.message.title = u"Error while opening..."_s;
        f.message.text = u"The Memo-Database is damaged and cannot be opened:"_s + u"\r\r'"_s
                         + dataSource + u"'."_s + u"\r\r"_s + d;
        return f;
    }
    const bool notExistOrDenied = d_.contains(u"existiert_nicht_oder_Zugriff_verweigert"_s,
                                              Qt::CaseInsensitive)
                                  || d.contains(u"not exist or access denied"_s,
                                                Qt::CaseInsensitive);
    // Any number other than the two listed gets the general report, unless the description says
    // that access was denied. After this test, a number other than E_FAIL can only mean a login
    // problem, and E_FAIL is left for the branches further down.
    if (!notExistOrDenied && n != ado::E_FAIL && n != ado::DB_SEC_E_AUTH_FAILED) {
        f.action = OpenFailure::ErrorReport;
        return f;
    }
    if (n != ado::E_FAIL) {
        f.action = OpenFailure::Warning;
        f.message.title = u"("_s + QString::number(n) + u") Error during login."_s;
        f.message.text = d.contains(u"Registration for the user"_s)
                                 ? u"The server application was rejected."_s + u"\r\r"_s
                                           + u"Please check the administrative server access data."_s
                                 : d;
        return f;
    }
    // The action is still Nothing here, so OpenConnection shows no box and only returns false.
    if (!isFile)
        return f; // the central connection's caller reports it
    f.action = OpenFailure::Warning;
    f.message.title = u"Error while opening..."_s;
    if (d_.contains(u"Nicht_erkennbares_Datenbankformat"_s, Qt::CaseInsensitive)
        || d.contains(u"Unrecognized Database Format"_s, Qt::CaseInsensitive)) {
        f.message.text = u"Unknown Memo-Database format:"_s + u"\r\r'"_s + dataSource + u"'."_s;
    } else {
        f.message.text = u"The Memo-Database could not be opened:"_s + u"\r\r'"_s + dataSource
                         + u"'."_s + u"\r\r"_s + d;
    }
    return f;
}

bool OpenConnection(std::unique_ptr<ado::Connection> &conn,
                    const QString &dataSource,
                    const QString &password,
                    const QString &user,
                    bool readOnly,
                    bool inspectOnly)
{
    // The user name decides the backend: the marker user means an SQLite file, and any other name
    // is a login on the PostgreSQL server.
    const bool isFile = user == MemoSchema::JetMarkerUser;
    ado::ConnectionOptions options;
    options.dataSource = dataSource;
    if (isFile) {
        options.provider = ado::Provider::SQLite;
        options.readOnly = readOnly;
        options.inspectOnly = inspectOnly;
    } else {
        options.provider = ado::Provider::PostgreSQL;
        options.catalog = u"Quillmain"_s;
        options.user = user;
        options.password = password;
    }
    // Opened in a local object, so a failure leaves the caller's connection as it was. The object
    // outlives the catch block, which lets the report read its error list.
    auto opened = std::make_unique<ado::Connection>();
    try {
        opened->Open(options);
    } catch (const ado::DatabaseError &e) {
        noteError(e);
        const OpenFailure f = OpenFailureReport(e.Number, e.Description, dataSource, isFile);
        if (f.action == OpenFailure::ErrorReport)
            DatabaseErrorReport(opened.get(), u"Open Database"_s, e.Description);
        else if (f.action == OpenFailure::Warning)
            showWarning(f.message);
        return false;
    }
    conn = std::move(opened);
    return true;
}

bool OpenRecordset(ado::Connection &conn,
                   ado::Recordset &rs,
                   const QString &source,
                   ado::CursorType,
                   ado::LockType,
                   ado::CursorLocation,
                   bool reportErrors)
{
    if (rs.State() == ado::adStateOpen)
        rs.Close();
    try {
        // The assignment happens only when the statement succeeds; after a failure rs does not
        // hold the earlier result either, because it was closed above.
        rs = conn.Execute(source);
        return true;
    } catch (const platform::ComError &e) {
        noteError(e);
        if (reportErrors)
            DatabaseErrorReport(&conn, u"OpenRecordset"_s, e.Description);
        return false;
    }
}

QString DoubleApostrophes(const QString &text)
{
    // No length limit: the search positions are not 16-bit here.
    QString out = text;
    // "O'Neil" becomes "O''Neil". The enclosing quotes are not added, so the caller writes them,
    // and text passed through twice would end up with four apostrophes.
    return out.replace(u'\'', u"''"_s);
}

} // namespace qx::ADOZeugs
