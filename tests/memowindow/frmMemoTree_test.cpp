// The memo window's tree on a memo database: what it shows on opening, new elements and renames
// through the tree, jumps and the node history, and the main window's tree and history commands.
#include "MemoSessionFixture.h"

#include <core/FakeMainWindow.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using qx::frmMemo;
using qx::MemoSchema::RootID;
using qx::platform::TreeNode;

namespace {

// Walks the direct children that the tree holds at the moment. Children of a folder that has not
// been expanded yet are missing here, even if the database has them.
QStringList childTexts(const TreeNode &node)
{
    QStringList texts;
    for (TreeNode c = node.firstChild(); c; c = c.next())
        texts << c.text();
    return texts;
}

QStringList topLevelTexts(const qx::platform::TreeView &tree)
{
    QStringList texts;
    for (TreeNode n = tree.firstNode(); n; n = n.next())
        texts << n.text();
    return texts;
}

// Works on a memo window without the program's main window around it. Tests store their elements
// with addElement first and then call open(), so the tree is built from rows that already exist.
class MemoWindowTree : public qx::test::MemoSessionTest
{
protected:
    // The window goes before the base class ends the session, since it works on that session's
    // database. The global pointer is cleared so that the next test does not find a destroyed
    // window.
    void TearDown() override
    {
        window.reset();
        qx::Global::CurrentMemoWindow = nullptr;
        MemoSessionTest::TearDown();
    }

    void open()
    {
        qx::SqlSessionNumber = 0;
        window = std::make_unique<frmMemo>();
        ASSERT_TRUE(window->Init(qx::test::openedDatabase(conn(), isSQL(), aktDBID)));
        window->resize(800, 600);
        window->show();
    }
    // Writes the row straight to the table, past the window, so an open tree does not learn of it.
    // pos orders the element among the children of parent; typ 2 makes a folder and 10 a text
    // memo.
    QString addElement(const QString &parent, int pos, int typ, const QString &title)
    {
        const QString id = qx::MemoSchema::NewGuid();
        run(u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, ?, ?, ?)"_s.arg(table()),
            {id, parent, pos, typ, title});
        return id;
    }
    QString titleOf(const QString &id)
    {
        return value(u"SELECT Titel FROM %1 WHERE ID=?"_s.arg(table()), {id}).toString();
    }
    qx::platform::TreeView &tree() { return *window->treMemo; }
    // Fetched anew on each call. The root is the first top-level node; the recycle bin follows as
    // its sibling, not as its child.
    TreeNode root() { return tree().firstNode(); }
    // Opens a node as the user's click on it does.
    void click(const TreeNode &node)
    {
        node.ensureVisible();
        const QRect row = tree().visualItemRect(tree().itemFromIndex(QModelIndex()));
        Q_UNUSED(row)
        tree().setSelectedNode(node);
        Q_EMIT tree().NodeClick(node);
    }
    // Types a title into the running label edit and ends it with Enter.
    void typeLabel(const QString &typed)
    {
        // The label edit must be running already; the renaming test starts it with F2.
        ASSERT_TRUE(tree().labelEditing());
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : tree().viewport()->findChildren<QLineEdit *>()) {
            // Takes the visible line edit, so that a hidden one in the viewport is not typed into
            // by mistake.
            if (e->isVisible())
                editor = e;
        }
        ASSERT_TRUE(editor);
        editor->selectAll();
        for (const QChar ch : typed) // keyClicks takes ASCII only
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_FALSE(tree().labelEditing());
        // processEvents() does not reliably carry out deleteLater(), so the pending deletions are
        // sent explicitly and no closed editor is left for a later search.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    qx::test::FakeMainWindow mainWindow; // shows the message boxes
    std::unique_ptr<frmMemo> window;
};

} // namespace

