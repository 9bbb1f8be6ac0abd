// The memo window's list view rctAuswahl: its three fillers, what the user does with its rows
// (opening, deleting, the context menu, sorting, drops) and the list commands of the format bar.
#include "frmMemo.h"

#include "FolderListRows.h"
#include "MemoWindowHooks.h"
#include "MemoWindowMailImportHost.h"
#include "MemoWindowPanes.h"
#include "frmRepFieldChooser.h"

#include <memosession/MemoContent.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/IMainWindow.h>
#include <database/MemoSchema.h>
#include <features/exchange/MailImport.h>
#include <platform/ado/Recordset.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>

#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QStackedWidget>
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

const QString ListLayoutFile = u"lyRpStdList"_s;
const QString GroupResult = u"GrpResult"_s;
const QString ListViewContext = u"List view"_s;
const QColor HoverColour(238, 243, 249);
constexpr int MsgExclamation = 48;
constexpr int DropMove = 2;

bool isMemo(int type)
{
    return type == MC::TextMemo || type == MC::CalcMemo || type == MC::PdfMemo
           || type == MC::CodeMemo;
}

// The memo database file a drag from another program brings: its first file, when that is a
// ".qxr" (in any letter case) on this computer.
QString droppedMemoDatabase(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl first = data->urls().constFirst();
    if (!first.isLocalFile())
        return {};
    const QString path = first.toLocalFile();
    return path.endsWith(u".qxr"_s, Qt::CaseInsensitive) ? path : QString();
}

// The date columns' width in the layout; a font that needs more gets more.
int layoutDateWidth()
{
    return platform::TwipsPerPixel == 15 ? 130 : 150;
}

} // namespace

// --- set-up -----------------------------------------------------------------------------------

void frmMemo::setUpFolderList()
{
    Rows::CreateColumns(*rctAuswahl, layoutDateWidth());
    GlobalStyling::LoadSaveReportLayout(*rctAuswahl,
                                        ListLayoutFile,
                                        /*load*/ true,
                                        u"No elements shown in this view."_s);
    selectGroupingEntry(Global::ReadFormSetting(*this, u"GrpFilter"_s, 1));
}

