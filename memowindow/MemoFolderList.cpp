// The memo window's list view rctAuswahl: its three fillers, what the user does with its rows
// (opening, deleting, the context menu, sorting, drops) and the list commands of the format bar.
#include "MemoFolderList.h"

#include "FolderListRows.h"
#include "MemoWindowHooks.h"
#include "MemoWindowPanes.h"
#include "frmRepFieldChooser.h"

#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/IMainWindow.h>
#include <database/MemoSchema.h>
#include <platform/ado/Recordset.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/treeview/TreeView.h>
#include <tree/NewElement.h>

#include <QMimeData>
#include <QToolBar>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;
namespace Rows = FolderListRows;
using platform::CommandTool;
using platform::ReportRow;

namespace {

using namespace MemoWindowPanes;

// setUpFolderList loads the layout under this name and saveListLayout stores it there, so the two
// must agree.
const QString ListLayoutFile = u"lyRpStdList"_s;
// The Tag of a list that a side panel handed over. openListRow compares against it to learn that
// the rows need not be children of the tree's selected node.
const QString GroupResult = u"GrpResult"_s;
const QString ListViewContext = u"List view"_s;
const QColor HoverColour(238, 243, 249);
constexpr int MsgExclamation = 48;
constexpr int DropMove = 2;

// The element types that are opened as a memo. While one of them is current, runListCommand claims
// its keys but does nothing.
bool isMemo(int type)
{
    return type == MC::TextMemo || type == MC::CalcMemo || type == MC::PdfMemo
           || type == MC::CodeMemo;
}

// The date columns' width in the layout; a font that needs more gets more.
int layoutDateWidth()
{
    // A twip is 1/1440 inch, so 15 twips per pixel mean 1440 / 15 = 96 pixels per inch. That scale
    // gets 130, every other one 150.
    return platform::TwipsPerPixel == 15 ? 130 : 150;
}

} // namespace

// The first URL alone decides. A drag of a.txt and b.qxr gives an empty string, while b.qxr and
// a.txt gives the path of b.qxr. The check goes by name and does not open the file.
QString MemoFolderList::droppedMemoDatabase(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl first = data->urls().constFirst();
    if (!first.isLocalFile())
        return {};
    const QString path = first.toLocalFile();
    return path.endsWith(u".qxr"_s, Qt::CaseInsensitive) ? path : QString();
}

// The host is kept as a reference and must outlive this object. No parent is passed to QObject, so
// whoever creates this object must also see to its end.
MemoFolderList::MemoFolderList(Host &host, QWidget *parent)
    : m_host(host)
{
    rctAuswahl = new platform::ReportList(parent);
    rctAuswahl->setObjectName(u"rctAuswahl"_s);
    connectFolderList();
}

// --- set-up -----------------------------------------------------------------------------------

void MemoFolderList::setUpFolderList()
{
    // The columns have to exist before the stored layout is applied to them.
    Rows::CreateColumns(*rctAuswahl, layoutDateWidth());
    GlobalStyling::LoadSaveReportLayout(*rctAuswahl,
                                        ListLayoutFile,
                                        /*load*/ true,
                                        u"No elements shown in this view."_s);
    // The setting holds the 1-based position that groupingKey returned when runListCommand wrote
    // it, not the entry's text. A change in the order of the combo's entries would therefore
    // change what a stored number means.
    selectGroupingEntry(Global::ReadFormSetting(m_host.form(), u"GrpFilter"_s, 1));
}

