/*
 * Holds noted memo links in a list under a small tool bar and turns bar clicks, keys and
 * double-clicks into inserting, removing or following the focused entry. The constructor builds
 * the controls and then loads the settings, the column and the icons. Work outside the list goes
 * through the callbacks in m_host, each tested before its call because the host may leave it
 * unset. Removals meet in removeRecord, which refills the view and either moves the focus or asks
 * the host to close the pane.
 */
#include "sidMMLinks.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportColumn.h>
#include <platform/reportlist/ReportList.h>
#include <platform/reportlist/ReportRecord.h>
#include <platform/reportlist/ReportRow.h>
#include <platform/runtime/Trap.h>

#include <QEvent>
#include <QKeyEvent>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QVariant>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using platform::CommandTool;

constexpr int Enter = 13;
constexpr int Delete = 46;
// These numbers are the stored values of the "QXLinkAssClk" setting, so renumbering them would
// change what a saved choice does.
enum ClickAction { InsertAction = 0, InsertAndKeepAction = 1, JumpAction = 2 };

struct KindIcon
{
    // Compared exactly, case included; a kind text spelt differently gets no icon.
    const char16_t *ZielArt;
    const char16_t *picture;
    const char16_t *themeIcon;
};
// In picture-number order, from 1.
const std::array<KindIcon, 8> KindIcons{{
        {u"Folder", u"LnkOrdner", u"folder"},
        {u"Text Memo", u"LnkTextmemo", u"text-x-generic"},
        {u"Code Memo", u"LnkCode-Memo", u"text-x-script"},
        {u"Text position", u"LnkTextstelle", u"insert-text"},
        {u"Paragraph", u"LnkAbsatz", u"format-justify-left"},
        {u"Calculation Memo", u"LnkKalkulationsmemo", u"x-office-spreadsheet"},
        {u"Single cell", u"LnkEinzelzelle", u"edit-select-symbolic"},
        {u"Cell Range", u"LnkZellbereich", u"view-grid-symbolic"},
}};

struct ToolPicture
{
    const char16_t *key;
    const char16_t *themeIcon;
};
// The keys are the ones Dock_CommandClick compares, and the order here is the order in which the
// bar gets its buttons.
const ToolPicture Tools[] = {
        {u"Ins", u"insert-link"},
        {u"InsAndHold", u"edit-paste"},
        {u"Del", u"list-remove"},
        {u"Jump", u"go-jump"},
        {u"Help", u"help-browser"},
};

} // namespace

int sidMMLinks::IconOf(const QString &ZielArt)
{
    // The number is the table position plus one: "Folder" at index 0 gives 1, "Cell Range" at
    // index 7 gives 8. Form_Load registers the icons by the same rule, so both follow when the
    // table is reordered.
    for (std::size_t i = 0; i < KindIcons.size(); ++i)
        if (ZielArt == QString::fromUtf16(KindIcons[i].ZielArt))
            return int(i) + 1;
    return 0;
}

sidMMLinks::sidMMLinks(MemoLinksPaneHost host, QWidget *parent)
    : QWidget(parent)
    , m_host(std::move(host))
{
    setObjectName(u"sidMMLinks"_s);
    // Must come before Form_Load, which already uses Dock and rctMMLinks.
    createControls();
    Form_Load();
}

sidMMLinks::~sidMMLinks() = default;

