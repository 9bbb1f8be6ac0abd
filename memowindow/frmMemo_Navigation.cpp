// The navigation column of the memo window: the tab strip that switches between the tree pane
// and the side panels, the entry points that jump to a tab, and the search box on the format
// bar with the format bar's focus, key and hover events.
#include "frmMemo.h"

#include "MemoWindowHooks.h"
#include "MemoWindowPanes.h"
#include "SidePanelPlaceholder.h"

#include <core/Global.h>
#include <editors/text/TextMemoEditor.h>
#include <core/MSubclass.h>
#include <core/MainWindowHook.h>
#include <features/search/SearchScope.h>
#include <features/search/frmSuchAssist.h>
#include <memosession/UserSettingsRow.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

// What the placeholder of a side panel says while its feature is not built.
const struct
{
    const char16_t *feature;
    const char16_t *shows;
} Placeholders[] = {
        {u"Search", u"The elements found for the text of the search box will be listed here."},
        {u"Tags", u"The elements that carry a tag will be listed here."},
        {u"Favorites", u"Your favourite elements will be listed here."},
        {u"Templates", u"The memo templates will be listed here."},
};

const QString HelpLine = u"Press <F1> for help."_s;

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

void frmMemo::createNavigation()
{
    tabNav = new QTabBar(PanTree);
    tabNav->setObjectName(u"tabNav"_s);
    tabNav->setShape(QTabBar::RoundedSouth);
    tabNav->setExpanding(false);
    tabNav->setDrawBase(false);
    // All five tabs are always in reach: the column is never narrower than they are.
    tabNav->setUsesScrollButtons(false);
    auto *style = new NavigationTabStyle;
    style->setParent(tabNav);
    tabNav->setStyle(style);
    for (const auto &t : Tabs) {
        const QString key = QString::fromUtf16(t.iconKey);
        platform::Icons::mapToTheme(key, QString::fromUtf16(t.themeIcon));
        const int index = tabNav->addTab(platform::Icons::picture(key), QString());
        tabNav->setTabToolTip(index, QString::fromUtf16(t.toolTip));
    }
    // The strip with the column's collapse button at its right end goes with the pane in front.
    auto *strip = new QWidget(PanTree);
    strip->setObjectName(u"pnlNavStrip"_s);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    stripLayout->addWidget(tabNav, 1);
    stripLayout->addWidget(butSplitV, 0, Qt::AlignBottom);
    PanTree->layout()->addWidget(strip);
    // Every click switches, also on the tab already selected: after a hand-over to the match
    // list the strip may show another tab than the pane in front.
    connect(tabNav, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == tabNav->currentIndex())
            tabNav_TabSelecting(index);
    });
    connect(tabNav, &QTabBar::currentChanged, this, [this](int index) {
        tabNav_TabSelecting(index);
        m_stripTab = index;
    });

    auto *side = new QWidget(this);
    side->setObjectName(u"PanSide"_s);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    m_sidePage = new QStackedWidget(side);
    sideLayout->addWidget(m_sidePage);
}

QWidget *frmMemo::sidePanel(int tab)
{
    QPointer<QWidget> &slot = SidePanels[size_t(tab - 1)];
    if (slot)
        return slot;
    QWidget *panel = MemoWindowHooks::CreateSidePanel ? MemoWindowHooks::CreateSidePanel(*this, tab)
                                                      : nullptr;
    if (!panel) {
        const auto &p = Placeholders[tab - 1];
        panel = new SidePanelPlaceholder(QString::fromUtf16(Tabs[tab].toolTip),
                                         QString::fromUtf16(p.feature),
                                         QString::fromUtf16(p.shows));
    }
    m_sidePage->addWidget(panel);
    slot = panel;
    return panel;
}

void frmMemo::placeNavigationStrip(platform::Pane &pane)
{
    QWidget *page = pane.Id() == TreePaneId ? PanTree : m_sidePage->parentWidget();
    QWidget *strip = tabNav->parentWidget();
    if (strip->parentWidget() == page)
        return;
    if (QLayout *old = strip->parentWidget() ? strip->parentWidget()->layout() : nullptr)
        old->removeWidget(strip);
    page->layout()->addWidget(strip);
    strip->show();
}

