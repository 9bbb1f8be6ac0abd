// The search panel's window: its controls, loading and closing, its bar and the match box.
#include "sidSch.h"

#include "BackgroundSearch.h"
#include "HitList.h"
#include "SearchPanelHost.h"

#include <controls/OleColor.h>
#include <controls/TWXPane.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/GlobalWindows.h>
#include <memosession/UserSettingsRow.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;
using platform::ToolKind;

namespace {

// The hit list and the "Searching..." notice share this background, so swapping one for the other
// in m_hitPage keeps the same colour.
const QColor ListColour(255, 255, 240);
const QColor HotRowColour(246, 247, 191);
// The number packs blue, green and red from the high byte down: 225 * 65536 + 237 * 256 + 239 =
// 14806511, which gives red 239, green 237, blue 225 here.
const QColor DisabledBoxColour(239, 237, 225); // the colour value 14806511
const QColor PanelColour(239, 237, 225);
const QString Caption = u"Memo Search Result List"_s;
constexpr int MatchPaneId = 1;
constexpr int DefaultMatchPaneHeight = 153; // pixels
constexpr int MinimumMatchPaneHeight = 20;
constexpr int SavedMatchPaneMinimum = 16; // a lower pane is not remembered
constexpr int MatchBoxShift = 105;        // twips

// keep-in-sync: hit-groupings (the entries' positions are the HitGrouping values)
const QStringList GroupingEntries{u"None"_s,
                                  u"by Type"_s,
                                  u"by Date Created"_s,
                                  u"by Date Modified"_s};

// The order bar's buttons with their pictures; their texts come with the bar's text table.
struct ToolPicture
{
    // Serves twice: as the tool's key on the bar and, with "Sch." in front, as the name its
    // picture is registered under.
    const char16_t *key;
    const char16_t *themeIcon;
};
const ToolPicture Tools[] = {
        {u"SortUp", u"view-sort-ascending"},
        {u"SortDown", u"view-sort-descending"},
        {u"SHighlight", u"format-text-highlight"},
};

} // namespace

QString sidSch::MatchListMarker()
{
    // A no-break space between the words: a typed "<Match List>" is an ordinary search text.
    return u"<Match\u00A0List>"_s;
}

// The order matters: Form_Load fills and styles the bar, the lists and the pane area that
// createControls makes, and it uses their pointers without a check.
sidSch::sidSch(std::unique_ptr<SearchPanelHost> host, QWidget *parent)
    : QWidget(parent)
    , m_host(std::move(host))
{
    setObjectName(u"sidSch"_s);
    setWindowTitle(Caption);
    GlobalStyling::PaintSidePanelBackground(*this);
    createControls();
    Form_Load();
}

// The unloading has to happen here, while the child widgets still exist: it reads the match pane's
// height, and QWidget deletes the children after this body has ended.
sidSch::~sidSch()
{
    Form_QueryUnload();
}

