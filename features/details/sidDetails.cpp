/*
 * Builds a four-tab panel on the session's current element and fills the page of the open tab. The
 * tab index joins the parts: it picks the page, the tools shown in the bar and the branch of
 * refresh(). RefreshSideDaten settles an unsaved description before it reloads; refresh() alone
 * reloads without asking. The enabled state of the SaveBeschreib tool doubles as the mark of an
 * unsaved description, so code that loads, saves or drops it must set that. The text is held with
 * the element and right it was read for, as the session may move on before the save.
 */
#include "sidDetails.h"

#include "MessageStyles.h"
#include "CommentStore.h"
#include "ElementDescription.h"
#include "HotKeyPane.h"
#include "HotKeys.h"
#include "KeywordStore.h"
#include "LimitedTextEdit.h"
#include "frmKeywords.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalStyling.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/ReaderNames.h>
#include <platform/runtime/Trap.h>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace details;

using platform::CommandTool;

namespace {

constexpr int DescriptionLength = 255;

// A row's place is its tab index, so the order must match enum Tab and the order in which
// createControls adds the pages: Comments is row 2, as CommentsTab is 2.
const struct
{
    const char16_t *caption;
    const char16_t *iconKey;
    const char16_t *themeIcon;
} Tabs[] = {
        {u"Description", u"Descript", u"text-x-generic"},
        {u"Keywords", u"Keywords", u"bookmark-new"},
        {u"Comments", u"Comment", u"mail-message-new"},
        {u"Textbaustein", u"Tapper", u"input-keyboard"},
};

// The tools of the panel's bar, by tab: key, caption, tool tip, picture.
const struct
{
    // Rows of one tab must stay together, because createTools starts a new group wherever this
    // value differs from the row before.
    int tab;
    const char16_t *key;
    const char16_t *caption;
    const char16_t *toolTip;
    const char16_t *themeIcon;
} Tools[] = {
        // The texts of these come with the bar's text table.
        {sidDetails::DescriptionTab, u"SaveBeschreib", u"", u"", u"document-save"},
        {sidDetails::DescriptionTab, u"UndoBeschreib", u"", u"", u"edit-undo"},
        {sidDetails::KeywordsTab, u"EditKeywords", u"", u"", u"document-properties"},
        {sidDetails::CommentsTab, u"AddComment", u"", u"", u"list-add"},
        {sidDetails::CommentsTab, u"EditComment", u"", u"", u"accessories-text-editor"},
        {sidDetails::CommentsTab, u"DelComment", u"", u"", u"edit-delete"},
        {sidDetails::HotKeyTab, u"SaveTapper", u"Speichern",
         u"Einstellungen zu Textbaustein speichern", u"document-save"},
        {sidDetails::HotKeyTab, u"UndoTapper", u"", u"Rückgängig", u"edit-undo"},
        {sidDetails::HotKeyTab, u"HotkeyList", u"", u"Übersicht bereits verwendeter Hotkeys",
         u"address-book-new"},
};

} // namespace

// The host must come with a session: Form_Load uses it at once. The controls are created first
// because Form_Load fills them.
sidDetails::sidDetails(DetailsHost host, QWidget *parent)
    : QWidget(parent)
    , oParent(std::move(host))
{
    setObjectName(u"sidDetails"_s);
    createControls();
    Form_Load();
}

// Defined here and not in the header, where CommentStore is only declared: the unique_ptr needs
// the whole type to delete it.
sidDetails::~sidDetails() = default;