void frmMemo::tabNav_TabSelecting(int Item)
{
    if (Item < TreeTab || Item > TemplatesTab)
        return;
    platform::IgnoreErrors([&] {
        MSubclass::Hourglass(true);
        if (const auto *result = findChild<QToolBar *>(u"tbResult"_s); result && result->isVisible())
            HideResultToolbar();
    });
    platform::Pane *tree = Panes->FindPane(TreePaneId);
    platform::Pane *side = Panes->FindPane(SidePaneId);
    const bool switched = Global::Trap(u"Error in Hov module"_s, [&] {
        if (QWidget *main = Global::MainWindow()) {
            if (auto *treeBar = main->findChild<QToolBar *>(u"tbTree"_s))
                treeBar->setEnabled(rRead && Item == TreeTab);
        }
        if (Item == TreeTab)
            return;
        QWidget *panel = sidePanel(Item);
        // The search panel learns which node was current when the tree was left.
        if (Item == SearchTab && m_stripTab == TreeTab)
            panel->setProperty("LastSelectedNode", aktNode.DataKey);
        side->setTitle(panel->windowTitle());
        m_sidePage->setCurrentWidget(panel);
        QMetaObject::invokeMethod(panel, "Init", Qt::DirectConnection);
        NavPane = side;
    });
    if (!switched) {
        MSubclass::Hourglass(false);
        return;
    }
    if (Item == TreeTab) {
        platform::IgnoreErrors([&] {
            NavPane = tree;
            treMemo->setRedraw(true);
            if (const platform::TreeNode first = treMemo->firstNode())
                first.ensureVisible();
            if (const platform::TreeNode current = treMemo->selectedNode())
                current.ensureVisible();
            treMemo->Tag.clear();
            treMemo->setVisible(true);
            if (fraRTF->isVisible() && rtfText->isVisible()) {
                // A search or an opened hit may have held the editor off: it takes the focus.
                rtfText->setEnabled(true);
                rtfText->setSelLength(0);
                rtfText->setFocus();
            } else {
                treMemo->setFocus();
            }
        });
    }
    platform::IgnoreErrors([&] { bringNavPaneToFront(); });
    m_navTab = Item;
    MSubclass::Hourglass(false);
}

void frmMemo::selectStripTab(int tab)
{
    const QSignalBlocker quiet(tabNav);
    tabNav->setCurrentIndex(tab);
    m_stripTab = tab;
}

void frmMemo::ShowTreeTab()
{
    platform::IgnoreErrors([&] {
        tabNav_TabSelecting(TreeTab);
        selectStripTab(TreeTab);
        treMemo->setFocus();
    });
}

void frmMemo::KennungenEdit()
{
    platform::IgnoreErrors([&] {
        tabNav_TabSelecting(TagsTab);
        selectStripTab(TagsTab);
        // The tags panel's bar starts its editor from its "Edit" tool switched off.
        QWidget *panel = SidePanels[TagsTab - 1];
        auto *dock = panel ? panel->findChild<platform::CommandBars *>(u"Dock"_s) : nullptr;
        if (CommandTool *edit = dock ? dock->tool(u"Edit"_s) : nullptr) {
            edit->setChecked(0);
            Q_EMIT dock->CommandClick(edit);
        }
    });
}

void frmMemo::SucheAnHitlist(const QString &Suchbegriff)
{
    tabNav_TabSelecting(SearchTab);
    QWidget *panel = SidePanels[SearchTab - 1];
    if (!panel)
        return;
    if (auto *hits = panel->findChild<platform::ReportList *>(u"rctRep"_s)) {
        hits->clearRecords();
        hits->setEmptyText(u"No Elements to show in this view."_s);
        hits->populate();
    }
    if (auto *words = panel->findChild<QLineEdit *>(u"txtHit"_s))
        words->setText(Suchbegriff);
    // As if Enter had been typed into the match box.
    QMetaObject::invokeMethod(panel, "txtHit_KeyPress", Qt::DirectConnection, Q_ARG(int, 13));
}

void frmMemo::StartBoxSearch()
{
    Global::Trap(u"Memo Search Initialization"_s, [&] {
        // Enabled again when the pointer comes back over the text (see eventFilter).
        const bool wasEnabled = rtfText->isEnabled();
        rtfText->setEnabled(false);
        tabNav_TabSelecting(SearchTab);
        selectStripTab(SearchTab);
        QWidget *panel = SidePanels[SearchTab - 1];
        if (panel)
            QMetaObject::invokeMethod(panel, "Suchen", Qt::DirectConnection);
        // A search that finds nothing opens no hit: the editor stays as it was.
        const auto *hits = panel ? panel->findChild<platform::ReportList *>(u"rctRep"_s) : nullptr;
        if (!hits || hits->recordCount() == 0)
            rtfText->setEnabled(wasEnabled);
    });
    MSubclass::Hourglass(false);
}

