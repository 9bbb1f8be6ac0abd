// The navigation strip on its own, in a main window with the tree pane and the side-panel pane:
// a host that stands in for the memo window plugs in panels and counts what it is asked.
#include <memowindow/MemoNavigation.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/SidePanelPlaceholder.h>

#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>

#include <support/QtGtest.h>

#include <QMainWindow>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::MemoWindowPanes;

namespace {

// Plays the window for the navigation: it answers the Host calls with real panes and plain panels,
// and counts how often a panel is made, the tree is shown and the column is resized.
class FakeWindow final : public MemoNavigation::Host
{
public:
    // The order matters: the strip is created in the tree page's layout, so the page needs that
    // layout first. The side pane takes the page that the navigation supplies, so the navigation
    // must exist before it. The tree pane is made the front one last, once both panes can be found
    // by their ids.
    FakeWindow()
        : panes(window)
    {
        auto *treePage = new QWidget(&window);
        new QVBoxLayout(treePage);
        navigation = std::make_unique<MemoNavigation>(*this, &window);
        navigation->createStrip(treePage);
        tree = panes.CreatePane(TreePaneId, 200, 0, platform::PaneDirection::Left);
        tree->attach(treePage);
        side = panes.CreatePane(SidePaneId, 0, 0, platform::PaneDirection::Left);
        side->attach(navigation->sidePage());
        navigation->setNavPane(tree);
    }

    // Goes through the tab bar's index, as a user's click does, so the navigation reacts to the
    // change signal. Choosing the index that is already current would signal nothing.
    void choose(int tab) { navigation->strip()->setCurrentIndex(tab); }

    QWidget &form() override { return window; }
    void HideResultToolbar() override {}
    platform::Pane *pane(int id) override { return panes.FindPane(id); }
    bool mayRead() const override { return true; }
    QString currentElementId() const override { return u"{A}"_s; }
    // The call is counted even when no panel comes back. A null result stands for a tab that the
    // window has no panel for. The window title of the panel is what the side pane is expected to
    // show.
    QWidget *createSidePanel(int tab) override
    {
        ++made[tab];
        if (tab == TemplatesTab)
            return nullptr;
        auto *panel = new QWidget;
        panel->setWindowTitle(u"Panel %1"_s.arg(tab));
        return panel;
    }
    void resizeColumn(platform::Pane &) override { ++resized; }
    void showTree() override { ++treeShown; }
    void focusTree() override {}

    QMainWindow window;
    platform::PaneHost panes;
    platform::Pane *tree = nullptr;
    platform::Pane *side = nullptr;
    QHash<int, int> made;
    int treeShown = 0;
    int resized = 0;
    // Declared last so that it is destroyed first, while the window and the panes it refers to
    // still exist.
    std::unique_ptr<MemoNavigation> navigation;
};

} // namespace

TEST(MemoNavigationPart, ASidePanelIsMadeOnItsTabsFirstUseAndKeptAndTheStripGoesWithThePane)
{
    FakeWindow w;
    w.choose(TagsTab);
    // The panel of a tab is kept at the tab number less one: the tags tab has number 2, as its
    // title below shows, and so uses entry 1.
    QWidget *tags = w.navigation->panels()[TagsTab - 1];
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(w.navigation->navPane(), w.side);
    EXPECT_EQ(w.side->windowTitle(), u"Panel 2"_s);
    EXPECT_EQ(w.navigation->currentTab(), int(TagsTab));
    // There is one strip for both panes. It moves into whichever pane is in front, or the user
    // could not switch back.
    EXPECT_TRUE(w.side->isAncestorOf(w.navigation->strip()));

    w.choose(TreeTab);
    EXPECT_EQ(w.navigation->navPane(), w.tree);
    EXPECT_EQ(w.treeShown, 1);
    EXPECT_TRUE(w.tree->isAncestorOf(w.navigation->strip()));

    w.choose(TagsTab);
    EXPECT_EQ(w.made[TagsTab], 1) << "the panel is kept for the window's life";
    EXPECT_EQ(w.navigation->panels()[TagsTab - 1].data(), tags);
}

TEST(MemoNavigationPart, ATabWithoutAPluggedPanelShowsThePlaceholder)
{
    FakeWindow w;
    w.choose(TemplatesTab);
    // The host returned null for this tab, so the navigation had to fill the entry itself and give
    // the pane its title.
    EXPECT_NE(qobject_cast<SidePanelPlaceholder *>(w.navigation->panels()[TemplatesTab - 1]),
              nullptr);
    EXPECT_EQ(w.side->windowTitle(), u"Templates"_s);
}

TEST(MemoNavigationPart, ShowTreeTabSelectsTheTreeTabWithoutASecondSwitch)
{
    FakeWindow w;
    w.choose(SearchTab);
    w.navigation->ShowTreeTab();
    EXPECT_EQ(w.navigation->strip()->currentIndex(), int(TreeTab));
    EXPECT_EQ(w.navigation->currentTab(), int(TreeTab));
    // Selecting the tab in code can raise the same change signal as a click. A count of 2 would
    // mean that the switch ran once for the call and once more for the signal.
    EXPECT_EQ(w.treeShown, 1);
}

TEST(MemoNavigationPart, TheCollapsedColumnComesBackWithThePaneThatWasInFront)
{
    FakeWindow w;
    w.window.show();
    w.choose(FavouritesTab);
    MemoNavigation &n = *w.navigation;
    n.collapseButton()->click();
    EXPECT_TRUE(n.isNavigationCollapsed());
    EXPECT_TRUE(w.tree->IsClosed());
    EXPECT_TRUE(w.side->IsClosed());
    // isHidden() reads the button's own state, while isVisible() would also depend on its parents
    // being shown.
    EXPECT_FALSE(n.restoreButton()->isHidden());
    EXPECT_TRUE(n.collapseButton()->isHidden());

    n.restoreButton()->click();
    EXPECT_FALSE(n.isNavigationCollapsed());
    EXPECT_EQ(n.navPane(), w.side);
    EXPECT_FALSE(w.side->IsClosed());
    // The column's width is asked for once, when the pane comes back; collapsing it does not ask.
    EXPECT_EQ(w.resized, 1);
    EXPECT_TRUE(n.restoreButton()->isHidden());

    // A tab switch while the column is collapsed opens it again.
    n.collapseButton()->click();
    // The favourites tab was still the current one while collapsed, so this is a real change of
    // index and gives a signal.
    w.choose(TreeTab);
    EXPECT_FALSE(n.isNavigationCollapsed());
    EXPECT_EQ(n.navPane(), w.tree);
    EXPECT_FALSE(w.tree->IsClosed());
    EXPECT_TRUE(n.restoreButton()->isHidden());
}
