/*
 * Changes the place of elements among their siblings or in another folder, in the database and in
 * the tree. Each element carries a 16-bit position within its parent. A move shifts the siblings
 * on one side of the target by one and gives the freed number to the moving element, while sorting
 * numbers the folder's children afresh. Database changes run in a transaction, and MoveNode
 * rebuilds the tree node only after that has succeeded. WriteMove opens no transaction itself, so
 * its callers must provide one to keep the shifts and the move together.
 */
#include "ElementMover.h"

#include "ElementTable.h"
#include "MemoTreeHooks.h"
#include "MemoTreeNodes.h"
#include "PassOver.h"
#include "RecycleBinNode.h"

#include <core/Global.h>
#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/ComError.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QDateTime>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

using namespace MemoTreeNodes;

namespace {

// Positions travel as qint16, so they must stay within -32768 to 32767; the arithmetic is done in
// int to notice a step beyond.
constexpr int MinPos = std::numeric_limits<qint16>::min();
constexpr int MaxPos = std::numeric_limits<qint16>::max();
// The tree control's "invalid relative" error, raised for a direction without a sibling.
constexpr int ErrNoSibling = 35601;

// Thrown and caught within makeRoom alone, to start its second attempt.
struct PositionOverflow
{};

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct SortKey
{
    QString column;
    bool descending = false;
};

SortKey sortKeyOf(const QString &art)
{
    // Only column names from this table or the fallback reach the SQL text of SortNodes; the
    // caller's string itself does not.
    const struct
    {
        const char16_t *art;
        const char16_t *column;
        bool descending;
    } keys[] = {{u"SortUp", u"Titel", false},
                {u"SortDown", u"Titel", true},
                {u"SortUpCreatDat", u"FirstEdit", false},
                {u"SortDownCreatDat", u"FirstEdit", true},
                {u"SortUpChngDat", u"LastEdit", false},
                {u"SortDownChngDat", u"LastEdit", true}};
    for (const auto &k : keys) {
        if (art.compare(QString::fromUtf16(k.art), Qt::CaseInsensitive) == 0)
            return {QString::fromUtf16(k.column), k.descending};
    }
    // An unknown name sorts by FirstEdit, ascending only if it begins with "SortUp". "SortDownX"
    // is cut to "SortDo" and sorts descending, as does an empty string.
    return {u"FirstEdit"_s, !art.left(6).startsWith(u"SortUp"_s, Qt::CaseInsensitive)};
}

// Titles sort as a reader orders them, the same in files and on servers whatever the
// database's collation: without regard to case, an umlaut beside its plain letter.
QString titleSortKey(const QString &title)
{
    // Decomposition splits "Ä" into "A" and a combining mark; the mark is dropped and the case
    // folded, so "Äpfel" becomes "apfel" and comes before "birne".
    QString key;
    for (const QChar c : title.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    }
    return key.toCaseFolded();
}

} // namespace

// Shifts the new siblings from one end up to the target by one place and returns the target's
// old position, which the moving element takes.
int ElementMover::makeRoom(const QString &parent, const QString &target, bool aufwaerts)
{
    const ElementTable table(*m_session.DB, m_session.MemoTable);
    for (int attempt = 0;; ++attempt) {
        try {
            // The rows start at the far end and the loop stops at the target, so siblings beyond
            // it keep their positions. Moving D before B in A1 B2 C3 D4 shifts D to 5, C to 4 and
            // B to 3, and returns 2. Moving A behind C shifts A to 0, B to 1 and C to 2, and
            // returns 3.
            const auto rows = table.positions(parent, /*descending*/ aufwaerts);
            for (const auto &[id, pos] : rows) {
                const int shifted = aufwaerts ? pos + 1 : pos - 1;
                // The outermost row comes first, so a lack of room shows before the other siblings
                // are shifted.
                if (shifted < MinPos || shifted > MaxPos)
                    throw PositionOverflow{};
                table.setPos(id, shifted);
                // The moving element may be shifted along with its siblings; that does no harm, as
                // WriteMove then gives it the returned position.
                if (sameKey(id, target))
                    return aufwaerts ? shifted - 1 : shifted + 1;
            }
            // Also reached when the folder has no children at all.
            throw platform::ComError(ErrNoSibling,
                                     u"The target element is not in the destination folder."_s);
        } catch (const PositionOverflow &) {
            // The positions run out at that end: 1, 2, 3 leaves room at both.
            if (attempt > 0)
                throw platform::ComError(6, u"Overflow"_s);
            // The loop then starts over with fresh positions. An overflow on that second pass is
            // raised as an error instead of trying for ever.
            table.renumber(parent);
        }
    }
}

