// The memo window's side of its tree column (MemoTreeColumn.h): the window's routines the tree
// calls back, and the tree's commands that reach into the window.
#include "frmMemo.h"

#include "MemoWindowHooks.h"

#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/clsSpread.h>
#include <memosession/UserSettingsRow.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/MSubclass.h>
#include <core/MainWindowServices.h>
#include <database/MemoSchema.h>
#include <database/frmPasswort.h>
#include <database/frmRechte.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/docking/PaneHost.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>
#include <tree/frmMoveCopy.h>

#include <QGuiApplication>
#include <QLabel>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

namespace {

constexpr int MsgExclamation = 48;

} // namespace

// Passes the tree column's click callback on to the window, so that MemoTreeColumn needs to know
// only its Host interface. It keeps a plain reference, so the window must outlive it.
class frmMemo::TreeColumnHost final : public MemoTreeColumn::Host
{
public:
    explicit TreeColumnHost(frmMemo &window)
        : m_w(window)
    {}

    void MyNodeClick(MemoNode &node, bool memoVisible) override
    {
        m_w.MyNodeClick(node, memoVisible);
    }

private:
    frmMemo &m_w;
};

// The host comes first because the column takes a reference to it. treMemo must be set before
// createTreeDrops, which connects to the signals of that view.
void frmMemo::createTree(QWidget *parent)
{
    m_treeColumnHost = std::make_unique<TreeColumnHost>(*this);
    m_treeColumn = std::make_unique<MemoTreeColumn>(*this, *m_treeColumnHost, parent);
    treMemo = m_treeColumn->view();
    setTreeHooks();
    createTreeDrops();
}

// Gives the memo tree its callbacks into this window. The lambdas look up window members and
// MemoWindowHooks entries when they are called, not here, so whatever is set later is still found.
// Those that capture the window must not be called after it is gone.
void frmMemo::setTreeHooks()
{
    MemoTreeHooks &h = memoTree().hooks();
    h.MyNodeClick = [this](const TreeNode &node, bool memoVisible) {
        m_treeColumn->openTreeNode(node, memoVisible);
    };
    h.MemoChange = [this](const TreeNode &node) {
        MemoNode next = MemoTreeNodes::toMemoNode(node);
        return MemoChange(next);
    };
    h.IsNodeStillExist = [this](const TreeNode &node) {
        // An empty node, the root and the bin count as existing without a check by the window.
        // Other nodes are converted to a MemoNode and checked there.
        if (!node || node.dataKey() == MemoSchema::RootID || node.key() == MemoTreeNodes::BinKey)
            return true;
        MemoNode shown = MemoTreeNodes::toMemoNode(node);
        return IsNodeStillExist(shown);
    };
    h.MemoSave = [this](bool erzwingeInsert) {
        MemoSave(erzwingeInsert);
    };
    h.SaveButtonStatus = [this](bool enabled) {
        SaveButtonStatus(enabled);
    };
    h.HasUnsavedChanges = [this] {
        return hasUnsavedChanges();
    };
    // The pair holds the column first, then the row. GridSize and GridActivateCell keep the same
    // order.
    h.GridActiveCell = [this] {
        return std::pair{calc().sprGrid->activeCol(), calc().sprGrid->activeRow()};
    };
    h.GridSize = [this] {
        const platform::grid::Sheet &sheet = calc().sprGrid->sheet();
        return std::pair{sheet.maxColumns(), sheet.maxRows()};
    };
    h.GridActivateCell = [this](int column, int row) {
        calc().spread().GoToCell(column, row);
    };
    h.UpdateToolbar = [this] {
        UpdateToolbar();
    };
    h.SetUndoRecording = [this](bool on) {
        // Without a text control the request is dropped.
        if (rtfText)
            rtfText->setUndoRecording(on);
    };
    h.Hourglass = [](bool on) {
        MSubclass::Hourglass(on);
    };
    h.ShowTreeTab = [this] {
        ShowTreeTab();
    };
    h.SetStatusMemoText = [this](const QString &text) {
        SetStatusMemoText(text);
    };
    // The choice panel of an empty tab refuses no element: folders open while it shows.
    h.NoAccess = [this] {
        return isNoAccessShown() && !isChoicePanelShown();
    };
    h.RenameMemoTab = [this](const QString &elementId, const QString &caption) {
        RenameMemoTab(elementId, caption);
    };
    h.ElementsDeleted = [this] {
        dropTabsOfDeletedElements();
    };
    h.MainCommandBars = &MemoWindowHooks::mainCommandBars;
    // The handler is tested at each call, so one installed after this window was built still gets
    // the command. While none is set, the click does nothing.
    h.Dock_CommandClick = [](platform::CommandTool *tool) {
        if (MemoWindowHooks::MainCommandClick)
            MemoWindowHooks::MainCommandClick(tool);
    };
    h.MoveCopyDialog = [this](bool doMove) {
        NodesMoveCopy(doMove);
    };
    h.KennungenEdit = [this] {
        KennungenEdit();
    };
    h.MemoPassSet = [this] {
        MemoPassSet();
    };
    h.ShowRights = [this] {
        ShowRights();
    };
    h.TagName = [](int tag) {
        return MemoWindowHooks::TagName ? MemoWindowHooks::TagName(tag) : QString();
    };
    h.SetRechte = [this](bool erzwingen) {
        SetRechte(erzwingen);
    };
    // Gives null while no provider is set, so the caller must be ready to work without a timer.
    h.tmrLabelEdit = []() -> LabelEditTimer * {
        return MemoWindowHooks::tmrLabelEdit ? MemoWindowHooks::tmrLabelEdit() : nullptr;
    };
    h.EnableDisableIcons = [](bool focusOnTree) {
        if (MemoWindowHooks::EnableDisableIcons)
            MemoWindowHooks::EnableDisableIcons(focusOnTree);
    };
}