void sidDetails::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setContentsMargins(4, 0, 0, 0);
    lblHead = new QLabel(this);
    lblHead->setObjectName(u"lblHead"_s);
    // A QLabel has no double-click signal, so eventFilter picks the event up.
    lblHead->installEventFilter(this);
    SideChoiceDock = new QToolButton(this);
    SideChoiceDock->setObjectName(u"SideChoiceDock"_s);
    SideChoiceDock->setAutoRaise(true);
    SideChoiceDock->setIcon(platform::Icons::picture(u"window-close"_s));
    SideChoiceDock->setToolTip(u"Hide Memo-Details"_s);
    head->addWidget(lblHead, 1);
    head->addWidget(SideChoiceDock);
    layout->addLayout(head);
    connect(SideChoiceDock, &QToolButton::clicked, this, [this] {
        if (oParent.HideDetailsPane)
            oParent.HideDetailsPane();
    });

    tabDetails = new QTabBar(this);
    tabDetails->setObjectName(u"tabDetails"_s);
    tabDetails->setExpanding(false);
    tabDetails->setDrawBase(true);
    // Every caption in full and no scroll arrows: the bar's width is the panel's least width,
    // so no tab can hide behind the arrows of a narrow pane.
    tabDetails->setElideMode(Qt::ElideNone);
    tabDetails->setUsesScrollButtons(false);
    // The first addTab makes that tab current and emits currentChanged. Its handler needs Dock and
    // m_content, which do not exist yet, so Form_Load connects it later.
    for (const auto &t : Tabs) {
        const QString key = QString::fromUtf16(t.iconKey);
        platform::Icons::mapToTheme(key, QString::fromUtf16(t.themeIcon));
        tabDetails->addTab(platform::Icons::picture(key), QString::fromUtf16(t.caption));
    }
    layout->addWidget(tabDetails);

    Dock = new platform::CommandBars(this);
    Dock->setObjectName(u"Dock"_s);
    // The bar and its entries must be in Dock before createToolBar makes the widget for the same
    // key.
    createTools();
    GlobalStyling::StyleDockBar(*Dock, GlobalStyling::DesignStyle);
    QToolBar *bar = Dock->createToolBar(u"tbDetails"_s, this);
    // tabDetails_Click finds the bar again by this name.
    bar->setObjectName(u"tbDetails"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    // Tools without a caption show their picture alone, their tool tip names them.
    for (platform::CommandEntry *entry : Dock->bar(u"tbDetails"_s)->entries()) {
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(Dock->actionOf(entry)));
        if (button && entry->tool()->Caption().isEmpty())
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    layout->addWidget(bar);
    connect(Dock, &platform::CommandBars::CommandClick, this, &sidDetails::Dock_CommandClick);

    m_content = new QStackedWidget(this);
    txtBeschreib = new LimitedTextEdit(DescriptionLength, m_content);
    txtBeschreib->setObjectName(u"txtBeschreib"_s);
    rctKeyW = new platform::ReportList(m_content);
    rctKeyW->setObjectName(u"rctKeyW"_s);
    rctComments = new platform::ReportList(m_content);
    rctComments->setObjectName(u"rctComments"_s);
    panTapper = new HotKeyPane(m_content);
    // Added in the order of enum Tab, since tabDetails_Click uses the tab index as the page index.
    for (QWidget *page : {static_cast<QWidget *>(txtBeschreib),
                          static_cast<QWidget *>(rctKeyW),
                          static_cast<QWidget *>(rctComments),
                          static_cast<QWidget *>(panTapper)})
        m_content->addWidget(page);
    layout->addWidget(m_content, 1);

    txtBeschreib->setAccessibleName(u"Description"_s);
    platform::NameControlsForReaders(*this);

    connect(txtBeschreib, &LimitedTextEdit::focusEntered, this, &sidDetails::txtBeschreib_GotFocus);
    connect(txtBeschreib, &QPlainTextEdit::textChanged, this, &sidDetails::txtBeschreib_Change);
    connect(panTapper, &HotKeyPane::Changed, this, [this] {
        enableTool(u"SaveTapper"_s, true);
        enableTool(u"UndoTapper"_s, true);
    });
}

void sidDetails::createTools()
{
    platform::CommandBar *bar = Dock->addBar(u"tbDetails"_s, platform::BarKind::ToolBar);
    // -1 means no row yet, so the first tool opens no group. The flag given to addEntry is false
    // for SaveBeschreib and UndoBeschreib, then true for EditKeywords, where the tab goes from 0
    // to 1.
    int lastTab = -1;
    for (const auto &t : Tools) {
        const QString key = QString::fromUtf16(t.key);
        CommandTool *tool = Dock->addTool(key, platform::ToolKind::Button);
        tool->setCaption(QString::fromUtf16(t.caption));
        tool->setToolTip(QString::fromUtf16(t.toolTip).isEmpty() ? tool->Caption()
                                                                 : QString::fromUtf16(t.toolTip));
        // The prefix keeps the tools' pictures apart from other icon keys: EditKeywords becomes
        // Details.EditKeywords.
        platform::Icons::mapToTheme(u"Details."_s + key, QString::fromUtf16(t.themeIcon));
        tool->setPicture(u"Details."_s + key, platform::Icons::picture(u"Details."_s + key));
        tool->setTag(t.tab);
        bar->addEntry(tool, t.tab != lastTab && lastTab != -1);
        lastTab = t.tab;
    }
}

void sidDetails::Form_Load()
{
    Global::Trap(u"Comment initialization"_s, [&] {
        // The hot-key tab is always offered: its list shows the program's own keys, which apply
        // with or without the hot-key tool, beside those the tool was given.
        tabDetails->setTabVisible(HotKeyTab, true);
        setUpKeywordList();
        m_comments = std::make_unique<CommentStore>(*oParent.session);
        setUpCommentList();
        // Tab 0 is already current after the tabs were added, so this emits nothing and the
        // handler is called by hand. Connecting it last keeps the first load from running twice.
        tabDetails->setCurrentIndex(DescriptionTab);
        tabDetails_Click(DescriptionTab);
        connect(tabDetails, &QTabBar::currentChanged, this, &sidDetails::tabDetails_Click);
    });
}