TEST_P(MemoWindowTree, OpensOnTheRootWithItsFirstLevelInPositionOrderAndTheRecycleBin)
{
    // Stored in the order 2, 1, 3 so that the expected Notiz, Projekte, Kosten can come from Pos
    // alone: storing order would give Projekte first, and the alphabet Kosten.
    const QString folder = addElement(RootID, 2, 2, u"Projekte"_s);
    addElement(RootID, 1, 10, u"Notiz"_s);
    addElement(RootID, 3, 15, u"Kosten"_s);
    addElement(folder, 1, 10, u"Unten"_s);
    open();
    EXPECT_EQ(topLevelTexts(tree()), (QStringList{u"Memos"_s, u"Recycle Bin (Empty)"_s}));
    EXPECT_EQ(childTexts(root()), (QStringList{u"Notiz"_s, u"Projekte"_s, u"Kosten"_s}));
    EXPECT_TRUE(root().expanded());
    EXPECT_EQ(tree().selectedNode(), root());
    EXPECT_EQ(window->aktNode.DataKey, RootID);
    // Pictures: memo types by their code, folders by the folder picture; the folder's
    // children wait for its expansion.
    const TreeNode notiz = root().firstChild();
    EXPECT_EQ(notiz.picture(), 10);
    EXPECT_EQ(notiz.next().picture(), 2);
    EXPECT_EQ(notiz.next().next().picture(), 15);
    // The folder has a child in the database but none in the tree. Expanding it in the next step
    // is what loads the child.
    EXPECT_EQ(notiz.next().children(), 0);
    notiz.next().setExpanded(true);
    EXPECT_EQ(childTexts(notiz.next()), QStringList{u"Unten"_s});
    // An upper bound of 0 means one entry, the root that was opened with the window.
    EXPECT_EQ(window->memoTree().NodeHistorie().upperBound(), 0);
    EXPECT_FALSE(window->BinNode.Text.isEmpty());
}

TEST_P(MemoWindowTree, NewFolderAndTextMemoThroughTheTreeCommandsShowInOrder)
{
    addElement(RootID, 1, 10, u"Erste"_s);
    open();
    click(root().firstChild());
    window->memoTree().EditTree(u"NeuOrdner"_s);
    // Closes the label edit of the new element before the next command, so that the second command
    // starts from a settled tree.
    tree().endLabelEdit();
    const QString folderId = window->aktNode.DataKey;
    EXPECT_EQ(window->aktNode.Picture, 2);
    window->memoTree().EditTree(u"NeuMemo"_s);
    tree().endLabelEdit();
    EXPECT_EQ(window->aktNode.Picture, 10);
    // The folder follows the memo that was current; the memo goes first into the new folder.
    const TreeNode first = root().firstChild();
    ASSERT_EQ(root().children(), 2);
    EXPECT_EQ(first.text(), u"Erste"_s);
    EXPECT_EQ(first.next().dataKey(), folderId);
    ASSERT_EQ(first.next().children(), 1);
    EXPECT_EQ(first.next().firstChild().dataKey(), window->aktNode.DataKey);
    // Stored so too.
    const auto stored = [&](const QString &column, const QString &id) {
        return value(u"SELECT %1 FROM %2 WHERE ID=?"_s.arg(column, table()), {id}).toString();
    };
    EXPECT_EQ(stored(u"Parent"_s, folderId), RootID);
    // Erste has position 1, so the folder inserted after it gets 2.
    EXPECT_EQ(stored(u"Pos"_s, folderId).toInt(), 2);
    EXPECT_EQ(stored(u"Parent"_s, window->aktNode.DataKey), folderId);
    EXPECT_EQ(stored(u"Titel"_s, folderId), first.next().text());
    // Each new element was opened and recorded.
    EXPECT_EQ(window->memoTree().NodeHistorie().upperBound(), 3);
}

