// The memo tab bar of the real memo window: one unpinned tab for the element shown last, pinned
// tabs that stay, the new-tab tab at the end with its empty tab and choice panel, closing,
// moving, the context menu, something dragged over a tab, and tabs of elements that are
// renamed, deleted here or deleted by another workstation.
#include "MemoTabClicks.h"

#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/TabBar.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <platform/markup/MarkupLabel.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using test::memoTabOf;
using test::memoTabTags;

namespace {

enum Answer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// The program with three text memos A, B and C in a folder, C opened last.
struct Memos
{
    explicit Memos(bool autoSave = true)
        : program(test::RunningProgram::Start{autoSave, {}, {}, {}})
    {
        folder = program.newFolder();
        a = program.newTextMemo();
        b = program.newTextMemo();
        c = program.newTextMemo();
    }
    frmMemo &memo() const { return program.memoWindow(); }
    QString currentTag() const { return memo().tabMemos->tabTag(memo().tabMemos->currentIndex()); }
    void open(const QString &id) { program.clickNode(id); }
    void pin() { test::clickPinButton(memo()); }

    mutable test::RunningProgram program;
    QString folder, a, b, c;
};

// One "*" and it is last; at most one "?" and one unpinned tab; the selected tab is the
// current element's, or the empty tab while the choice panel shows.
void expectInvariants(const frmMemo &memo)
{
    const QStringList tags = memoTabTags(memo);
    ASSERT_FALSE(tags.isEmpty());
    EXPECT_EQ(tags.count(u"*"_s), 1) << tags.join(u' ').toStdString();
    EXPECT_EQ(tags.last(), u"*"_s);
    EXPECT_LE(tags.count(u"?"_s), 1);
    EXPECT_LE(std::count_if(tags.cbegin(),
                            tags.cend(),
                            [](const QString &t) { return t.startsWith(u'0'); }),
              1);
    const QString selected = memo.tabMemos->tabTag(memo.tabMemos->currentIndex());
    if (selected == u"?")
        EXPECT_TRUE(memo.NoAccess->isVisible() && memo.NoAccess->isEnabled());
    else
        EXPECT_EQ(selected.mid(1).toUpper(), memo.aktNode.DataKey.toUpper());
}

} // namespace

