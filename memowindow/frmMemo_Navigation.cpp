// The navigation column's side of the memo window (what its tab strip asks of the window), and
// the search box on the format bar with the format bar's focus, key and hover events.
#include "frmMemo.h"

#include "MemoWindowHooks.h"
#include "MemoWindowPanes.h"

#include <core/Global.h>
#include <core/MSubclass.h>
#include <core/MainWindowHook.h>
#include <editors/text/TextMemoEditor.h>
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
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

using namespace MemoWindowPanes;

const QString HelpLine = u"Press <F1> for help."_s;

} // namespace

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
        return MemoWindowHooks::CreateSidePanel ? MemoWindowHooks::CreateSidePanel(m_w, tab)
                                                : nullptr;
    }
    void resizeColumn(platform::Pane &pane) override
    {
        m_w.resizeDocks({&pane},
                        {qRound(double(m_w.TreeWidth) / platform::TwipsPerPixel)},
                        Qt::Horizontal);
    }
    void focusTree() override { m_w.treMemo->setFocus(); }

    void showTree() override
    {
        platform::TreeView *treMemo = m_w.treMemo;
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
            rtfText->setSelLength(0);
            rtfText->setFocus();
        } else {
            treMemo->setFocus();
        }
    }

private:
    frmMemo &m_w;
};

void frmMemo::createNavigationColumn()
{
    m_navigationHost = std::make_unique<NavigationHost>(*this);
    m_navigation = std::make_unique<MemoNavigation>(*m_navigationHost, this);
    butSplitV = m_navigation->collapseButton();
    butSplitVR = m_navigation->restoreButton();
}

void frmMemo::createNavigation()
{
    m_navigation->createStrip(PanTree);
    tabNav = m_navigation->strip();
}

void frmMemo::StartBoxSearch()
{
    Global::Trap(u"Memo Search Initialization"_s, [&] {
        // Enabled again when the pointer comes back over the text (see eventFilter).
        const bool wasEnabled = rtfText->isEnabled();
        rtfText->setEnabled(false);
        m_navigation->tabNav_TabSelecting(SearchTab);
        m_navigation->selectStripTab(SearchTab);
        QWidget *panel = m_navigation->panels()[SearchTab - 1];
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
            if (QWidget *panel = m_navigation->panels()[SearchTab - 1]) {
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
