/*
 * Creates an element in the tree and in the database together. NeuesItem picks the current element
 * as anchor, has a placement worked out (first inside a folder, or right after a memo), adds the
 * node and inserts the row within one transaction, and then selects and opens the element.
 * Position numbers order the siblings in the table, so the placement has to describe the same spot
 * for the tree and for the row.
 */
#include "NewElement.h"

#include "ElementTable.h"
#include "MemoTreeHooks.h"
#include "MemoTreeNodes.h"
#include "PassOver.h"
#include "clsNodeHistorie.h"

#include <core/Global.h>
#include <core/GlobalText.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/treeview/TreeView.h>

#include <QCoreApplication>

#include <limits>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::platform::TreeNode;

namespace qx {

using namespace MemoTreeNodes;

namespace {

// The limits are kept as int so that a position one step outside the 16-bit range, such as -32769,
// can be computed and compared without wrapping round.
constexpr int MinPos = std::numeric_limits<qint16>::min();
constexpr int MaxPos = std::numeric_limits<qint16>::max();

// Where the new node goes and which row position it takes.
struct Placement
{
    // relative and relation tell the tree where to add the node; parent and pos go into the row.
    // Both pairs must mean the same place.
    TreeNode relative;
    int relation = platform::TreeRelation::Child;
    TreeNode parent;
    int pos = 0;
};

// First into folder: one below the smallest position (-1 in an empty folder). Positions are
// 16-bit: when the folder has used up the range downwards, it is renumbered 1, 2, 3 first.
Placement placeFirstIn(const TreeNode &folder, const ElementTable &table)
{
    // A folder known to be empty has no button and cannot be opened: with the new element it
    // holds one again.
    if (folder.expandButtonMode() == platform::TreeExpandButton::None)
        folder.setExpandButtonMode(platform::TreeExpandButton::Auto);
    // Opening gives the Expand handler the chance to load the children before firstChild is read
    // below.
    folder.setExpanded(true);
    // A smallest position of 1 gives 0, and -4 gives -5. The value comes from the table, not from
    // the nodes in the tree.
    int pos = table.minPos(folder.dataKey()).value_or(0) - 1;
    // With -32768 in use the next value would be -32769. After renumbering the first sibling has
    // 1, which leaves 0 free in front of it.
    if (pos < MinPos) {
        table.renumber(folder.dataKey());
        pos = 0;
    }
    Placement place;
    place.parent = folder;
    place.pos = pos;
    // -1 can mean an empty folder or a smallest position of 0, so the tree's child count settles
    // it. Any other value proves that the table holds siblings; if the tree then has no first
    // child, the exception lets NeuesItem roll back the renumbering as well.
    if (folder.children() > 0 || pos != -1) {
        place.relative = folder.firstChild();
        place.relation = platform::TreeRelation::First;
        if (!place.relative)
            throw platform::ComError(35601,
                                     u"The first element of the folder is not in the tree."_s);
    } else {
        place.relative = folder;
        place.relation = platform::TreeRelation::Child;
    }
    return place;
}

// Right after memo: later siblings move one place down to make room.
Placement placeAfter(const TreeNode &memo, const ElementTable &table)
{
    const TreeNode folder = memo.parent();
    const QString parentId = folder.dataKey();
    // With a sibling at 32767 the shift below would leave the 16-bit range, so the folder is
    // renumbered first.
    if (table.maxPos(parentId).value_or(0) >= MaxPos)
        table.renumber(parentId);
    // Read after the possible renumbering, which changes it. With siblings at 1, 2 and 3 and memo
    // at 2, the last one moves to 4 and the new element takes 3.
    const int p = table.posOf(memo.dataKey()).value_or(0);
    table.shiftAfter(parentId, p);
    Placement place;
    place.relative = memo;
    place.relation = platform::TreeRelation::Next;
    place.parent = folder;
    place.pos = p + 1;
    return place;
}

void insertRow(ado::Command &insert,
               const QString &id,
               const Placement &place,
               int typ,
               const QString &title,
               const QString &userId,
               qint16 kennung)
{
    // The order must match the parameters of the insert command, which are filled by index. A
    // kennung of 0 is stored as null.
    const QVariantList values = {id,
                                 place.parent.dataKey(),
                                 place.pos,
                                 typ,
                                 title,
                                 QVariant(),
                                 userId,
                                 userId,
                                 QVariant(),
                                 kennung != 0 ? QVariant(int(kennung)) : QVariant()};
    // Every parameter is set on each call, nulls included, so the reused command keeps no value
    // from an earlier insert.
    for (int i = 0; i < values.size(); ++i)
        insert.Parameters(i).Value = values.at(i);
    insert.Execute();
}

} // namespace

// The result serves both as the row's type and as the node's picture. Letter case does not matter,
// and an unknown word gives a text memo.
int NewElement::TypeCode(const QString &WasNeu)
{
    if (WasNeu.compare(u"NeuOrdner"_s, Qt::CaseInsensitive) == 0)
        return FolderPicture;
    if (WasNeu.compare(u"Grid"_s, Qt::CaseInsensitive) == 0)
        return CalcMemo;
    if (WasNeu.compare(u"PDF"_s, Qt::CaseInsensitive) == 0)
        return PdfMemo;
    if (WasNeu.compare(u"Code"_s, Qt::CaseInsensitive) == 0)
        return CodeMemo;
    return TextMemo;
}

// sNewGUID works both ways: a given id is used, an empty one is filled in for the caller. It can
// be filled even when the call fails, so only the return value tells whether the element was made.
bool NewElement::NeuesItem(const QString &WasNeu,
                           const QString &VorgabeTitel,
                           QString &sNewGUID,
                           bool MemoVisible,
                           bool TreeRedrawAfterInsert,
                           qint16 Kennung)
{
    if (m_hooks.IsNodeStillExist && !m_hooks.IsNodeStillExist(m_tree.selectedNode()))
        return false;
    bool created = false;
    ado::Connection &db = *m_session.DB;
    const bool ok = Global::Trap(u"New Memo Element"_s, [&] {
        m_tree.setRedraw(false);
        // The tree's selection wins over an aktNode that differs from it.
        if (const TreeNode selected = m_tree.selectedNode())
            m_session.aktNode = toMemoNode(selected);
        TreeNode akt = treeNodeOf(m_tree, m_session.aktNode);
        // A new row below the bin would carry no deletion mark and show nowhere: such
        // elements go into the root folder.
        if (!akt || inRecycleBin(akt))
            akt = m_tree.firstNode();

        const ElementTable table(db, m_session.MemoTable);
        const int typ = TypeCode(WasNeu);
        const QString title = VorgabeTitel.isEmpty() ? Global::DefaultTitle(typ) : VorgabeTitel;
        // The id becomes the node's key, its data key and the row's id, which is how all three
        // find each other later.
        if (sNewGUID.isEmpty())
            sNewGUID = MemoSchema::NewGuid();

        // The room made for the element and its row stand or fall together.
        db.BeginTrans();
        // Declared outside the try block so that the catch block can tell whether a node was
        // already added.
        TreeNode node;
        try {
            // The root counts as folder-like, so an element created there becomes its first child.
            const Placement place = isFolderLike(akt) ? placeFirstIn(akt, table)
                                                      : placeAfter(akt, table);
            node = m_tree.add(place.relative,
                              place.relation,
                              sNewGUID,
                              title,
                              typ,
                              isFolderLike(typ) ? 0 : typ + 1,
                              sNewGUID);
            if (isFolderLike(typ))
                node.setExpandedPicture(OpenFolderPicture);
            if (Kennung != 0)
                node.setTagPicture(Kennung);
            insertRow(*m_session.Commands.cmdInsertElement,
                      sNewGUID,
                      place,
                      typ,
                      title,
                      m_session.UserID,
                      Kennung);
            db.CommitTrans();
        } catch (...) {
            // The rollback is wrapped so that trouble in it does not replace the original error,
            // which is thrown on to Trap after the node has been removed. Otherwise the tree would
            // show an element without a row.
            PassOver([&] { db.RollbackTrans(); });
            if (node)
                m_tree.remove(node);
            throw;
        }
        // The row is committed by now, so an error in the steps below makes the call return false
        // but does not take the element back.
        m_session.aktNode = toMemoNode(node);
        m_newest = sNewGUID;
        node.ensureVisible();
        m_tree.setSelectedNode(node);
        m_history.setIUBound(m_history.NodeHistoriePointer);
        // A PDF memo is saved with a forced insert before it is opened.
        if (typ == PdfMemo && m_hooks.MemoSave)
            m_hooks.MemoSave(/*erzwingeInsert*/ true);
        if (m_hooks.MyNodeClick)
            m_hooks.MyNodeClick(m_tree.selectedNode(), MemoVisible);
        if (typ == FolderPicture)
            node.setExpandedPicture(OpenFolderPicture);
        created = true;
    });
    if (!ok) {
        // After a failure drawing is switched on again even if the caller asked for no redraw.
        m_tree.setRedraw(true);
        return false;
    }
    // Drawing stays off on this path; a caller that passes false, for example to add several
    // elements in a row, has to switch it on itself.
    if (!TreeRedrawAfterInsert)
        return created;
    PassOver([&] {
        m_tree.setRedraw(true);
        // Looked up again through aktNode, because opening the element ran hooks that may have
        // changed the tree.
        const TreeNode node = treeNodeOf(m_tree, m_session.aktNode);
        node.ensureVisible();
        m_tree.setSelectedNode(node);
        m_tree.setFocus();
        // Pending events are handled before the label edit starts, so that the editor opens on a
        // tree that is drawn and has the focus.
        QCoreApplication::processEvents();
        m_tree.startLabelEdit();
    });
    return created;
}

} // namespace qx
