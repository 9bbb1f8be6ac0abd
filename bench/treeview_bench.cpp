// Cost of filling one folder of the tree control, against plain QTreeWidget items.
#include "QtBenchmarkMain.h"

#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

QIcon solidPicture(int number)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor::fromHsv(number * 10 % 360, 200, 200));
    return QIcon(pixmap);
}

// The keys of a folder's children: brace GUIDs, as the tree gets them.
QStringList childKeys(int count)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << u"{%1-0000-4000-8000-000000000000}"_s.arg(i, 8, 16, QChar(u'0')).toUpper();
    return keys;
}

// What loading one level does per row: a node as last child, then the folder settings.
void addChildren(TreeView &tree,
                 const TreeNode &folder,
                 const QStringList &keys,
                 const QString &title = u"Element %1"_s)
{
    for (int i = 0; i < keys.size(); ++i) {
        const bool isFolder = i % 4 == 0;
        const TreeNode node = tree.add(folder,
                                       TreeRelation::Child,
                                       keys[i],
                                       title.arg(i),
                                       isFolder ? 2 : 10,
                                       isFolder ? 0 : 11,
                                       keys[i]);
        if (isFolder) {
            node.setExpandButtonMode(TreeExpandButton::OnDemand);
            node.setExpandedPicture(3);
        }
        if (i % 10 == 0)
            node.setBackColor(0x80FFFF);
        if (i % 7 == 0)
            node.setTagPicture(30);
    }
}

struct ShownTree
{
    ShownTree()
    {
        tree.resize(300, 600);
        tree.setPictureSource(solidPicture);
        tree.show();
        root = tree.add(u"{ROOT}"_s, u"Home"_s, 1, 1, u"{ROOT}"_s);
        folder = tree.add(root, TreeRelation::Child, u"{FOLDER}"_s, u"Folder"_s, 2, 0, u"{FOLDER}"_s);
        root.setExpanded(true);
        QCoreApplication::processEvents();
    }
    void dropChildren()
    {
        while (folder.firstChild())
            tree.remove(folder.firstChild());
    }

    TreeView tree;
    TreeNode root, folder;
};

// Expanding a folder whose Expand handler adds its children, drawing off as the loader does.
void BM_ExpandFolder(benchmark::State &state)
{
    ShownTree shown;
    const QStringList keys = childKeys(int(state.range(0)));
    QObject::connect(&shown.tree, &TreeView::Expand, [&](const TreeNode &node) {
        if (node == shown.folder) {
            shown.tree.setRedraw(false);
            addChildren(shown.tree, node, keys);
            shown.tree.setRedraw(true);
        }
    });
    for (auto _ : state) {
        shown.folder.setExpanded(true);
        state.PauseTiming();
        shown.folder.setExpanded(false);
        shown.dropChildren();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExpandFolder)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same, and the tree laid out and painted once, as the user sees it.
void BM_ExpandFolderAndPaint(benchmark::State &state)
{
    ShownTree shown;
    const QStringList keys = childKeys(int(state.range(0)));
    QObject::connect(&shown.tree, &TreeView::Expand, [&](const TreeNode &node) {
        if (node == shown.folder)
            addChildren(shown.tree, node, keys);
    });
    for (auto _ : state) {
        shown.folder.setExpanded(true);
        shown.tree.viewport()->repaint();
        state.PauseTiming();
        shown.folder.setExpanded(false);
        shown.dropChildren();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExpandFolderAndPaint)->Arg(1000)->Unit(benchmark::kMillisecond);

// Titles over up to eight lines: only the rows that come into view are measured, so a folder
// of 100,000 nodes opens, paints and scrolls to its end about as fast as with single lines.
void BM_ExpandFolderWrappedAndPaint(benchmark::State &state)
{
    ShownTree shown;
    shown.tree.setMaxLines(state.range(1));
    const QStringList keys = childKeys(int(state.range(0)));
    QObject::connect(&shown.tree, &TreeView::Expand, [&](const TreeNode &node) {
        if (node != shown.folder)
            return;
        shown.tree.setRedraw(false);
        addChildren(shown.tree,
                    node,
                    keys,
                    u"Element %1 of the folder, its title long enough for two lines"_s);
        shown.tree.setRedraw(true);
    });
    for (auto _ : state) {
        shown.folder.setExpanded(true);
        shown.tree.viewport()->repaint();
        shown.tree.node(keys.last()).ensureVisible();
        shown.tree.viewport()->repaint();
        state.PauseTiming();
        // A new folder: taking 100,000 children one by one off the front costs far more.
        shown.tree.remove(shown.folder);
        shown.folder = shown.tree.add(shown.root,
                                      TreeRelation::Child,
                                      u"{FOLDER}"_s,
                                      u"Folder"_s,
                                      2,
                                      0,
                                      u"{FOLDER}"_s);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExpandFolderWrappedAndPaint)
        ->Args({100000, 1})
        ->Args({100000, 8})
        ->Unit(benchmark::kMillisecond);

// Dropping the children again, as collapsing a folder does.
void BM_CollapseFolder(benchmark::State &state)
{
    ShownTree shown;
    const QStringList keys = childKeys(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        addChildren(shown.tree, shown.folder, keys);
        state.ResumeTiming();
        shown.tree.setRedraw(false);
        shown.dropChildren();
        shown.tree.setRedraw(true);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollapseFolder)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor: plain QTreeWidget items under an expanded item.
void BM_PlainQTreeWidgetItems(benchmark::State &state)
{
    QTreeWidget tree;
    tree.setUniformRowHeights(true);
    tree.show();
    auto *folder = new QTreeWidgetItem(&tree, QStringList{u"Folder"_s});
    folder->setExpanded(true);
    const int count = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            new QTreeWidgetItem(folder, QStringList{u"Element %1"_s.arg(i)});
        state.PauseTiming();
        qDeleteAll(folder->takeChildren());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainQTreeWidgetItems)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