// Builds the widget tree and connects its signals; columns, settings and the docked pane follow in
// Form_Load. createBar must run before the loop over Dock->bars(), which makes one tool bar for
// each bar found there. The layout makes these tool bars direct children of the panel, and Init
// finds them that way.
void sidSch::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Dock = new platform::CommandBars(this);
    Dock->setObjectName(u"Dock"_s);
    createBar();
    for (platform::CommandBar *bar : Dock->bars())
        layout->addWidget(Dock->createToolBar(bar->key(), this));
    // A minimum of 8 characters lets the boxes shrink with a narrow panel; by their longest entry
    // they would force its width. The grouping box gets its own policy further down, which
    // replaces the one set here.
    for (const QString &key : {u"cboSuchIn"_s, u"cboGrpTyp"_s}) {
        if (QComboBox *box = Dock->comboBox(key)) {
            box->setEditable(false);
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(8);
        }
    }
    // The scope box takes the width the panel has; the grouping box shows its longest entry.
    if (QComboBox *scope = Dock->comboBox(u"cboSuchIn"_s))
        scope->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (QComboBox *groups = Dock->comboBox(u"cboGrpTyp"_s))
        groups->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(Dock, &platform::CommandBars::CommandClick, this, &sidSch::Dock_CommandClick);
    connect(Dock, &platform::CommandBars::ToolHover, this, &sidSch::Dock_ToolHover);

    PaneF = new QMainWindow(this);
    PaneF->setObjectName(u"PaneF"_s);
    // QMainWindow makes itself a top-level window even with a parent. Plain widget flags embed it
    // in the layout, so that the panel can have a dock area of its own.
    PaneF->setWindowFlags(Qt::Widget);
    layout->addWidget(PaneF, 1);

    // Two pages share the place above the match pane: the hit list, added first and so shown
    // first, and the notice for a running search.
    m_hitPage = new QStackedWidget(PaneF);
    rctRep = new platform::ReportList(m_hitPage);
    rctRep->setObjectName(u"rctRep"_s);
    m_hitPage->addWidget(rctRep);
    m_searchingNotice = new QLabel(u"Searching..."_s, m_hitPage);
    m_searchingNotice->setObjectName(u"lblSearching"_s);
    m_searchingNotice->setAlignment(Qt::AlignCenter);
    // A label does not paint its own background by default; without this the palette's window
    // colour set below would not show.
    m_searchingNotice->setAutoFillBackground(true);
    QPalette notice = m_searchingNotice->palette();
    notice.setColor(QPalette::Window, ListColour);
    m_searchingNotice->setPalette(notice);
    m_hitPage->addWidget(m_searchingNotice);
    PaneF->setCentralWidget(m_hitPage);

    // Created without a parent: createPanes hands it to the docked pane, which needs to exist
    // first. Its label, box and list are its children and move with it.
    tabHit = new TWXPane;
    tabHit->setObjectName(u"tabHit"_s);
    tabHit->setPalette(palette());
    tabHit->setBackColor(OleColor::fromColor(PanelColour));
    tabHit->setMinimumHeight(MinimumMatchPaneHeight);
    lblHit = new QLabel(u"Content:"_s, tabHit);
    lblHit->setObjectName(u"lblHit"_s);
    txtHit = new QLineEdit(tabHit);
    txtHit->setObjectName(u"txtHit"_s);
    lblHitTreffer = new QLabel(u"  0"_s, tabHit);
    lblHitTreffer->setTextFormat(Qt::PlainText);
    lblHitTreffer->setObjectName(u"lblHitTreffer"_s);
    lblHitTreffer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    repHit = new platform::ReportList(tabHit);
    repHit->setObjectName(u"repHit"_s);
    // Two events arrive through eventFilter: a resize of tabHit lays out the match box and list
    // again, and focus entering txtHit removes the marker.
    tabHit->installEventFilter(this);
    txtHit->installEventFilter(this);
    // Enter in the box takes the same path as the memo window's call by name, with 13 as the key
    // code.
    connect(txtHit, &QLineEdit::returnPressed, this, [this] { txtHit_KeyPress(13); });

    connect(rctRep, &platform::ReportList::SelectionChanged, this, &sidSch::rctRep_SelectionChanged);
    connect(rctRep, &platform::ReportList::MouseMove, this, &sidSch::rctRep_MouseMove);
    connect(rctRep, &platform::ReportList::RowDblClick, this, &sidSch::rctRep_RowDblClick);
    connect(rctRep, &platform::ReportList::MouseUp, this, &sidSch::rctRep_MouseUp);
    connect(rctRep, &platform::ReportList::KeyDown, this, &sidSch::rctRep_KeyDown);
    connect(rctRep, &platform::ReportList::PreviewKeyDown, this, &sidSch::rctRep_PreviewKeyDown);
    connect(repHit, &platform::ReportList::PreviewKeyDown, this, &sidSch::repHit_PreviewKeyDown);
    connect(repHit, &platform::ReportList::SelectionChanged, this, &sidSch::repHit_SelectionChanged);
}