void MemoFolderList::connectFolderList()
{
    rctAuswahl->setGroupBoxVisible(true);
    rctAuswahl->setOLEDropMode(1);
    // The hook runs while rows are painted. Group rows and selected rows keep their own colours,
    // so hovering does not hide the selection.
    rctAuswahl->setRowPaintHook(
            [list = rctAuswahl](const ReportRow &row, int, platform::ReportRowPaint &paint) {
                if (row == list->hotRow() && !row.isGroupRow() && !paint.selected)
                    paint.backColour = HoverColour;
            });
    connect(rctAuswahl, &platform::ReportList::KeyDown, this, &MemoFolderList::rctAuswahl_KeyDown);
    connect(rctAuswahl,
            &platform::ReportList::RowDblClick,
            this,
            &MemoFolderList::rctAuswahl_RowDblClick);
    connect(rctAuswahl,
            &platform::ReportList::SelectionChanged,
            this,
            &MemoFolderList::rctAuswahl_SelectionChanged);
    connect(rctAuswahl, &platform::ReportList::MouseUp, this, &MemoFolderList::rctAuswahl_MouseUp);
    // Sorting and grouping are stored as soon as they change, so there is no separate saving step
    // when the window closes.
    connect(rctAuswahl,
            &platform::ReportList::SortOrderChanged,
            this,
            &MemoFolderList::saveListLayout);
    connect(rctAuswahl,
            &platform::ReportList::GroupOrderChanged,
            this,
            &MemoFolderList::saveListLayout);
    // The effect is passed on by reference, so what the handler writes into it reaches the list.
    connect(rctAuswahl,
            &platform::ReportList::OLEDragOver,
            this,
            [this](const QMimeData *data, int &effect, int, int, const QPoint &, int state) {
                rctAuswahl_OLEDragOver(data, effect, state);
            });
    connect(rctAuswahl,
            &platform::ReportList::OLEDragDrop,
            this,
            [this](const QMimeData *data, int &effect, int, int, const QPoint &) {
                rctAuswahl_OLEDragDrop(data, effect);
            });
}

// Positions count from 1. With three entries, 1 picks entries.at(0) and 3 picks entries.at(2),
// while 0 or 4 leaves the combo as it is, which covers a stored number that no longer fits.
void MemoFolderList::selectGroupingEntry(int position)
{
    CommandTool *grouping = m_host.commands().tool(u"cboGrpTyp"_s);
    if (!grouping)
        return;
    const QStringList entries = grouping->ComboItems();
    if (position >= 1 && position <= entries.size())
        grouping->setText(entries.at(position - 1));
}

// The reverse of selectGroupingEntry: the third entry has index 2 and gives 3. A missing combo or
// a text that is not among the entries gives 1, which runListCommand treats as ungrouped.
int MemoFolderList::groupingKey() const
{
    const CommandTool *grouping = m_host.commands().tool(u"cboGrpTyp"_s);
    const qsizetype index = grouping ? grouping->ComboItems().indexOf(grouping->Text()) : -1;
    return index < 0 ? 1 : int(index) + 1;
}

void MemoFolderList::saveListLayout()
{
    GlobalStyling::LoadSaveReportLayout(*rctAuswahl, ListLayoutFile, /*load*/ false);
}

// --- fillers ----------------------------------------------------------------------------------

void MemoFolderList::setListCommandsEnabled(bool enabled)
{
    // fillList switches these commands off and rctAuswahl_SelectionChanged switches them on again.
    // The Delete key asks for the state of SelRowsDelete, so this also decides whether that key
    // works.
    for (const QString &key : {u"SelRowsDelete"_s, u"NodesMove"_s, u"NodesCopy"_s}) {
        if (CommandTool *tool = m_host.commands().tool(key))
            tool->setEnabled(enabled);
    }
}

// The counts go to the main window's bars, not to those of the memo window. Without a main window,
// or without one of the panes, that part is skipped.
void MemoFolderList::writeStatusCounts(qint64 folders, qint64 memos)
{
    platform::CommandBars *main = MemoWindowHooks::mainCommandBars();
    if (!main)
        return;
    const Rows::Counts counts{folders, memos};
    if (CommandTool *pane = main->tool(u"StatZe"_s))
        pane->setText(Rows::FolderCountText(counts));
    if (CommandTool *pane = main->tool(u"StatSp"_s))
        pane->setText(Rows::MemoCountText(counts));
}

// The fill steps the three fillers share, around the reading of their rows.
void MemoFolderList::fillList(const QString &tag,
                              const std::function<void(platform::ReportList &)> &read)
{
    if (platform::Pane *attachments = m_host.attachmentPane();
        attachments && !attachments->IsClosed())
        attachments->Close();
    // The selection goes with the old rows, so the commands stay off until a record row is
    // selected in the new ones.
    setListCommandsEnabled(false);
    // The tag is set before the reading. If read throws, the list is already empty and carries the
    // tag of the new content, so openListRow does not treat it as the previous kind.
    rctAuswahl->Tag = tag;
    rctAuswahl->clearRecords();
    read(*rctAuswahl);
}

// The order matters: the records are added first, the date columns are fitted next, and populate
// then builds the rows from both. The counts come from the same pass over the recordset, so they
// match what is listed.
void MemoFolderList::showRecords(platform::ReportList &list, platform::ado::Recordset &rs)
{
    // The grouping choice is read once per fill.
    const Rows::Counts counts
            = Rows::AddRecords(list, rs, Rows::GroupingOfKey(QString::number(groupingKey())));
    // Measured now, in the font the list shows its rows in.
    Rows::FitDateColumns(list, layoutDateWidth());
    list.populate();
    writeStatusCounts(counts.folders, counts.memos);
}

