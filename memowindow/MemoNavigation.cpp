// The navigation column of the memo window: the tab strip that switches between the tree pane
// and the side panels, and the entry points that jump to a tab.
#include "MemoNavigation.h"

#include "MemoDetailsPane.h"
#include "MemoWindowPanes.h"
#include "SidePanelPlaceholder.h"

#include <core/Global.h>
#include <core/MSubclass.h>
#include <core/MainWindowHook.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>

#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

using namespace MemoWindowPanes;

// Also the width of the button's icon, so the picture and the button change together.
constexpr int RestoreButtonWidth = 7;

// The row number is the tab's index: createStrip() adds the tabs in this order and sidePanel()
// reads Tabs[tab]. A row moved here must move in Placeholders and in the tab constants too.
const struct
{
    const char16_t *toolTip;
    const char16_t *iconKey;
    const char16_t *themeIcon;
} Tabs[] = {
        {u"Tree: Memos and Folders", u"tBaum", u"folder-symbolic"},
        {u"Memo Search Result List", u"tSuch", u"edit-find-symbolic"},
        {u"Tags", u"tTag", u"emblem-important-symbolic"},
        {u"Favorites", u"tFav", u"emblem-favorite-symbolic"},
        {u"Templates", u"tVorl", u"folder-templates-symbolic"},
};

// What the placeholder says of a side panel whose hook the start-up left unset.
const struct
{
    // Read at tab - 1, since the tree tab has no row here: tab 3, Favorites, takes row 2.
    const char16_t *feature;
    const char16_t *shows;
} Placeholders[] = {
        {u"Search", u"The elements found for the text of the search box will be listed here."},
        {u"Tags", u"The elements that carry a tag will be listed here."},
        {u"Favorites", u"Your favourite elements will be listed here."},
        {u"Templates", u"The memo templates will be listed here."},
};

// The strip's tabs show pictures only: less room beside each leaves room for the collapse
// button at the strip's end in a column of the standard width.
class NavigationTabStyle final : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric,
                    const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 14;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

QWidget *MemoNavigation::sidePage() const
{
    // m_sidePage is null until createStrip() has run, so call this only afterwards. The stack's
    // parent is the page, because its layout is what takes the strip below the stack.
    return m_sidePage->parentWidget();
}

// Makes only the two buttons, both for window. createStrip() must follow before any tab switch,
// since it makes the strip and the side stack; it also moves butSplitV into the strip.
MemoNavigation::MemoNavigation(Host &host, QWidget *window)
    : m_host(host)
    , m_window(window)
{
    platform::Icons::mapToTheme(u"Memo.SplitV"_s, u"go-previous-symbolic"_s);
    platform::Icons::mapToTheme(u"Memo.SplitVR"_s, u"go-next-symbolic"_s);

    butSplitV = MemoDetailsPane::stripToolButton(u"butSplitV"_s, window);
    butSplitV->setIcon(platform::Icons::picture(u"Memo.SplitV"_s));
    butSplitV->setIconSize(QSize(10, 10));
    butSplitV->setToolTip(u"Hide Navigation"_s);
    connect(butSplitV, &QToolButton::clicked, this, &MemoNavigation::butSplitV_Click);

    butSplitVR = MemoDetailsPane::stripToolButton(u"butSplitVR"_s, window);
    butSplitVR->setIcon(platform::Icons::picture(u"Memo.SplitVR"_s));
    butSplitVR->setIconSize(QSize(RestoreButtonWidth, 12));
    butSplitVR->setToolTip(u"Show Navigation"_s);
    butSplitVR->setFixedWidth(RestoreButtonWidth);
    butSplitVR->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    butSplitVR->setAutoRaise(false);
    // The column starts open (m_collapsedNavPane is 0), so only the collapse button is wanted at
    // first.
    butSplitVR->hide();
    connect(butSplitVR, &QToolButton::clicked, this, &MemoNavigation::butSplitVR_Click);
}

