/*
 * Lists the stored favourites and opens the focused one in the tree through the callbacks of the
 * host. The constructor builds the bars and the list once; Init fills the rows from FavouriteStore
 * and runs again after a favourite is added or deleted. Bar commands arrive in Dock_CommandClick,
 * selections in rctRep_SelectionChanged, where m_chosen keeps one choice from opening twice. A
 * rename spans several events: renameFocused starts the edit, rctRep_ValueChanged queues the
 * result and storeName writes it. During that time the white list background is the mark that an
 * edit is under way.
 */
#include "sidFav.h"

#include "FavouriteCommands.h"
#include "FavouriteStore.h"
#include "MessageStyles.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalReports.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/GlobalWindows.h>
#include <core/SidePaneBars.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VirtualKeys.h>

#include <QComboBox>
#include <QEvent>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace details;
using platform::CommandTool;
using platform::ReportRow;

namespace {

// The values serve both as column ids and as item indexes within a record, so Init has to add the
// items of a record in this order.
enum FavouriteItem { IdItem = 0, TypeItem = 1, NameItem = 2 };

// Must differ from EditingBack: isEditing() tells the two states apart by the list's background
// colour alone.
const QColor ListBack(255, 255, 240);
const QColor EditingBack(255, 255, 255);
const QColor HotBack(246, 247, 191);

// The tools of the panel's two bars: the favourites' own commands, then the order of the list.
// Their texts come with the bar's text table.
const SidePaneBars::Tool Tools[] = {
        {u"Add", platform::ToolKind::Button, u"bookmark-new", false},
        {u"Delete", platform::ToolKind::Button, u"edit-delete", false},
        {u"Rename", platform::ToolKind::Button, u"accessories-text-editor", false},
        {u"cboGrpTyp", platform::ToolKind::Combo, u"", true},
        {u"SortUp", platform::ToolKind::Button, u"view-sort-ascending", true},
        {u"SortDown", platform::ToolKind::Button, u"view-sort-descending", true},
};

// Position plus one is the value stored as "Grp": "None" is 1, "by Type" is 2. Reordering the
// entries would change the meaning of stored settings.
const QStringList Groupings{u"None"_s, u"by Type"_s};

} // namespace

// The host has to be in place before Form_Load, which already asks it for the type pictures.
sidFav::sidFav(DetailsHost host, QWidget *parent)
    : QWidget(parent)
    , oParent(std::move(host))
{
    setObjectName(u"sidFav"_s);
    setWindowTitle(u"Favorites"_s);
    Form_Load();
}

void sidFav::createTools()
{
    Dock = new platform::CommandBars(this);
    Dock->setObjectName(u"Dock"_s);
    // The returned bars are kept because Init shows them after the first fill and eventFilter
    // recognises them by membership in this list.
    m_bars = SidePaneBars::Build(*this,
                                 *Dock,
                                 u"Fav."_s,
                                 u"sidFavDock"_s,
                                 u"sidFavOrder"_s,
                                 Tools,
                                 Groupings,
                                 this);
    connect(Dock, &platform::CommandBars::CommandClick, this, &sidFav::Dock_CommandClick);
}