// Lists the children of the current element. When there are none, a second query tells an empty
// folder from one that is gone. An existing folder ends with selectNewestElement, a vanished one
// with a message and the root.
void MemoFolderList::ShowFolderList()
{
    const MemoSession &session = m_host.session();
    const MemoNode &aktNode = session.aktNode;
    const QString folderId = aktNode ? aktNode.DataKey : MemoSchema::RootID;
    // Set inside the fill but handled after it, so that the message and the opening of the root do
    // not run in the middle of fillList.
    bool vanished = false;
    // A failed fill is reported: an empty list alone would say the folder is empty.
    Global::Trap(u"Show Folder List"_s, [&] {
        fillList(QString(), [&](platform::ReportList &list) {
            platform::ado::Recordset rs = Rows::ReadChildren(*session.DB,
                                                             session.MemoTable,
                                                             session.IsSQLDB,
                                                             folderId);
            // The existence query runs just for an empty result, since a folder with children
            // needs no such check.
            if (rs.IsEOF() && !Rows::ElementExists(*session.DB, session.MemoTable, folderId)) {
                vanished = true;
                // Leaves the reading step alone. The list stays cleared and the status counts keep
                // their former text until another fill writes them.
                return;
            }
            showRecords(list, rs);
        });
    });
    if (!vanished) {
        selectNewestElement();
        return;
    }
    Global::ShowMsg(u"Meanwhile, the memo folder has been deleted or has been moved!"_s,
                    MsgExclamation,
                    u"Data not available."_s);
    m_host.openCollapsedRoot();
}

// Focuses the row of the element made last, if the list has it. If it is not listed, its id is
// kept, so a later ShowFolderList can still find it.
void MemoFolderList::selectNewestElement()
{
    NewElement &made = m_host.newElement();
    if (made.newestElement().isEmpty())
        return;
    platform::IgnoreErrors([&] {
        for (int i = 0; i < rctAuswahl->recordCount(); ++i) {
            const platform::ReportRecord &record = rctAuswahl->record(i);
            const QString id = record.item(Rows::ColID).value().toString();
            if (id.compare(made.newestElement(), Qt::CaseInsensitive) != 0)
                continue;
            // The id is forgotten once its row has the focus. A record without a row leaves it in
            // place for the next fill.
            if (const ReportRow row = rctAuswahl->rowOfRecord(record)) {
                rctAuswahl->setFocusedRow(row);
                made.forgetNewestElement();
            }
            // Leaves the lambda and with it the search: the first record with the id decides,
            // whether or not it had a row.
            return;
        }
    });
}

// The tag stays empty as for a folder, so openListRow looks for the bin's rows among the children
// of the tree's selected node. An empty bin needs no existence check and simply shows no rows.
void MemoFolderList::ShowTrashList()
{
    Global::Trap(u"Show Recycle Bin"_s, [&] {
        fillList(QString(), [&](platform::ReportList &list) {
            const MemoSession &session = m_host.session();
            platform::ado::Recordset rs = Rows::ReadRecycleBin(*session.DB,
                                                               session.MemoTable,
                                                               session.IsSQLDB,
                                                               session.UserID);
            showRecords(list, rs);
        });
    });
}

// The root becomes the current element before the list is filled. The list commands then work,
// because runListCommand ignores them while a memo is current, and choosing another grouping later
// shows the root's children instead of the result.
void MemoFolderList::ShowElementsInRecordControlGroup(const QString &SubIDs)
{
    // No trap of its own: a failure goes back to the side panel that handed the ids over.
    m_host.selectRoot();
    platform::CommandBars &DockFormat = m_host.commands();
    // Painting of the bars is held back until the page and the visible toolbars have been
    // switched, so the steps between do not show.
    DockFormat.setRedraw(false);
    // The GroupResult tag makes openListRow reach these elements by their id, since they can come
    // from different folders.
    fillList(GroupResult, [&](platform::ReportList &list) {
        const MemoSession &session = m_host.session();
        platform::ado::Recordset rs = Rows::ReadElements(*session.DB,
                                                         session.MemoTable,
                                                         session.IsSQLDB,
                                                         Rows::IdsOfList(SubIDs));
        showRecords(list, rs);
    });
    m_host.showListPage();
    for (const QString &key : {u"Format"_s, u"FormatXL"_s, u"FormatCD"_s, u"tbResult"_s}) {
        // A toolbar that has not been made is skipped, here and below.
        if (auto *bar = m_host.form().findChild<QToolBar *>(key))
            bar->setVisible(false);
    }
    if (auto *bar = m_host.form().findChild<QToolBar *>(u"Auswahl"_s))
        bar->setVisible(true);
    DockFormat.setRedraw(true);
    if (platform::CommandBars *main = MemoWindowHooks::mainCommandBars()) {
        if (CommandTool *pane = main->tool(u"StatMsg"_s))
            pane->setText(u"Press <F1> for help."_s);
    }
}