// treePage must already have a layout, since the strip is added to it at once.
void MemoNavigation::createStrip(QWidget *treePage)
{
    m_treePage = treePage;
    tabNav = new QTabBar(treePage);
    tabNav->setObjectName(u"tabNav"_s);
    tabNav->setShape(QTabBar::RoundedSouth);
    tabNav->setExpanding(false);
    tabNav->setDrawBase(false);
    // All five tabs are always in reach: the column is never narrower than they are.
    tabNav->setUsesScrollButtons(false);
    auto *style = new NavigationTabStyle;
    // setStyle() takes no ownership; as a child of tabNav the style is deleted with it.
    style->setParent(tabNav);
    tabNav->setStyle(style);
    for (const auto &t : Tabs) {
        const QString key = QString::fromUtf16(t.iconKey);
        platform::Icons::mapToTheme(key, QString::fromUtf16(t.themeIcon));
        const int index = tabNav->addTab(platform::Icons::picture(key), QString());
        tabNav->setTabToolTip(index, QString::fromUtf16(t.toolTip));
    }
    // The strip with the column's collapse button at its right end goes with the pane in front.
    auto *strip = new QWidget(treePage);
    strip->setObjectName(u"pnlNavStrip"_s);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    // The layout makes tabNav a child of strip. placeNavigationStrip() relies on this when it
    // takes tabNav's parent for the strip.
    stripLayout->addWidget(tabNav, 1);
    stripLayout->addWidget(butSplitV, 0, Qt::AlignBottom);
    treePage->layout()->addWidget(strip);
    // Every click switches, also on the tab already selected: after a hand-over to the match
    // list the strip may show another tab than the pane in front.
    connect(tabNav, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click beside the tabs arrives as -1. The signal comes before the selection moves, so a
        // click on another tab fails this test and is left to currentChanged; otherwise the switch
        // would run twice.
        if (index >= 0 && index == tabNav->currentIndex())
            tabNav_TabSelecting(index);
    });
    // Connected only after the tabs are in: the first addTab() makes its tab current, and that
    // signal would start a switch before m_sidePage exists.
    connect(tabNav, &QTabBar::currentChanged, this, [this](int index) {
        tabNav_TabSelecting(index);
        // Updated after the switch, which reads m_stripTab as the tab being left: going from tab 0
        // to tab 1 it still sees 0.
        m_stripTab = index;
    });

    auto *side = new QWidget(m_window);
    side->setObjectName(u"PanSide"_s);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    m_sidePage = new QStackedWidget(side);
    sideLayout->addWidget(m_sidePage);
}

QWidget *MemoNavigation::sidePanel(int tab)
{
    // tab must be 1 to 4; the tree's 0 would index outside the array. The slot is a QPointer, so a
    // panel deleted elsewhere reads as null and is made anew on the next use.
    QPointer<QWidget> &slot = m_panels[size_t(tab - 1)];
    if (slot)
        return slot;
    QWidget *panel = m_host.createSidePanel(tab);
    if (!panel) {
        // The placeholder is kept in the slot like a real panel, so the host is not asked again
        // for this tab.
        const auto &p = Placeholders[tab - 1];
        panel = new SidePanelPlaceholder(QString::fromUtf16(Tabs[tab].toolTip),
                                         QString::fromUtf16(p.feature),
                                         QString::fromUtf16(p.shows));
    }
    m_sidePage->addWidget(panel);
    slot = panel;
    return panel;
}

void MemoNavigation::placeNavigationStrip(platform::Pane &pane)
{
    QWidget *page = pane.Id() == TreePaneId ? m_treePage : m_sidePage->parentWidget();
    QWidget *strip = tabNav->parentWidget();
    if (strip->parentWidget() == page)
        return;
    // The strip leaves the old layout before it joins the new page, so that no layout still
    // manages a widget it no longer holds.
    if (QLayout *old = strip->parentWidget() ? strip->parentWidget()->layout() : nullptr)
        old->removeWidget(strip);
    page->layout()->addWidget(strip);
    // A change of parent hides a widget, so the strip is shown explicitly.
    strip->show();
}

// The trapped block readies a side panel and makes its pane m_navPane; for the tree that happens
// after the block. bringNavPaneToFront() then shows whichever pane m_navPane names. The strip's
// own selection is not touched, so callers from code follow up with selectStripTab() where the
// strip should agree.
void MemoNavigation::tabNav_TabSelecting(int Item)
{
    if (Item < TreeTab || Item > TemplatesTab)
        return;
    // Kept apart from the trapped block below, so that a failure to hide the toolbar does not stop
    // the switch.
    platform::IgnoreErrors([&] {
        MSubclass::Hourglass(true);
        if (const auto *result = m_host.form().findChild<QToolBar *>(u"tbResult"_s);
            result && result->isVisible())
            m_host.HideResultToolbar();
    });
    platform::Pane *tree = m_host.pane(TreePaneId);
    platform::Pane *side = m_host.pane(SidePaneId);
    const bool switched = Global::Trap(u"Error in Hov module"_s, [&] {
        if (QWidget *main = Global::MainWindow()) {
            // The main window's tree bar is usable only on the tree tab and only with the right to
            // read; each switch sets it anew.
            if (auto *treeBar = main->findChild<QToolBar *>(u"tbTree"_s))
                treeBar->setEnabled(m_host.mayRead() && Item == TreeTab);
        }
        if (Item == TreeTab)
            return;
        QWidget *panel = sidePanel(Item);
        // The search panel learns which node was current when the tree was left.
        if (Item == SearchTab && m_stripTab == TreeTab)
            panel->setProperty("LastSelectedNode", m_host.currentElementId());
        side->setTitle(panel->windowTitle());
        m_sidePage->setCurrentWidget(panel);
        // Runs on every switch to the panel, not just the first, and finishes before the pane
        // comes to the front. The call goes by name, so a panel without such a method is left as
        // it is.
        QMetaObject::invokeMethod(panel, "Init", Qt::DirectConnection);
        m_navPane = side;
    });
    // After a trapped error m_navTab keeps the former tab. The hourglass is taken down here
    // because the end of the method is not reached.
    if (!switched) {
        MSubclass::Hourglass(false);
        return;
    }
    if (Item == TreeTab) {
        platform::IgnoreErrors([&] {
            // Set before showTree(), so that the tree pane still comes to the front when
            // showTree() fails.
            m_navPane = tree;
            m_host.showTree();
        });
    }
    platform::IgnoreErrors([&] { bringNavPaneToFront(); });
    m_navTab = Item;
    MSubclass::Hourglass(false);
}

