/*
 * Runs a side panel that lists template files and starts the work on the one in focus. Form_Load
 * builds the tools and the list once and leaves the tool bars hidden; Init fills the list from the
 * folder and then shows them. A tool click, Return or a double click ends in Dock_CommandClick,
 * which hands the key to runCommand under an error trap, and that takes the template from
 * selected. What concerns the open memo goes through m_host, file access through TemplateFiles and
 * TemplateStore. Grouping and sort direction are kept as form settings.
 */
#include "sidVor.h"

#include "TemplateFiles.h"
#include "TemplateMessages.h"
#include "TemplateStore.h"
#include "TemplatesPanelHost.h"
#include "frmSaveVorlage.h"
#include "frmVorlagenDetails.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalReports.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/GlobalWindows.h>
#include <core/SidePaneBars.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/textcontrol/TextControl.h>

#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace TemplateMessages;
using platform::CommandTool;
using platform::ReportRow;

namespace {

namespace MC = MemoContent;

// The numbers are column ids and also item positions in a record, so Init must add the items in
// this order.
enum TemplateItem { TypeItem = 0, TitleItem = 1, ExtensionItem = 2 };
constexpr int TypeColumnWidth = 20; // pixels

const QColor ListBack(255, 255, 240);
const QColor HotBack(246, 247, 191);

// The tools of the panel's two bars; their texts come with the bar's text table.
const SidePaneBars::Tool Tools[] = {
        {u"NeuAusVorl", platform::ToolKind::Button, u"document-new", false},
        {u"Insert", platform::ToolKind::Button, u"insert-text", false},
        {u"Add", platform::ToolKind::Button, u"document-save-as", false},
        {u"Details", platform::ToolKind::Button, u"document-properties", false},
        {u"Delete", platform::ToolKind::Button, u"edit-delete", false},
        {u"cboGrpTyp", platform::ToolKind::Combo, u"", true},
        {u"SortUp", platform::ToolKind::Button, u"view-sort-ascending", true},
        {u"SortDown", platform::ToolKind::Button, u"view-sort-descending", true},
};

// The position plus one is the grouping number that groupBy takes and the settings keep: 1 none, 2
// by type, 3 by group.
const QStringList Groupings{u"None"_s, u"by Type"_s, u"by Group"_s};

// Any other type gives an empty caption, by which Init knows to leave the type item without
// picture and group caption.
QString typeCaption(int type)
{
    switch (type) {
    case MC::TextMemo:
        return u"Text Memo"_s;
    case MC::CalcMemo:
        return u"Calculation Memo"_s;
    case MC::CodeMemo:
        return u"Code Memo"_s;
    default:
        return {};
    }
}

bool isMemo(int type)
{
    return type >= MC::TextMemo;
}

// The memo types a template makes: nothing writes or reads PDF templates.
bool makesMemo(int type)
{
    return type == MC::TextMemo || type == MC::CalcMemo || type == MC::CodeMemo;
}

} // namespace

sidVor::sidVor(std::unique_ptr<TemplatesPanelHost> host, QWidget *parent)
    : QWidget(parent)
    , m_host(std::move(host))
{
    setObjectName(u"sidVor"_s);
    setWindowTitle(u"Templates"_s);
    // Needs m_host, which supplies the type pictures. The list stays empty until Init is called.
    Form_Load();
}

sidVor::~sidVor() = default;

void sidVor::createTools()
{
    Dock = new platform::CommandBars(this);
    Dock->setObjectName(u"Dock"_s);
    m_bars = SidePaneBars::Build(*this,
                                 *Dock,
                                 u"Vor."_s,
                                 u"MenuTop"_s,
                                 u"MenuBot"_s,
                                 Tools,
                                 Groupings,
                                 this);
    connect(Dock, &platform::CommandBars::CommandClick, this, &sidVor::Dock_CommandClick);
}