// Builds the panel without any rows; those come with Init. The stored grouping and direction are
// applied before the list's signals are connected, so setting up the list cannot run the handlers
// below.
void sidFav::Form_Load()
{
    createTools();
    rctRep = new platform::ReportList(this);
    rctRep->setObjectName(u"rctRep"_s);
    SidePaneBars::Stack(*this, *Dock, m_bars, *rctRep);

    platform::ReportList &list = *rctRep;
    // The hidden column carries the memo id of the favourite, which jumping, deleting and renaming
    // read back from the record.
    list.addColumn(IdItem, u"ID"_s, 0, false)->setVisible(false);
    list.column(0)->setShowInFieldChooser(false);
    list.addColumn(TypeItem, u"Typ"_s, 20, false);
    list.addColumn(NameItem, u"Bez"_s, 100, true)->setAutoSize(true);
    list.setHeaderVisible(false);
    list.setMultipleSelection(false);
    list.setAllowEdit(true);
    // Only "Rename" edits a name; a click just chooses a favourite.
    for (int column = 0; column < 3; ++column)
        list.column(column)->setEditable(column == 2);
    const QIcon none;
    // Picture 1 borrows the picture of type 2. If the host offers no TypePicture, the numbers are
    // registered with an empty icon.
    for (const int picture : {1, 2, 10, 15, 21})
        list.setIcon(picture,
                     oParent.TypePicture ? oParent.TypePicture(picture == 1 ? 2 : picture) : none);
    GlobalStyling::LoadSaveReportLayout(list, {}, true, u"No Favorites."_s);
    list.setBackColour(ListBack);
    list.setSelectedColours(QColor(181, 196, 223), Qt::black);
    // The row under the pointer is tinted only while no rename is under way. The captured
    // reference is bound to the list object itself, so the hook stays valid after this method
    // returns.
    list.setRowPaintHook([&list](const ReportRow &row, int, platform::ReportRowPaint &paint) {
        if (row == list.hotRow() && !row.isGroupRow() && list.backColour() != EditingBack)
            paint.backColour = HotBack;
    });

    // Without stored settings the list starts ungrouped and ascending. A value below 2 means no
    // grouping, so a stored 0 shows "None" just as 1 does.
    const int grouping = Global::ReadFormSetting(*this, u"Grp"_s, 1);
    const bool up = Global::ReadFormSetting(*this, u"SortUp"_s, 1) != 0;
    Dock->tool(u"cboGrpTyp"_s)->setText(Groupings.at(grouping < 2 ? 0 : 1));
    if (grouping >= 2)
        list.setGroupOrder({{TypeItem, up}});
    list.setSortOrder({{NameItem, up}});
    // The button shown offers the other direction.
    Dock->tool(u"SortUp"_s)->setVisible(!up);
    Dock->tool(u"SortDown"_s)->setVisible(up);
    // Until the first fill the bars wait hidden.
    for (QToolBar *bar : m_bars)
        bar->hide();

    connect(&list, &platform::ReportList::SelectionChanged, this, &sidFav::rctRep_SelectionChanged);
    connect(&list, &platform::ReportList::ValueChanged, this, [this](const ReportRow &row, int) {
        rctRep_ValueChanged(row);
    });
    connect(&list, &platform::ReportList::KeyDown, this, &sidFav::rctRep_KeyDown);
    connect(&list, &platform::ReportList::RowDblClick, this, [this](const ReportRow &row, int) {
        rctRep_RowDblClick(row);
    });
    connect(&list, &platform::ReportList::MouseDown, this, [this] { rctRep_MouseDown(); });
    connect(&list, &platform::ReportList::MouseUp, this, [this] { rctRep_MouseUp(); });
}

// Gives the caption under which grouped favourites appear. Types that share a caption, such as 1
// and 2, both read "Folder".
QString sidFav::typeName(int typ)
{
    switch (typ) {
    case 10:
        return u"Text Memo"_s;
    case 15:
        return u"Calculation Memo"_s;
    case 21:
        return u"Code Memo"_s;
    default:
        // A PDF memo, too: it has no kind of its own in this list.
        return u"Folder"_s;
    }
}

// Rebuilds all rows from the store and then either focuses one favourite and opens it, or just
// shows the list. Clearing m_chosen lets the favourite that was open before be opened again from
// the new rows.
void sidFav::Init(const QString &GemerkteID)
{
    platform::ReportList &list = *rctRep;
    Dock->setRedraw(false);
    list.clearRecords();
    m_chosen.clear();
    list.setBackColour(ListBack);
    // With the rows gone there is nothing to delete or rename; rctRep_SelectionChanged enables
    // both tools again once a favourite is focused.
    Dock->tool(u"Delete"_s)->setEnabled(false);
    Dock->tool(u"Rename"_s)->setEnabled(false);
    const platform::ReportRecord *remembered = nullptr;
    // An error while reading the store must not end Init, because the code below turns the redraw
    // of the bars back on and makes them visible.
    platform::IgnoreErrors([&] {
        for (const FavouriteStore::Favourite &f : FavouriteStore(*oParent.session).List()) {
            platform::ReportRecord &record = list.addRecord();
            record.addItem(f.memoId).setEditable(false);
            platform::ReportItem &type = record.addItem(QString());
            // The type number doubles as the icon number registered in Form_Load. The item has no
            // text of its own, so grouping relies on the group caption.
            type.setIcon(f.typ);
            type.setGroupCaption(typeName(f.typ));
            type.setEditable(false);
            record.addItem(f.name);
            if (!GemerkteID.isEmpty() && f.memoId == GemerkteID)
                remembered = &record;
        }
    });
    if (!GemerkteID.isEmpty()) {
        // Hidden while its favourite is focused, the list opens that element once, below.
        list.hide();
        Global::ReportRefocus(list, remembered);
        list.show();
        // Selection signals raised while the list was hidden were dropped by the handler, so the
        // opening is requested here. Should showing the list have opened the favourite already,
        // m_chosen turns this call into a no-op.
        platform::IgnoreErrors([&] { rctRep_SelectionChanged(); });
    } else {
        list.populate();
    }
    setCaption(list.recordCount());
    Dock->setRedraw(true);
    for (QToolBar *bar : m_bars)
        bar->show();
}

