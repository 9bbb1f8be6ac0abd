// The memo window's tree: the tree control with its MemoTree, the window's routines the tree
// calls back, and the tree's first filling when the window opens.
#include "frmMemo.h"

#include "MemoSessionSetup.h"
#include "MemoWindowHooks.h"
#include "TreePictures.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>

#include <QLabel>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

namespace {

// keep-in-sync: memo-window-panes (numbers of the pane-attach handler)
constexpr int TreePaneId = 9;
constexpr int MsgExclamation = 48;

} // namespace

void frmMemo::createTree(QWidget *parent)
{
    treMemo = new platform::TreeView(parent);
    treMemo->setObjectName(u"treMemo"_s);
    treMemo->setHeaderHidden(true);
    treMemo->setPictureSource(&TreePictures::picture);
    m_memoTree = std::make_unique<MemoTree>(*this, *treMemo);
    setTreeHooks();
}

void frmMemo::setTreeHooks()
{
    MemoTreeHooks &h = m_memoTree->hooks();
    h.MyNodeClick = [this](const TreeNode &node, bool memoVisible) {
        openTreeNode(node, memoVisible);
    };
    h.MemoChange = [this](const TreeNode &) {
        // The Save command is enabled exactly while the open memo has unsaved changes.
        const platform::CommandTool *save = DockFormat->tool(u"Save"_s);
        return !(save && save->Enabled()) || MemoSave(false);
    };
    h.IsNodeStillExist = [this](const TreeNode &node) { return isTreeNodeStillThere(node); };
    h.MemoSave = [this](bool erzwingeInsert) { MemoSave(erzwingeInsert); };
    h.SaveButtonStatus = [this](bool enabled) { SaveButtonStatus(enabled); };
    h.ShowTreeTab = [this] {
        if (platform::Pane *tree = Panes->FindPane(TreePaneId))
            tree->raise();
    };
    h.SetStatusMemoText = [this](const QString &text) { SetStatusMemoText(text); };
    h.NoAccess = [this] { return isNoAccessShown(); };
    h.MainCommandBars = []() -> platform::CommandBars * {
        return MemoWindowHooks::MainCommandBars ? MemoWindowHooks::MainCommandBars() : nullptr;
    };
    h.Dock_CommandClick = [](platform::CommandTool *tool) {
        if (MemoWindowHooks::MainCommandClick)
            MemoWindowHooks::MainCommandClick(tool);
    };
    h.EnableDisableIcons = [](bool focusOnTree) {
        if (MemoWindowHooks::EnableDisableIcons)
            MemoWindowHooks::EnableDisableIcons(focusOnTree);
    };
}

void frmMemo::buildTree()
{
    // A database without its root stops the set-up (the tree would show an empty root).
    MemoSessionSetup::RootTitle(*this);
    treMemo->setRedraw(false);
    m_memoTree->InitRoot();
    openStartElement();
    m_memoTree->AddBinNode();
    SetTrashState();
    treMemo->setRedraw(true);
}

void frmMemo::openStartElement()
{
    if (MerkeLastDataKey.isEmpty() || !Global::StartArgument.isEmpty()) {
        openTreeNode(treMemo->selectedNode(), true);
        return;
    }
    const bool found = m_memoTree->Jump2TreeNode(MerkeLastDataKey);
    const QString selectedKey = treMemo->selectedNode().dataKey();
    treMemo->Tag.clear();
    if (!found || selectedKey.compare(MerkeLastDataKey, Qt::CaseInsensitive) != 0)
        MemoSessionSetup::ForgetStartElement(*this);
}

bool frmMemo::Jump2TreeNode(const QString &sMemoID)
{
    const bool found = m_memoTree->Jump2TreeNode(sMemoID);
    treMemo->Tag.clear();
    return found;
}

