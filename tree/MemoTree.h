// The memo tree of one memo window: loading, navigation, history, commands, new elements and
// renaming on the window's session and tree control.
#pragma once

#include "ElementDeletion.h"
#include "ElementMover.h"
#include "ElementRename.h"
#include "MemoTreeHooks.h"
#include "NewElement.h"
#include "NodeDragDrop.h"
#include "SelectionDeletion.h"
#include "TreeCommands.h"
#include "TreeLoader.h"
#include "TreeNavigator.h"
#include "clsNodeHistorie.h"

#include <platform/treeview/TreeView.h>

#include <QObject>

namespace qx {

struct MemoSession;

// Connects itself to the tree's events. The memo window sets the hooks, calls Init once its
// session's connection and prepared commands are ready, and routes its entry points here.
class MemoTree final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MemoTree)

public:
    MemoTree(MemoSession &session, platform::TreeView &tree, QObject *parent = nullptr);
    ~MemoTree() override;

    MemoTreeHooks &hooks() { return m_hooks; }
    platform::TreeView &treMemo() { return m_tree; }
    MemoSession &session() { return m_session; }
    // Dragging the tree's nodes: within the tree, and to and from other memo windows' trees.
    NodeDragDrop &nodeDrag() { return m_drag; }

    // The root with its first level and the recycle bin; the root is the current element and
    // the history's first entry. The memo window that opens a remembered start element between
    // the two calls InitRoot, then AddBinNode instead.
    void Init();
    void InitRoot();
    void AddBinNode() { m_loader.AddBinNode(); }
    void LoadChildNodes(const platform::TreeNode &node) { m_loader.LoadChildNodes(node); }

    bool Jump2TreeNode(const QString &sMemoID) { return m_navigator.Jump2TreeNode(sMemoID); }
    void ShowTreePathStatus(const platform::TreeNode &Node)
    {
        m_navigator.ShowTreePathStatus(Node);
    }
    void AllNodesExpands() { m_loader.AllNodesExpands(); }
    void EditTree(const QString &key, platform::CommandTool *tool = nullptr)
    {
        m_commands.EditTree(key, tool);
    }
    bool NeuesItem(const QString &WasNeu,
                   const QString &VorgabeTitel,
                   QString &sNewGUID,
                   bool MemoVisible,
                   bool TreeRedrawAfterInsert,
                   qint16 Kennung)
    {
        return m_newElement.NeuesItem(WasNeu,
                                      VorgabeTitel,
                                      sNewGUID,
                                      MemoVisible,
                                      TreeRedrawAfterInsert,
                                      Kennung);
    }
    NewElement &newElement() { return m_newElement; }
    // "Rename" (any letter case) starts the label edit of the selected node; anything else
    // deletes it (IfDeleteShiftKey: for good), or empties the bin when the bin is selected.
    void ItemDeleteRename(const QString &WasTun, bool IfDeleteShiftKey);
    void EmptyRecycleBin() { m_deletion.EmptyRecycleBin(); }
    void SetTrashState() { m_deletion.SetTrashState(); }
    // Deletes the rows selected in the folder list (shiftHeld: for good).
    void SelRowsDelete(const QList<SelectionDeletion::Row> &rows, bool shiftHeld)
    {
        m_selectionDeletion.SelRowsDelete(rows, shiftHeld);
    }
    clsNodeHistorie &NodeHistorie() { return m_history; }
    // Moving, sorting and the positions of the tree's elements.
    ElementMover &mover() { return m_mover; }
    qint16 NextNodePos(const QString &sDataKey) { return m_mover.NextNodePos(sDataKey); }
    const QString &LabelEditKey() const { return m_rename.LabelEditKey; }
    // Reads the folder's children again and selects and opens the copy newId among them.
    // askToLeave: the open memo is saved or let go first, and the user may keep it open
    // instead. False when the copy was not opened.
    bool OpenCopy(const platform::TreeNode &folder, const QString &newId, bool askToLeave);

private:
    void treMemo_NodeClick(const platform::TreeNode &Node);
    void treMemo_KeyDown(int &KeyCode, int Shift);
    void treMemo_KeyUp(int &KeyCode, int Shift);
    void treMemo_BeforeLabelEdit(bool &Cancel);
    // Any button selects and opens the pressed node and arms a drag; releasing the right one
    // shows the context menu of the current element.
    void treMemo_MouseDown(int Button, int Shift, double X, double Y);
    void treMemo_MouseUp(int Button, int Shift, double X, double Y);
    void showContextMenu(double X, double Y);
    void treMemo_GotFocus();
    void pasteIntoNewLabelEdit();

    MemoSession &m_session;
    platform::TreeView &m_tree;
    MemoTreeHooks m_hooks;
    TreeLoader m_loader;
    TreeNavigator m_navigator;
    clsNodeHistorie m_history;
    NewElement m_newElement;
    ElementRename m_rename;
    ElementDeletion m_deletion;
    ElementMover m_mover;
    TreeCommands m_commands;
    SelectionDeletion m_selectionDeletion;
    NodeDragDrop m_drag;
    // The open memo's change question of this press was cancelled: the press selects nothing,
    // and the tree must not ask again for the same press.
    bool m_pressRefused = false;
};

} // namespace qx