void sidDetails::setHeading()
{
    // The heading names the open tab.
    lblHead->setText(u" :: "_s + tabDetails->tabText(tabDetails->currentIndex()));
}

void sidDetails::tabDetails_Click(int index)
{
    setHeading();
    // The reload goes by the tab bar's current index, not by the parameter, so a direct caller
    // must set the bar first, as Form_Load does. It also settles a description left behind on the
    // first tab, before another page comes to the front.
    RefreshSideDaten();
    // QTabBar reports -1 when it has no current tab; that becomes page 0, and no tool matches it.
    m_content->setCurrentIndex(std::clamp(index, 0, 3));
    // The tools stay in the bar and are just hidden. The width below is measured after this loop,
    // so that it fits the tools of the open tab.
    for (const auto &t : Tools)
        if (CommandTool *tool = Dock->tool(QString::fromUtf16(t.key)))
            tool->setVisible(t.tab == index);
    // The panel is at least as wide as the tools of the tab shown.
    if (auto *bar = findChild<QToolBar *>(u"tbDetails"_s))
        bar->setMinimumWidth(bar->sizeHint().width());
}

// Read from the session at each call, so it names the new element as soon as the window has moved.
// A pending description must go to m_descriptionElement instead.
QString sidDetails::elementKey() const
{
    return oParent.session->aktNode.DataKey;
}

// Decides whether the description, keywords and comments are shown at all: on false their pages
// are emptied. The session's edit right rEdit is a separate test. A host without NoAccessShown
// counts as having access.
bool sidDetails::isEditable() const
{
    const QString key = elementKey();
    const bool noAccess = oParent.NoAccessShown && oParent.NoAccessShown();
    return !noAccess && !key.isEmpty() && key != MemoSchema::TrashID;
}

void sidDetails::enableTool(const QString &key, bool enabled)
{
    if (CommandTool *tool = Dock->tool(key))
        tool->setEnabled(enabled);
}

// The pending text must be settled first, because refreshDescription overwrites the box.
void sidDetails::RefreshSideDaten()
{
    keepPendingDescription();
    refresh();
}

// Reloads the open tab and drops unsaved text without a question. Saving and undoing a description
// call it directly, having dealt with the text already.
void sidDetails::refresh()
{
    const int tab = tabDetails->currentIndex();
    Global::Trap(u"Refresh details-"_s + QString::number(tab), [&] {
        const bool editable = isEditable();
        switch (tab) {
        case DescriptionTab:
            refreshDescription(editable);
            break;
        case KeywordsTab:
            refreshKeywords(editable);
            break;
        case CommentsTab:
            refreshComments(editable);
            break;
        case HotKeyTab:
            refreshHotKey(editable);
            break;
        default:
            break;
        }
    });
}

void sidDetails::Dock_CommandClick(CommandTool *Command)
{
    if (!Command)
        return;
    const QString key = Command->key();
    Global::Trap(u"Comment action"_s, [&] {
        if (key == u"SaveBeschreib") {
            saveDescription();
        } else if (key == u"UndoBeschreib") {
            // The stored description comes back: the edit is dropped on purpose.
            enableTool(u"SaveBeschreib"_s, false);
            refresh();
        } else if (key == u"EditKeywords") {
            frmKeywords::Show(*oParent.session, oParent.DialogOwner ? oParent.DialogOwner() : nullptr);
            RefreshSideDaten();
        } else if (key == u"AddComment") {
            OpenCommentEditor(true);
        } else if (key == u"EditComment") {
            OpenCommentEditor(false);
        } else if (key == u"DelComment") {
            deleteComment();
        } else if (key == u"SaveTapper") {
            SaveHotKey();
            RefreshSideDaten();
        } else if (key == u"UndoTapper") {
            RefreshSideDaten();
        } else if (key == u"HotkeyList") {
            if (ShowHotkeyListHook)
                ShowHotkeyListHook(*oParent.session,
                                   oParent.DialogOwner ? oParent.DialogOwner() : nullptr);
        }
    });
}

// --- the description --------------------------------------------------------------------------

void sidDetails::refreshDescription(bool editable)
{
    // Fills the box and remembers what a later save needs: the text as the base for comparison,
    // the element, its title and the edit right.
    MemoSession &s = *oParent.session;
    txtBeschreib->setEnabled(editable);
    {
        // Without the blocker setText would run txtBeschreib_Change, which would compare the new
        // text with the tag of the text before.
        const QSignalBlocker quiet(txtBeschreib);
        txtBeschreib->setText(editable ? ElementDescription::Read(s, elementKey()) : QString());
    }
    txtBeschreib->setReadOnly(!s.rEdit);
    // Taken back from the box rather than from the store, so that it equals what later comparisons
    // read there.
    m_descriptionTag = txtBeschreib->text();
    // An empty element tells keepPendingDescription that there is nothing to save.
    m_descriptionElement = editable ? elementKey() : QString();
    m_descriptionTitle = s.aktNode.Text;
    m_descriptionRight = s.rEdit;
    enableTool(u"SaveBeschreib"_s, false);
    enableTool(u"UndoBeschreib"_s, false);
}