void ElementMover::WriteMove(const QString &QuellDataKey,
                             const QString &ZielDataKey,
                             const QString &NeuParentDataKey,
                             qint16 &ZielPos,
                             bool Aufwaerts,
                             bool QuellIsTrash,
                             bool ZielIsTrash)
{
    // An element cannot become its own parent: that would cut it and everything below it off from
    // the tree.
    if (sameKey(QuellDataKey, NeuParentDataKey)) {
        QApplication::beep();
        return;
    }
    const ElementTable table(*m_session.DB, m_session.MemoTable);
    // When the target is the new parent itself, the element is dropped into the folder and there
    // is no sibling to make room beside. ZielPos must then already hold the position to use.
    if (!sameKey(NeuParentDataKey, ZielDataKey))
        ZielPos = qint16(makeRoom(NeuParentDataKey, ZielDataKey, Aufwaerts));
    if (QuellIsTrash || ZielIsTrash) {
        // An element going into the bin gets the user's id as its mark, and one coming out gets
        // null, which clears it. A move within the bin counts as going in.
        const QVariant mark = ZielIsTrash ? QVariant(m_session.UserID) : QVariant();
        table.setParentPosAndDel(QuellDataKey, NeuParentDataKey, ZielPos, mark);
        // Everything below goes into the bin, or comes out of it, with the element.
        table.setSubtreeDel(QuellDataKey, mark);
    } else {
        table.setParentAndPos(QuellDataKey, NeuParentDataKey, ZielPos);
    }
}

bool ElementMover::SchreibeDragDropZuDB(const QString &QuellDataKey,
                                        const QString &ZielDataKey,
                                        const QString &NeuParentDataKey,
                                        qint16 &ZielPos,
                                        bool Aufwaerts,
                                        bool QuellIsTrash,
                                        bool ZielIsTrash,
                                        bool /*DragIsFolder*/)
{
    const bool written = Global::Trap(u"DragDrop to DB"_s, [&] {
        // Works on a copy, so the caller's ZielPos changes only after the transaction has
        // succeeded.
        qint16 pos = ZielPos;
        inTransaction(*m_session.DB, [&] {
            WriteMove(QuellDataKey,
                      ZielDataKey,
                      NeuParentDataKey,
                      pos,
                      Aufwaerts,
                      QuellIsTrash,
                      ZielIsTrash);
        });
        ZielPos = pos;
    });
    // The count is trapped separately: a failure to show it does not turn a completed move into a
    // failed one.
    if (written && (QuellIsTrash || ZielIsTrash))
        Global::Trap(u"Bin-Function"_s, [&] { RecycleBinNode::ShowState(m_session, m_tree); });
    return written;
}

void ElementMover::ShowPositionTools(const TreeNode &node) const
{
    // The first sibling can go neither up nor to the top, the last neither down nor to the bottom,
    // and an only child nowhere.
    const bool up = bool(node.previous());
    const bool down = bool(node.next());
    const struct
    {
        const char16_t *key;
        bool enabled;
    } tools[] = {{u"PosUp", up}, {u"PosTop", up}, {u"PosDown", down}, {u"PosBottom", down}};
    for (const auto &t : tools) {
        if (platform::CommandTool *tool = mainTool(m_hooks, QString::fromUtf16(t.key)))
            tool->setEnabled(t.enabled);
    }
}

