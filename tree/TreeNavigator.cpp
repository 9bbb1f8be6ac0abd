/*
 * Brings a node into view by its element id and composes the path text shown for a node. The
 * parents are read from the database upwards until one already has a node, then the path is
 * expanded from the top downwards, so that each expansion can load the next node. A jump ends at
 * the element, at the bin, or at the root. Parent lookups and repairs run inside PassOver with
 * their results declared outside it, so a lookup that yields nothing leaves an empty value for the
 * next test to handle.
 */
#include "TreeNavigator.h"

#include "ElementTable.h"
#include "MemoTreeHooks.h"
#include "MemoTreeNodes.h"
#include "PassOver.h"

#include <core/GlobalMessages.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/treeview/TreeView.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

using namespace MemoTreeNodes;

namespace {

constexpr int vbInformation = 64;
const QString CR = u"\r"_s;

bool sameId(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void inform(const QString &prompt, const QString &title)
{
    Global::ShowMsg(prompt, vbInformation, title);
}

} // namespace

// The chain starts with the element itself and grows by one parent per round, so the loop has to
// test its size anew each time. When done is set, targetKey is final and no path needs expanding.
// Otherwise the last entry is the one nearest the root, as in [C, B, A] when A is already a node
// or lies directly below the root.
TreeNavigator::Walk TreeNavigator::walkUp(const QString &sMemoID) const
{
    const ElementTable table(*m_session.DB, m_session.MemoTable);
    ElementTable::ParentWalk parents(table);
    Walk walk;
    walk.chain << sMemoID;
    // Ids compare without letter case; a set keeps the loop test linear in a deep chain.
    QSet<QString> seen{sMemoID.toCaseFolded()};
    for (int i = 0; i < walk.chain.size(); ++i) {
        const QString entry = walk.chain.at(i);
        // This test comes before the node test: an element below the trash id is answered with the
        // bin node and counts as found, although its own node is not the one selected.
        if (sameId(entry, MemoSchema::TrashID)) {
            walk.found = true;
            walk.targetKey = BinKey;
            walk.done = true;
            return walk;
        }
        if (m_tree.node(entry))
            break;
        QString parent;
        PassOver([&] { parent = parents.parentOf(entry); });
        if (parent.isEmpty() || sameId(parent, MemoSchema::RootID))
            break;
        const QString folded = parent.toCaseFolded();
        // With A below B and B below A, a walk from A notes B and then meets A again, so A goes to
        // the root and the circle is broken. The target is the root while found stays false, so
        // Jump2TreeNode opens the root and refreshes without reporting a second time.
        if (seen.contains(folded)) {
            // The parents run in a circle: the element where it closes goes to the root.
            QString title;
            PassOver([&] {
                table.moveToRoot(parent);
                title = table.titleOf(parent);
            });
            // Nothing was deleted: the folders are each other's parents (a damaged database).
            inform(u"The folders above '"_s + title
                           + u"' are each other's parent folders: they form a loop that cannot "
                             u"be reached from the root."_s
                           + CR + CR + u"The element was therefore moved in the main-node '"_s
                           + m_tree.firstNode().text() + u"'."_s + CR + CR
                           + u"Your tree is being updated now."_s,
                   u"The folders of the memo database are damaged."_s);
            walk.targetKey = MemoSchema::RootID;
            walk.done = true;
            return walk;
        }
        seen.insert(folded);
        walk.chain << parent;
    }
    return walk;
}

void TreeNavigator::expandPath(const QStringList &chain) const
{
    // Index 0 is the element, which must exist but need not be open. For [C, B, A] the node A is
    // expanded first and then B; in the other order B would be looked up before A had loaded it.
    for (int i = int(chain.size()) - 1; i >= 1; --i) {
        PassOver([&] {
            if (const TreeNode node = m_tree.node(chain.at(i)))
                node.setExpanded(true);
        });
    }
}

void TreeNavigator::reportUnreachable(const QString &sMemoID) const
{
    const ElementTable table(*m_session.DB, m_session.MemoTable);
    const QString title = u"The Memo Element was not found."_s;
    QString parent;
    int moved = 0;
    // An id that is no element id never reaches the database.
    if (!MemoSchema::IsGuidText(sMemoID)) {
        inform(u"'"_s + sMemoID + u"' is no element id of a memo database: the memo link or the "
                                  u"remembered start element that named it is damaged."_s
                       + CR + CR + u"Your tree is updated now."_s + CR,
               title);
        return;
    }
    // An element that still names a parent is only reported. One without a parent is moved to the
    // root, and a result of 0 is taken to mean that no such element is left.
    PassOver([&] { parent = table.parentOf(sMemoID, /*notDeleted*/ false); });
    if (parent.isEmpty())
        PassOver([&] { moved = table.moveToRoot(sMemoID); });
    if (!parent.isEmpty()) {
        inform(u"Meanwhile, the entry has been deleted or has been moved."_s + CR + CR
                       + u"Your tree is updated now."_s + CR,
               title);
    } else if (moved == 0) {
        inform(u"Meanwhile, the entry has been deleted."_s + CR + CR
                       + u"Your tree is updated now."_s + CR,
               title);
    } else {
        inform(u"Meanwhile, the associated sub-folder has been deleted. "_s + CR
                       + u"The item was moved to the root."_s + CR + CR
                       + u"Your tree is being updated now."_s,
               u"Meanwhile, the parent folder has been deleted!"_s);
    }
}

void TreeNavigator::selectAndOpen(const QString &targetKey) const
{
    PassOver([&] {
        const TreeNode target = m_tree.node(targetKey);
        m_tree.setSelectedNode(target);
        // The busy mark is lifted while the click hook runs and set again afterwards, because the
        // caller expects to find it at "x".
        m_tree.Tag.clear();
        if (m_hooks.MyNodeClick)
            m_hooks.MyNodeClick(target, true);
    });
    m_tree.Tag = u"x"_s;
}

bool TreeNavigator::Jump2TreeNode(const QString &sMemoID)
{
    bool found = false;
    QString targetKey;
    // Text that is no id skips the walk and leaves targetKey empty, which leads to the report
    // below. After a walk the node is looked up again, since expanding the path may have loaded
    // it.
    if (MemoSchema::IsGuidText(sMemoID)) {
        const Walk walk = walkUp(sMemoID);
        found = walk.found;
        targetKey = walk.targetKey;
        if (!walk.done) {
            expandPath(walk.chain);
            if (m_tree.node(sMemoID)) {
                found = true;
                targetKey = sMemoID;
            }
        }
    }
    if (targetKey.isEmpty()) {
        reportUnreachable(sMemoID);
        targetKey = MemoSchema::RootID;
    }
    selectAndOpen(targetKey);
    if (!found) {
        if (m_hooks.ShowTreeTab)
            m_hooks.ShowTreeTab();
        if (m_refresh)
            m_refresh();
    }
    return found;
}

QString TreeNavigator::PathStatusText(const TreeNode &Node,
                                      const std::function<QString(int)> &tagName,
                                      const QString *newLabel)
{
    if (sameId(Node.dataKey(), MemoSchema::RootID))
        return u"You are in the root."_s;
    QString path = Node.fullPath();
    if (newLabel) {
        const TreeNode parent = Node.parent();
        // Only the last part changes: the label C for the node A\B gives A\C. A top-level node has
        // no parent, so its path is the label alone.
        path = (parent ? parent.fullPath() + u"\\"_s : QString()) + *newLabel;
    }
    // Ampersands are doubled so that they show as text: "A & B" is passed on as "A && B". A node
    // with the closed-folder picture also gets a trailing backslash.
    QString s = path.replace(u"&"_s, u"&&"_s)
                + (Node.picture() == FolderPicture ? u"\\"_s : QString());
    const int tag = Node.tagPicture();
    if (tag >= FirstTagPicture && tagName) {
        if (const QString name = tagName(tag); !name.isEmpty())
            s = name + u" » "_s + s;
    }
    return s;
}

void TreeNavigator::ShowTreePathStatus(const TreeNode &Node, const QString *newLabel)
{
    PassOver([&] { showStatusMessage(m_hooks, PathStatusText(Node, m_hooks.TagName, newLabel)); });
}

} // namespace qx