void sidMMLinks::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Dock = new platform::CommandBars(this);
    Dock->setObjectName(u"Dock"_s);
    platform::CommandBar *bar = Dock->addBar(u"MMLinks"_s, platform::BarKind::ToolBar);
    for (const ToolPicture &t : Tools) {
        const QString key = QString::fromUtf16(t.key);
        CommandTool *tool = Dock->addTool(key, platform::ToolKind::Button);
        platform::Icons::mapToTheme(u"MMLinks."_s + key, QString::fromUtf16(t.themeIcon));
        tool->setPicture(key, platform::Icons::picture(u"MMLinks."_s + key));
        bar->addEntry(tool, /*beginGroup*/ key == u"Help");
    }
    m_bar = Dock->createToolBar(u"MMLinks"_s, this);
    m_bar->setIconSize(QSize(16, 16));
    // Lets eventFilter see the pointer leave the bar.
    m_bar->installEventFilter(this);
    rctMMLinks = new platform::ReportList(this);
    rctMMLinks->setObjectName(u"rctMMLinks"_s);
    rctMMLinks->setGroupBoxVisible(false);
    layout->addWidget(m_bar);
    layout->addWidget(rctMMLinks, 1);

    connect(Dock, &platform::CommandBars::CommandClick, this, &sidMMLinks::Dock_CommandClick);
    connect(Dock, &platform::CommandBars::ToolHover, this, [this](CommandTool *tool) {
        if (m_host.toolHover)
            m_host.toolHover(tool);
    });
    // The filter sits on the inner view, not on the list itself, since eventFilter compares the
    // watched object with view().
    rctMMLinks->view()->installEventFilter(this);
    connect(rctMMLinks, &platform::ReportList::KeyDown, this, &sidMMLinks::rctMMLinks_KeyDown);
    connect(rctMMLinks,
            &platform::ReportList::RowDblClick,
            this,
            &sidMMLinks::rctMMLinks_RowDblClick);
}

void sidMMLinks::Form_Load()
{
    // Read once per pane. A missing setting gives 0, which inserts and removes; a number outside 0
    // to 2 makes runClickAction do nothing.
    m_clickAction = Global::ReadSetting(u"QXLinkAssClk"_s, 0).toInt();
    GlobalStyling::StyleDockBar(*Dock, GlobalStyling::DesignStyle);
    Dock->tool(u"Jump"_s)->setVisible(true);
    rctMMLinks->setEmptyText(u"There are no Memo Links."_s);
    rctMMLinks->setMultipleSelection(false);
    rctMMLinks->setAllowEdit(false);
    platform::ReportColumn *column = rctMMLinks->addColumn(0, u"Memo Links:"_s, 20, true);
    column->setAutoSize(true);
    for (std::size_t i = 0; i < KindIcons.size(); ++i) {
        const QString picture = QString::fromUtf16(KindIcons[i].picture);
        platform::Icons::mapToTheme(picture, QString::fromUtf16(KindIcons[i].themeIcon));
        rctMMLinks->setIcon(int(i) + 1, platform::Icons::picture(picture));
    }
}

void sidMMLinks::AddEntry(const QString &sTitel, const QString &ZielArt, const QString &sLink)
{
    // A closed pane forgets its links.
    if (m_host.isPaneClosed && m_host.isPaneClosed())
        rctMMLinks->clearRecords();
    platform::ReportRecord &record = rctMMLinks->addRecord();
    // The serial keeps counting even after the list was cleared, so two entries with the same link
    // and title still differ and insertFocused can find the right one again.
    record.setTag(++m_serial);
    // The item's value is the link and its caption the title; inserting and jumping read them back
    // from item 0.
    platform::ReportItem &item = record.addItem(sLink);
    item.setCaption(sTitel);
    if (const int icon = IconOf(ZielArt))
        item.setIcon(icon);
    // Rows are counted only after the refill. The new last row gets the focus only if no row has
    // it, so adding links doesn't move the user's place: the first entry gives a count of 1 and
    // focuses row 0.
    rctMMLinks->populate();
    if (!rctMMLinks->focusedRow())
        rctMMLinks->setFocusedRow(rctMMLinks->row(rctMMLinks->rowCount() - 1));
}

int sidMMLinks::entryCount() const
{
    return rctMMLinks->recordCount();
}

void sidMMLinks::Dock_CommandClick(CommandTool *Command)
{
    if (!Command)
        return;
    const QString key = Command->key();
    platform::IgnoreErrors([&] {
        if (key == u"Ins")
            insertFocused(Insertion::Remove);
        else if (key == u"InsAndHold")
            insertFocused(Insertion::Keep);
        else if (key == u"Del")
            removeFocused();
        else if (key == u"Jump")
            jumpFocused();
        else if (key == u"Help" && m_host.help)
            m_host.help();
    });
}