void sidDetails::txtBeschreib_GotFocus()
{
    // The tag is renewed only while Save is disabled. With abc stored and abcd typed, leaving the
    // box and coming back must keep abc as the tag, or the edit would no longer count as a change.
    const CommandTool *save = Dock->tool(u"SaveBeschreib"_s);
    if (save && !save->Enabled())
        m_descriptionTag = txtBeschreib->text();
}

void sidDetails::txtBeschreib_Change()
{
    // Compares with the tag instead of noting that a key was pressed: typing abcd over abc enables
    // both tools, and removing the d disables them again.
    const bool changed = txtBeschreib->text() != m_descriptionTag;
    enableTool(u"SaveBeschreib"_s, changed);
    enableTool(u"UndoBeschreib"_s, changed);
}

void sidDetails::saveDescription()
{
    // Should this throw, the lines below do not run and the text still counts as unsaved.
    ElementDescription::Save(*oParent.session,
                             m_descriptionElement,
                             txtBeschreib->text(),
                             m_descriptionRight);
    m_descriptionTag = txtBeschreib->text();
    enableTool(u"SaveBeschreib"_s, false);
    enableTool(u"UndoBeschreib"_s, false);
    // The box shows what was stored: the trimmed text.
    refresh();
}

// Runs before a reload and on closing, when the session may already stand on another element;
// hence the title, element and right come from the members and not from the session.
void sidDetails::keepPendingDescription()
{
    const CommandTool *save = Dock->tool(u"SaveBeschreib"_s);
    if (m_keepingDescription || !save || !save->Enabled() || m_descriptionElement.isEmpty())
        return;
    // Keeps a call that arrives while this one is under way from asking or saving a second time.
    // The rollback clears the flag on the early return too.
    const QScopedValueRollback keeping(m_keepingDescription, true);
    // The edit counts as settled whatever the answer: after a No the tools stay disabled and the
    // next reload drops the text.
    enableTool(u"SaveBeschreib"_s, false);
    enableTool(u"UndoBeschreib"_s, false);
    const QString text = txtBeschreib->text();
    // With AutoSave on, the message is skipped and the text is saved at once.
    if (!Global::AutoSave
        && Global::ShowMsg(u"The description of '%1' has been changed.\r\rDo you want to save "
                           u"the changes?"_s.arg(m_descriptionTitle),
                           vbYesNoQuestion,
                           u"Save description?"_s)
                   != vbYes)
        return;
    // closeEvent comes here outside any Trap, so the save brings its own.
    Global::Trap(u"Comment action"_s, [&] {
        ElementDescription::Save(*oParent.session, m_descriptionElement, text, m_descriptionRight);
    });
}

// --- the keywords -----------------------------------------------------------------------------

void sidDetails::setUpKeywordList()
{
    rctKeyW->addColumn(0, u"Bez"_s, 50, true)->setAutoSize(true);
    rctKeyW->setSortOrder({{0, true}});
    rctKeyW->setHeaderVisible(false);
    GlobalStyling::LoadSaveReportLayout(*rctKeyW, {}, true, u"No keywords assigned."_s);
}

void sidDetails::refreshKeywords(bool editable)
{
    MemoSession &s = *oParent.session;
    rctKeyW->clearRecords();
    // Without the edit right the keywords are still listed, but the command to change them is
    // disabled.
    enableTool(u"EditKeywords"_s, s.rEdit && editable);
    if (editable) {
        for (const QString &name : KeywordStore(s).AssignedNames(elementKey()))
            rctKeyW->addRecord().addItem(name);
    }
    // Called for an empty list as well, so that the rows of the element before disappear.
    rctKeyW->populate();
}

// --- window events ----------------------------------------------------------------------------

void sidDetails::closeEvent(QCloseEvent *event)
{
    // No reload follows a close, so this is the last chance to keep the text. The answer does not
    // stop the closing.
    keepPendingDescription();
    QWidget::closeEvent(event);
}

bool sidDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblHead && event->type() == QEvent::MouseButtonDblClick) {
        if (oParent.HideDetailsPane)
            oParent.HideDetailsPane();
        // The double click is consumed even when the host has no function for hiding the panel.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void sidDetails::KeysToText(quint8 KeyA, quint8 KeyB, QString &strKeyText)
{
    strKeyText = HotKeys::KeysToText(KeyA, KeyB);
}

} // namespace qx
