// A fresh server database for a benchmark, on the server that QX_BENCH_PG (or else QX_TEST_PG)
// names, with the central tables and one catalogue entry; dropped again at the end.
#pragma once

#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <platform/ado/Connection.h>

#include <QRandomGenerator>
#include <QString>

namespace qx::bench {

inline QString serverConnection()
{
    // An empty QX_BENCH_PG counts as unset and falls through to QX_TEST_PG. With neither set the
    // result is empty, which the server benchmarks test before they build a ServerDatabase.
    const QByteArray bench = qgetenv("QX_BENCH_PG");
    return QString::fromLocal8Bit(bench.isEmpty() ? qgetenv("QX_TEST_PG") : bench);
}

class ServerDatabase
{
public:
    ServerDatabase()
        : base(serverConnection())
        , name(QStringLiteral("qx_bench_%1")
                       .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')))
    {
        // The new database cannot be entered before it exists: this connection to the base creates
        // it, and the second one, inside it, sets it up.
        platform::ado::Connection maintenance;
        maintenance.Open(options(base));
        admin::ServerAdmin::CreateDatabase(maintenance, name);
        platform::ado::Connection conn;
        conn.Open(options(dataSource()));
        admin::ServerAdmin admin(conn);
        admin.Init();
        admin::CatalogueSpec entry;
        entry.title = QStringLiteral("Bench");
        number = admin.AddCatalogueEntry(entry);
        table = MemoSchema::FamilyBaseName(number);
    }
    // PostgreSQL does not drop the database a session is itself connected to, hence a connection
    // to the base. Declare connections to the database after this object, so that they close
    // first.
    ~ServerDatabase()
    {
        platform::ado::Connection maintenance;
        maintenance.Open(options(base));
        admin::ServerAdmin::DropDatabase(maintenance, name);
    }
    static platform::ado::ConnectionOptions options(const QString &source)
    {
        platform::ado::ConnectionOptions o;
        o.provider = platform::ado::Provider::PostgreSQL;
        o.dataSource = source;
        return o;
    }
    // Appended as a keyword, so the base has to be in keyword=value form, not a URI.
    QString dataSource() const { return base + QStringLiteral(" dbname=") + name; }

    QString base, name, table;
    int number = 0;
};

} // namespace qx::bench