void ElementMover::MoveNode(int Richtung, bool bRedraw)
{
    // Switched on again after the trap, so neither an error nor the early return inside it leaves
    // the tree frozen.
    if (bRedraw)
        m_tree.setRedraw(false);
    Global::Trap(u"Move Element"_s, [&] {
        // Moving changes the element's place: it needs the edit right.
        if (!m_session.rEdit)
            return;
        const TreeNode node = treeNodeOf(m_tree, m_session.aktNode);
        const TreeNode parent = node.parent();
        if (!parent)
            throw platform::ComError(ErrNoSibling, u"The element has no siblings to move among."_s);
        // Stays empty for an unknown direction or a missing neighbour, and both end in the error
        // below.
        TreeNode target;
        switch (Richtung) {
        case platform::TreeRelation::First:
            target = parent.firstChild();
            break;
        case platform::TreeRelation::Last:
            target = parent.firstChild().lastSibling();
            break;
        case platform::TreeRelation::Next:
            target = node.next();
            break;
        case platform::TreeRelation::Previous:
            target = node.previous();
            break;
        default:
            break;
        }
        if (!target)
            throw platform::ComError(ErrNoSibling, u"There is no element in that direction."_s);
        // Going up, the element takes its place before the target; going down, behind it. This
        // must match the relation passed to add, or the tree and the database would show different
        // orders.
        const bool aufwaerts = Richtung == platform::TreeRelation::First
                               || Richtung == platform::TreeRelation::Previous;
        // The starting value is not used: the target is a sibling and not the parent, so WriteMove
        // replaces it.
        qint16 pos = 0;
        inTransaction(*m_session.DB, [&] {
            WriteMove(node.dataKey(),
                      target.dataKey(),
                      parent.dataKey(),
                      pos,
                      aufwaerts,
                      false,
                      false);
        });

        // Read now, because the old node is removed before these values are needed for the new
        // one.
        const int expandMode = node.expandButtonMode();
        const bool wasExpanded = node.expanded();
        // Both nodes are in the tree for a moment and keys must be unique there, so the old node
        // gives up its key before the new one takes the data key.
        node.setKey(u"DELETED"_s);
        const TreeNode moved = m_tree.add(target,
                                          Richtung,
                                          node.dataKey(),
                                          node.text(),
                                          node.picture(),
                                          node.selectedPicture(),
                                          node.dataKey());
        moved.setBackColor(node.backColor());
        moved.setTagPicture(node.tagPicture());
        moved.setExpandedPicture(node.expandedPicture());
        moved.setExpandButtonMode(expandMode);
        // The children are read again when the moved folder opens.
        m_tree.remove(node);
        // The session's node was the one just removed, so it has to follow to the new node even
        // when nothing is redrawn.
        m_session.aktNode = toMemoNode(moved);
        if (bRedraw) {
            m_tree.setSelectedNode(moved);
            if (wasExpanded)
                moved.setExpanded(true);
            ShowPositionTools(moved);
        }
    });
    if (bRedraw)
        m_tree.setRedraw(true);
}

void ElementMover::SortNodes(const QString &sSortArt)
{
    Global::Trap(u"Sort Elements"_s, [&] {
        const TreeNode folder = m_tree.selectedNode();
        if (!folder || !m_session.rEdit)
            return;
        const SortKey key = sortKeyOf(sSortArt);
        platform::ado::Command select(*m_session.DB,
                                      u"SELECT ID, %1 FROM %2 WHERE Parent=? ORDER BY Pos, ID"_s
                                              .arg(key.column, m_session.MemoTable));
        // Reading in the present order matters, since the stable sort below keeps it for equal
        // keys.
        select.Parameters(select.Append(platform::ado::adVarChar, 38)).Value = folder.dataKey();
        QList<std::pair<QString, QVariant>> rows;
        for (platform::ado::Recordset rs = select.Execute(); !rs.IsEOF(); rs.MoveNext())
            rows.append({rs.Value(0).toString(), rs.Value(1)});
        const auto less = [&](const auto &a, const auto &b) {
            if (key.column == u"Titel"_s)
                return titleSortKey(a.second.toString()) < titleSortKey(b.second.toString());
            return a.second.toDateTime() < b.second.toDateTime();
        };
        // Descending order swaps the arguments instead of negating the result. Equal elements then
        // still compare as equal, as std::stable_sort requires, and keep their former order.
        std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
            return key.descending ? less(b, a) : less(a, b);
        });
        const ElementTable table(*m_session.DB, m_session.MemoTable);
        // Numbers the children 1, 2, 3 in sorted order. The transaction keeps a failure halfway
        // from leaving a mix of old and new positions.
        inTransaction(*m_session.DB, [&] {
            int pos = 0;
            for (const auto &row : rows)
                table.setPos(row.first, ++pos);
        });
    });
    // Runs even if the sort failed or the edit right was missing.
    if (m_refresh)
        m_refresh();
}

qint16 ElementMover::NextNodePos(const QString &sDataKey)
{
    // Remains 0 for a folder without a highest position, so its first element gets 0.
    qint16 next = 0;
    PassOver([&] {
        const ElementTable table(*m_session.DB, m_session.MemoTable);
        const std::optional<int> max = table.maxPos(sDataKey);
        if (!max)
            return;
        // At the end of the range the folder is renumbered 1, 2, 3 first.
        next = qint16(*max < MaxPos ? *max + 1 : table.renumber(sDataKey) + 1);
    });
    return next;
}

} // namespace qx
