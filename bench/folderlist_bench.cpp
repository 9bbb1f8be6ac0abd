// Filling the memo window's list view with a folder of 10,000 elements: the statement on a
// memo file, the records with the grouping's captions, the populate and the first paint.
#include "QtBenchmarkMain.h"

#include <database/MemoSchema.h>
#include <memowindow/FolderListRows.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/reportlist/ReportList.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
namespace Rows = qx::FolderListRows;

namespace {

constexpr int Children = 10000;

// The connection is declared after the directory and so is destroyed before it, which closes the
// file before its folder is removed.
struct Database
{
    QTemporaryDir dir;
    ado::Connection conn;
    QString folder = qx::MemoSchema::NewGuid();
};

// Opens the file on the first call and returns the same open database afterwards. The copied
// template also takes over the permissions of its source, so write access is set before the
// inserts need it.
Database &database()
{
    static Database d;
    if (d.conn.State() == ado::adStateClosed) {
        const QString path = d.dir.filePath(u"bench.qxr"_s);
        QFile::copy(QStringLiteral(QX_BIN_DIR) + u"/res/mem.tpl"_s, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ado::ConnectionOptions options;
        options.dataSource = path;
        d.conn.Open(options);
    }
    return d;
}

// Must run once per database, as it inserts two users with fixed IDs.
void fillFolder(Database &d)
{
    const int types[] = {2, 10, 15, 18, 21};
    const QString users[] = {u"{A0000000-0000-4000-8000-00000000000A}"_s,
                             u"{B0000000-0000-4000-8000-00000000000B}"_s};
    d.conn.Execute(u"INSERT INTO Benutzer (ID, WinUsr, Fullname) VALUES ('%1','a','Anna Müller'),"
                   u"('%2','b','Bert O''Neil')"_s.arg(users[0], users[1]));
    // One transaction around all the inserts spares a commit for each of the 10,000 rows.
    d.conn.BeginTrans();
    ado::Command cmd(d.conn,
                     u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,FirstEdit,FirstUsr,LastEdit,"
                     u"LastUsr) VALUES(?,?,?,?,?,?,?,?,?)"_s);
    // The types follow the order of the column list, and the indexes 0 to 8 below rely on that
    // order.
    for (ado::DataType type : {ado::adGUID, ado::adGUID, ado::adSmallInt, ado::adTinyInt,
                               ado::adVarChar, ado::adDate, ado::adGUID, ado::adDate, ado::adGUID})
        cmd.Append(type);
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0));
    for (int i = 0; i < Children; ++i) {
        cmd.Parameters(0).Value = qx::MemoSchema::NewGuid();
        cmd.Parameters(1).Value = d.folder;
        cmd.Parameters(2).Value = i + 1;
        cmd.Parameters(3).Value = types[i % 5];
        // 7919 shares no factor with 10,000, so each number from 0 to 9999 turns up exactly once
        // but out of order: 0, 7919, 5838 and so on.
        cmd.Parameters(4).Value = u"Element Nr. %1 über die Straße"_s.arg((i * 7919) % Children);
        cmd.Parameters(5).Value = start.addSecs(qint64(i) * 3541);
        cmd.Parameters(6).Value = users[i % 2];
        // The edit step is about twice the creation step, so no element is edited before it was
        // created.
        cmd.Parameters(7).Value = start.addSecs(qint64(i) * 7013);
        // The last user changes every three rows while the first user alternates, so all four
        // pairings occur within six rows.
        cmd.Parameters(8).Value = users[(i / 3) % 2];
        cmd.Execute();
    }
    d.conn.CommitTrans();
}

void BM_ShowFolderOfTenThousand(benchmark::State &state)
{
    Database &d = database();
    // The static runs the fill once, although this function is entered again for every grouping
    // and possibly several times for each.
    static const bool filled = (fillFolder(d), true);
    Q_UNUSED(filled)
    const auto grouping = Rows::Grouping(state.range(0));
    qx::platform::ReportList list;
    Rows::CreateColumns(list, 150);
    list.resize(1000, 700);
    list.show();
    for (auto _ : state) {
        list.clearRecords();
        // Every grouping but None groups by the same column, ColType; AddRecords is what learns
        // which grouping was asked for.
        list.setGroupOrder(grouping == Rows::Grouping::None
                                   ? qx::platform::ReportOrder{}
                                   : qx::platform::ReportOrder{{Rows::ColType, true}});
        ado::Recordset rs = Rows::ReadChildren(d.conn, u"Memos"_s, false, d.folder);
        Rows::AddRecords(list, rs, grouping);
        list.populate();
        // repaint() paints at once, where update() would leave the painting to a later event
        // outside the measured round.
        list.view()->viewport()->repaint();
        benchmark::DoNotOptimize(list.rowCount());
    }
}
BENCHMARK(BM_ShowFolderOfTenThousand)
        ->Arg(int(Rows::Grouping::None))
        ->Arg(int(Rows::Grouping::Type))
        ->Arg(int(Rows::Grouping::DateCreated))
        ->Arg(int(Rows::Grouping::Creator))
        ->ArgName("grouping")
        ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