void frmMemo::openTreeNode(const TreeNode &node, bool memoVisible)
{
    if (!node)
        return;
    aktNode = MemoTreeNodes::toMemoNode(node);
    readTreeNodeRights(node);
    m_memoTree->NodeHistorie().AddEntry(node);
    if (MemoWindowHooks::MyNodeClick)
        MemoWindowHooks::MyNodeClick(*this, aktNode, memoVisible);
}

// The user's rights on the opened element: a memo file and an element without rights rows
// give every right (delete not on the root); else the union of the user's and his groups' rows
// that grant reading. In the recycle bin nothing is edited.
void frmMemo::readTreeNodeRights(const TreeNode &node)
{
    const bool isRoot = node.dataKey() == MemoSchema::RootID;
    const auto all = [&] {
        rRead = rEdit = rExp = rChg = true;
        rDel = !isRoot;
    };
    if (!IsSQLDB || !Commands.cmdRightsCount || !Commands.cmdRights) {
        all();
    } else {
        Commands.cmdRightsCount->Parameters(0).Value = node.dataKey();
        if (Commands.cmdRightsCount->Execute().Value(0).toInt() <= 0) {
            all();
        } else {
            Commands.cmdRights->Parameters(0).Value = node.dataKey();
            rRead = rEdit = rDel = rExp = rChg = false;
            for (platform::ado::Recordset rs = Commands.cmdRights->Execute(); !rs.IsEOF();
                 rs.MoveNext()) {
                rRead = true;
                rEdit = rEdit || rs.Value(0).toInt() != 0;
                rDel = rDel || rs.Value(1).toInt() != 0;
                rExp = rExp || rs.Value(2).toInt() != 0;
                rChg = rChg || rs.Value(3).toInt() != 0;
            }
        }
    }
    if (MemoTreeNodes::inRecycleBin(node))
        rEdit = false;
    rEditTestObOK = rEdit;
}

bool frmMemo::isTreeNodeStillThere(const TreeNode &node)
{
    if (!node || node.dataKey() == MemoSchema::RootID || node.key() == MemoTreeNodes::BinKey)
        return true;
    platform::ado::Command count(*DB, u"SELECT COUNT(*) FROM %1 WHERE ID=?"_s.arg(MemoTable));
    count.Parameters(count.Append(platform::ado::adGUID)).Value = node.dataKey();
    if (count.Execute().Value(0).toInt() > 0)
        return true;
    // Another workstation deleted it: the tree drops the node and opens what holds it.
    const bool folder = MemoTreeNodes::isFolderLike(node);
    const TreeNode parent = folder ? treMemo->firstNode() : node.parent();
    if (folder)
        parent.setExpanded(false);
    treMemo->remove(node);
    treMemo->setSelectedNode(parent);
    openTreeNode(parent, true);
    Global::ShowMsg(folder ? u"Meanwhile, the memo folder has been deleted or has been moved!"_s
                           : u"Meanwhile, the Memo has been deleted."_s,
                    MsgExclamation);
    return false;
}

void frmMemo::reopenTreeRoot()
{
    const TreeNode root = treMemo->firstNode();
    treMemo->setSelectedNode(root);
    openTreeNode(root, true);
    m_memoTree->EditTree(u"Refresh"_s);
}

bool frmMemo::isRootSelected() const
{
    const TreeNode selected = treMemo->selectedNode();
    return selected && selected.dataKey() == MemoSchema::RootID;
}

bool frmMemo::isNoAccessShown() const
{
    return m_editorStack->currentWidget() == NoAccess && NoAccess->isEnabled();
}

void frmMemo::SetTrashState()
{
    Global::Trap(u"Bin-Function"_s, [&] {
        const MemoSessionSetup::BinState state = MemoSessionSetup::RecycleBinState(*this);
        const TreeNode bin = treMemo->node(MemoTreeNodes::BinKey);
        if (bin) {
            bin.setText(state.text);
            bin.setBold(state.bold);
            bin.setPicture(state.picture);
            bin.setSelectedPicture(state.picture);
        }
        BinNode.Text = state.text;
        BinNode.Picture = state.picture;
    });
}

} // namespace qx