void sidFav::setCaption(int count)
{
    // Only a count of one takes the singular: 0 gives "0 Favorites", 1 gives "1 Favorite", 3 gives
    // "3 Favorites".
    const QString caption = QString::number(count) + u" Favorite"_s + (count == 1 ? u""_s : u"s"_s);
    setWindowTitle(caption);
    if (oParent.SetSidePaneTitle)
        oParent.SetSidePaneTitle(caption);
}

void sidFav::Dock_CommandClick(CommandTool *Command)
{
    if (!Command)
        return;
    const QString key = Command->key();
    Global::Trap(u"Favorites Menu"_s, [&] {
        if (key == u"Add")
            addCurrentElement();
        else if (key == u"Delete")
            deleteFocused();
        else if (key == u"Rename")
            renameFocused();
        else if (key == u"cboGrpTyp")
            groupBy(int(Groupings.indexOf(Command->Text())) + 1);
        else if (key == u"SortUp" || key == u"SortDown")
            sortBy(key == u"SortUp");
    });
}

// Works on the element open in the session. An element that already has a favourite gets no second
// one: its existing entry is focused and named in the message instead.
void sidFav::addCurrentElement()
{
    MemoSession &s = *oParent.session;
    // Held in a variable of its own, since the dialog and the jump made by Init run while the key
    // is still needed.
    const MemoNode node = s.aktNode;
    if (node.DataKey.isEmpty())
        return;
    const FavouriteStore store(s);
    if (store.NameOf(node.DataKey)) {
        Init(node.DataKey);
        // Init has just focused the existing favourite, so the focused row supplies its name for
        // the message.
        const ReportRow focused = rctRep->focusedRow();
        const QString name = focused.record() ? focused.record()->item(NameItem).value().toString()
                                              : QString();
        Global::ShowMsg(u"A favorite item can not be generated repeatedly. Favorites description: '"_s
                                + name + u"'"_s,
                        vbExclamation,
                        u"Bookmark this entry already exists."_s);
        rctRep->setFocus();
        return;
    }
    // A cancelled dialog is treated like an empty name: nothing is added, yet the list is filled
    // anew in either case.
    const QString name = FavouriteStore::CleanName(
            FavouriteCommands::AskName(oParent.DialogOwner ? oParent.DialogOwner() : nullptr,
                                       node.Text)
                    .value_or(QString()));
    if (!name.isEmpty())
        store.Add(node.DataKey, node.Picture, name);
    Init(node.DataKey);
}

void sidFav::deleteFocused()
{
    const ReportRow focused = rctRep->focusedRow();
    const platform::ReportRecord *record = focused.record();
    if (!record)
        return;
    // Name and id are copied out of the record before Init clears the records.
    const QString name = record->item(NameItem).value().toString();
    const QString memoId = record->item(IdItem).value().toString();
    if (Global::ShowMsg(u"Do you really want to remove this entry in Favorites?\r\r'"_s + name
                                + u"'\r\rNote: Only the entry gets removed, not the element itself."_s,
                        vbYesNoQuestionNoDefault,
                        u"Please confirm your deletion."_s)
        != vbYes)
        return;
    FavouriteStore(*oParent.session).Remove(memoId);
    // Called without an id, so no other favourite is opened in place of the deleted one.
    Init();
}

