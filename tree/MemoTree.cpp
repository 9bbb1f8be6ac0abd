/*
 * Turns the events of one tree control into work on the session's current element and shares that
 * work out among helpers built on the same session, tree and hooks. A press runs through
 * treMemo_MouseDown: it asks whether the open memo may be left, then selects and opens the pressed
 * node and arms a drag; the release ends the press and may show the context menu.
 * m_session.aktNode says which element is current, and code that changes the selection itself sets
 * it first, because a click on the current element is ignored. InitRoot has to run before
 * AddBinNode.
 */
#include "MemoTree.h"

#include "MemoTreeNodes.h"
#include "NodeDragState.h"
#include "PassOver.h"
#include "TreeContextMenu.h"

#include <database/frmPasswort.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/treeview/TreeView.h>

#include <QCoreApplication>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

namespace {

namespace VirtualKeys = platform::VirtualKeys;

// Alt with an arrow, Home or End moves the element: the command key, empty for other keys.
QString moveCommandOf(int keyCode)
{
    // Right shares PosBottom with End. Left has no case, so it gives an empty command and the key
    // stays with the tree.
    switch (keyCode) {
    case VirtualKeys::KeyHome:
        return u"PosTop"_s;
    case VirtualKeys::KeyUp:
        return u"PosUp"_s;
    case VirtualKeys::KeyDown:
        return u"PosDown"_s;
    case VirtualKeys::KeyEnd:
    case VirtualKeys::KeyRight:
        return u"PosBottom"_s;
    default:
        return {};
    }
}

} // namespace