void sidVor::Form_Load()
{
    createTools();
    rctRep = new platform::ReportList(this);
    rctRep->setObjectName(u"rctRep"_s);
    SidePaneBars::Stack(*this, *Dock, m_bars, *rctRep);

    platform::ReportList &list = *rctRep;
    list.addColumn(TypeItem, u"Typ"_s, TypeColumnWidth, false);
    list.addColumn(TitleItem, u"Bez"_s, 200, true)->setAutoSize(true);
    // The extension as the file carries it: the path of an upper-case ".QXV" stays right.
    list.addColumn(ExtensionItem, u"Ext"_s, 0, false)->setVisible(false);
    list.column(2)->setShowInFieldChooser(false);
    list.setHeaderVisible(false);
    list.setMultipleSelection(false);
    list.setAllowEdit(false);
    for (const int type : {MC::TextMemo, MC::CalcMemo, MC::CodeMemo})
        list.setIcon(type, m_host->typePicture(type));
    GlobalStyling::LoadSaveReportLayout(list, {}, true, u"No Templates."_s);
    list.setBackColour(ListBack);
    list.setSelectedColours(QColor(181, 196, 223), Qt::black);
    list.setRowPaintHook([&list](const ReportRow &row, int, platform::ReportRowPaint &paint) {
        if (row == list.hotRow() && !row.isGroupRow())
            paint.backColour = HotBack;
    });

    // Below 2 means no grouping, 2 by type and anything higher by group, so an odd stored number
    // still finds a text in Groupings.
    const int grouping = Global::ReadFormSetting(*this, u"Grp"_s, 3);
    const bool up = Global::ReadFormSetting(*this, u"SortUp"_s, 1) != 0;
    Dock->tool(u"cboGrpTyp"_s)->setText(Groupings.at(grouping < 2 ? 0 : grouping == 2 ? 1 : 2));
    // Grouping by group uses the title column: the title item carries the template's group as its
    // group caption.
    if (grouping >= 2)
        list.setGroupOrder({{grouping == 2 ? TypeItem : TitleItem, up}});
    keepPictureRoom();
    list.setSortOrder({{TitleItem, up}});
    // The button shown offers the other direction.
    Dock->tool(u"SortUp"_s)->setVisible(!up);
    Dock->tool(u"SortDown"_s)->setVisible(up);
    for (QToolBar *bar : m_bars)
        bar->hide();

    connect(&list, &platform::ReportList::SelectionChanged, this, [this] {
        platform::IgnoreErrors([&] { updateCommandStates(); });
    });
    connect(&list, &platform::ReportList::KeyDown, this, &sidVor::rctRep_KeyDown);
    connect(&list, &platform::ReportList::RowDblClick, this, [this](const ReportRow &row, int) {
        rctRep_RowDblClick(row);
    });
    connect(&list, &platform::ReportList::MouseUp, this, [this] { rctRep_MouseUp(); });
}

void sidVor::Init(const QString &GemerkteZeile)
{
    platform::ReportList &list = *rctRep;
    Dock->setRedraw(false);
    list.clearRecords();
    const platform::ReportRecord *remembered = nullptr;
    // An error while reading ends the loops but not Init: the records added so far stay in the
    // list.
    platform::IgnoreErrors([&] {
        for (const QString &group : TemplateFiles::Groups(Global::VorlPath)) {
            for (const QString &file : TemplateFiles::TemplatesOf(Global::VorlPath, group)) {
                // Takes the dot and three letters as written, so a file ending in .QXV keeps its
                // capitals for the path built later.
                const QString extension = file.right(4);
                const int type = TemplateFiles::TypeOfExtension(extension);
                const QString title = TemplateFiles::TitleOf(file);
                platform::ReportRecord &record = list.addRecord();
                platform::ReportItem &typeItem = record.addItem(QString());
                if (!typeCaption(type).isEmpty()) {
                    typeItem.setIcon(type);
                    typeItem.setGroupCaption(typeCaption(type));
                }
                record.addItem(title).setGroupCaption(group);
                record.addItem(extension);
                // For group Letters and title Offer the key is Letters|Offer. Files that differ
                // only in extension share a key; the last one read wins.
                if (group + u'|' + title == GemerkteZeile)
                    remembered = &record;
            }
        }
    });
    Global::ReportRefocus(list, remembered);
    setCaption(list.recordCount());
    platform::IgnoreErrors([&] { updateCommandStates(); });
    // In this class only Init sets this state, as it depends on the open memo and not on the
    // focused row.
    Dock->tool(u"Add"_s)->setEnabled(isMemo(m_host->currentType()));
    Dock->setRedraw(true);
    for (QToolBar *bar : m_bars)
        bar->show();
    // The panel is in front now: its activation follows once the switch has ended.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            Global::SyncPaneFocus();
    });
}

