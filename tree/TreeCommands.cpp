/*
 * Takes a command key, finds the current element in the tree and either runs the command here or
 * passes it to the class or hook responsible. EditTree is the single public entry for commands; it
 * ends a label edit and turns down changes on a read-only database before it looks at the key.
 * Commands that leave the current memo ask memoChange first and stop when it answers false. Expand
 * and refresh share the tree's Tag with TreeLoader: while it is filled, the loader leaves painting
 * switched off.
 */
#include "TreeCommands.h"

#include "ElementDeletion.h"
#include "ElementMover.h"
#include "ElementRename.h"
#include "ElementTable.h"
#include "MemoTreeHooks.h"
#include "MemoTreeNodes.h"
#include "NewElement.h"
#include "NodeColours.h"
#include "ReadOnlyRefusal.h"
#include "TreeLoader.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <memosession/MemoSession.h>
#include <platform/treeview/TreeView.h>

#include <QStringList>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

using namespace MemoTreeNodes;

namespace {

// More children than this and a reload shows the hourglass.
constexpr int ManyChildren = 20;

bool isOneOf(const QString &key, const QStringList &keys)
{
    return keys.contains(key); // exact: the command keys are case-sensitive
}

// Hooks are optional; an unset one is passed over, since calling an empty std::function would
// throw.
void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

void call(const std::function<void(bool)> &hook, bool value)
{
    if (hook)
        hook(value);
}

} // namespace

TreeCommands::TreeCommands(MemoSession &session,
                           platform::TreeView &tree,
                           const MemoTreeHooks &hooks,
                           TreeLoader &loader,
                           NewElement &newElement,
                           ElementRename &rename,
                           ElementDeletion &deletion,
                           ElementMover &mover)
    : m_session(session)
    , m_tree(tree)
    , m_hooks(hooks)
    , m_loader(loader)
    , m_newElement(newElement)
    , m_rename(rename)
    , m_deletion(deletion)
    , m_mover(mover)
{}

// Cell (5, 9) in a grid of 3 x 4 becomes (3, 4), and (0, 2) becomes (1, 2). An empty grid gives
// (1, 1): std::max keeps the upper bound from falling below the lower one, which std::clamp
// requires.
std::pair<int, int> TreeCommands::ClampGridCell(std::pair<int, int> cell, std::pair<int, int> size)
{
    return {std::clamp(cell.first, 1, std::max(1, size.first)),
            std::clamp(cell.second, 1, std::max(1, size.second))};
}

// False means the current element must not be left, and the caller gives up its command. Without a
// hook there is nobody to object, so the answer is true.
bool TreeCommands::memoChange() const
{
    return !m_hooks.MemoChange || m_hooks.MemoChange(treeNodeOf(m_tree, m_session.aktNode));
}