// Only starts the edit. The old name is noted first, because storeName puts it back into the list
// when the new one is empty or cannot be stored.
void sidFav::renameFocused()
{
    const ReportRow focused = rctRep->focusedRow();
    if (!focused || focused.isGroupRow() || !focused.record())
        return;
    m_nameBeforeEdit = focused.record()->item(NameItem).value().toString();
    rctRep->setFocus();
    rctRep->setBackColour(EditingBack);
    rctRep->editItem(focused, NameItem);
}

// Stays true after the editor has closed, until storeName or the next mouse press restores the
// normal background. rctRep_MouseDown therefore also asks the list itself.
bool sidFav::isEditing() const
{
    return rctRep->backColour() == EditingBack;
}

// A list without a sort order counts as ascending, the same default Form_Load uses.
bool sidFav::sortedUp() const
{
    const platform::ReportOrder order = rctRep->sortOrder();
    return order.isEmpty() || order.first().ascending;
}

// Takes the combo position plus one: "by Type" at position 1 arrives as 2 and groups by the type
// column, while "None" arrives as 1 and leaves the group order cleared. The groups take the
// current direction of the names.
void sidFav::groupBy(int g)
{
    rctRep->clearGroupOrder();
    m_chosen.clear();
    if (g > 1)
        rctRep->setGroupOrder({{TypeItem, sortedUp()}});
    rctRep->populate();
    Global::WriteFormSetting(*this, u"Grp"_s, g);
}

// Names and groups share one direction; the group order is touched only when the list is grouped,
// otherwise sorting would switch grouping on. The stored 1 or 0 is what Form_Load reads at the
// next start.
void sidFav::sortBy(bool up)
{
    Dock->setRedraw(false);
    Dock->tool(u"SortUp"_s)->setVisible(!up);
    Dock->tool(u"SortDown"_s)->setVisible(up);
    Dock->setRedraw(true);
    if (!rctRep->groupOrder().isEmpty())
        rctRep->setGroupOrder({{TypeItem, up}});
    rctRep->setSortOrder({{NameItem, up}});
    m_chosen.clear();
    rctRep->populate();
    Global::WriteFormSetting(*this, u"SortUp"_s, up ? 1 : 0);
}

// Opens whatever is focused: an element in the tree, or a group's elements in the list view. The
// tests come in a fixed order: hidden list, unsaved changes, repeated choice, and only then the
// opening.
void sidFav::rctRep_SelectionChanged()
{
    if (rctRep->isHidden())
        return;
    // The open memo's changes are saved or dropped first; Cancel leaves everything as it is.
    if (oParent.HasUnsavedChanges && oParent.HasUnsavedChanges() && oParent.MemoChange
        && !oParent.MemoChange())
        return;
    const ReportRow focused = rctRep->focusedRow();
    const bool element = focused && !focused.isGroupRow() && focused.record();
    // The list may tell of one choice more than once (a double click does): it opens once.
    const QString choice = element   ? focused.record()->item(IdItem).value().toString()
                           : focused ? u"["_s + focused.groupCaption() + u"]"_s
                                     : QString();
    // The brackets keep a group such as "[Folder]" distinct from a memo id. An empty choice, with
    // no row focused, passes on so that both tools get disabled.
    if (!choice.isEmpty() && choice == m_chosen)
        return;
    // Noted only after the question about unsaved changes: had it been set earlier, a favourite
    // refused by Cancel would count as opened and a second click on it would do nothing.
    m_chosen = choice;
    Dock->setRedraw(false);
    Dock->tool(u"Delete"_s)->setEnabled(element);
    Dock->tool(u"Rename"_s)->setEnabled(element);
    if (oParent.SetTreeRedraw)
        oParent.SetTreeRedraw(false);
    // Errors end here, so the tree and the bars get their redraw back below even when the jump
    // fails.
    platform::IgnoreErrors([&] {
        if (element) {
            // A favourite whose element is gone stays listed; the jump just finds nothing.
            if (oParent.Jump2TreeNode)
                oParent.Jump2TreeNode(focused.record()->item(IdItem).value().toString());
            if (oParent.ShowTreePathStatus)
                oParent.ShowTreePathStatus();
        } else if (focused && focused.isGroupRow()) {
            // Ids are quoted and joined by commas: children with the ids 12 and 15 give '12','15'.
            // Child rows without a record are left out.
            QStringList ids;
            for (int i = 0; i < focused.childCount(); ++i)
                if (const platform::ReportRecord *r = focused.child(i).record())
                    ids << u"'"_s + r->item(IdItem).value().toString() + u"'"_s;
            if (oParent.ShowElementsInRecordControlGroup)
                oParent.ShowElementsInRecordControlGroup(ids.join(u','));
        }
    });
    if (oParent.SetTreeRedraw)
        oParent.SetTreeRedraw(true);
    Dock->setRedraw(true);
}