void MemoNavigation::selectStripTab(int tab)
{
    // Without the blocker currentChanged would run the switch a second time. Its handler is
    // silenced as a whole, so m_stripTab has to be set by hand below.
    const QSignalBlocker quiet(tabNav);
    tabNav->setCurrentIndex(tab);
    m_stripTab = tab;
}

void MemoNavigation::ShowTreeTab()
{
    platform::IgnoreErrors([&] {
        // Called directly, because setCurrentIndex() emits nothing when the strip already shows
        // the tree tab.
        tabNav_TabSelecting(TreeTab);
        selectStripTab(TreeTab);
        m_host.focusTree();
    });
}

void MemoNavigation::KennungenEdit()
{
    platform::IgnoreErrors([&] {
        tabNav_TabSelecting(TagsTab);
        selectStripTab(TagsTab);
        // The tags panel's bar starts its editor from its "Edit" tool switched off.
        QWidget *panel = m_panels[TagsTab - 1];
        // The panel is null if the switch failed before making it, and one without a "Dock" bar,
        // such as a placeholder, has no editor to start; the tab is then merely shown.
        auto *dock = panel ? panel->findChild<platform::CommandBars *>(u"Dock"_s) : nullptr;
        if (CommandTool *edit = dock ? dock->tool(u"Edit"_s) : nullptr) {
            edit->setChecked(0);
            Q_EMIT dock->CommandClick(edit);
        }
    });
}

void MemoNavigation::SucheAnHitlist(const QString &Suchbegriff)
{
    // The strip's selection stays as it was. A click on the tab it still shows brings that tab's
    // pane back through the tabBarClicked handler.
    tabNav_TabSelecting(SearchTab);
    QWidget *panel = m_panels[SearchTab - 1];
    if (!panel)
        return;
    if (auto *hits = panel->findChild<platform::ReportList *>(u"rctRep"_s)) {
        // Hits of an earlier search go first, so that they do not stand beside the new text.
        hits->clearRecords();
        hits->setEmptyText(u"No Elements to show in this view."_s);
        hits->populate();
    }
    if (auto *words = panel->findChild<QLineEdit *>(u"txtHit"_s))
        words->setText(Suchbegriff);
    // As if Enter had been typed into the match box.
    QMetaObject::invokeMethod(panel, "txtHit_KeyPress", Qt::DirectConnection, Q_ARG(int, 13));
}

// --- the column's collapse ---------------------------------------------------------------------

void MemoNavigation::butSplitV_Click()
{
    // A second collapse would overwrite the remembered pane.
    if (isNavigationCollapsed())
        return;
    platform::Pane *tree = m_host.pane(TreePaneId);
    platform::Pane *side = m_host.pane(SidePaneId);
    if (!tree || !side)
        return;
    // The tree pane stands in when no pane has been in front yet. The value must not be 0, which
    // means an open column.
    m_collapsedNavPane = m_navPane ? m_navPane->Id() : TreePaneId;
    tree->Close();
    side->Close();
    butSplitV->hide();
    butSplitVR->show();
}

void MemoNavigation::butSplitVR_Click()
{
    if (!isNavigationCollapsed())
        return;
    // Both panes are looked up now, because bringNavPaneToFront() resets m_collapsedNavPane to 0.
    // With 10 remembered, the side pane is the front one and the tree pane the one behind.
    platform::Pane *front = m_host.pane(m_collapsedNavPane);
    platform::Pane *behind = m_host.pane(m_collapsedNavPane == TreePaneId ? SidePaneId : TreePaneId);
    if (!front || !behind)
        return;
    // Both open again, the one in front last.
    behind->Open();
    front->Open();
    m_navPane = front;
    // The column still counts as collapsed here, so this call also clears the state and swaps the
    // two buttons, besides hiding the pane behind and moving the strip.
    bringNavPaneToFront();
    m_host.resizeColumn(*front);
}

void MemoNavigation::bringNavPaneToFront()
{
    if (!m_navPane)
        return;
    // A tab switch while the column is collapsed opens the column again.
    if (isNavigationCollapsed()) {
        m_collapsedNavPane = 0;
        butSplitVR->hide();
        butSplitV->show();
    }
    platform::Pane *tree = m_host.pane(TreePaneId);
    platform::Pane *side = m_host.pane(SidePaneId);
    // Hidden rather than closed below: closing both panes is what collapses the column.
    platform::Pane *behind = m_navPane == tree ? side : tree;
    m_navPane->Open();
    if (behind)
        behind->hide();
    placeNavigationStrip(*m_navPane);
}

} // namespace qx