void TreeCommands::EditTree(const QString &key, platform::CommandTool *tool)
{
    Global::Trap(u"TreeCmd"_s, [&] {
        // The session may hold an element whose node is no longer in the tree; the commands below
        // work on that node, so nothing runs without it.
        if (!m_session.aktNode || !treeNodeOf(m_tree, m_session.aktNode))
            return;
        // The open label edit is closed before the command can move, delete or reload the node
        // being edited. In the read-only test after it, Refused stands last because it shows a
        // message; the keys listed there must not reach it.
        m_tree.endLabelEdit();
        // Looking around stays possible in a file that cannot be written; changing it is
        // refused with the reason rather than failing at the first write.
        if (m_session.isReadOnly()
            && !isOneOf(key,
                        {u"Expand"_s,
                         u"ExpandKtx"_s,
                         u"Collapse"_s,
                         u"CollapseKtx"_s,
                         u"Refresh"_s,
                         u"NodeCopy"_s})
            && ReadOnlyRefusal::Refused(m_session))
            return;

        if (isOneOf(key,
                    {u"NeuMemo"_s,
                     u"NeuMemoSplit"_s,
                     u"NeuOrdner"_s,
                     u"NeuMemoKtx"_s,
                     u"NeuOrdnerKtx"_s})) {
            // The suffixes name the place the command came from or its variant: "NeuMemoKtx" and
            // "NeuMemoSplit" both become "NeuMemo", "NeuOrdnerKtx" becomes "NeuOrdner".
            newElement(QString(key).remove(u"Ktx"_s).remove(u"Split"_s));
        } else if (key == u"NeuMemoGrid"_s) {
            newElement(u"Grid"_s);
        } else if (key == u"NeuMemoCode"_s) {
            newElement(u"Code"_s);
        } else if (key == u"Rename"_s || key == u"RenameKtx"_s) {
            m_rename.StartRename();
        } else if (key == u"Delete"_s || key == u"DeleteKtx"_s) {
            m_deletion.ItemDelete(/*IfDeleteShiftKey*/ false);
            m_tree.setFocus();
        } else if (key == u"PosUp"_s || key == u"PosTop"_s || key == u"PosDown"_s
                   || key == u"PosBottom"_s) {
            // The numbers are MoveNode's direction codes: 0 top, 1 bottom, 2 down, 3 up.
            const int richtung = key == u"PosUp"_s     ? 3
                                 : key == u"PosTop"_s  ? 0
                                 : key == u"PosDown"_s ? 2
                                                       : 1;
            m_mover.MoveNode(richtung, /*bRedraw*/ true);
        } else if (isOneOf(key,
                           {u"SortUp"_s,
                            u"SortUpCreatDat"_s,
                            u"SortUpChngDat"_s,
                            u"SortDown"_s,
                            u"SortDownCreatDat"_s,
                            u"SortDownChngDat"_s})) {
            m_mover.SortNodes(key);
        } else if (key == u"NodeCopy"_s || key == u"NodeMove"_s) {
            // Copying a memo asks memoChange before the dialog opens; folders, and moving in
            // general, go straight to the dialog.
            if (key == u"NodeCopy"_s && !isFolderLike(m_session.aktNode.Picture) && !memoChange())
                return;
            if (m_hooks.MoveCopyDialog)
                m_hooks.MoveCopyDialog(key == u"NodeMove"_s);
        } else if (key == u"Expand"_s || key == u"ExpandKtx"_s) {
            expand();
        } else if (key == u"Collapse"_s || key == u"CollapseKtx"_s) {
            collapse();
        } else if (key == u"Refresh"_s) {
            refresh();
        } else if (key == u"KennEdit"_s) {
            call(m_hooks.KennungenEdit);
        } else if (key == u"QXPass"_s) {
            call(m_hooks.MemoPassSet);
        } else if (key == u"Rights"_s) {
            call(m_hooks.ShowRights);
        } else if (key == u"MerkeLastMemo"_s) {
            rememberStartElement();
        } else if (key == u"TreCMore"_s || key.startsWith(u"TreC"_s)) {
            // Has to stand before the test for "T", which these keys would pass too; setTag would
            // then drop them because "reC..." is no number.
            NodeColours::Apply(m_session, m_tree, m_hooks, key, tool);
        } else if (key.startsWith(u"T"_s)) {
            setTag(key);
        }
    });
}

// Every kind of new element needs the edit right on the current element. Inside the recycle
// bin the new element goes into the root folder, and nothing is asked.
void TreeCommands::newElement(const QString &wasNeu)
{
    // The flag is tested before the selection is touched, so a refused command leaves the tree as
    // it was.
    if (!m_session.rEditTestObOK)
        return;
    const TreeNode akt = treeNodeOf(m_tree, m_session.aktNode);
    if (inRecycleBin(akt))
        m_tree.setSelectedNode(m_tree.firstNode());
    else if (!memoChange())
        return;
    QString id;
    m_newElement.NeuesItem(wasNeu, QString(), id, true, true, 0);
}

void TreeCommands::expand()
{
    call(m_hooks.Hourglass, true);
    // The mark keeps TreeLoader from switching painting back on after each folder it reads. It
    // must be cleared again, or later loads would leave the tree without redraw. AllNodesExpands
    // drops its own errors, so the lines after it are reached even when a folder cannot be read.
    m_tree.Tag = u"x"_s;
    m_tree.endLabelEdit();
    m_tree.setRedraw(false);
    m_loader.AllNodesExpands();
    m_tree.Tag.clear();
    call(m_hooks.EnableDisableIcons, false);
    m_tree.setRedraw(true);
    call(m_hooks.Hourglass, false);
}

// A memo or a closed folder goes one level up and closes that folder; an open folder closes.
void TreeCommands::collapse()
{
    if (!memoChange())
        return;
    m_tree.setRedraw(false);
    const TreeNode selected = m_tree.selectedNode();
    // With a memo selected in an open folder, the folder becomes the current element, is opened
    // through MyNodeClick and is then closed below. An already open folder skips this block and is
    // simply closed. A closed root has no parent, so the selection stays on it.
    if (selected && (!isFolderLike(selected) || !selected.expanded())) {
        if (const TreeNode parent = selected.parent()) {
            m_session.aktNode = toMemoNode(parent);
            m_tree.setSelectedNode(parent);
        }
        if (m_hooks.MyNodeClick)
            m_hooks.MyNodeClick(m_tree.selectedNode(), true);
    }
    // The selection is read again because it may have moved to the parent above.
    if (const TreeNode toClose = m_tree.selectedNode())
        toClose.setExpanded(false);
    m_tree.setRedraw(true);
}