TEST_P(MemoWindowTree, TreeOperationsWhosePanelIsNotConnectedSaySo)
{
    addElement(RootID, 1, 10, u"Erste"_s);
    open();
    click(root().firstChild());
    // The tags' editor opens the tags tab, whose panel (not connected in this window without
    // the program) says that it is missing.
    window->memoTree().EditTree(u"KennEdit"_s);
    // The tab index and the panel index differ: the tags tab is number 2, while its panel is entry
    // 1 of SidePanels().
    EXPECT_EQ(window->tabNav->currentIndex(), 2);
    QWidget *tags = window->SidePanels()[1];
    ASSERT_TRUE(tags);
    const QLabel *notice = tags->findChild<QLabel *>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->text().contains(qx::Global::UnsetHookPrompt(u"Tags"_s)));
    // Nothing was changed meanwhile.
    EXPECT_EQ(root().children(), 1);
}

TEST_P(MemoWindowTree, RenamingThroughTheLabelEditorStoresTheCleanedTitle)
{
    const QString id = addElement(RootID, 1, 10, u"Alt"_s);
    open();
    click(tree().node(id));
    QTest::keyClick(&tree(), Qt::Key_F2);
    // The outer blanks, the quotes, the bar and the asterisk are dropped and the inner blank
    // stays, which leaves Q3 Plan.
    typeLabel(u"  Q3 \"Plan\"|*  "_s);
    // The cleaned title has to reach four places: the table, the tree node, the current element
    // and its history entry. That entry is number 1 because the root is entry 0.
    EXPECT_EQ(titleOf(id), u"Q3 Plan"_s);
    EXPECT_EQ(tree().node(id).text(), u"Q3 Plan"_s);
    EXPECT_EQ(window->aktNode.Text, u"Q3 Plan"_s);
    EXPECT_EQ(window->memoTree().NodeHistorie().entry(1).Text, u"Q3 Plan"_s);
}

TEST_P(MemoWindowTree, JumpOpensANestedElementAndTheHistoryStepsBack)
{
    const QString folder = addElement(RootID, 1, 2, u"Mappe"_s);
    const QString inner = addElement(folder, 1, 10, u"Innen"_s);
    open();
    // The folder is still closed at this point, so the jump has to bring the nested element into
    // the tree by itself.
    EXPECT_TRUE(window->Jump2TreeNode(inner));
    EXPECT_EQ(window->aktNode.DataKey, inner);
    EXPECT_EQ(tree().selectedNode().dataKey(), inner);
    EXPECT_TRUE(tree().Tag.isEmpty()); // the busy mark is cleared again
    qx::clsNodeHistorie &history = window->memoTree().NodeHistorie();
    // The root is entry 0 and the inner memo entry 1; the folder passed on the way is not
    // recorded.
    ASSERT_EQ(history.upperBound(), 1);
    history.Jump2Node(0);
    EXPECT_EQ(window->aktNode.DataKey, RootID);
    // An element that is not there is reported, and the root opens.
    qx::test::MsgBoxAnswers answers;
    // Queued before the jump, because the message box appears during the call.
    answers.answer(1);
    EXPECT_FALSE(window->Jump2TreeNode(u"{00000000-0000-4000-8000-00000000BEEF}"_s));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"The Memo Element was not found."_s);
    EXPECT_EQ(window->aktNode.DataKey, RootID);
    EXPECT_TRUE(tree().Tag.isEmpty());
}

TEST_P(MemoWindowTree, AnElementDeletedElsewhereLeavesTheTreeWhenItIsUsed)
{
    const QString id = addElement(RootID, 1, 10, u"Weg"_s);
    open();
    click(tree().node(id));
    // Deletes the row behind the window's back: the tree still shows the node and it is still the
    // current element. The next command has to notice this.
    run(u"DELETE FROM %1 WHERE ID=?"_s.arg(table()), {id});
    qx::test::MsgBoxAnswers answers;
    answers.answer(1);
    window->memoTree().EditTree(u"NeuMemo"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().prompt, u"Meanwhile, the Memo has been deleted."_s);
    // The stale node is removed and the root becomes current, instead of a memo being created
    // beside an element that no longer exists.
    EXPECT_FALSE(tree().node(id));
    EXPECT_EQ(window->aktNode.DataKey, RootID);
    EXPECT_EQ(root().children(), 0); // and no new memo either
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MemoWindowTree);