void sidSch::createBar()
{
    // Two rows in a narrow pane: the scope on its own, then grouping, direction and highlight.
    platform::CommandBar *scopeBar = Dock->addBar(u"SchScope"_s, platform::BarKind::ToolBar);
    platform::CommandBar *orderBar = Dock->addBar(u"SchOrder"_s, platform::BarKind::ToolBar);
    CommandTool *scope = Dock->addTool(u"cboSuchIn"_s, ToolKind::Combo);
    QStringList scopes;
    for (const SearchScopeEntry &entry : SearchScopeEntries)
        scopes.append(QString::fromUtf16(entry.text));
    scope->setComboItems(scopes);
    scopeBar->addEntry(scope);
    orderBar->addEntry(Dock->addTool(u"cboGrpTyp"_s, ToolKind::Combo));
    for (const ToolPicture &t : Tools) {
        const QString key = QString::fromUtf16(t.key);
        CommandTool *tool = Dock->addTool(key, ToolKind::Button);
        // The theme icon is mapped to the name first, since the next line asks for the picture by
        // that name.
        platform::Icons::mapToTheme(u"Sch."_s + key, QString::fromUtf16(t.themeIcon));
        tool->setPicture(key, platform::Icons::picture(u"Sch."_s + key));
        orderBar->addEntry(tool, key == u"SHighlight");
    }
    // The highlighting of the hits in the opened memo belongs to the result bar, which the
    // memo window does not offer yet: the switch for it stays off and out of sight.
    Dock->tool(u"SHighlight"_s)->setCheckable(true);
    Dock->tool(u"SHighlight"_s)->setVisible(false);
    // The match list's own button of the design; the panel hands terms over by its box.
    Dock->addTool(u"HitList"_s, ToolKind::Button)->setVisible(false);
}

void sidSch::createPanes()
{
    Panes = new platform::PaneHost(*PaneF);
    Panes->setObjectName(u"Panes"_s);
    // The match list's pane can neither be closed nor floated nor moved elsewhere.
    connect(Panes,
            &platform::PaneHost::Action,
            this,
            [](platform::PaneAction action,
               platform::Pane *,
               platform::PaneContainer where,
               bool &cancel) {
                cancel = action == platform::PaneAction::Closing
                         || where != platform::PaneContainer::Bottom;
            });
    // Text that is no number gives 0 here. The pane is created with the value as read; the minimum
    // is applied to the height that showEvent sets later.
    const int height = Global::ReadSetting(u"SDetH"_s, DefaultMatchPaneHeight).toInt();
    platform::Pane *pane = Panes->CreatePane(MatchPaneId,
                                             300,
                                             height,
                                             platform::PaneDirection::Bottom);
    pane->setFeatures(QDockWidget::NoDockWidgetFeatures);
    pane->setTitleBarWidget(new QWidget(pane)); // no caption
    // Pane content: the match list with its one column.
    repHit->addColumn(0, u"Result"_s, 99, true)->setAutoSize(true);
    repHit->setFont(font());
    repHit->setEmptyText(QString());
    repHit->setSortOrder({{0, true}});
    repHit->setHeaderVisible(false);
    repHit->setGroupBoxVisible(false);
    repHit->setMultipleSelection(false);
    pane->attach(tabHit);
    tabHit->show();
    // Kept for the first showEvent. A stored 18 becomes 20, a stored 200 stays 200, so the value
    // is above 0 and showEvent takes it as still pending.
    m_matchPaneHeight = qMax(height, MinimumMatchPaneHeight);
}

