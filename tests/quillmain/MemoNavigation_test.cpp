// The navigation column of a memo window in the real main window: the tab strip with its
// panels made on first use, the hand-over of the current node, the search box, the tags
// editor from the tree command, the result toolbar, hovering and the group hand-over.
#include "FakeSidePanel.h"
#include "ProgramWithProjects.h"

#include <core/Global.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/FolderListRows.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/SidePanelPlaceholder.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <support/MsgBoxAnswers.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using qx::frmMemo;
using qx::MemoSchema::RootID;
using qx::test::FakeSidePanel;
namespace Rows = qx::FolderListRows;

namespace {

// The fixture swaps the navigation column's side panels for fakes that record what the memo window
// does to them. A click on the tab strip makes the window ask the hook for a panel; the hook notes
// the tab in made and keeps the pointer in panels, where the tests read the counters and texts.
// Tab 0 is the tree in pane 9, and tabs 1 to 4 share pane 10. The hook is global and captures the
// fixture, so it has to be cleared after each test.
class MemoNavigation : public qx::test::ProgramWithProjects
{
protected:
    void SetUp() override
    {
        ProgramWithProjects::SetUp();
        // In place of the program's own panels, which ask for the hook on first use.
        qx::MemoWindowHooks::CreateSidePanel = [this](frmMemo &, int tab) -> QWidget * {
            // Read at the moment a panel is asked for, so a test can still clear the flag in its
            // body, provided the tab has not been opened yet.
            if (!withPanels)
                return nullptr;
            // The captions start at tab 1, because the tree on tab 0 needs no panel from here: tab
            // 3 reads captions[2], Favorites. A call with 0 would read before the array.
            static const char16_t *captions[] = {u"Memo Search Result List", u"Tags",
                                                 u"Favorites", u"Templates"};
            auto *panel = new FakeSidePanel(QString::fromUtf16(captions[tab - 1]));
            // Appending rather than setting a flag makes a second creation visible: the list would
            // then read 3, 3 instead of 3.
            made << tab;
            panels[tab] = panel;
            return panel;
        };
    }
    void TearDown() override
    {
        // The base class goes first, so the hook still answers while it tears down. Clearing it
        // afterwards keeps the captured fixture pointer from outliving the fixture.
        ProgramWithProjects::TearDown();
        qx::MemoWindowHooks::CreateSidePanel = {};
    }

    // A real mouse click in the middle of the tab, not setCurrentIndex, so the strip's own click
    // handling runs even for the tab that is already selected.
    void clickTab(int tab)
    {
        QTest::mouseClick(memo->tabNav, Qt::LeftButton, {}, memo->tabNav->tabRect(tab).center());
    }
    qx::platform::Pane *pane(int id) const { return memo->Panes->FindPane(id); }
    // Finds the widget that the command bar made for the entry. The cast gives null if that widget
    // is no combo box, which is why several tests assert the result before using it.
    QComboBox *searchBox() const
    {
        auto *dock = memo->DockFormat;
        return qobject_cast<QComboBox *>(dock->widgetOf(dock->bar(u"tbSuche"_s)->entry(u"cboSuch"_s)));
    }
    QString status() const { return ProgramWithProjects::status(u"StatMsg"_s); }

    bool withPanels = true;
    QList<int> made;
    QHash<int, FakeSidePanel *> panels;
};

} // namespace

TEST_F(MemoNavigation, APanelIsMadeOnFirstUseAndInitialisedOnEverySwitchToItsTab)
{
    EXPECT_TRUE(pane(9)->isVisible());
    clickTab(3);
    ASSERT_EQ(made, QList<int>{3});
    EXPECT_EQ(panels[3]->inits, 1);
    EXPECT_EQ(pane(10)->Title(), u"Favorites"_s);
    EXPECT_TRUE(panels[3]->isVisible());
    EXPECT_FALSE(pane(9)->isVisible());
    EXPECT_EQ(memo->NavPane(), pane(10));
    EXPECT_TRUE(pane(10)->isAncestorOf(memo->tabNav)); // the strip stays under the pane in front

    clickTab(0);
    EXPECT_TRUE(pane(9)->isVisible());
    EXPECT_FALSE(pane(10)->isVisible());
    EXPECT_TRUE(pane(9)->isAncestorOf(memo->tabNav));
    clickTab(3);
    // The second visit reuses the panel: made still holds a single 3, while inits has gone from 1
    // to 2.
    EXPECT_EQ(made, QList<int>{3});
    EXPECT_EQ(panels[3]->inits, 2);
    // SidePanels has no place for the tree, so tab 3 is found at index 2.
    EXPECT_EQ(memo->SidePanels()[2].data(), panels[3]);
}

