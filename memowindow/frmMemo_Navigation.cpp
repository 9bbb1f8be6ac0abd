// The navigation column's side of the memo window (what its tab strip asks of the window), the
// search box's host (MemoSearchBox.h), and the format bar's focus, key and hover events.
#include "frmMemo.h"

#include "MemoWindowHooks.h"
#include "MemoWindowPanes.h"

#include <core/Global.h>
#include <core/MSubclass.h>
#include <core/MainWindowHook.h>
#include <editors/text/TextMemoEditor.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

using namespace MemoWindowPanes;

const QString HelpLine = u"Press <F1> for help."_s;

} // namespace

// Carries out in the window what the navigation column asks for, keeping only a reference to the
// window. Several answers, such as the current element and the read right, are read from the
// window at the time of the call, so they are not stale.
class frmMemo::NavigationHost final : public MemoNavigation::Host
{
public:
    explicit NavigationHost(frmMemo &window)
        : m_w(window)
    {}

    QWidget &form() override { return m_w; }
    void HideResultToolbar() override { m_w.HideResultToolbar(); }
    platform::Pane *pane(int id) override { return m_w.Panes->FindPane(id); }
    bool mayRead() const override { return m_w.rRead; }
    QString currentElementId() const override { return m_w.aktNode.DataKey; }
    QWidget *createSidePanel(int tab) override
    {
        // Without the hook a tab has no panel. Code that takes a panel from m_navigation therefore
        // tests it for null.
        return MemoWindowHooks::CreateSidePanel ? MemoWindowHooks::CreateSidePanel(m_w, tab)
                                                : nullptr;
    }
    void resizeColumn(platform::Pane &pane) override
    {
        // TreeWidth is in twips, resizeDocks wants pixels. The division is done in double so that
        // qRound can round: at 15 twips to a pixel, 3010 gives 201, where an integer division
        // would give 200.
        m_w.resizeDocks({&pane},
                        {qRound(double(m_w.TreeWidth) / platform::TwipsPerPixel)},
                        Qt::Horizontal);
    }
    void focusTree() override { m_w.treMemo->setFocus(); }

    void showTree() override
    {
        platform::TreeView *treMemo = m_w.treMemo;
        // Redrawing is switched on first, then the scrolling follows. The selected node comes
        // after the first one, so it decides the final position when both do not fit.
        treMemo->setRedraw(true);
        if (const platform::TreeNode first = treMemo->firstNode())
            first.ensureVisible();
        if (const platform::TreeNode current = treMemo->selectedNode())
            current.ensureVisible();
        treMemo->Tag.clear();
        treMemo->setVisible(true);
        platform::TextControl *rtfText = m_w.rtfText;
        if (m_w.fraRTF->isVisible() && rtfText->isVisible()) {
            // A search or an opened hit may have held the editor off: it takes the focus.
            rtfText->setEnabled(true);
            // Drops any selection before the editor gets the focus, so that typing does not
            // replace selected text. The editor has to be enabled by then, as a disabled widget
            // cannot take the focus.
            rtfText->setSelLength(0);
            rtfText->setFocus();
        } else {
            treMemo->setFocus();
        }
    }

private:
    frmMemo &m_w;
};

// Gives the search box the few things it needs from the window. The search itself is
// StartBoxSearch, which works on the window's own members.
class frmMemo::SearchBoxHost final : public MemoSearchBox::Host
{
public:
    explicit SearchBoxHost(frmMemo &window)
        : m_w(window)
    {}

    MemoSession &session() override { return m_w; }
    QWidget &form() override { return m_w; }
    void startSearch() override { m_w.StartBoxSearch(); }
    void swallowEnterInHits() override
    {
        // Panels are stored from index 0 while tabs count from 1. The panel may be missing, or may
        // have no list of that name; then there is nothing to mark.
        if (QWidget *panel = m_w.m_navigation->panels()[SearchTab - 1]) {
            if (auto *hits = panel->findChild<platform::ReportList *>(u"rctRep"_s))
                hits->Tag = u" "_s;
        }
    }
    void focusTree() override { m_w.treMemo->setFocus(); }

private:
    frmMemo &m_w;
};

void frmMemo::createNavigationColumn()
{
    // The host must exist before the navigation that refers to it. The two buttons are made by the
    // navigation and only remembered here.
    m_navigationHost = std::make_unique<NavigationHost>(*this);
    m_navigation = std::make_unique<MemoNavigation>(*m_navigationHost, this);
    butSplitV = m_navigation->collapseButton();
    butSplitVR = m_navigation->restoreButton();
}

void frmMemo::createNavigation()
{
    // Needs createNavigationColumn to have run. The strip is fetched after createStrip, and until
    // then other code has to expect a null tabNav, as NewMemoFromContent does.
    m_navigation->createStrip(PanTree);
    tabNav = m_navigation->strip();
}