void frmMemo::HideResultToolbar()
{
    DockFormat->setRedraw(false);
    const auto showBar = [this](const QString &key, bool on) {
        if (auto *bar = findChild<QToolBar *>(key))
            bar->setVisible(on);
    };
    showBar(u"tbResult"_s, false);
    switch (aktNode.Picture) {
    case 10:
        showBar(u"Format"_s, true);
        break;
    case 15:
        showBar(u"FormatXL"_s, true);
        break;
    case 18:
    case 21:
        showBar(u"FormatCD"_s, true);
        break;
    default:
        // A folder, the root or the recycle bin: the list's toolbar.
        showBar(u"Auswahl"_s, true);
        break;
    }
    DockFormat->setRedraw(true);
}

// --- the format bar's events ------------------------------------------------------------------

void frmMemo::connectFormatBar()
{
    connect(DockFormat, &platform::CommandBars::ToolHover, this, [this](CommandTool *tool) {
        DockFormat_ToolHover(tool, 1);
    });
    for (QToolBar *bar : findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->installEventFilter(this);
    if (QComboBox *box = DockFormat->comboBox(u"cboSuch"_s)) {
        if (QLineEdit *edit = box->lineEdit()) {
            QAction *picture = edit->addAction(platform::Icons::picture(u"Memo.SuchAssist"_s),
                                               QLineEdit::LeadingPosition);
            picture->setObjectName(u"picCboFocus"_s);
            picture->setEnabled(false);
        }
    }
    // The grouping choice is a list, not a text to type.
    if (QComboBox *grouping = DockFormat->comboBox(u"cboGrpTyp"_s))
        grouping->setEditable(false);
}

platform::CommandTool *frmMemo::formatComboTool(const QWidget *widget) const
{
    if (!widget || !isAncestorOf(widget))
        return nullptr;
    for (platform::CommandBar *bar : DockFormat->bars()) {
        for (platform::CommandEntry *entry : bar->entries()) {
            auto *combo = qobject_cast<QComboBox *>(DockFormat->widgetOf(entry));
            if (combo && (combo == widget || combo->isAncestorOf(widget)))
                return entry->tool();
        }
    }
    return nullptr;
}

bool frmMemo::formatBarKey(QWidget *target, const QKeyEvent &key)
{
    int keyCode = platform::VirtualKeys::fromQtKey(key.key());
    CommandTool *tool = keyCode != 0 ? formatComboTool(target) : nullptr;
    if (!tool)
        return false;
    DockFormat_ToolKeyDown(tool, keyCode);
    return keyCode == 0;
}

void frmMemo::formatBarEvent(QObject *watched, QEvent &event)
{
    if (!watched->isWidgetType())
        return;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event.type()) {
    case QEvent::FocusIn:
        if (CommandTool *tool = formatComboTool(widget))
            DockFormat_ToolGotFocus(tool);
        break;
    case QEvent::FocusOut:
        if (CommandTool *tool = formatComboTool(widget)) {
            DockFormat_ToolLostFocus(tool);
            DockFormat_LostFocus();
        }
        break;
    case QEvent::Leave:
        if (qobject_cast<QToolBar *>(widget) && widget->parentWidget() == this)
            DockFormat_ToolHover(nullptr, 0);
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
        // The editor that a search start disabled takes input again once the pointer is back.
        if (!rtfText->isEnabled() && (widget == fraRTF || fraRTF->isAncestorOf(widget)))
            rtfText->setEnabled(true);
        break;
    default:
        break;
    }
}

void frmMemo::showSearchBoxPlaceholder(bool shown)
{
    QComboBox *box = DockFormat->comboBox(u"cboSuch"_s);
    QLineEdit *edit = box ? box->lineEdit() : nullptr;
    if (auto *picture = edit ? edit->findChild<QAction *>(u"picCboFocus"_s) : nullptr)
        picture->setVisible(shown);
}

bool frmMemo::RunSearchAssistant()
{
    CommandTool *box = DockFormat->tool(u"cboSuch"_s);
    if (!box)
        return false;
    frmSuchAssist assistant(*this, this);
    assistant.Init(box->Text().trimmed());
    if (!assistant.applied())
        return false;
    box->setText(assistant.queryText());
    if (assistant.queryText().isEmpty()) {
        showSearchBoxPlaceholder(true);
        return false;
    }
    return true;
}