void sidVor::setCaption(int count)
{
    const QString caption = QString::number(count) + u" Templates"_s;
    setWindowTitle(caption);
    m_host->setSidePaneTitle(caption);
}

bool sidVor::templateRowFocused() const
{
    const ReportRow focused = rctRep->focusedRow();
    return rctRep->rowCount() > 0 && focused && !focused.isGroupRow() && focused.record();
}

void sidVor::updateCommandStates()
{
    const bool row = templateRowFocused();
    Dock->tool(u"Details"_s)->setEnabled(row);
    Dock->tool(u"Delete"_s)->setEnabled(row);
    const int chosen = row ? selected().type : 0;
    Dock->tool(u"NeuAusVorl"_s)->setEnabled(row && makesMemo(chosen));
    const int open = m_host->currentType();
    // Calculation and PDF templates have no content that an editor could take at its caret.
    const bool insertable = chosen == MC::TextMemo || chosen == MC::CodeMemo;
    // A code memo takes either kind of template, locked or not; a text memo only while its
    // document is not locked. With any other open element the tool is off.
    Dock->tool(u"Insert"_s)
            ->setEnabled(insertable
                         && (open == MC::CodeMemo
                             || (open == MC::TextMemo && !m_host->documentLocked())));
}

// Callers test path: it is filled only when the focused row is a template. A group row leaves type
// 0 and title empty, and with no focus everything is empty.
sidVor::Selected sidVor::selected() const
{
    Selected chosen;
    if (rctRep->rowCount() == 0)
        return chosen;
    // The loop below moves this row down through nested groups to the first template; the child
    // count stops it at a group without rows.
    ReportRow focused = rctRep->focusedRow();
    if (!focused)
        return chosen;
    if (focused.isGroupRow()) {
        // A group row gives only the group, that of the first template under it.
        while (focused && focused.isGroupRow() && focused.childCount() > 0)
            focused = focused.child(0);
        if (const platform::ReportRecord *record = focused.record())
            chosen.group = record->item(TitleItem).groupCaption();
        return chosen;
    }
    const platform::ReportRecord *record = focused.record();
    if (!record)
        return chosen;
    const QString extension = record->item(ExtensionItem).value().toString();
    chosen.type = TemplateFiles::TypeOfExtension(extension);
    chosen.title = record->item(TitleItem).value().toString();
    chosen.group = record->item(TitleItem).groupCaption();
    chosen.path = TemplateFiles::TemplatePath(Global::VorlPath,
                                              chosen.group,
                                              chosen.title,
                                              extension);
    return chosen;
}

void sidVor::Dock_CommandClick(CommandTool *Command)
{
    if (!Command)
        return;
    const QString key = Command->key();
    // Errors of a command are trapped here. The list then gets the focus back, except after an Add
    // that went through, where the focus stays where the command left it.
    const bool ran = Global::Trap(u"Template Menu"_s, [&] { runCommand(key, Command); });
    if (!ran || key != u"Add")
        platform::IgnoreErrors([&] { rctRep->setFocus(); });
}

