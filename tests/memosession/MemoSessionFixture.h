// A memo session bound to a memo database of either kind, for the tests of the memo window.
#pragma once

#include "MemoDatabases.h"

#include <memosession/MemoSession.h>
#include <memosession/MemoSessionSetup.h>
#include <platform/ado/Command.h>
#include <platform/runtime/VBDates.h>

#include <QDate>

namespace qx::test {

inline int todayDayNumber()
{
    return platform::vb::OleDayNumber(QDate::currentDate());
}

// Facts as the openers hand them over, borrowing the fixture's connection.
inline OpenedMemoDatabase openedDatabase(platform::ado::Connection &conn,
                                         bool isSQL,
                                         int aktDBID,
                                         const QString &path = QStringLiteral("/tmp/Prüfung.qxr"))
{
    OpenedMemoDatabase d;
    d.sharedConnection = &conn;
    d.IsSQL = isSQL;
    d.sPfad_or_SQLMemoDB = isSQL ? MemoSchema::FamilyBaseName(aktDBID) : path;
    d.sCaption = QStringLiteral("Prüfung");
    d.ServerDatum = todayDayNumber();
    d.sDBID = isSQL ? QString::number(aktDBID) : QString();
    return d;
}

class MemoSessionTest : public EitherMemoDatabase
{
protected:
    void SetUp() override
    {
        EitherMemoDatabase::SetUp();
        SqlSessionNumber = 0;
    }

    // A session of login on the fixture's database (a new program run each time).
    std::unique_ptr<MemoSession> bind(const QString &login)
    {
        SqlSessionNumber = 0;
        auto s = std::make_unique<MemoSession>();
        OpenedMemoDatabase d = openedDatabase(conn(), isSQL(), aktDBID);
        MemoSessionSetup::BindDatabase(*s, d, login);
        return s;
    }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        platform::ado::Command cmd(conn(), sql);
        for (const QVariant &p : params)
            cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = p;
        const platform::ado::Recordset rs = cmd.Execute();
        return rs.IsEOF() ? QVariant() : rs.Value(0);
    }

    void run(const QString &sql, const QVariantList &params = {})
    {
        platform::ado::Command cmd(conn(), sql);
        for (const QVariant &p : params)
            cmd.Parameters(cmd.Append(p.typeId() == QMetaType::Int ? platform::ado::adInteger
                                                                   : platform::ado::adVarChar))
                    .Value
                    = p;
        cmd.Execute();
    }
};

} // namespace qx::test
