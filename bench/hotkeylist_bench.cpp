// The hot-key list on a memo file with 5000 hot keys on memos three folders deep: the rows with
// their key texts and paths read, as the list's load does. Target: under 1 s.
//   build/bench/hotkeylist_bench
#include <features/options/HotkeyListRows.h>

#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

// With 50 folders this puts 100 memos into each.
constexpr int HotKeys = 5000;
constexpr int Folders = 50;

// Owns a filled memo file and a session on it. The constructor must open the connection before
// fill() writes through it.
class HotKeyFile
{
public:
    HotKeyFile()
        : path(dir.filePath(u"hotkeys.qxr"_s))
    {
        QFile::copy(QStringLiteral(QX_BIN_DIR "/res/mem.tpl"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ado::ConnectionOptions options;
        options.dataSource = path;
        conn.Open(options);
        fill();
        session.DB = &conn;
        session.MemoTable = u"Memos"_s;
        session.UserID = owner;
    }

    // The order of these members matters. The path is built from the directory, and destruction
    // runs backwards, so the session goes before the connection it points to, and the connection
    // before the directory with its file. The owner has its value before the constructor's body
    // runs, so fill() can already use it.
    QTemporaryDir dir;
    QString path;
    ado::Connection conn;
    qx::MemoSession session;
    const QString owner = qx::MemoSchema::NewGuid();

private:
    void fill()
    {
        conn.BeginTrans();
        ado::Command element(conn,
                             u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,FirstEdit,LastEdit) "
                             u"VALUES(?,?,?,?,?,?,?)"_s);
        element.Append(ado::adGUID);
        element.Append(ado::adGUID);
        element.Append(ado::adSmallInt);
        element.Append(ado::adTinyInt);
        element.Append(ado::adVarWChar, 255);
        element.Append(ado::adDate);
        element.Append(ado::adDate);
        // The last two columns are fixed at 0 in the statement, so four parameters are enough.
        ado::Command key(conn,
                         u"INSERT INTO Memos_TP (MemoID,OwnerID,KeyA,KeyB,Format,IsGlobal) "
                         u"VALUES(?,?,?,?,0,0)"_s);
        key.Append(ado::adGUID);
        key.Append(ado::adGUID);
        key.Append(ado::adInteger);
        key.Append(ado::adInteger);
        const QDateTime when(QDate(2022, 1, 1), QTime(9, 0));
        // Inserts one element and returns its new ID, which lets the caller use it as the parent
        // of the next one.
        const auto add = [&](const QString &parent, int pos, int type, const QString &title) {
            const QString id = qx::MemoSchema::NewGuid();
            element.Parameters(0).Value = id;
            element.Parameters(1).Value = parent;
            element.Parameters(2).Value = pos;
            element.Parameters(3).Value = type;
            element.Parameters(4).Value = title;
            element.Parameters(5).Value = when;
            element.Parameters(6).Value = when;
            element.Execute();
            return id;
        };
        QString folder;
        for (int i = 0; i < HotKeys; ++i) {
            // A new pair of folders starts at i = 0, 100, 200 up to 4900. The first pair comes at
            // i = 0, so the folder is set before any memo needs it. With the 5000 memos the loop
            // adds 5100 elements.
            if (i % (HotKeys / Folders) == 0) {
                const QString outer = add(qx::MemoSchema::RootID, i, 2, u"Outer %1"_s.arg(i));
                folder = add(outer, 1, 2, u"Inner %1"_s.arg(i));
            }
            const QString memo = add(folder, i, 10, u"Memo %1"_s.arg(i));
            key.Parameters(0).Value = memo;
            key.Parameters(1).Value = owner;
            // KeyA runs through 2 to 4 and KeyB through 0x41 to 0x5A. The pairs repeat after 78
            // memos, so i = 0 and i = 78 have the same keys for the same owner, and a key pair
            // does not identify a memo here.
            key.Parameters(2).Value = 2 + i % 3;
            key.Parameters(3).Value = 0x41 + i % 26;
            key.Execute();
        }
        conn.CommitTrans();
    }
};

void BM_ReadFiveThousandHotKeys(benchmark::State &state)
{
    // Built on the first entry and kept, so later entries read the same file and the filling stays
    // out of the timing.
    static HotKeyFile file;
    for (auto _ : state) {
        const QList<qx::HotkeyListRow> rows = qx::HotkeyListRows::Read(file.session, {});
        // A read that drops rows would look fast, so it is reported as an error instead of a time.
        if (rows.size() != HotKeys)
            state.SkipWithError("not every hot key was read");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadFiveThousandHotKeys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