void sidVor::runCommand(const QString &key, CommandTool *Command)
{
    // The tool states do not reflect this right, and Return and a double click arrive here without
    // looking at them, so it is asked when the command runs.
    if ((key == u"Add" || key == u"Insert" || key == u"NeuAusVorl") && !m_host->mayEdit()) {
        Global::ShowMsg(u"You have no permission."_s, vbExclamation, u"Access denied!"_s);
        return;
    }
    const Selected chosen = selected();
    // Also true for a group row; Details and Insert sort that out by the empty path,
    // DeleteTemplate by its own check.
    const bool focused = rctRep->rowCount() > 0 && rctRep->focusedRow();
    if (key == u"Add") {
        addTemplate(chosen);
    } else if (key == u"Delete") {
        if (focused)
            DeleteTemplate();
    } else if (key == u"Details") {
        if (focused && !chosen.path.isEmpty())
            showDetails(chosen);
    } else if (key == u"Insert") {
        if (focused && !chosen.path.isEmpty())
            insertTemplate(chosen);
    } else if (key == u"NeuAusVorl") {
        if (templateRowFocused())
            newMemo(chosen);
    } else if (key == u"cboGrpTyp") {
        // "by Type" has index 1 and gives 2. A text not in the list has index -1 and gives 0,
        // which groupBy treats as no grouping.
        groupBy(int(Groupings.indexOf(Command->Text())) + 1);
    } else if (key == u"SortUp" || key == u"SortDown") {
        sortBy(key == u"SortUp");
    }
}

void sidVor::addTemplate(const Selected &chosen)
{
    if (!isMemo(m_host->currentType())) {
        Global::ShowMsg(u"To create a new Template, you have to open a Memo first."_s,
                        vbInformation,
                        u"Execution is not possible."_s);
        return;
    }
    frmSaveVorlage dialog(*m_host, m_host->dialogOwner());
    dialog.Init(this, chosen.group, {});
}

void sidVor::DeleteTemplate()
{
    const Selected chosen = selected();
    if (chosen.path.isEmpty())
        return;
    const QString prompt = u"Do you really want to delete this Template?\r\r       Template: '"_s
                           + chosen.title + u"'\r\r       Group: '"_s + chosen.group + u"'"_s;
    if (Global::ShowMsg(prompt, vbYesNoQuestionNoDefault, u"Please confirm your deletion."_s)
        != vbYes)
        return;
    // An empty failure means success. On a failure the row stays in the list, since the file may
    // still be there.
    if (const TemplateStore::Failure failure = TemplateStore::DeleteTemplate(chosen.path);
        !failure.isEmpty()) {
        FileFailed(u"The Template has not been deleted."_s, failure);
        return;
    }
    Global::ReportRemoveFocusedRow(*rctRep);
    if (rctRep->rowCount() == 0)
        updateCommandStates();
}

// A code template gives its code as plain text to either kind of memo; a text template goes into a
// text memo as a document and is reduced to plain text for a code memo.
void sidVor::insertTemplate(const Selected &chosen)
{
    // The open element may have changed since the states were set: it is checked again here.
    const int open = m_host->currentType();
    const bool editorTakes = open == MC::CodeMemo
                             || (open == MC::TextMemo && !m_host->documentLocked());
    if (!editorTakes || (chosen.type != MC::TextMemo && chosen.type != MC::CodeMemo))
        return;
    const platform::OutsideRead read = TemplateStore::ReadTemplate(chosen.path);
    if (!read.ok()) {
        FileFailed(u"Insert Template"_s, u"The template could not be read:\r"_s + read.Error);
        return;
    }
    const QByteArray &content = read.Bytes;
    if (chosen.type == MC::CodeMemo) {
        m_host->insertPlainText(MC::ReadCodeContentFile(content).Code);
        return;
    }
    if (open == MC::TextMemo) {
        m_host->insertTextDocument(content);
        return;
    }
    // A text template into a code memo gives its plain text.
    platform::TextControl reader;
    reader.loadFromMemory(content, platform::TextControl::FormatStorageUnicode);
    m_host->insertPlainText(reader.plainTextExport());
}

void sidVor::newMemo(const Selected &chosen)
{
    if (chosen.path.isEmpty())
        return;
    // A double click or Return reaches here whatever the command's state.
    if (!makesMemo(chosen.type)) {
        Global::ShowMsg(u"No Memo can be made from this template: PDF templates have no "
                        "content yet."_s,
                        /*vbInformation*/ 64,
                        u"New Memo from Template"_s);
        return;
    }
    m_host->newMemoFromTemplate(chosen.type, chosen.path);
}