void TreeCommands::refresh()
{
    if (!memoChange())
        return;
    const TreeNode akt = treeNodeOf(m_tree, m_session.aktNode);
    const auto open = [this](const TreeNode &node) {
        if (m_hooks.MyNodeClick)
            m_hooks.MyNodeClick(node, true);
    };
    // Undo recording is off while the text is loaded, so that the reload itself does not become a
    // step the user could undo.
    if (akt.picture() == TextMemo) {
        call(m_hooks.SetUndoRecording, false);
        call(m_hooks.SaveButtonStatus, false);
        open(m_tree.selectedNode());
        call(m_hooks.UpdateToolbar);
        call(m_hooks.SetUndoRecording, true); // nothing to undo after the reload
    } else if (akt.picture() == CalcMemo) {
        // The active cell is noted before the reload and set again afterwards. The grid may come
        // back smaller, hence the clamping; without a GridActiveCell hook the first cell is used.
        const std::pair<int, int> kept = m_hooks.GridActiveCell ? m_hooks.GridActiveCell()
                                                                : std::pair{1, 1};
        open(akt);
        if (m_hooks.GridSize && m_hooks.GridActivateCell) {
            const auto [column, row] = ClampGridCell(kept, m_hooks.GridSize());
            m_hooks.GridActivateCell(column, row);
        }
    } else {
        const TreeNode selected = m_tree.selectedNode();
        // Counted before the reload, while the old children are still there: 20 children show no
        // hourglass, 21 do.
        const bool many = selected.children() > ManyChildren;
        if (many)
            call(m_hooks.Hourglass, true);
        m_tree.Tag = u"x"_s;
        m_tree.setRedraw(false);
        // A folder reads its children again when it opens.
        const bool wasExpanded = selected.expanded();
        // Closing drops the children and opening reads them, so the pair is the actual reload. A
        // folder that was closed stays closed and is read when the user opens it.
        selected.setExpanded(false);
        selected.setExpanded(wasExpanded);
        m_tree.Tag.clear();
        m_tree.setRedraw(true);
        if (many)
            call(m_hooks.Hourglass, false);
        open(akt);
    }
}

void TreeCommands::rememberStartElement()
{
    const TreeNode akt = treeNodeOf(m_tree, m_session.aktNode);
    // The command works as a switch: choosing it again on the remembered element forgets it. The
    // root and nodes in the bin cannot be remembered; choosing one of them clears the entry, which
    // is stored as an empty key.
    const bool forget = m_session.MerkeLastDataKey == akt.dataKey() || akt == m_tree.firstNode()
                        || inRecycleBin(akt);
    m_session.MerkeLastDataKey = forget ? QString() : akt.dataKey();
    const ElementTable table(*m_session.DB, m_session.MemoTable);
    // On a server the entry is kept per database and user, in a memo file per user.
    if (m_session.IsSQLDB)
        table.setServerLastDataKey(m_session.aktDBID.toInt(),
                                   m_session.UserID,
                                   m_session.MerkeLastDataKey);
    else
        table.setLastDataKey(m_session.UserID, m_session.MerkeLastDataKey);
}

// "T" and a tag number ("T0": no tag). A key whose rest is no number is no tag command.
void TreeCommands::setTag(const QString &key)
{
    bool isNumber = false;
    // "T3" gives 3 and "T0" gives 0; "T", "Tx" and "T32768" are ignored, the last because the
    // number must fit into 16 signed bits.
    const int tag = key.mid(1).toInt(&isNumber);
    if (!isNumber || tag < 0 || tag > std::numeric_limits<qint16>::max())
        return;
    const TreeNode akt = treeNodeOf(m_tree, m_session.aktNode);
    akt.setTagPicture(tag);
    // Tag 0 is stored as null, which TreeLoader reads as no tag picture when it loads the row
    // again.
    ElementTable(*m_session.DB, m_session.MemoTable)
            .setTag(akt.dataKey(), tag == 0 ? QVariant() : QVariant(tag));
}

} // namespace qx