// --- deleting and moving the selection --------------------------------------------------------

void MemoFolderList::deleteListSelection()
{
    // Group rows have no record and drop out here. A selection of group rows alone leaves rows
    // empty, and the host is not called. The type column's icon goes along with the id for the
    // host's deletion.
    QList<SelectionDeletion::Row> rows;
    for (const ReportRow &row : rctAuswahl->selectedRows()) {
        if (const platform::ReportRecord *record = row.record())
            rows.append({record->item(Rows::ColID).value().toString(),
                         record->item(Rows::ColType).icon()});
    }
    if (!rows.isEmpty())
        m_host.SelRowsDelete(rows);
}

// --- the list commands of the format bar --------------------------------------------------------

bool MemoFolderList::runListCommand(const QString &key)
{
    static const QStringList listCommands{u"cboGrpTyp"_s,
                                          u"GroupRowSortUp"_s,
                                          u"GroupRowSortDown"_s,
                                          u"GroupsOpen"_s,
                                          u"GroupsClose"_s,
                                          u"FieldChooser"_s,
                                          u"SelRowsDelete"_s,
                                          u"NodesMove"_s,
                                          u"NodesCopy"_s};
    // False tells the caller that the key belongs to somebody else. From here on the result is
    // true, even if the command finds nothing to do.
    if (!listCommands.contains(key))
        return false;
    // They act while the list is shown, that is on no memo.
    const MemoNode &aktNode = m_host.session().aktNode;
    if (isMemo(aktNode.Picture))
        return true;
    if (key == u"cboGrpTyp") {
        // Entry 1 means no grouping. Entries from 2 on all group by the type column, and what that
        // column holds depends on the entry: for entry 3, showRecords hands "3" to GroupingOfKey
        // when it adds the records.
        const int n = groupingKey();
        rctAuswahl->clearGroupOrder();
        if (n > 1)
            rctAuswahl->setGroupOrder({{Rows::ColType, true}});
        if (m_host.navigationTab() != TreeTab)
            m_host.ShowTreeTab();
        // A new grouping needs a new fill, because it is worked into the records as they are
        // added. aktNode is a reference into the session, so this sees the element that is current
        // after ShowTreeTab.
        if (aktNode.Picture == MC::TrashType)
            ShowTrashList();
        else
            ShowFolderList();
        Global::WriteFormSetting(m_host.form(), u"GrpFilter"_s, n);
        saveListLayout();
    } else if (key == u"GroupRowSortUp" || key == u"GroupRowSortDown") {
        // A changed copy is handed back with setGroupOrder. The records stay the same, so populate
        // is enough and the database is not read again. Without a grouping nothing happens.
        platform::ReportOrder groups = rctAuswahl->groupOrder();
        if (!groups.isEmpty()) {
            groups.first().ascending = key == u"GroupRowSortUp";
            rctAuswahl->setGroupOrder(groups);
            rctAuswahl->populate();
            saveListLayout();
        }
    } else if (key == u"GroupsOpen") {
        rctAuswahl->expandAll();
    } else if (key == u"GroupsClose") {
        rctAuswahl->collapseAll();
    } else if (key == u"FieldChooser") {
        rctAuswahl->setFieldChooser(frmRepFieldChooser::Open(m_host.form())->Chooser);
    } else if (key == u"SelRowsDelete") {
        deleteListSelection();
    } else {
        // Just NodesMove and NodesCopy can arrive here, since listCommands lets no other key
        // through. A key added to that list needs its own branch above, or it would copy.
        m_host.NodesMoveCopy(key == u"NodesMove");
    }
    return true;
}

// --- what the user does with the rows -----------------------------------------------------------