void sidMMLinks::insertFocused(Insertion how)
{
    const platform::ReportRow row = rctMMLinks->focusedRow();
    if (!row || !row.record() || !m_host.insert)
        return;
    const platform::ReportRecord &record = *row.record();
    // Serial, link and title are copied before the host is called, because the list may change
    // while its dialog is open and the record reference is not to be used after that.
    const QVariant serial = record.tag();
    const QString link = record.item(0).value().toString();
    const QString title = record.item(0).caption().toPlainText();
    // The entry goes only once the link is in: a cancelled dialog keeps it.
    if (m_host.insert(link, title) && how == Insertion::Remove) {
        // Searches by serial instead of a remembered index, which could point to another entry by
        // now. If the entry has gone meanwhile, nothing is removed.
        for (int i = 0; i < rctMMLinks->recordCount(); ++i) {
            if (rctMMLinks->record(i).tag() == serial) {
                removeRecord(i);
                break;
            }
        }
    }
    // Also reached after a cancelled dialog; only a missing row, record or insert callback returns
    // earlier.
    if (m_host.focusTarget)
        m_host.focusTarget();
}

void sidMMLinks::removeFocused()
{
    const platform::ReportRow row = rctMMLinks->focusedRow();
    if (row && row.record())
        removeRecord(row.record()->index());
}

void sidMMLinks::removeRecord(int index)
{
    rctMMLinks->removeRecord(index);
    rctMMLinks->populate();
    // The entry that moved up takes the focus, or the new last one: removing index 2 of three
    // leaves two rows, and qMin(2, 1) focuses row 1. Removing index 0 focuses row 0 again. With no
    // row left the pane is closed instead.
    if (rctMMLinks->rowCount() > 0)
        rctMMLinks->setFocusedRow(rctMMLinks->row(qMin(index, rctMMLinks->rowCount() - 1)));
    else if (m_host.closePane)
        m_host.closePane();
}

void sidMMLinks::jumpFocused()
{
    const platform::ReportRow row = rctMMLinks->focusedRow();
    if (row && row.record() && m_host.jump)
        m_host.jump(row.record()->item(0).value().toString());
}

void sidMMLinks::runClickAction()
{
    // The selection is only a gate here; the actions themselves work on the focused row.
    if (rctMMLinks->selectedRows().isEmpty())
        return;
    switch (m_clickAction) {
    case InsertAction:
        insertFocused(Insertion::Remove);
        break;
    case InsertAndKeepAction:
        insertFocused(Insertion::Keep);
        break;
    case JumpAction:
        jumpFocused();
        break;
    default:
        break;
    }
}

void sidMMLinks::rctMMLinks_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    platform::IgnoreErrors([&] {
        // Enter performs the configured action, as a double-click does. Delete needs a selected
        // row, unlike the bar's "Del", which is content with a focused one.
        if (KeyCode == Enter)
            runClickAction();
        else if (KeyCode == Delete && !rctMMLinks->selectedRows().isEmpty())
            removeFocused();
    });
}

void sidMMLinks::rctMMLinks_RowDblClick(const platform::ReportRow &Row, int Column)
{
    Q_UNUSED(Column)
    if (Row)
        platform::IgnoreErrors([&] { runClickAction(); });
}

bool sidMMLinks::eventFilter(QObject *watched, QEvent *event)
{
    // The pointer leaving the bar ends its tool's text in the status bar.
    if (watched == m_bar && event->type() == QEvent::Leave && m_host.toolHover)
        m_host.toolHover(nullptr);
    // F1 in the list is the pane's help, not the main window's.
    if (watched == rctMMLinks->view()
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        // Accepting the ShortcutOverride makes Qt deliver F1 to the view as a normal KeyPress
        // instead of firing a shortcut, and that KeyPress then calls the help. Calling it for both
        // events would open it twice.
        event->accept();
        if (event->type() == QEvent::KeyPress && m_host.help)
            m_host.help();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qx