TEST(MemoTabBar, TheTabsKeepTheirRulesThroughOpensPinsClosesAndMoves)
{
    Memos m;
    const struct
    {
        const char *step;
        std::function<void()> act;
        QStringList tags; // expected afterwards; "0" and "1" name the pin of an element tab
    } steps[] = {
            {"open A", [&] { m.open(m.a); }, {u"0"_s + m.a, u"*"_s}},
            {"open B: A's unpinned tab goes", [&] { m.open(m.b); }, {u"0"_s + m.b, u"*"_s}},
            {"pin B", [&] { m.pin(); }, {u"1"_s + m.b, u"*"_s}},
            {"open C beside pinned B", [&] { m.open(m.c); }, {u"1"_s + m.b, u"0"_s + m.c, u"*"_s}},
            {"open B again: its tab, no new one", [&] { m.open(m.b); }, {u"1"_s + m.b, u"*"_s}},
            {"open A", [&] { m.open(m.a); }, {u"1"_s + m.b, u"0"_s + m.a, u"*"_s}},
            {"new tab: all pinned, an empty one",
             [&] { test::clickNewTab(m.memo()); },
             {u"1"_s + m.b, u"1"_s + m.a, u"?"_s, u"*"_s}},
            {"new tab again only beeps",
             [&] { test::clickNewTab(m.memo()); },
             {u"1"_s + m.b, u"1"_s + m.a, u"?"_s, u"*"_s}},
            {"C from the tree takes over the empty tab",
             [&] { m.open(m.c); },
             {u"1"_s + m.b, u"1"_s + m.a, u"0"_s + m.c, u"*"_s}},
            {"B's tab clicked: C's unpinned tab goes",
             [&] { test::clickMemoTab(m.memo(), 0); },
             {u"1"_s + m.b, u"1"_s + m.a, u"*"_s}},
            {"B's tab dragged to the end goes back before the new-tab tab",
             [&] { test::dragMemoTabToTheEnd(m.memo(), 0); },
             {u"1"_s + m.a, u"1"_s + m.b, u"*"_s}},
            {"open C", [&] { m.open(m.c); }, {u"1"_s + m.a, u"1"_s + m.b, u"0"_s + m.c, u"*"_s}},
            {"A's tab closed while C shows",
             [&] { test::clickTabCloseButton(m.memo(), 0); },
             {u"1"_s + m.b, u"0"_s + m.c, u"*"_s}},
            {"C's tab closed: the tab before it opens",
             [&] { test::clickTabCloseButton(m.memo(), 1); },
             {u"1"_s + m.b, u"*"_s}},
            {"the only element tab is not closed, it lets go of its pin",
             [&] { test::clickTabCloseButton(m.memo(), 0); },
             {u"0"_s + m.b, u"*"_s}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(memoTabTags(m.memo()).join(u' ').toUpper(), s.tags.join(u' ').toUpper());
        expectInvariants(m.memo());
        EXPECT_EQ(m.memo().cmdDck->isChecked(), m.currentTag().startsWith(u'1'));
    }
    EXPECT_EQ(m.memo().aktNode.DataKey, m.b);
}

TEST(MemoTabBar, ClosingTheLastElementTabOpensTheTabBeforeIt)
{
    Memos m;
    m.open(m.a);
    m.pin();
    m.open(m.b);
    m.pin();
    m.open(m.c);
    ASSERT_EQ(memoTabOf(m.memo(), m.c), 2);
    test::clickTabCloseButton(m.memo(), 2);
    EXPECT_EQ(m.memo().aktNode.DataKey, m.b);
    EXPECT_EQ(m.memo().tabMemos->currentIndex(), memoTabOf(m.memo(), m.b));
    EXPECT_EQ(memoTabOf(m.memo(), m.c), -1);
    EXPECT_EQ(m.program.tree().selectedNode().dataKey(), m.b);
    expectInvariants(m.memo());
}

TEST(MemoTabBar, AnElementOfTheRecycleBinCannotBePinnedNorGetANewTabBeside)
{
    Memos m;
    m.open(m.a);
    m.program.answers().answer(AnswerYes); // "Move to Recycle Bin?"
    m.program.click(m.program.mainBars(), u"Delete"_s);
    m.program.tree().node(u"X"_s).setExpanded(true);
    m.open(m.a);
    ASSERT_EQ(m.memo().aktNode.DataKey, m.a);
    ASSERT_EQ(memoTabTags(m.memo()), (QStringList{u"0"_s + m.a, u"*"_s}));

    m.program.answers().answer(AnswerOk);
    m.pin();
    ASSERT_EQ(m.program.answers().shown().size(), 2);
    EXPECT_EQ(m.program.answers().shown().last().title, u"Action not executable."_s);
    EXPECT_EQ(m.program.answers().shown().last().prompt,
              u"Clipping not possible for deleted items."_s);
    EXPECT_EQ(memoTabTags(m.memo()), (QStringList{u"0"_s + m.a, u"*"_s}));
    EXPECT_FALSE(m.memo().cmdDck->isChecked());

    // Beside the bin element's only tab the new-tab tab only beeps.
    test::clickNewTab(m.memo());
    EXPECT_EQ(memoTabTags(m.memo()), (QStringList{u"0"_s + m.a, u"*"_s}));
    EXPECT_EQ(m.memo().aktNode.DataKey, m.a);
}

TEST(MemoTabBar, TheEmptyTabShowsTheChoicePanelUntilAnElementIsOpened)
{
    Memos m;
    m.open(m.a);
    test::clickNewTab(m.memo());
    frmMemo &memo = m.memo();
    EXPECT_EQ(memo.tabMemos->tabText(memo.tabMemos->currentIndex()), u"<Undefined>"_s);
    EXPECT_TRUE(memo.NoAccess->isVisible());
    EXPECT_TRUE(memo.NoAccess->plainText().contains(u"Please make your choice:"_s));
    EXPECT_FALSE(memo.cmdDck->isEnabled());
    EXPECT_FALSE(memo.rEdit);
    for (const QString &bar : {u"Format"_s, u"Auswahl"_s, u"FormatCD"_s})
        EXPECT_FALSE(memo.findChild<QToolBar *>(bar)->isVisible()) << bar.toStdString();
    // A folder opens while the panel shows: it invites the user to pick a node.
    const platform::TreeNode folder = m.program.tree().node(m.folder);
    folder.setExpanded(false);
    folder.setExpanded(true);
    EXPECT_GT(folder.children(), 0);

    // The panel's link makes a memo, which takes the empty tab over.
    Q_EMIT memo.NoAccess->linkActivated(u"NeuMemo"_s);
    m.program.pressKey(QKeySequence(Qt::Key_Return)); // keeps the proposed title
    const QString made = memo.aktNode.DataKey;
    EXPECT_NE(made, m.a);
    EXPECT_EQ(memoTabTags(memo), (QStringList{u"1"_s + m.a, u"0"_s + made, u"*"_s}));
    EXPECT_FALSE(memo.NoAccess->isVisible());
    EXPECT_TRUE(memo.cmdDck->isEnabled());
    expectInvariants(memo);

    // Back to the empty tab's element by its own tab: the empty tab goes.
    test::clickNewTab(memo);
    test::clickMemoTab(memo, memoTabOf(memo, made));
    EXPECT_EQ(memoTabTags(memo), (QStringList{u"1"_s + m.a, u"1"_s + made, u"*"_s}));
    EXPECT_EQ(memo.aktNode.DataKey, made);
    EXPECT_TRUE(memo.rtfText->isVisible());
}

TEST(MemoTabBar, TheContextMenuPinsAndClosesElementTabsOnly)
{
    Memos m;
    m.open(m.a);
    m.pin();
    m.open(m.b);
    frmMemo &memo = m.memo();
    QMenu *menu = memo.DockFormat->popupMenu(u"ktxTabMemo"_s);
    ASSERT_NE(menu, nullptr);
    test::rightClickMemoTab(memo, memo.tabMemos->count() - 1);
    EXPECT_FALSE(menu->isVisible()) << "the new-tab tab has no menu";

    test::rightClickMemoTab(memo, memoTabOf(memo, m.a));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(memo.DockFormat->tool(u"MemoTabPin"_s)->Checked(), 1);
    EXPECT_TRUE(memo.DockFormat->tool(u"MemoTabClose"_s)->Enabled());
    menu->hide();
    // Letting go of the pin of a tab that is not shown closes it.
    m.program.clickMenuItem(*memo.DockFormat, u"ktxTabMemo"_s, u"MemoTabPin"_s);
    EXPECT_EQ(memoTabTags(memo), (QStringList{u"0"_s + m.b, u"*"_s}));

    // On the tab shown it pins; with one element tab it cannot close it.
    test::rightClickMemoTab(memo, 0);
    EXPECT_EQ(memo.DockFormat->tool(u"MemoTabPin"_s)->Checked(), 0);
    EXPECT_FALSE(memo.DockFormat->tool(u"MemoTabClose"_s)->Enabled());
    menu->hide();
    m.program.clickMenuItem(*memo.DockFormat, u"ktxTabMemo"_s, u"MemoTabPin"_s);
    EXPECT_EQ(memoTabTags(memo), (QStringList{u"1"_s + m.b, u"*"_s}));
    EXPECT_TRUE(memo.cmdDck->isChecked());

    m.open(m.c);
    test::rightClickMemoTab(memo, memoTabOf(memo, m.b));
    menu->hide();
    m.program.clickMenuItem(*memo.DockFormat, u"ktxTabMemo"_s, u"MemoTabClose"_s);
    EXPECT_EQ(memoTabTags(memo), (QStringList{u"0"_s + m.c, u"*"_s}));
    EXPECT_EQ(memo.aktNode.DataKey, m.c);
}

TEST(MemoTabBar, CancellingTheSaveQuestionOfADragOverChangesNothing)
{
    Memos m(/*autoSave*/ false);
    m.open(m.a);
    m.pin();
    m.open(m.b);
    m.program.typeText(u"Entwurf für Zoë"_s);
    const QStringList before = memoTabTags(m.memo());
    m.program.answers().answer(AnswerCancel);
    test::dragTextOverMemoTab(m.memo(), memoTabOf(m.memo(), m.a));
    ASSERT_EQ(m.program.answers().shown().size(), 1) << "asked once for the whole drag";
    EXPECT_EQ(memoTabTags(m.memo()), before);
    EXPECT_EQ(m.currentTag().mid(1), m.b);
    EXPECT_EQ(m.memo().aktNode.DataKey, m.b);
    EXPECT_EQ(m.program.editor().toPlainText(), u"Entwurf für Zoë"_s);
    EXPECT_TRUE(m.memo().hasUnsavedChanges());

    // A later drag asks again; saved, the memo under the pointer opens.
    m.program.answers().answer(AnswerYes);
    test::dragTextOverMemoTab(m.memo(), memoTabOf(m.memo(), m.a));
    EXPECT_EQ(m.memo().aktNode.DataKey, m.a);
    EXPECT_EQ(m.currentTag(), u"1"_s + m.a);
    EXPECT_EQ(m.program.storedText(m.b), u"Entwurf für Zoë"_s);
}

TEST(MemoTabBar, TabsFollowRenamedAndDeletedElements)
{
    Memos m;
    m.open(m.a);
    m.pin();
    m.open(m.b);
    m.pin();
    m.open(m.c);
    frmMemo &memo = m.memo();

    // A renamed in the tree: its tab shows the new title.
    m.open(m.a);
    QTest::keyClick(&m.program.tree(), Qt::Key_F2);
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr) << "no label edit";
    edit->selectAll();
    for (const QChar c : u"Einkäufe"_s)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(memo.tabMemos->tabText(memoTabOf(memo, m.a)), u"Einkäufe"_s);

    // B into the recycle bin: its pinned tab goes with it.
    m.open(m.b);
    m.program.answers().answer(AnswerYes);
    m.program.click(m.program.mainBars(), u"Delete"_s);
    EXPECT_EQ(memoTabOf(memo, m.b), -1);
    expectInvariants(memo);

    // A deleted by another workstation: selecting its tab says so and removes it.
    m.open(m.c);
    ASSERT_GE(memoTabOf(memo, m.a), 0);
    platform::ado::Command gone(m.program.database(), u"DELETE FROM Memos WHERE ID=?"_s);
    gone.Parameters(gone.Append(platform::ado::adGUID)).Value = m.a;
    gone.Execute();
    m.program.answers().answer(AnswerOk);
    test::clickMemoTab(memo, memoTabOf(memo, m.a));
    ASSERT_EQ(m.program.answers().shown().size(), 2);
    EXPECT_EQ(m.program.answers().shown().last().title, u"Original Memo not available."_s);
    EXPECT_EQ(memoTabOf(memo, m.a), -1);
    expectInvariants(memo);
}