void MemoFolderList::rctAuswahl_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == platform::VirtualKeys::KeyReturn) {
        openListRow();
        // KeyCode is a reference, and 0 tells the list that the key has been dealt with.
        KeyCode = 0;
    } else if (KeyCode == platform::VirtualKeys::KeyDelete) {
        // The key follows the state of the command, so it deletes nothing while group rows alone
        // are selected. It is used up in either case.
        if (const CommandTool *remove = m_host.commands().tool(u"SelRowsDelete"_s);
            remove && remove->Enabled())
            deleteListSelection();
        KeyCode = 0;
    }
}

void MemoFolderList::rctAuswahl_RowDblClick(const ReportRow &, int)
{
    openListRow();
}

// Opens the focused row in one of three ways: as a child of the tree's selected node, through the
// matching hit of the search panel, or by a jump to its id. The first way ends in
// focusAfterListOpening, as does a search without a match; the others settle the focus themselves.
void MemoFolderList::openListRow()
{
    // The id is copied out first, because opening an element can refill the list and the row would
    // then be gone. It stays empty for a group row or when no row has the focus.
    QString id;
    platform::IgnoreErrors([&] {
        const ReportRow row = rctAuswahl->focusedRow();
        if (row && !row.isGroupRow())
            id = row.record()->item(Rows::ColID).value().toString();
    });
    if (id.isEmpty())
        return;
    bool searchTabChecked = false;
    const int navTab = m_host.navigationTab();
    if (rctAuswahl->Tag != GroupResult) {
        // A folder's or the bin's list: its rows are the children of the tree's selection.
        platform::IgnoreErrors([&] {
            platform::TreeView *treMemo = &m_host.tree();
            const platform::TreeNode folder = treMemo->selectedNode();
            folder.setExpanded(true);
            for (platform::TreeNode child = folder.firstChild(); child; child = child.next()) {
                if (child.dataKey().compare(id, Qt::CaseInsensitive) != 0)
                    continue;
                treMemo->setSelectedNode(child);
                // The tree's Tag is empty just while openTreeNode runs. The selection above is
                // still made under the old Tag, and the old value is put back afterwards.
                const QString guard = treMemo->Tag;
                treMemo->Tag.clear();
                m_host.openTreeNode(child, true);
                treMemo->Tag = guard;
                break;
            }
        });
    } else if (navTab == SearchTab) {
        // A search group: the matching hit becomes the search panel's focused row, whose own
        // handling opens it.
        bool matched = false;
        platform::IgnoreErrors([&] {
            QWidget *panel = m_host.sidePanel(SearchTab);
            auto *hits = panel ? panel->findChild<platform::ReportList *>(u"rctRep"_s) : nullptr;
            const ReportRow group = hits ? hits->focusedRow() : ReportRow();
            for (int i = 0; i < group.childCount() && !matched; ++i) {
                // The panel's list has columns of its own: its id is in column 0, not in
                // Rows::ColID.
                const ReportRow hit = group.child(i);
                if (hit.record() && hit.record()->item(0).value().toString() == id) {
                    hits->setFocusedRow(hit);
                    m_host.ShowTreeTab();
                    matched = true;
                }
            }
        });
        if (matched)
            return;
        // No hit matched, so the search tab is to stay in front. The flag keeps
        // focusAfterListOpening from switching to the tree.
        searchTabChecked = true;
    } else {
        platform::IgnoreErrors([&] {
            m_host.jumpToElement(id);
            m_host.tree().Tag.clear();
            // Checked after the jump, so aktNode is the element just reached. The comparison is by
            // number: TextMemo and whatever is numbered above it switch the two commands on.
            if (navTab == TemplatesTab && m_host.session().aktNode.Picture >= MC::TextMemo) {
                QWidget *panel = m_host.sidePanel(TemplatesTab);
                if (auto *dock = panel ? panel->findChild<platform::CommandBars *>(u"Dock"_s)
                                       : nullptr) {
                    for (const QString &key : {u"Add"_s, u"Insert"_s}) {
                        if (CommandTool *tool = dock->tool(key))
                            tool->setEnabled(true);
                    }
                }
            }
            // The focus goes back to the panel that handed the elements over.
            if (navTab > TreeTab) {
                // navTab was read before the jump. A tab change made by the jump does not alter
                // which panel gets the focus.
                if (QWidget *panel = m_host.sidePanel(navTab))
                    panel->setFocus();
            }
        });
        // Skips focusAfterListOpening, which would take the focus away from the panel again.
        return;
    }
    focusAfterListOpening(searchTabChecked);
}