// The members are built in the order of their declaration in the header, so a helper may take only
// earlier ones by reference. m_commands comes after m_navigator and m_mover; their refresh
// callbacks reach it through this and must not run before construction is complete. All hooks are
// still unset here.
MemoTree::MemoTree(MemoSession &session, platform::TreeView &tree, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_tree(tree)
    , m_loader(session, tree, m_hooks)
    , m_navigator(session, tree, m_hooks, [this] { m_commands.EditTree(u"Refresh"_s); })
    , m_history(session, tree, m_hooks, m_navigator)
    , m_newElement(session, tree, m_hooks, m_history)
    , m_rename(session, tree, m_hooks, m_history, m_navigator)
    , m_deletion(session, tree, m_hooks, m_history)
    , m_mover(session, tree, m_hooks, [this] { m_commands.EditTree(u"Refresh"_s); })
    , m_commands(session, tree, m_hooks, m_loader, m_newElement, m_rename, m_deletion, m_mover)
    , m_selectionDeletion(session, tree, m_hooks, [this] { m_commands.EditTree(u"Refresh"_s); })
    , m_drag(session, tree, m_hooks, *this, m_mover, m_navigator)
{
    using platform::TreeView;
    connect(&tree, &TreeView::Expand, this, [this](const TreeNode &n) {
        m_loader.treMemo_Expand(n);
    });
    connect(&tree, &TreeView::Collapse, this, [this](const TreeNode &n) {
        m_loader.treMemo_Collapse(n);
    });
    connect(&tree, &TreeView::NodeClick, this, &MemoTree::treMemo_NodeClick);
    connect(&tree, &TreeView::KeyDown, this, &MemoTree::treMemo_KeyDown);
    connect(&tree, &TreeView::KeyUp, this, &MemoTree::treMemo_KeyUp);
    connect(&tree, &TreeView::BeforeLabelEdit, this, &MemoTree::treMemo_BeforeLabelEdit);
    // The handler answers by writing into the reference arguments, so it must run directly inside
    // the signal; a queued connection could not hand the answer back.
    connect(&tree, &TreeView::AfterLabelEdit, this, [this](bool &cancel, QString &text) {
        m_rename.treMemo_AfterLabelEdit(cancel, text);
    });
    // After a refused press the tree may still try to select the pressed node. That attempt is
    // cancelled here without calling m_rename, so one press leads to one question.
    connect(&tree, &TreeView::BeforeSelectionChange, this, [this](const TreeNode &n, bool &cancel) {
        if (m_pressRefused)
            cancel = true;
        else
            m_rename.treMemo_BeforeSelectionChange(n, cancel);
    });
    connect(&tree, &TreeView::MouseDown, this, &MemoTree::treMemo_MouseDown);
    connect(&tree, &TreeView::MouseUp, this, &MemoTree::treMemo_MouseUp);
    connect(&tree, &TreeView::MouseMove, &m_drag, &NodeDragDrop::treMemo_MouseMove);
    connect(&tree, &TreeView::DragOver, &m_drag, &NodeDragDrop::treMemo_DragOver);
    connect(&tree, &TreeView::DragDrop, &m_drag, &NodeDragDrop::treMemo_DragDrop);
    connect(&tree, &TreeView::GotFocus, this, &MemoTree::treMemo_GotFocus);
}

MemoTree::~MemoTree() = default;

void MemoTree::Init()
{
    InitRoot();
    AddBinNode();
}

void MemoTree::InitRoot()
{
    // The root must be loaded first: firstNode below supplies both the current element and the
    // start of the history.
    m_loader.LoadRoot();
    const TreeNode root = m_tree.firstNode();
    m_session.aktNode = MemoTreeNodes::toMemoNode(root);
    m_history.Init(root);
}

bool MemoTree::OpenCopy(const TreeNode &folder, const QString &newId, bool askToLeave)
{
    // Closing first makes the following opening a real change, so the Expand handler runs even for
    // a folder that was already open and newId can be found among its children.
    folder.setExpanded(false);
    folder.setExpanded(true);
    const TreeNode copy = MemoTreeNodes::childWithDataKey(folder, newId);
    // A missing copy ends the call before the question is asked, so the user is not bothered for
    // nothing.
    if (!copy || (askToLeave && m_hooks.MemoChange && !m_hooks.MemoChange(copy)))
        return false;
    // With aktNode already naming the copy, treMemo_NodeClick returns early for it. The selection
    // therefore does not open it through that path, and MyNodeClick is called directly below.
    m_session.aktNode = MemoTreeNodes::toMemoNode(copy);
    m_tree.setSelectedNode(copy);
    m_tree.Tag.clear();
    if (m_hooks.MyNodeClick)
        m_hooks.MyNodeClick(copy, true);
    return true;
}

void MemoTree::treMemo_NodeClick(const TreeNode &Node)
{
    PassOver([&] {
        // This return leaves only the lambda. A click on the current element opens nothing, but
        // still reaches the setRedraw(true) at the end.
        if (Node.key() == m_session.aktNode.Key)
            return;
        m_tree.setRedraw(false);
        if (m_hooks.MyNodeClick)
            m_hooks.MyNodeClick(Node, true);
        m_tree.setFocus();
        m_navigator.ShowTreePathStatus(Node);
    });
    // Stands outside the lambda so that drawing is switched on again whichever way the lambda
    // ended.
    m_tree.setRedraw(true);
}

void MemoTree::treMemo_KeyDown(int &KeyCode, int Shift)
{
    // A refusal belongs to one mouse press. Left standing, it would also block selection changes
    // made with the keyboard.
    m_pressRefused = false;
    PassOver([&] {
        if (KeyCode == VirtualKeys::functionKey(2)) {
            m_tree.startLabelEdit(); // the key goes on to the tree
        } else if (KeyCode == VirtualKeys::letterKey('V') && Shift == VirtualKeys::CtrlBit
                   && !m_tree.labelEditing()) {
            pasteIntoNewLabelEdit();
        } else if (KeyCode == VirtualKeys::KeyEscape && !m_tree.labelEditing()) {
            // Escape is taken from the tree only while no label is being edited; during an edit it
            // has to reach the editor.
            KeyCode = 0;
        } else if (Shift == VirtualKeys::AltBit && !moveCommandOf(KeyCode).isEmpty()
                   && !(m_hooks.NoAccess && m_hooks.NoAccess())) {
            // The command is worked out before KeyCode is cleared, since moveCommandOf(0) would be
            // empty. The key is used up even when the tool is missing or disabled. Shift must
            // equal AltBit exactly, so Alt+Shift+Up does not come here.
            const QString command = moveCommandOf(KeyCode);
            KeyCode = 0;
            platform::CommandBars *bars = m_hooks.MainCommandBars ? m_hooks.MainCommandBars()
                                                                  : nullptr;
            platform::CommandTool *tool = bars ? bars->tool(command) : nullptr;
            if (tool && tool->Enabled() && m_hooks.Dock_CommandClick)
                m_hooks.Dock_CommandClick(tool);
        }
    });
}

// Delete moves the element into the bin; with Shift, Ctrl or Alt it deletes it for good.
void MemoTree::treMemo_KeyUp(int &KeyCode, int Shift)
{
    // While a label is being edited, Delete belongs to the text in the editor and must not touch
    // the element. Without the rDel right nothing happens.
    if (KeyCode == VirtualKeys::KeyDelete && !m_tree.labelEditing() && m_session.rDel)
        ItemDeleteRename(u"Delete"_s, Shift != 0);
}

void MemoTree::ItemDeleteRename(const QString &WasTun, bool IfDeleteShiftKey)
{
    if (WasTun.compare(u"Rename"_s, Qt::CaseInsensitive) == 0)
        m_rename.StartRename();
    else
        m_deletion.ItemDelete(IfDeleteShiftKey);
}

// Ctrl+V on the tree renames the selected element to the clipboard's text. The text goes
// into the label editor directly, so the clipboard keeps all its formats.
void MemoTree::pasteIntoNewLabelEdit()
{
    // The start can be refused: treMemo_BeforeLabelEdit cancels it without the edit right or
    // during a drag. Hence the second look at labelEditing after the pending events have run.
    m_tree.startLabelEdit();
    QCoreApplication::processEvents();
    if (!m_tree.labelEditing())
        return;
    const QList<QLineEdit *> editors = m_tree.viewport()->findChildren<QLineEdit *>();
    // The viewport can hold hidden line edits as well; the text goes only into a visible one.
    for (QLineEdit *editor : editors) {
        if (editor->isVisible())
            editor->paste();
    }
}

void MemoTree::treMemo_BeforeLabelEdit(bool &Cancel)
{
    // Cancel is only ever set to true here, so a refusal that is already in it survives.
    if (!m_session.rEdit || Global::NodeDragActive)
        Cancel = true;
    // Taken from aktNode when the edit starts, because the current element can change before the
    // edit ends. It is recorded for a cancelled start too.
    m_rename.LabelEditKey = m_session.aktNode.DataKey;
}

void MemoTree::treMemo_MouseDown(int /*Button*/, int /*Shift*/, double X, double Y)
{
    // Each press starts without the refusal of an earlier one.
    m_pressRefused = false;
    TreeNode clicked = m_tree.nodeAt(X, Y);
    if (!clicked)
        return;
    // The pressed node stands out while the change question may be open.
    PassOver([&] { m_tree.setDropHighlight(clicked); });
    const TreeNode selected = m_tree.selectedNode();
    if (clicked == selected) {
        // A second click on the selected node may start renaming it.
        m_tree.setLabelEditMode(0);
    } else {
        bool left = true;
        // Without a MemoChange hook the answer counts as yes. The hook may save or change the
        // tree, so clicked is tested again afterwards and a vanished node is treated like a
        // refusal.
        PassOver([&] { left = !m_hooks.MemoChange || m_hooks.MemoChange(selected); });
        if (!left || !clicked) {
            // Makes the BeforeSelectionChange handler turn down the tree's own selection for this
            // press. Returning here also leaves the drag unarmed.
            m_pressRefused = true;
            m_tree.setDropHighlight({});
            return;
        }
        PassOver([&] {
            // Mode 1 keeps the press that selects a node from starting a rename as well; the next
            // press on the same node sets mode 0.
            m_tree.setLabelEditMode(1);
            m_tree.setSelectedNode(clicked);
            // Opens the node on the press, whichever button it was. A NodeClick event that follows
            // for the same node does nothing once aktNode names it.
            treMemo_NodeClick(clicked);
        });
    }
    // Armed only after the selection is settled, so a drag starts with the pressed node selected.
    PassOver([&] { m_drag.Arm(X, Y); });
    m_tree.setDropHighlight({});
}

void MemoTree::treMemo_MouseUp(int Button, int /*Shift*/, double X, double Y)
{
    m_pressRefused = false;
    if (Button == VirtualKeys::RightButton)
        PassOver([&] { showContextMenu(X, Y); });
    m_drag.stopLineTimer();
}

void MemoTree::showContextMenu(double X, double Y)
{
    // The menu belongs to the current element, not to the node under the pointer; X and Y only
    // place it. After a refused press or a press on empty space it is therefore the menu of the
    // element that is still open.
    const TreeNode node = MemoTreeNodes::treeNodeOf(m_tree, m_session.aktNode);
    if (!node)
        return;
    TreeContextMenu::Facts facts;
    facts.isBin = node.key().compare(MemoTreeNodes::BinKey, Qt::CaseInsensitive) == 0;
    facts.text = node.text();
    facts.noAccess = m_hooks.NoAccess && m_hooks.NoAccess();
    facts.tagPicture = node.tagPicture();
    facts.picture = node.picture();
    facts.expanded = node.expanded();
    facts.isFirstNode = node == m_tree.firstNode();
    facts.dataKey = node.dataKey();
    facts.MerkeLastDataKey = m_session.MerkeLastDataKey;
    facts.rRead = m_session.rRead;
    facts.rEdit = m_session.rEdit;
    facts.rEditTestObOK = m_session.rEditTestObOK;
    facts.rExp = m_session.rExp;
    facts.DokLockMode = m_session.DokLockMode;
    facts.IsSQLDB = m_session.IsSQLDB;
    const TreeContextMenu::Menu menu = TreeContextMenu::Choose(facts);
    // Decided before the command bars are fetched, so the password prompt does not depend on a
    // main window.
    if (menu == TreeContextMenu::Menu::PasswordPrompt) {
        // The password opens the element when it is right; there is no menu.
        frmPasswort::Init(u"MemoPassCheck"_s, QString(), QString());
        return;
    }
    platform::CommandBars *bars = m_hooks.MainCommandBars ? m_hooks.MainCommandBars() : nullptr;
    if (!bars)
        return;
    // The tools must match the facts before the popup is shown.
    TreeContextMenu::Prepare(menu, facts, *bars);
    // The mouse position comes in twips and Qt wants pixels: at 96 dpi 15 twips make one pixel, so
    // 1500 becomes 100.
    const QPoint at(platform::twipsToPixels(X), platform::twipsToPixels(Y));
    bars->ShowPopup(TreeContextMenu::PopupKey(menu), m_tree.viewport()->mapToGlobal(at));
}

void MemoTree::treMemo_GotFocus()
{
    PassOver([&] {
        if (m_hooks.EnableDisableIcons)
            m_hooks.EnableDisableIcons(true);
    });
}

} // namespace qx