// Styles the bar and panes, prepares the title look-up, sets up the hit list and restores
// grouping, direction and scope. The bar's redraw is off from the start to the end, so the single
// changes do not show one by one.
void sidSch::Form_Load()
{
    GlobalStyling::StyleDockBar(*Dock, GlobalStyling::DesignStyle);
    Dock->setRedraw(false);
    PaneF->setAutoFillBackground(true);
    PaneF->setPalette(palette());
    createPanes();
    GlobalStyling::StyleDockingPanes(*Panes, 1060);
    ParentTitleCommand.reset();
    platform::IgnoreErrors([&] {
        MemoSession &memo = m_host->session();
        if (!memo.DB)
            return;
        // The table name goes into the text because a SQL parameter can stand for a value but not
        // for a table; the id is bound as a GUID. Without a database the return above leaves the
        // command null, and code that uses it has to allow for that.
        ParentTitleCommand = std::make_unique<platform::ado::Command>(
                *memo.DB, u"SELECT Parent, Titel FROM %1 WHERE ID=?"_s.arg(memo.MemoTable));
        ParentTitleCommand->Append(platform::ado::adGUID, 0, u"@ID"_s);
    });
    lblHitTreffer->clear();

    platform::ReportColumn *id = rctRep->addColumn(HitList::ColID, u"ID"_s, 0, false);
    id->setVisible(false);
    id->setShowInFieldChooser(false);
    rctRep->addColumn(HitList::ColTitle, u"Titel"_s, 100, true)->setAutoSize(true);
    for (int type : {2, 10, 15, 21})
        rctRep->setIcon(type, m_host->elementPicture(type));
    rctRep->setBackColour(ListColour);
    rctRep->setSelectedColours(QColor(181, 196, 223), Qt::black);
    rctRep->setEmptyText(u"No results so far."_s);
    rctRep->setHeaderVisible(false);
    rctRep->setGroupBoxVisible(false);
    rctRep->setMultipleSelection(false);
    rctRep->setRowPaintHook(
            [this](const platform::ReportRow &row, int, platform::ReportRowPaint &paint) {
                // Group rows and the selected row keep their own colours; the hot tint is for an
                // ordinary row.
                if (!row.isGroupRow() && row == rctRep->hotRow() && !paint.selected)
                    paint.backColour = HotRowColour;
            });

    int groupingKey = Global::ReadFormSetting(*this,
                                              u"GrpFilter"_s,
                                              int(HitGrouping::ByDateCreated));
    // Stored keys count from 1 while the list counts from 0, so this check must come before at().
    // Key 3 reads entry 2, "by Date Created"; a stored 0 or 5 falls back to ByDateCreated.
    if (groupingKey < 1 || groupingKey > int(GroupingEntries.size()))
        groupingKey = int(HitGrouping::ByDateCreated);
    const bool ascending = Global::ReadFormSetting(*this, u"SortUp"_s, 1) != 0;
    CommandTool *groups = Dock->tool(u"cboGrpTyp"_s);
    groups->setComboItems(GroupingEntries);
    groups->setText(GroupingEntries.at(groupingKey - 1));
    HitList::ApplyOrder(*rctRep, HitGrouping(groupingKey), ascending);
    // The visible button switches to the other direction.
    Dock->tool(u"SortDown"_s)->setVisible(ascending);
    Dock->tool(u"SortUp"_s)->setVisible(!ascending);
    // SuchOption counts from 0 and the entries' positions from 1: option 0 selects the first
    // entry. chooseScope converts back. A value outside the list leaves the box as it is.
    selectScopeEntry(m_host->session().SuchOption + 1);
    Dock->setRedraw(true);
    // Set last: Form_QueryUnload does nothing until loading has finished.
    m_loaded = true;
}