// After a folder with rows has been opened, its first row gets the focus, so Return can go on
// opening downwards. A memo or an empty folder leaves the focus in the tree.
void MemoFolderList::focusAfterListOpening(bool searchTabChecked)
{
    platform::IgnoreErrors([&] {
        if (!searchTabChecked && m_host.navigationTab() == SearchTab)
            m_host.ShowTreeTab();
        if (m_host.session().aktNode.Picture == MC::FolderType && rctAuswahl->rowCount() > 0) {
            rctAuswahl->setFocus();
            rctAuswahl->setFocusedRow(rctAuswahl->row(0));
        } else {
            m_host.tree().setFocus();
        }
    });
}

void MemoFolderList::rctAuswahl_SelectionChanged()
{
    Global::Trap(ListViewContext, [&] {
        const QList<ReportRow> selected = rctAuswahl->selectedRows();
        // One record row is enough. With three group rows and one record selected the commands are
        // on, with the group rows alone they are off.
        setListCommandsEnabled(std::any_of(selected.cbegin(),
                                           selected.cend(),
                                           [](const ReportRow &r) { return !r.isGroupRow(); }));
    });
}

void MemoFolderList::rctAuswahl_MouseUp(int Button, int Shift, const QPoint &Position)
{
    Global::Trap(ListViewContext, [&] { listMouseUp(Button, Shift, Position); });
}

// Button 2 prepares and opens the context menu. Other buttons matter just with Ctrl on the header,
// where they clear the sorting. A point outside header and rows does nothing.
void MemoFolderList::listMouseUp(int Button, int Shift, const QPoint &Position)
{
    const platform::ReportHitInfo hit = rctAuswahl->hitTest(Position);
    if (hit.area != platform::ReportArea::Header && hit.area != platform::ReportArea::Rows)
        return;
    if (Button == 2) {
        const platform::ReportOrder groups = rctAuswahl->groupOrder();
        const bool grouped = !groups.isEmpty();
        const bool ascending = grouped && groups.first().ascending;
        CommandTool *menu = m_host.commands().tool(u"ktxListMenu"_s);
        if (!menu)
            return;
        // The menu offers the direction that is not in force: a list grouped in ascending order
        // shows GroupRowSortDown and hides GroupRowSortUp. Without a grouping all four entries are
        // hidden.
        const struct
        {
            const char16_t *key;
            bool shown;
        } entries[] = {{u"GroupRowSortUp", grouped && !ascending},
                       {u"GroupRowSortDown", grouped && ascending},
                       {u"GroupsOpen", grouped},
                       {u"GroupsClose", grouped}};
        for (const auto &e : entries) {
            if (platform::CommandEntry *entry = menu->item(QString::fromUtf16(e.key)))
                entry->setVisible(e.shown);
        }
        m_host.commands().ShowPopup(u"ktxListMenu"_s, rctAuswahl->mapToGlobal(Position));
        return;
    }
    // Exactly Ctrl: Ctrl+Shift is no clearing.
    if (Shift == platform::VirtualKeys::CtrlBit && hit.area == platform::ReportArea::Header) {
        rctAuswahl->clearSortOrder();
        rctAuswahl->populate();
        // The cleared order is stored too, otherwise the next setUpFolderList would bring the old
        // sorting back.
        saveListLayout();
    }
}

void MemoFolderList::rctAuswahl_OLEDragOver(const QMimeData *Data, int &Effect, int State)
{
    Q_UNUSED(State)
    // A node of a memo tree cannot be dropped here: its tree shows the no-drop picture.
    if (platform::TreeView *source = platform::TreeView::nodeDragSource(Data)) {
        platform::IgnoreErrors([&] {
            // The name has to be mapped before img32x32 asks for it.
            platform::Icons::mapToTheme(u"NoDrop"_s, u"action-unavailable-symbolic"_s);
            if (IMainWindow *main = Global::MainWindowInterface())
                source->setDragIcon(main->img32x32(u"NoDrop"_s));
        });
        // Set outside IgnoreErrors, so the drop is refused even if the picture could not be shown.
        Effect = 0;
        return;
    }
    Effect = droppedMemoDatabase(Data).isEmpty() ? 0 : DropMove;
}

// The host carries out the drop and gets Effect by reference, so it can tell the drag's source
// what became of the file.
void MemoFolderList::rctAuswahl_OLEDragDrop(const QMimeData *Data, int &Effect)
{
    Global::Trap(ListViewContext, [&] { m_host.dropMemoDatabase(Data, Effect); });
}

} // namespace qx