namespace {

// The main window's tree commands and history buttons on a docked memo window.
class DockedMemoTree : public testing::Test
{
protected:
    // The start argument is emptied so that none left over is used, and the hooks are connected
    // before Form_Load runs. Opening the file sets CurrentMemoWindow, from which the fixture takes
    // its memo pointer.
    void SetUp() override
    {
        qx::Global::StartArgument.clear();
        main = std::make_unique<qx::frmMDI>();
        qx::MainWindowStart::Connect(*main);
        main->Form_Load();
        main->OeffneMemo(file.path());
        memo = qx::Global::CurrentMemoWindow;
        ASSERT_NE(memo, nullptr);
    }
    void TearDown() override
    {
        // memo is a plain pointer that the fixture does not own; it must not be used once the main
        // window is gone.
        main.reset();
        qx::Global::CurrentMemoWindow = nullptr;
    }
    // Runs a tool through the main window's own click handler. The key may also name an entry of
    // an opened list, such as his_B|0. Ending the label edit lets commands follow one another
    // directly.
    void command(const QString &key)
    {
        qx::platform::CommandTool *tool = main->Dock->tool(key);
        ASSERT_NE(tool, nullptr) << key.toStdString();
        main->Dock_CommandClick(tool);
        memo->treMemo->endLabelEdit();
    }

    qx::test::MsgBoxAnswers answers;
    qx::test::TempMemoFile file;
    // Declared after answers and file, so it would be destroyed before them even if TearDown had
    // not reset it.
    std::unique_ptr<qx::frmMDI> main;
    frmMemo *memo = nullptr;
};

} // namespace

TEST_F(DockedMemoTree, TreeToolsRunOnTheCurrentWindowsTree)
{
    command(u"NeuOrdner"_s);
    command(u"NeuMemo"_s);
    const TreeNode root = memo->treMemo->firstNode();
    // The new file starts without elements, so the folder is the root's single child. It becomes
    // current, which is why the memo lands inside it.
    ASSERT_EQ(root.children(), 1);
    const TreeNode folder = root.firstChild();
    EXPECT_EQ(folder.picture(), 2);
    ASSERT_EQ(folder.children(), 1);
    EXPECT_EQ(folder.firstChild().picture(), 10);
    EXPECT_EQ(memo->aktNode.Key, folder.firstChild().key());
}

TEST_F(DockedMemoTree, HistoryButtonsAndTheirListsStepThroughTheOpenedElements)
{
    command(u"NeuOrdner"_s);
    const QString folder = memo->aktNode.Key;
    command(u"NeuMemo"_s);
    const QString note = memo->aktNode.Key;
    // The history now holds the root, the folder and the memo as entries 0 to 2 and stands on the
    // last, so there is a way back but none forward.
    EXPECT_TRUE(main->Dock->tool(u"hisBack"_s)->Enabled());
    EXPECT_FALSE(main->Dock->tool(u"hisForw"_s)->Enabled());

    command(u"hisBack"_s);
    EXPECT_EQ(memo->aktNode.Key, folder);
    EXPECT_TRUE(main->Dock->tool(u"hisForw"_s)->Enabled());
    command(u"hisForw"_s);
    EXPECT_EQ(memo->aktNode.Key, note);

    // The back list names the earlier elements; its entries jump.
    qx::platform::CommandTool *back = main->Dock->tool(u"hisBack"_s);
    // Opening the popup fills the list, so this call must come before the items are read or one of
    // them is run.
    main->Dock_PopupOpening(back);
    QStringList keys;
    for (const qx::platform::CommandEntry *e : back->items())
        keys << e->key();
    // The number in a key is the history index: standing on entry 2, the list offers 0, the root,
    // and 1, the folder.
    EXPECT_EQ(keys, (QStringList{u"his_B|0"_s, u"his_B|1"_s}));
    command(u"his_B|0"_s);
    EXPECT_EQ(memo->aktNode.DataKey, RootID);
    // On entry 0 nothing earlier remains, so the back button is disabled.
    EXPECT_FALSE(main->Dock->tool(u"hisBack"_s)->Enabled());
}