bool frmMemo::viewCommand(CommandTool &tool)
{
    const QString key = tool.key();
    if (const int scope = SearchScopePosition(key)) {
        // A scope entry of the scope button: the user's choice, then the search with it.
        SuchOption = qint16(scope - 1);
        ShowSearchScope(*DockFormat, scope);
        UserSettingsRow::StoreSuchOption(*this, scope - 1);
        return viewCommand(*DockFormat->tool(u"cboSuch"_s));
    }
    if (key == u"SuchAssist") {
        if (RunSearchAssistant())
            viewCommand(*DockFormat->tool(u"cboSuch"_s));
        return true;
    }
    if (key == u"cboSuch" || key == u"splSearch") {
        if (const CommandTool *box = DockFormat->tool(u"cboSuch"_s); box && !box->Text().isEmpty())
            showSearchBoxPlaceholder(false);
        StartBoxSearch();
        return true;
    }
    if (m_memoTabs->memoTabCommand(key))
        return true;
    return m_folderList->runListCommand(key);
}

void frmMemo::DockFormat_ToolKeyDown(CommandTool *Tool, int &Key)
{
    if (!Tool)
        return;
    platform::IgnoreErrors([&] {
        if (Tool->key() == u"FontName" && Key == 13) {
            // The first font whose name begins with the typed text, without regard to case.
            const QString typed = Tool->Text();
            for (const QString &name : Tool->ComboItems()) {
                if (!typed.isEmpty() && name.startsWith(typed, Qt::CaseInsensitive)) {
                    Tool->setText(name);
                    break;
                }
            }
        }
        // Enter in a box of the format bar enters its value.
        if (Key == 13 && Tool->key() != u"cboSuch" && Tool->key() != u"cboGrpTyp") {
            m_text->formatBar().ComboChange(*Tool, Tool->Text());
            Key = 0;
            return;
        }
        if (Tool->key() != u"cboSuch")
            return;
        if (Key == 13) {
            StartBoxSearch();
            // The Enter that started the search is not a key for the hit list.
            if (QWidget *panel = SidePanels[SearchTab - 1]) {
                if (auto *hits = panel->findChild<platform::ReportList *>(u"rctRep"_s))
                    hits->Tag = u" "_s;
            }
            Key = 0;
        } else if (Key == 27) {
            treMemo->setFocus();
            Key = 0;
        }
        showSearchBoxPlaceholder(false);
    });
}

void frmMemo::DockFormat_ToolGotFocus(CommandTool *Tool)
{
    if (!Tool || Tool->key() != u"cboSuch")
        return;
    // The toolbar host gives the box the keyboard focus itself: no focus bounce needed.
    platform::IgnoreErrors([&] {
        showSearchBoxPlaceholder(false);
        // The main window's quick search bar has a command host of its own.
        QWidget *main = Global::MainWindow();
        auto *quickBar = main ? main->findChild<platform::CommandBars *>(u"DockSuch"_s) : nullptr;
        if (quickBar) {
            if (CommandTool *quick = quickBar->tool(u"cboSuche"_s))
                quick->setText(QString());
            for (const auto &[key, picture] : {std::pair{u"TextSucheNext"_s, u"SNxt"_s},
                                               std::pair{u"TextSuchePrev"_s, u"SPrv"_s}}) {
                if (CommandTool *find = quickBar->tool(key))
                    find->setPicture(picture, platform::Icons::picture(picture));
            }
        }
    });
}

void frmMemo::DockFormat_ToolLostFocus(CommandTool *Tool)
{
    if (!Tool || Tool->key() != u"cboSuch")
        return;
    showSearchBoxPlaceholder(Tool->Text().isEmpty());
}

void frmMemo::DockFormat_LostFocus()
{
    platform::IgnoreErrors([&] {
        if (const CommandTool *box = DockFormat->tool(u"cboSuch"_s); box && box->Text().isEmpty())
            showSearchBoxPlaceholder(true);
    });
}

void frmMemo::DockFormat_ToolHover(CommandTool *Tool, int State)
{
    QString line = HelpLine;
    if (State == 1 && Tool) {
        // The numbered match tools of the result bar name their match.
        if (Tool->Category().compare(u"Result"_s, Qt::CaseInsensitive) == 0
            && Tool->key().size() <= 2)
            Tool->setToolTip(QString::number(Tool->key().toInt()) + u". Match"_s);
        if (!Tool->Description().isEmpty())
            line = Tool->Description();
        else if (!Tool->ToolTip().isEmpty())
            line = Tool->ToolTip();
    }
    if (platform::CommandBars *main = MemoWindowHooks::mainCommandBars()) {
        if (CommandTool *pane = main->tool(u"StatMsg"_s))
            pane->setText(line);
    }
}

} // namespace qx