// Brings the match box and match list in line with the current element. The tool bars stop
// painting meanwhile and are switched on again at the end, so a new early exit between the two
// loops would leave them frozen.
void sidSch::Init()
{
    for (QToolBar *bar : findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->setUpdatesEnabled(false);
    platform::IgnoreErrors([&] { EnableMatchBox(m_host->session().aktNode.Picture >= 10); });
    // Has to follow EnableMatchBox, since the target depends on whether the box is enabled. The
    // wish is only noted here; Form_Activate carries it out.
    platform::IgnoreErrors(
            [&] { m_focusAtActivation = txtHit->isEnabled() ? u"Hit_Focus"_s : u"Rep_Focus"_s; });
    platform::IgnoreErrors([&] {
        const MemoNode &current = m_host->session().aktNode;
        // The match list still belongs to this element when both keys agree, so it stays. The
        // return leaves just this lambda; the bars are still switched on below.
        if (m_matchListNode.Key == current.Key && m_matchListNode.DataKey == current.DataKey)
            return;
        // A text the user typed survives the change to another element while the box is enabled.
        // The marker goes, because it stood for matches of the element before.
        if (!txtHit->isEnabled() || txtHit->text() == MatchListMarker())
            txtHit->clear();
        lblHitTreffer->clear();
        // The count label has just become empty and narrower, so the box can take over its width.
        ArrangeMatchBox();
        repHit->clearRecords();
        repHit->populate();
    });
    for (QToolBar *bar : findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->setUpdatesEnabled(true);
    // The panel is in front now: its activation follows once the switch has ended.
    QTimer::singleShot(0, this, &sidSch::Form_Activate);
}

void sidSch::Form_Activate()
{
    // The call comes from the event loop, and the panel may have been hidden by then. The focus
    // target is kept in that case, because it is taken further down.
    if (!isVisible())
        return;
    Global::SyncPaneFocus();
    // Taking the target also empties it, so one Init moves the focus once and a later activation
    // without a new target leaves it alone.
    const QString target = std::exchange(m_focusAtActivation, QString());
    if (target == u"Hit_Focus")
        txtHit->setFocus();
    else if (target == u"Rep_Focus")
        rctRep->setFocus();
}

void sidSch::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The pane takes its height once the panel has a size of its own.
    if (m_matchPaneHeight > 0) {
        if (platform::Pane *pane = Panes->FindPane(MatchPaneId))
            PaneF->resizeDocks({pane}, {m_matchPaneHeight}, Qt::Vertical);
        // Clearing it makes this a one-time step: when the panel is shown again, the height the
        // user has dragged the pane to remains.
        m_matchPaneHeight = 0;
    }
    ArrangeMatchBox();
}

// Ends the search object, remembers the match pane's height and drops the look-up command. The two
// flags let it run once, and not before loading is complete. A missing pane counts as height 0 and
// stores nothing; 16 is not stored either, 17 is.
void sidSch::Form_QueryUnload()
{
    if (m_unloaded || !m_loaded)
        return;
    m_unloaded = true;
    m_search.reset();
    platform::IgnoreErrors([&] {
        const platform::Pane *pane = Panes->FindPane(MatchPaneId);
        const int height = pane ? pane->height() : 0;
        // No setting is written once the settings object is gone (the program's very end).
        if (height > SavedMatchPaneMinimum && Global::Settings)
            Global::WriteSetting(u"SDetH"_s, QString::number(height), /*isNumber*/ true);
    });
    ParentTitleCommand.reset();
}

bool sidSch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabHit && event->type() == QEvent::Resize) {
        platform::IgnoreErrors([&] { Panes_ClientResize(); });
    } else if (watched == txtHit && event->type() == QEvent::FocusIn) {
        // The marker stands for the query's words; the user types a text of his own.
        if (txtHit->text() == MatchListMarker())
            txtHit->clear();
    }
    // The base class returns false, so the resize and focus events still reach the widgets
    // themselves.
    return QWidget::eventFilter(watched, event);
}

void sidSch::Panes_ClientResize()
{
    // QRect's bottom() is the last row inside the box. A box 22 pixels high at y 4 ends at 25, so
    // the list starts at 29 and three rows stay free between them.
    const int top = txtHit->geometry().bottom() + 4;
    repHit->setGeometry(0, top, tabHit->width(), qMax(0, tabHit->height() - top));
    ArrangeMatchBox();
}

// Places the "Content:" label on the left, the count on the right and gives the box the rest. The
// count's width follows its text, so this must run again after the text changes.
void sidSch::ArrangeMatchBox()
{
    constexpr int margin = 4;
    const int boxHeight = txtHit->sizeHint().height();
    lblHit->adjustSize();
    lblHit->move(margin, margin + (boxHeight - lblHit->height()) / 2);
    // right() is the label's last column, hence the + 1. At 96 dpi the 105 twips are 7 pixels.
    const int boxLeft = lblHit->geometry().right() + 1 + platform::twipsToPixels(MatchBoxShift);
    lblHitTreffer->adjustSize();
    const int labelWidth = lblHitTreffer->width();
    lblHitTreffer->setGeometry(tabHit->width() - margin - labelWidth, margin, labelWidth, boxHeight);
    // With a width of 300, a count label of 20 and boxLeft 60, the box gets 300 - 60 - 20 - 4 - 1
    // = 215 pixels and ends at 274. The count starts at 276, one column further on. In a very
    // narrow pane the width stops at 0.
    txtHit->setGeometry(boxLeft,
                        margin,
                        qMax(0, tabHit->width() - boxLeft - labelWidth - margin - 1),
                        boxHeight);
}

void sidSch::EnableMatchBox(bool enabled)
{
    txtHit->setEnabled(enabled);
    // The enabled colour comes from the application's palette, not from the box's own: an earlier
    // call may have put the disabled colour there. The match list gets the same background, so
    // both look enabled or disabled together.
    const QColor back = enabled ? QApplication::palette().color(QPalette::Base) : DisabledBoxColour;
    QPalette box = txtHit->palette();
    box.setColor(QPalette::Base, back);
    txtHit->setPalette(box);
    repHit->setBackColour(back);
}