TEST_F(MemoNavigation, TheSearchPanelLearnsTheNodeLeftInTheTreeButNotFromAnotherPanel)
{
    clickNode(projects);
    clickTab(1);
    EXPECT_EQ(panels[1]->lastSelectedNode, projects);
    // Emptied so that the last check can't pass or fail on the node from the first switch. Coming
    // from tab 2, the panel must not be given a node again.
    panels[1]->lastSelectedNode.clear();
    clickTab(2);
    clickTab(1);
    EXPECT_TRUE(panels[1]->lastSelectedNode.isEmpty());
}

TEST_F(MemoNavigation, TheTreeToolbarWorksOnlyOnTheTreeTab)
{
    auto *treeBar = main->findChild<QToolBar *>(u"tbTree"_s);
    ASSERT_TRUE(treeBar);
    clickTab(2);
    EXPECT_FALSE(treeBar->isEnabled());
    clickTab(0);
    EXPECT_TRUE(treeBar->isEnabled());
}

TEST_F(MemoNavigation, EnterInTheSearchBoxSearchesAndEscapeGoesBackToTheTree)
{
    memo->Jump2TreeNode(ids.value(u"Notiz Ä"_s));
    QComboBox *box = searchBox();
    ASSERT_TRUE(box);
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), u"Angebot"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // Checked before panels[1] is used, since operator[] of a non-const QHash would insert a null
    // pointer for a missing key and the next line would follow it.
    ASSERT_TRUE(panels.contains(1));
    EXPECT_EQ(panels[1]->searches, 1);
    EXPECT_EQ(memo->tabNav->currentIndex(), 1);
    EXPECT_EQ(panels[1]->hits->Tag, u" "_s); // the Enter is no key for the hit list
    EXPECT_FALSE(memo->rtfText->isEnabled());
    // Back over the text, the editor takes input again.
    QTest::mouseMove(memo->rtfText->viewport(), QPoint(20, 20));
    EXPECT_TRUE(memo->rtfText->isEnabled());

    box->setFocus();
    QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(memo->treMemo->hasFocus());

    // An empty box searches too: the search decides what that means.
    box->lineEdit()->clear();
    box->setFocus();
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(panels[1]->searches, 2);
}

TEST_F(MemoNavigation, ASearchThatFindsNothingLeavesTheEditorAsItWas)
{
    memo->Jump2TreeNode(ids.value(u"Notiz Ä"_s));
    // Visiting the tab once makes the fake panel, so that findsHits can be set on it before the
    // search runs. Going back to the tree lets the search start from there.
    clickTab(1);
    clickTab(0);
    panels[1]->findsHits = false;
    QComboBox *box = searchBox();
    ASSERT_TRUE(box);
    ASSERT_TRUE(memo->rtfText->isEnabled());
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), u"nowhere"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(panels[1]->searches, 1);
    EXPECT_TRUE(memo->rtfText->isEnabled());
}

TEST_F(MemoNavigation, EditingKeysInASearchBoxStayInTheBox)
{
    memo->Jump2TreeNode(ids.value(u"Notiz Ä"_s));
    memo->rtfText->setText(u"Text of the memo"_s);
    memo->rtfText->setSelStart(0);
    auto *quick = main->findChild<QComboBox *>(u"cboSuche"_s);
    ASSERT_TRUE(quick && quick->lineEdit());
    struct Case
    {
        const char *name;
        QLineEdit *edit;
    } cases[] = {{"search box", searchBox()->lineEdit()}, {"quick search box", quick->lineEdit()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit *edit = c.edit;
        // A widget gets the keyboard focus only in the active window, so its window is activated
        // first.
        edit->window()->activateWindow();
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, u"Angebot"_s);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(edit->selectedText(), u"Angebot"_s);
        // The memo has text and an empty selection. If Ctrl+A reached the editor instead of the
        // box, its selection would no longer be 0 long.
        EXPECT_EQ(memo->rtfText->selLength(), 0);
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        EXPECT_TRUE(edit->text().isEmpty());
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), u"Angebot"_s);
        // Undo takes back only the paste, the last step, so the box goes from Angebot to empty,
        // the state after the cut.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_EQ(memo->rtfText->selLength(), 0);
    }
    // The text set above is a change of the memo: the closing asks about it.
    answers().answer(7);
}

