// Loading the memo tree from a large memo file: the first level (100 folders), and expanding
// one folder of 1,000 children (query and nodes), on databases of 100,000 and 1,000,000
// elements. Both databases have the same first level and folders; the larger one holds its
// extra elements one level further down, so that the times show what the size costs.
#include "QtBenchmarkMain.h"

#include <tree/MemoTree.h>

#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace ado = qx::platform::ado;

namespace {

constexpr int TopFolders = 100;
constexpr int ChildrenPerFolder = 1000;
constexpr int SubFoldersPerFolder = ChildrenPerFolder / 10;
const QString User = u"{AAAAAAAA-0000-4000-8000-000000000001}"_s;

// folder: the top folder; child 0xFFFF is the folder itself; grandChild 0 is no grandchild.
QString elementId(int folder, int child, int grandChild = 0)
{
    return u"{%1-%2-%3-8000-000000000000}"_s.arg(folder, 8, 16, QChar(u'0'))
            .arg(child, 4, 16, QChar(u'0'))
            .arg(grandChild, 4, 16, QChar(u'0'))
            .toUpper();
}

// A memo file with 100 folders of 1,000 children below the root (every tenth child a folder,
// every seventh tagged); elements beyond 100,000 fill the sub-folders evenly. Made once per size
// in a temp folder.
class LargeMemoFile
{
public:
    explicit LargeMemoFile(int elements)
    {
        const int perSubFolder = (elements - TopFolders * ChildrenPerFolder)
                                 / (TopFolders * SubFoldersPerFolder);
        const QString tpl = QCoreApplication::applicationDirPath() + u"/../bin/res/mem.tpl"_s;
        m_path = m_dir.filePath(u"large.qxr"_s);
        if (!QFile::copy(tpl, m_path))
            qFatal("no template at %s", qPrintable(tpl));
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        ado::Connection db;
        ado::ConnectionOptions options;
        options.dataSource = m_path;
        db.Open(options);
        db.BeginTrans();
        ado::Command
                insert(db,
                       u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,Tag) VALUES (?,?,?,?,?,?)"_s);
        for (int i = 0; i < 6; ++i)
            insert.Append(i == 2 || i == 3 || i == 5 ? ado::adInteger : ado::adVarWChar);
        const auto add = [&](const QString &id,
                             const QString &parent,
                             int pos,
                             int typ,
                             const QString &title,
                             const QVariant &tag) {
            const QVariantList values = {id, parent, pos, typ, title, tag};
            for (int i = 0; i < values.size(); ++i)
                insert.Parameters(i).Value = values.at(i);
            insert.Execute();
        };
        for (int f = 0; f < TopFolders; ++f) {
            const QString folder = elementId(f, 0xFFFF);
            add(folder, MemoSchema::RootID, f, 2, u"Mappe %1"_s.arg(f), {});
            for (int c = 0; c < ChildrenPerFolder; ++c) {
                const bool isFolder = c % 10 == 0;
                add(elementId(f, c),
                    folder,
                    c,
                    isFolder ? 2 : 10,
                    u"Element %1 ä"_s.arg(c),
                    c % 7 == 0 ? QVariant(30) : QVariant());
                for (int g = 1; isFolder && g <= perSubFolder; ++g)
                    add(elementId(f, c, g), elementId(f, c), g, 10, u"Tiefer %1"_s.arg(g), {});
            }
        }
        db.CommitTrans();
        db.Execute(u"ANALYZE"_s);
    }

    const QString &path() const { return m_path; }

    static LargeMemoFile &ofSize(int elements)
    {
        static QHash<int, std::shared_ptr<LargeMemoFile>> files;
        std::shared_ptr<LargeMemoFile> &file = files[elements];
        if (!file)
            file = std::make_shared<LargeMemoFile>(elements);
        return *file;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QIcon solidPicture(int number)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor::fromHsv(number * 10 % 360, 200, 200));
    return QIcon(pixmap);
}

// A session on the file as the memo window opens it, with a shown tree.
struct OpenTree
{
    explicit OpenTree(const LargeMemoFile &file)
    {
        session.OwnConnection = std::make_unique<ado::Connection>();
        ado::ConnectionOptions options;
        options.dataSource = file.path();
        session.OwnConnection->Open(options);
        session.DB = session.OwnConnection.get();
        session.MemoTable = u"Memos"_s;
        session.UserID = User;
        PrepareMemoCommands(session, {});
        tree.resize(300, 600);
        tree.setPictureSource(solidPicture);
        tree.show();
        QCoreApplication::processEvents();
    }

    MemoSession session;
    platform::TreeView tree;
};

void BM_FirstLevel(benchmark::State &state)
{
    const LargeMemoFile &file = LargeMemoFile::ofSize(int(state.range(0)));
    OpenTree open(file);
    for (auto _ : state) {
        MemoTree memo(open.session, open.tree);
        memo.Init();
        benchmark::DoNotOptimize(open.tree.count());
        state.PauseTiming();
        open.tree.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLevel)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ExpandFolderOf1000(benchmark::State &state)
{
    const LargeMemoFile &file = LargeMemoFile::ofSize(int(state.range(0)));
    OpenTree open(file);
    MemoTree memo(open.session, open.tree);
    memo.Init();
    // A folder from the middle of the table.
    const platform::TreeNode folder = open.tree.node(elementId(TopFolders / 2, 0xFFFF));
    for (auto _ : state) {
        folder.setExpanded(true);
        state.PauseTiming();
        if (folder.children() != ChildrenPerFolder)
            state.SkipWithError("the folder did not load its children");
        folder.setExpanded(false); // drops the children
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ChildrenPerFolder);
}
BENCHMARK(BM_ExpandFolderOf1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