void frmMemo::connectFolderList()
{
    rctAuswahl->setGroupBoxVisible(true);
    rctAuswahl->setOLEDropMode(1);
    rctAuswahl->setRowPaintHook([this](const ReportRow &row, int, platform::ReportRowPaint &paint) {
        if (row == rctAuswahl->hotRow() && !row.isGroupRow() && !paint.selected)
            paint.backColour = HoverColour;
    });
    connect(rctAuswahl, &platform::ReportList::KeyDown, this, &frmMemo::rctAuswahl_KeyDown);
    connect(rctAuswahl, &platform::ReportList::RowDblClick, this, &frmMemo::rctAuswahl_RowDblClick);
    connect(rctAuswahl,
            &platform::ReportList::SelectionChanged,
            this,
            &frmMemo::rctAuswahl_SelectionChanged);
    connect(rctAuswahl, &platform::ReportList::MouseUp, this, &frmMemo::rctAuswahl_MouseUp);
    connect(rctAuswahl, &platform::ReportList::SortOrderChanged, this, &frmMemo::saveListLayout);
    connect(rctAuswahl, &platform::ReportList::GroupOrderChanged, this, &frmMemo::saveListLayout);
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

void frmMemo::selectGroupingEntry(int position)
{
    CommandTool *grouping = DockFormat->tool(u"cboGrpTyp"_s);
    if (!grouping)
        return;
    const QStringList entries = grouping->ComboItems();
    if (position >= 1 && position <= entries.size())
        grouping->setText(entries.at(position - 1));
}

int frmMemo::groupingKey() const
{
    const CommandTool *grouping = DockFormat->tool(u"cboGrpTyp"_s);
    const qsizetype index = grouping ? grouping->ComboItems().indexOf(grouping->Text()) : -1;
    return index < 0 ? 1 : int(index) + 1;
}

void frmMemo::saveListLayout()
{
    GlobalStyling::LoadSaveReportLayout(*rctAuswahl, ListLayoutFile, /*load*/ false);
}

// --- fillers ----------------------------------------------------------------------------------

void frmMemo::setListCommandsEnabled(bool enabled)
{
    for (const QString &key : {u"SelRowsDelete"_s, u"NodesMove"_s, u"NodesCopy"_s}) {
        if (CommandTool *tool = DockFormat->tool(key))
            tool->setEnabled(enabled);
    }
}

void frmMemo::writeStatusCounts(qint64 folders, qint64 memos)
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
void frmMemo::fillList(const QString &tag, const std::function<void(platform::ReportList &)> &read)
{
    if (platform::Pane *attachments = Panes->FindPane(AttachmentPaneId);
        attachments && !attachments->IsClosed())
        attachments->Close();
    setListCommandsEnabled(false);
    rctAuswahl->Tag = tag;
    rctAuswahl->clearRecords();
    read(*rctAuswahl);
}

void frmMemo::showRecords(platform::ReportList &list, platform::ado::Recordset &rs)
{
    // The grouping choice is read once per fill.
    const Rows::Counts counts = Rows::AddRecords(list,
                                                 rs,
                                                 Rows::GroupingOfKey(QString::number(groupingKey())));
    // Measured now, in the font the list shows its rows in.
    Rows::FitDateColumns(list, layoutDateWidth());
    list.populate();
    writeStatusCounts(counts.folders, counts.memos);
}

void frmMemo::ShowFolderList()
{
    const QString folderId = aktNode ? aktNode.DataKey : MemoSchema::RootID;
    bool vanished = false;
    // A failed fill is reported: an empty list alone would say the folder is empty.
    Global::Trap(u"Show Folder List"_s, [&] {
        fillList(QString(), [&](platform::ReportList &list) {
            platform::ado::Recordset rs = Rows::ReadChildren(*DB, MemoTable, IsSQLDB, folderId);
            if (rs.IsEOF() && !Rows::ElementExists(*DB, MemoTable, folderId)) {
                vanished = true;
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
    const platform::TreeNode root = treMemo->firstNode();
    if (!root)
        return;
    aktNode = MemoTreeNodes::toMemoNode(root);
    treMemo->setSelectedNode(root);
    m_memoTree->EditTree(u"Collapse"_s);
    MyNodeClick(aktNode, true);
}

void frmMemo::selectNewestElement()
{
    NewElement &made = m_memoTree->newElement();
    if (made.newestElement().isEmpty())
        return;
    platform::IgnoreErrors([&] {
        for (int i = 0; i < rctAuswahl->recordCount(); ++i) {
            const platform::ReportRecord &record = rctAuswahl->record(i);
            const QString id = record.item(Rows::ColID).value().toString();
            if (id.compare(made.newestElement(), Qt::CaseInsensitive) != 0)
                continue;
            if (const ReportRow row = rctAuswahl->rowOfRecord(record)) {
                rctAuswahl->setFocusedRow(row);
                made.forgetNewestElement();
            }
            return;
        }
    });
}

void frmMemo::ShowTrashList()
{
    Global::Trap(u"Show Recycle Bin"_s, [&] {
        fillList(QString(), [&](platform::ReportList &list) {
            platform::ado::Recordset rs = Rows::ReadRecycleBin(*DB, MemoTable, IsSQLDB, UserID);
            showRecords(list, rs);
        });
    });
}

void frmMemo::ShowElementsInRecordControlGroup(const QString &SubIDs)
{
    // No trap of its own: a failure goes back to the side panel that handed the ids over.
    const platform::TreeNode root = treMemo->firstNode();
    if (root) {
        aktNode = MemoTreeNodes::toMemoNode(root);
        treMemo->setSelectedNode(root);
    }
    DockFormat->setRedraw(false);
    fillList(GroupResult, [&](platform::ReportList &list) {
        platform::ado::Recordset rs = Rows::ReadElements(*DB,
                                                         MemoTable,
                                                         IsSQLDB,
                                                         Rows::IdsOfList(SubIDs));
        showRecords(list, rs);
    });
    showPage(rctAuswahl);
    for (const QString &key : {u"Format"_s, u"FormatXL"_s, u"FormatCD"_s, u"tbResult"_s}) {
        if (auto *bar = findChild<QToolBar *>(key))
            bar->setVisible(false);
    }
    if (auto *bar = findChild<QToolBar *>(u"Auswahl"_s))
        bar->setVisible(true);
    DockFormat->setRedraw(true);
    if (platform::CommandBars *main = MemoWindowHooks::mainCommandBars()) {
        if (CommandTool *pane = main->tool(u"StatMsg"_s))
            pane->setText(u"Press <F1> for help."_s);
    }
}

// --- deleting and moving the selection --------------------------------------------------------

void frmMemo::deleteListSelection()
{
    QList<SelectionDeletion::Row> rows;
    for (const ReportRow &row : rctAuswahl->selectedRows()) {
        if (const platform::ReportRecord *record = row.record())
            rows.append({record->item(Rows::ColID).value().toString(),
                         record->item(Rows::ColType).icon()});
    }
    if (!rows.isEmpty())
        SelRowsDelete(rows);
}

// --- the list commands of the format bar --------------------------------------------------------

bool frmMemo::runListCommand(const QString &key)
{
    static const QStringList listCommands{u"cboGrpTyp"_s,     u"GroupRowSortUp"_s,
                                          u"GroupRowSortDown"_s, u"GroupsOpen"_s,
                                          u"GroupsClose"_s,   u"FieldChooser"_s,
                                          u"SelRowsDelete"_s, u"NodesMove"_s,
                                          u"NodesCopy"_s};
    if (!listCommands.contains(key))
        return false;
    // They act while the list is shown, that is on no memo.
    if (isMemo(aktNode.Picture))
        return true;
    if (key == u"cboGrpTyp") {
        const int n = groupingKey();
        rctAuswahl->clearGroupOrder();
        if (n > 1)
            rctAuswahl->setGroupOrder({{Rows::ColType, true}});
        if (m_navTab != TreeTab)
            ShowTreeTab();
        if (aktNode.Picture == MC::TrashType)
            ShowTrashList();
        else
            ShowFolderList();
        Global::WriteFormSetting(*this, u"GrpFilter"_s, n);
        saveListLayout();
    } else if (key == u"GroupRowSortUp" || key == u"GroupRowSortDown") {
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
        rctAuswahl->setFieldChooser(frmRepFieldChooser::Open(*this)->Chooser);
    } else if (key == u"SelRowsDelete") {
        deleteListSelection();
    } else {
        NodesMoveCopy(key == u"NodesMove");
    }
    return true;
}

// --- what the user does with the rows -----------------------------------------------------------

void frmMemo::rctAuswahl_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == platform::VirtualKeys::KeyReturn) {
        openListRow();
        KeyCode = 0;
    } else if (KeyCode == platform::VirtualKeys::KeyDelete) {
        if (const CommandTool *remove = DockFormat->tool(u"SelRowsDelete"_s);
            remove && remove->Enabled())
            deleteListSelection();
        KeyCode = 0;
    }
}

void frmMemo::rctAuswahl_RowDblClick(const ReportRow &, int)
{
    openListRow();
}

void frmMemo::openListRow()
{
    QString id;
    platform::IgnoreErrors([&] {
        const ReportRow row = rctAuswahl->focusedRow();
        if (row && !row.isGroupRow())
            id = row.record()->item(Rows::ColID).value().toString();
    });
    if (id.isEmpty())
        return;
    bool searchTabChecked = false;
    if (rctAuswahl->Tag != GroupResult) {
        // A folder's or the bin's list: its rows are the children of the tree's selection.
        platform::IgnoreErrors([&] {
            const platform::TreeNode folder = treMemo->selectedNode();
            folder.setExpanded(true);
            for (platform::TreeNode child = folder.firstChild(); child; child = child.next()) {
                if (child.dataKey().compare(id, Qt::CaseInsensitive) != 0)
                    continue;
                treMemo->setSelectedNode(child);
                const QString guard = treMemo->Tag;
                treMemo->Tag.clear();
                openTreeNode(child, true);
                treMemo->Tag = guard;
                break;
            }
        });
    } else if (m_navTab == SearchTab) {
        // A search group: the matching hit becomes the search panel's focused row, whose own
        // handling opens it.
        bool matched = false;
        platform::IgnoreErrors([&] {
            QWidget *panel = SidePanels[SearchTab - 1];
            auto *hits = panel ? panel->findChild<platform::ReportList *>(u"rctRep"_s) : nullptr;
            const ReportRow group = hits ? hits->focusedRow() : ReportRow();
            for (int i = 0; i < group.childCount() && !matched; ++i) {
                const ReportRow hit = group.child(i);
                if (hit.record() && hit.record()->item(0).value().toString() == id) {
                    hits->setFocusedRow(hit);
                    ShowTreeTab();
                    matched = true;
                }
            }
        });
        if (matched)
            return;
        searchTabChecked = true;
    } else {
        platform::IgnoreErrors([&] {
            Jump2TreeNode(id);
            treMemo->Tag.clear();
            if (m_navTab == TemplatesTab && aktNode.Picture >= MC::TextMemo) {
                QWidget *panel = SidePanels[TemplatesTab - 1];
                if (auto *dock = panel ? panel->findChild<platform::CommandBars *>(u"Dock"_s)
                                       : nullptr) {
                    for (const QString &key : {u"Add"_s, u"Insert"_s}) {
                        if (CommandTool *tool = dock->tool(key))
                            tool->setEnabled(true);
                    }
                }
            }
            // The focus goes back to the panel that handed the elements over.
            if (m_navTab > TreeTab) {
                if (QWidget *panel = SidePanels[size_t(m_navTab - 1)])
                    panel->setFocus();
            }
        });
        return;
    }
    focusAfterListOpening(searchTabChecked);
}

void frmMemo::focusAfterListOpening(bool searchTabChecked)
{
    platform::IgnoreErrors([&] {
        if (!searchTabChecked && m_navTab == SearchTab)
            ShowTreeTab();
        if (aktNode.Picture == MC::FolderType && rctAuswahl->rowCount() > 0) {
            rctAuswahl->setFocus();
            rctAuswahl->setFocusedRow(rctAuswahl->row(0));
        } else {
            treMemo->setFocus();
        }
    });
}

void frmMemo::rctAuswahl_SelectionChanged()
{
    Global::Trap(ListViewContext, [&] {
        const QList<ReportRow> selected = rctAuswahl->selectedRows();
        setListCommandsEnabled(std::any_of(selected.cbegin(),
                                           selected.cend(),
                                           [](const ReportRow &r) { return !r.isGroupRow(); }));
    });
}

void frmMemo::rctAuswahl_MouseUp(int Button, int Shift, const QPoint &Position)
{
    Global::Trap(ListViewContext, [&] { listMouseUp(Button, Shift, Position); });
}

void frmMemo::listMouseUp(int Button, int Shift, const QPoint &Position)
{
    const platform::ReportHitInfo hit = rctAuswahl->hitTest(Position);
    if (hit.area != platform::ReportArea::Header && hit.area != platform::ReportArea::Rows)
        return;
    if (Button == 2) {
        const platform::ReportOrder groups = rctAuswahl->groupOrder();
        const bool grouped = !groups.isEmpty();
        const bool ascending = grouped && groups.first().ascending;
        CommandTool *menu = DockFormat->tool(u"ktxListMenu"_s);
        if (!menu)
            return;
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
        DockFormat->ShowPopup(u"ktxListMenu"_s, rctAuswahl->mapToGlobal(Position));
        return;
    }
    // Exactly Ctrl: Ctrl+Shift is no clearing.
    if (Shift == platform::VirtualKeys::CtrlBit && hit.area == platform::ReportArea::Header) {
        rctAuswahl->clearSortOrder();
        rctAuswahl->populate();
        saveListLayout();
    }
}

void frmMemo::rctAuswahl_OLEDragOver(const QMimeData *Data, int &Effect, int State)
{
    Q_UNUSED(State)
    // A node of a memo tree cannot be dropped here: its tree shows the no-drop picture.
    if (platform::TreeView *source = platform::TreeView::nodeDragSource(Data)) {
        platform::IgnoreErrors([&] {
            platform::Icons::mapToTheme(u"NoDrop"_s, u"action-unavailable-symbolic"_s);
            if (IMainWindow *main = Global::MainWindowInterface())
                source->setDragIcon(main->img32x32(u"NoDrop"_s));
        });
        Effect = 0;
        return;
    }
    Effect = droppedMemoDatabase(Data).isEmpty() ? 0 : DropMove;
}

void frmMemo::rctAuswahl_OLEDragDrop(const QMimeData *Data, int &Effect)
{
    Global::Trap(ListViewContext, [&] { dropMemoDatabase(Data, Effect); });
}

void frmMemo::dropMemoDatabase(const QMimeData *Data, int &Effect)
{
    Effect = openDroppedMemoDatabase(droppedMemoDatabase(Data)) ? DropMove : 0;
}

bool frmMemo::openDroppedMemoDatabase(const QString &path)
{
    // Only a regular file is opened as a memo database, no device or folder named ".qxr".
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    platform::CommandBars *main = MemoWindowHooks::mainCommandBars();
    CommandTool *open = main ? main->tool(u"OpenDBFromDragDrop"_s) : nullptr;
    if (!open || !MemoWindowHooks::MainCommandClick)
        return false;
    // The database opens after the drop has ended, not inside the drag's own events.
    QMetaObject::invokeMethod(
            this,
            [open = QPointer<CommandTool>(open), path] {
                if (open && MemoWindowHooks::MainCommandClick) {
                    open->setParameter(path);
                    MemoWindowHooks::MainCommandClick(open);
                }
            },
            Qt::QueuedConnection);
    return true;
}

void frmMemo::ImportOutlookMails(const QList<QByteArray> &mails,
                                 float X,
                                 float Y,
                                 bool InsertAtPoint)
{
    MemoWindowMailImportHost host(*this);
    MailImport::ImportOutlookMails(host, mails, X, Y, InsertAtPoint);
}

} // namespace qx