// Switches to the search tab, runs the panel's search and then looks at its hit list. With hits
// the editor stays disabled, until the mouse moves or is pressed over it in formatBarEvent or
// showTree enables it.
void frmMemo::StartBoxSearch()
{
    Global::Trap(u"Memo Search Initialization"_s, [&] {
        // Enabled again when the pointer comes back over the text (see eventFilter).
        const bool wasEnabled = rtfText->isEnabled();
        rtfText->setEnabled(false);
        m_navigation->tabNav_TabSelecting(SearchTab);
        m_navigation->selectStripTab(SearchTab);
        // Taken only after the tab has been selected, since the panel may not be there before.
        QWidget *panel = m_navigation->panels()[SearchTab - 1];
        // The panel is known here only as a QWidget, so its search is called by name. The direct
        // connection makes it run to its end at once; the hits counted below are therefore those
        // of this search.
        if (panel)
            QMetaObject::invokeMethod(panel, "Suchen", Qt::DirectConnection);
        // A search that finds nothing opens no hit: the editor stays as it was.
        const auto *hits = panel ? panel->findChild<platform::ReportList *>(u"rctRep"_s) : nullptr;
        // Restores the earlier state instead of simply enabling: an editor that was already
        // disabled before the search remains so.
        if (!hits || hits->recordCount() == 0)
            rtfText->setEnabled(wasEnabled);
    });
    // Stands outside the trapped block, so that an error in the search does not leave the
    // hourglass on.
    MSubclass::Hourglass(false);
}

void frmMemo::HideResultToolbar()
{
    // Redrawing is held back until the result bar is gone and the other bar is in place, so the
    // change appears as one step. Each path through the switch must reach the call at the end that
    // turns it on again.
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
    // The filter on the bars brings their Leave events to formatBarEvent, which resets the help
    // line. Only bars that exist at this moment are covered, so they must have been created
    // before.
    for (QToolBar *bar : findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->installEventFilter(this);
    m_searchBoxHost = std::make_unique<SearchBoxHost>(*this);
    m_searchBox = std::make_unique<MemoSearchBox>(*m_searchBoxHost, *DockFormat);
    m_searchBox->addPlaceholder();
    // The grouping choice is a list, not a text to type.
    if (QComboBox *grouping = DockFormat->comboBox(u"cboGrpTyp"_s))
        grouping->setEditable(false);
}

// Unlike entryOfWidget in the keyboard code, this also accepts a widget inside the combo box. In
// an editable box the line edit has the focus, and an exact comparison would miss it.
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

// Returns true only if the handler set the key code to 0. A key without a code, or a target
// outside the boxes, is left to the caller.
bool frmMemo::formatBarKey(QWidget *target, const QKeyEvent &key)
{
    int keyCode = platform::VirtualKeys::fromQtKey(key.key());
    CommandTool *tool = keyCode != 0 ? formatComboTool(target) : nullptr;
    if (!tool)
        return false;
    DockFormat_ToolKeyDown(tool, keyCode);
    return keyCode == 0;
}

// Called from eventFilter for events that are not key presses on widgets. It returns nothing, so
// each event still goes on to its receiver.
void frmMemo::formatBarEvent(QObject *watched, QEvent &event)
{
    if (!watched->isWidgetType())
        return;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event.type()) {
    case QEvent::FocusIn:
        if (CommandTool *tool = formatComboTool(widget))
            m_searchBox->gotFocus(*tool);
        break;
    case QEvent::FocusOut:
        if (CommandTool *tool = formatComboTool(widget)) {
            m_searchBox->lostFocus(*tool);
            m_searchBox->barLostFocus();
        }
        break;
    case QEvent::Leave:
        // The direct parent is checked so that only the window's own bars reset the help line, not
        // a tool bar nested deeper in a panel.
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

bool frmMemo::viewCommand(CommandTool &tool)
{
    const QString key = tool.key();
    // The command is offered in turn to the search box, the memo tabs and the folder list; the
    // first that takes it ends the chain, and false means none did.
    if (m_searchBox->command(tool))
        return true;
    if (m_memoTabs->memoTabCommand(key))
        return true;
    return m_folderList->runListCommand(key);
}

void frmMemo::DockFormat_ToolKeyDown(CommandTool *Tool, int &Key)
{
    if (!Tool)
        return;
    // If an error ends the block before Key is set to 0, the key counts as unhandled and continues
    // on its normal way.
    platform::IgnoreErrors([&] {
        if (Tool->key() == u"FontName" && Key == 13) {
            // The first font whose name begins with the typed text, without regard to case.
            const QString typed = Tool->Text();
            // With "ari" typed and the items Calibri, Arial, Arial Black, the text becomes Arial.
            // The loop stops at the first hit, so the order of the items decides; without a hit
            // the typed text stays.
            for (const QString &name : Tool->ComboItems()) {
                if (!typed.isEmpty() && name.startsWith(typed, Qt::CaseInsensitive)) {
                    Tool->setText(name);
                    break;
                }
            }
        }
        // Enter in a box of the format bar enters its value.
        if (Key == 13 && Tool->key() != u"cboSuch" && Tool->key() != u"cboGrpTyp") {
            // The text is read from the tool again, so a font name completed above is what gets
            // applied.
            m_text->formatBar().ComboChange(*Tool, Tool->Text());
            Key = 0;
            return;
        }
        // Reached by other keys, and by Enter in the search and grouping boxes, which the test
        // above leaves out.
        m_searchBox->keyDown(*Tool, Key);
    });
}

void frmMemo::DockFormat_ToolHover(CommandTool *Tool, int State)
{
    // Stays in place when the pointer has left the tools, or when the tool has neither a
    // description nor a tooltip.
    QString line = HelpLine;
    if (State == 1 && Tool) {
        // The numbered match tools of the result bar name their match.
        if (Tool->Category().compare(u"Result"_s, Qt::CaseInsensitive) == 0
            && Tool->key().size() <= 2)
            Tool->setToolTip(QString::number(Tool->key().toInt()) + u". Match"_s);
        // The description goes before the tooltip. For a match tool with key "7" and no
        // description, the line is the "7. Match" set just above, so that step has to come first.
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