TEST_F(MemoNavigation, FocusingTheSearchBoxEmptiesTheQuickSearchBox)
{
    qx::platform::CommandTool *quick = main->DockSuch->tool(u"cboSuche"_s);
    quick->setText(u"Angebot"_s);
    searchBox()->setFocus();
    // Lets pending events run before the quick search box is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(quick->Text().isEmpty());
}

TEST_F(MemoNavigation, EnterInTheFontBoxChoosesTheFirstFontBeginningWithTheText)
{
    qx::platform::CommandTool *fonts = memo->DockFormat->tool(u"FontName"_s);
    // The order of the items matters: "dejavu s" fits both DejaVu Sans and DejaVu Serif, and the
    // first in the list is to win. The lower case input also shows that the match ignores case.
    fonts->setComboItems({u"Arial"_s, u"DejaVu Sans"_s, u"DejaVu Serif"_s});
    auto *dock = memo->DockFormat;
    auto *box = qobject_cast<QComboBox *>(dock->widgetOf(dock->bar(u"Format"_s)->entry(u"FontName"_s)));
    ASSERT_TRUE(box);
    // A hidden widget can't take the focus, so the box is shown whatever state its bar is in.
    box->show();
    box->setFocus();
    // The chosen font goes to the current element's text; a folder is open, which has none.
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), u"dejavu s"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(fonts->Text(), u"DejaVu Sans"_s);
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), u"Courier"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(fonts->Text(), u"Courier"_s); // no match: nothing changes
}

TEST_F(MemoNavigation, APanelWhoseFeatureIsMissingSaysWhatComes)
{
    // Has to come before the first click on a tab, because a panel once made is kept. With a null
    // answer from the hook the window puts its placeholder in the panel's place.
    withPanels = false;
    clickTab(4);
    auto *placeholder = qobject_cast<qx::SidePanelPlaceholder *>(memo->SidePanels()[3].data());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(pane(10)->Title(), u"Templates"_s);
    EXPECT_TRUE(placeholder->findChild<QLabel *>()->text().contains(u"is not connected"_s));

    // Queued before Enter is pressed, since the message appears during the key click and needs its
    // answer then.
    answers().answer(1);
    QComboBox *box = searchBox();
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), u"x"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(answers().shown().size(), 1);
    EXPECT_TRUE(answers().shown().at(0).prompt.contains(u"Search"_s));
}

TEST_F(MemoNavigation, EverySwitchLeavesTheResultToolbarFirst)
{
    clickNode(projects);
    auto *result = memo->findChild<QToolBar *>(u"tbResult"_s);
    auto *list = memo->findChild<QToolBar *>(u"Auswahl"_s);
    // The tree tab is in front at the start, so this order makes both clicks real switches: first
    // to a panel, then back to the tree.
    for (int tab : {2, 0}) {
        SCOPED_TRACE(tab);
        // Set up anew in each pass, because the switch before has already hidden the result bar
        // and shown the list bar.
        result->show();
        list->hide();
        clickTab(tab);
        EXPECT_FALSE(result->isVisible());
        EXPECT_TRUE(list->isVisible());
    }
}

TEST_F(MemoNavigation, TheTreesTagCommandOpensTheTagsEditor)
{
    clickNode(projects);
    memo->memoTree().EditTree(u"KennEdit"_s);
    EXPECT_EQ(memo->tabNav->currentIndex(), 2);
    ASSERT_TRUE(panels.contains(2));
    EXPECT_EQ(panels[2]->clicked, QStringList{u"Edit=0"_s});
}