// Opens the rights dialog for the current element. The callback reads aktNode when it runs, so it
// shows the element that is current then, while the dialog's own element is fixed here.
void frmMemo::ShowRights()
{
    // Rights exist only on server databases; a memo file has no rights to show.
    if (!IsSQLDB || !DB || !aktNode)
        return;
    ElementRights::RightsHolder user;
    // Reading the user's groups can fail. The trap then reports false and the dialog is not
    // opened, so it never starts with an incomplete rights holder.
    const bool read = Global::Trap(u"frmMemo.ShowRights"_s, [&] {
        user = {UserID, UserSettingsRow::ReadUserGroups(*this)};
    });
    if (!read)
        return;
    const frmRechte::Element element{aktNode.DataKey, aktNode.Text, aktNode.Picture};
    frmRechte::Init(
            *DB,
            MemoTable,
            element,
            std::move(user),
            [this] { MyNodeClick(aktNode, true); },
            window());
}

// Collects the values a password dialog needs, as they are at the time of the call. A later change
// of the current element does not reach the target, but its callback works on the live window and
// so must not outlast it.
PasswordTarget frmMemo::passwordTarget()
{
    PasswordTarget target;
    target.DB = DB;
    target.MemoTable = MemoTable;
    target.DBPfad = DBPfad;
    target.IsSQLDB = IsSQLDB;
    // Only a server database has an id here, and a memo file gets 0. toInt also gives 0 for text
    // that is no number.
    target.aktDBID = IsSQLDB ? aktDBID.toInt() : 0;
    target.nodeKey = aktNode.DataKey;
    target.nodeText = aktNode.Text;
    target.nodeTagPicture = aktNode.TagPicture;
    target.showNodeWithPicture = [this](int tagPicture) {
        showNodeWithTagPicture(tagPicture);
    };
    return target;
}

void frmMemo::MemoPassSet()
{
    if (!DB || !aktNode)
        return;
    frmPasswort dialog(passwordTarget(), window());
    dialog.run(u"MemoPassSet"_s, QString(), QString());
}

// Brings the tree node, aktNode and the display to the same picture. Both copies are changed
// before MyNodeClick, which opens the element from aktNode. If the tree has no node for the key,
// aktNode and the display are still updated.
void frmMemo::showNodeWithTagPicture(int tagPicture)
{
    // The tree node carries the picture too: the next click reads the element from it.
    if (const TreeNode node = treMemo->node(aktNode.Key))
        node.setTagPicture(tagPicture);
    aktNode.TagPicture = tagPicture;
    MyNodeClick(aktNode, true);
}

// Fills the tree, then puts it under the main window's mouse-out watch if there is one. Without
// the watch the tree is filled all the same.
void frmMemo::buildTree()
{
    m_treeColumn->fill();
    if (modMouseOut *watch = Global::MainWindowMouseOut())
        watch->AddMouseOutWatch(treMemo, this);
}

// Takes the underline off the hovered node once the pointer has left the tree. Events of another
// kind or for another window handle are ignored, and HoverNode itself stays set.
void frmMemo::FlashEvent(int hwnd1, int Item)
{
    if (Item != PointerLeft || hwnd1 != platform::WindowHandle(treMemo))
        return;
    if (platform::TreeNode &hover = memoTree().nodeDrag().HoverNode)
        hover.setUnderline(false);
}

// Being the current page is not enough: while the panel is disabled, it does not count as refusing
// access.
bool frmMemo::isNoAccessShown() const
{
    return m_editorStack->currentWidget() == NoAccess && NoAccess->isEnabled();
}

// Offers the other open memo windows as further places besides this one. A window without a tree
// column is left out because it has no tree to offer. The entries hold plain pointers, so the
// windows must stay alive while the dialog uses them.
void frmMemo::NodesMoveCopy(bool doMove)
{
    QList<frmMoveCopy::MemoWindow> others;
    if (MemoWindowHooks::DocumentMemoWindows) {
        for (const auto &[window, caption] : MemoWindowHooks::DocumentMemoWindows()) {
            if (window != this && window->m_treeColumn)
                others.append({caption, window, &window->memoTree()});
        }
    }
    frmMoveCopy dialog({windowTitle(), this, &memoTree()}, others, window());
    dialog.Init(doMove, /*bIsAuswahl*/ false);
}

void frmMemo::SelRowsDelete(const QList<SelectionDeletion::Row> &rows)
{
    // The command stays off until the list's selection enables it again.
    if (platform::CommandTool *command = DockFormat->tool(u"SelRowsDelete"_s))
        command->setEnabled(false);
    // Asks for the keyboard's state at this moment. keyboardModifiers() would give the state of
    // the last event Qt handled, which can be out of date.
    const bool shiftHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    memoTree().SelRowsDelete(rows, shiftHeld);
}

void frmMemo::SetTrashState()
{
    memoTree().SetTrashState();
}

} // namespace qx