// Does not write anything itself. Id, typed name and old name are captured by value, so the queued
// call needs neither the row nor m_nameBeforeEdit, which another rename may have replaced. Qt
// drops the call if the panel is destroyed first.
void sidFav::rctRep_ValueChanged(const ReportRow &row)
{
    const platform::ReportRecord *record = row.record();
    if (!record)
        return;
    const QString memoId = record->item(IdItem).value().toString();
    const QString typed = record->item(NameItem).value().toString();
    const QString before = m_nameBeforeEdit;
    // The list is still ending its edit: the name is stored once the edit is over.
    QMetaObject::invokeMethod(
            this,
            [this, memoId, typed, before] { storeName(memoId, typed, before); },
            Qt::QueuedConnection);
}

// Ends a rename in one of three ways: the cleaned name is stored and shown; an empty name silently
// brings the old one back; a favourite missing from the table brings a message and the old name.
void sidFav::storeName(const QString &memoId, const QString &typed, const QString &before)
{
    rctRep->setBackColour(ListBack);
    const QString name = FavouriteStore::CleanName(typed);
    bool stored = false;
    // False when the trap caught an error. The message below is then skipped, since a failed call
    // does not prove that the favourite is gone.
    const bool ran = name.isEmpty() || Global::Trap(u"Favorites Menu"_s, [&] {
                         stored = FavouriteStore(*oParent.session).Rename(memoId, name);
                     });
    if (ran && !stored && !name.isEmpty())
        Global::ShowMsg(u"The favorite could not be renamed: it no longer exists."_s,
                        vbExclamation,
                        u"Rename Reference"_s);
    // The list shows what the table holds: the stored name, or the old one after a failure.
    for (int i = 0; i < rctRep->recordCount(); ++i) {
        // Found again by its id, because the list may have been filled anew between the edit and
        // this queued call.
        platform::ReportRecord &record = rctRep->record(i);
        if (record.item(IdItem).value().toString() == memoId) {
            record.item(NameItem).setValue(stored ? name : before);
            rctRep->recordChanged(record);
        }
    }
}

// Return brings the tree forward; the selection has already opened the element there.
void sidFav::rctRep_KeyDown(int &KeyCode, int)
{
    if (KeyCode == platform::VirtualKeys::KeyReturn && oParent.ShowTreeTab)
        platform::IgnoreErrors([&] { oParent.ShowTreeTab(); });
}

// Only marks the double click with "/"; rctRep_MouseUp acts on the mark once the button is
// released. A double click on a group row clears it.
void sidFav::rctRep_RowDblClick(const ReportRow &row)
{
    rctRep->Tag = row && !row.isGroupRow() ? u"/"_s : QString();
}

void sidFav::rctRep_MouseDown()
{
    // An edit that ended without a change no longer leaves the list white.
    if (isEditing() && !rctRep->isEditing())
        rctRep->setBackColour(ListBack);
}

void sidFav::rctRep_MouseUp()
{
    const bool toTree = rctRep->Tag == u"/"_s;
    // Cleared before the tree comes forward, so one double click switches tabs once and a later
    // single click does not.
    rctRep->Tag.clear();
    if (toTree && oParent.ShowTreeTab)
        platform::IgnoreErrors([&] { oParent.ShowTreeTab(); });
}

bool sidFav::eventFilter(QObject *watched, QEvent *event)
{
    // The pane title names the tool under the pointer only while it is there.
    if (event->type() == QEvent::Leave && m_bars.contains(watched))
        Global::ShowToolHintInPaneTitle(nullptr, this, 0);
    // The event is only observed and still reaches the bar.
    return QWidget::eventFilter(watched, event);
}

} // namespace qx