// --- the bar -----------------------------------------------------------------------------------

void sidSch::Dock_CommandClick(CommandTool *Command)
{
    if (!Command)
        return;
    Global::Trap(u"Search Menu"_s, [&] {
        const QString key = Command->key();
        // A scope click raised while the panel selects the entry itself is dropped. Otherwise
        // restoring the scope at loading would store the setting again and start a search.
        if (key == u"cboSuchIn") {
            if (!m_choosingScope)
                chooseScope();
        } else if (key == u"cboGrpTyp") {
            chooseGrouping();
        } else if (key == u"SortUp" || key == u"SortDown") {
            // The key names the direction to switch to: SortUp asks for ascending order.
            chooseSortDirection(key == u"SortUp");
        } else if (key == u"SHighlight") {
            // A check tool that switches itself; a hit that opens reads it.
            Command->setChecked(Command->Checked() ? 0 : 1);
        }
    });
}

void sidSch::chooseScope()
{
    MemoSession &memo = m_host->session();
    // 0 means that the box's text matches no entry; then neither the setting nor the hits change.
    const int position = scopePosition();
    if (position < 1)
        return;
    // Position 3 is stored as option 2. The session has to hold the new option before Suchen
    // starts below.
    memo.SuchOption = qint16(position - 1);
    UserSettingsRow::StoreSuchOption(memo, position - 1);
    ShowSearchScope(m_host->formatBar(), position);
    Suchen();
}

void sidSch::chooseGrouping()
{
    const HitGrouping g = grouping();
    // The direction is read before the orders are replaced, so a new grouping keeps it. A list
    // without a sort order counts as ascending.
    const bool ascending = rctRep->sortOrder().isEmpty() || rctRep->sortOrder().first().ascending;
    rctRep->clearGroupOrder();
    HitList::ApplyOrder(*rctRep, g, ascending);
    Suchen();
    Global::WriteFormSetting(*this, u"GrpFilter"_s, int(g));
    rctRep->setFocus();
}

// Reorders the hits already in the list without a new search. The pressed button gives way to its
// opposite, and groups and titles take the same direction, so both run the same way after
// populate.
void sidSch::chooseSortDirection(bool ascending)
{
    Dock->setRedraw(false);
    Dock->tool(ascending ? u"SortUp"_s : u"SortDown"_s)->setVisible(false);
    Dock->tool(ascending ? u"SortDown"_s : u"SortUp"_s)->setVisible(true);
    Dock->setRedraw(true);
    platform::ReportOrder groups = rctRep->groupOrder();
    for (platform::ReportOrderEntry &entry : groups)
        entry.ascending = ascending;
    rctRep->setGroupOrder(groups);
    rctRep->setSortOrder({{HitList::ColTitle, ascending}});
    rctRep->populate();
    Global::WriteFormSetting(*this, u"SortUp"_s, ascending ? 1 : 0);
}

void sidSch::Dock_ToolHover(CommandTool *Tool)
{
    Global::ShowToolHintInPaneTitle(Tool, this, Tool ? 1 : 0);
}

void sidSch::selectScopeEntry(int position)
{
    CommandTool *scope = Dock->tool(u"cboSuchIn"_s);
    const QStringList entries = scope->ComboItems();
    if (position < 1 || position > entries.size())
        return;
    // The rollback puts the flag back on leaving the function, also when setText throws; a flag
    // left set would make the panel ignore the user's own choices.
    const QScopedValueRollback choosing(m_choosingScope, true);
    scope->setText(entries.at(position - 1));
}

int sidSch::scopePosition() const
{
    const CommandTool *scope = Dock->tool(u"cboSuchIn"_s);
    // indexOf gives -1 for an unknown text, which becomes 0; valid positions start at 1.
    return int(scope->ComboItems().indexOf(scope->Text())) + 1;
}

HitGrouping sidSch::grouping() const
{
    const int position = int(GroupingEntries.indexOf(Dock->tool(u"cboGrpTyp"_s)->Text())) + 1;
    // A text outside the list means no grouping here, whereas Form_Load replaces an invalid stored
    // key with ByDateCreated.
    return position >= 1 ? HitGrouping(position) : HitGrouping::None;
}

} // namespace qx