void sidVor::showDetails(const Selected &chosen)
{
    frmVorlagenDetails dialog(m_host->dialogOwner());
    dialog.setNewMemoAllowed(m_host->mayEdit() && makesMemo(chosen.type));
    dialog.Init(chosen.type, chosen.title, chosen.group, chosen.path.right(4));
    // The dialog has closed by now. A move is already done on disk; deleting and a new memo are
    // still to do.
    switch (dialog.WhatToDo) {
    case frmVorlagenDetails::Moved:
        // chosen holds the old title and group, so the key comes from the dialog; Init reads the
        // folder again and focuses the moved template.
        Init(dialog.chosenGroup() + u'|' + dialog.chosenTitle());
        break;
    case frmVorlagenDetails::DeleteWanted:
        // Works on the focused row rather than on chosen, and asks for confirmation first.
        DeleteTemplate();
        break;
    case frmVorlagenDetails::NewMemoWanted:
        // This way does not pass through runCommand, so the right is asked here too.
        if (m_host->mayEdit())
            newMemo(chosen);
        break;
    default:
        break;
    }
}

// The groups take over the direction of the titles, ascending when there is no sort order yet.
// With n below 2 the grouping is just cleared.
void sidVor::groupBy(int n)
{
    rctRep->clearGroupOrder();
    if (n > 1) {
        const platform::ReportOrder sort = rctRep->sortOrder();
        const bool up = sort.isEmpty() || sort.first().ascending;
        rctRep->setGroupOrder({{n == 2 ? TypeItem : TitleItem, up}});
    }
    keepPictureRoom();
    rctRep->populate();
    Global::WriteFormSetting(*this, u"Grp"_s, n);
}

// Without grouping the column has its plain width, with it the indentation of the tree view is
// added: an indentation of 16 makes it 36 pixels. Call it after each change of the group order,
// because the width depends on that.
void sidVor::keepPictureRoom()
{
    // The rows of a group are indented in the first column: its picture keeps its room.
    if (platform::ReportColumn *type = rctRep->column(TypeItem))
        type->setWidth(TypeColumnWidth
                       + (rctRep->groupOrder().isEmpty() ? 0 : rctRep->view()->indentation()));
}

// Groups and titles run in the same direction. After a click on SortUp, up is true: SortUp
// disappears, SortDown takes its place and 1 is stored.
void sidVor::sortBy(bool up)
{
    Dock->setRedraw(false);
    Dock->tool(u"SortUp"_s)->setVisible(!up);
    Dock->tool(u"SortDown"_s)->setVisible(up);
    Dock->setRedraw(true);
    const platform::ReportOrder groups = rctRep->groupOrder();
    if (!groups.isEmpty())
        rctRep->setGroupOrder({{groups.first().column, up}});
    rctRep->setSortOrder({{TitleItem, up}});
    rctRep->populate();
    Global::WriteFormSetting(*this, u"SortUp"_s, up ? 1 : 0);
}

void sidVor::rctRep_KeyDown(int &KeyCode, int)
{
    // The click handler is called directly, so a disabled tool does not stop it; newMemo then
    // explains an unsuitable type. Return on a group row starts nothing.
    if (KeyCode == platform::VirtualKeys::KeyReturn && templateRowFocused())
        Dock_CommandClick(Dock->tool(u"NeuAusVorl"_s));
}

void sidVor::rctRep_RowDblClick(const ReportRow &row)
{
    // Only noted here; rctRep_MouseUp acts on it. A double click on a group row clears the mark.
    m_doubleClicked = row && !row.isGroupRow();
}

void sidVor::rctRep_MouseUp()
{
    // The new memo comes after the button is released, not during the double click.
    if (!m_doubleClicked)
        return;
    // Cleared before the command runs, so that a further mouse release during it cannot start a
    // second memo.
    m_doubleClicked = false;
    Dock_CommandClick(Dock->tool(u"NeuAusVorl"_s));
}

// Leaving one of the bars resets the tool hint in the pane title. The event is only observed: the
// base class decides the return value, so the bar still handles it.
bool sidVor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Leave && m_bars.contains(watched))
        Global::ShowToolHintInPaneTitle(nullptr, this, 0);
    return QWidget::eventFilter(watched, event);
}

} // namespace qx