// The text reaches the panel and pane 10 comes to the front while the strip still has the tree tab
// selected. The strip and the front pane therefore disagree, and a QTabBar reports no change of
// index when its current tab is clicked, so the way back depends on the click itself.
TEST_F(MemoNavigation, AHandedOverTextGoesToTheMatchListWithoutSelectingTheTab)
{
    memo->SucheAnHitlist(u"Straße"_s);
    ASSERT_TRUE(panels.contains(1));
    EXPECT_EQ(memo->tabNav->currentIndex(), 0);
    EXPECT_EQ(memo->NavPane(), pane(10));
    EXPECT_EQ(panels[1]->hits->emptyText(), u"No Elements to show in this view."_s);
    EXPECT_EQ(panels[1]->words->text(), u"Straße"_s);
    EXPECT_EQ(panels[1]->keys, QList<int>{13});
    // The strip's tree tab, selected already, brings the tree back.
    clickTab(0);
    EXPECT_EQ(memo->NavPane(), pane(9));
}

TEST_F(MemoNavigation, HoveringANumberedResultToolNamesItsMatch)
{
    qx::platform::CommandTool *twelve = memo->DockFormat->tool(u"12"_s);
    // The signal is emitted directly, so the test needs neither a visible tool nor a mouse
    // position.
    Q_EMIT memo->DockFormat->ToolHover(twelve);
    EXPECT_EQ(twelve->ToolTip(), u"12. Match"_s);
    EXPECT_EQ(status(), u"12. Match"_s);
    // A numeric name in the result category, like the numbered tools, but with a tip of its own:
    // hovering must keep that tip and not replace it with a match text.
    qx::platform::CommandTool *own = memo->DockFormat->addTool(u"123"_s, qx::platform::ToolKind::Button);
    own->setCategory(u"result"_s);
    own->setToolTip(u"Own tip"_s);
    Q_EMIT memo->DockFormat->ToolHover(own);
    EXPECT_EQ(own->ToolTip(), u"Own tip"_s);
    // With a description set, the status bar shows that and not the tip.
    own->setDescription(u"Described"_s);
    Q_EMIT memo->DockFormat->ToolHover(own);
    EXPECT_EQ(status(), u"Described"_s);
}

TEST_F(MemoNavigation, HandedOverElementsShowInTheListAndOpenFromIt)
{
    memo->Jump2TreeNode(ids.value(u"Skript"_s)); // a code memo is open
    clickTab(2);
    // The elements are passed as one string of quoted keys separated by commas.
    memo->ShowElementsInRecordControlGroup(
            u"'%1','%2'"_s.arg(ids.value(u"Zuletzt"_s), ids.value(u"Kosten"_s)));
    qx::platform::ReportList &list = *memo->rctAuswahl;
    EXPECT_EQ(list.Tag, u"GrpResult"_s);
    EXPECT_TRUE(list.isVisible());
    // Showing the group moves the window from the open code memo to the root node, so the code bar
    // goes and the list's bar appears.
    EXPECT_EQ(memo->aktNode.DataKey, RootID);
    EXPECT_FALSE(memo->findChild<QToolBar *>(u"FormatCD"_s)->isVisible());
    EXPECT_TRUE(memo->findChild<QToolBar *>(u"Auswahl"_s)->isVisible());
    EXPECT_EQ(status(), u"Press <F1> for help."_s);
    ASSERT_EQ(list.rowCount(), 2);
    // Kosten was handed over second but stands first, so the rows don't follow the order of the
    // keys. Row 1 is therefore Zuletzt, the element opened below.
    EXPECT_EQ(list.row(0).record()->item(Rows::ColTitle).value().toString(), u"Kosten"_s);

    list.setFocusedRow(list.row(1));
    list.view()->setFocus();
    // Return goes to the list's inner view, which holds the focus, and opens the focused row.
    QTest::keyClick(list.view(), Qt::Key_Return);
    EXPECT_EQ(memo->aktNode.DataKey, ids.value(u"Zuletzt"_s));
    EXPECT_TRUE(memo->treMemo->Tag.isEmpty());
}
