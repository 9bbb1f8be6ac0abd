/*
 * Fills the tree one level at a time from the session's prepared commands. Opening a folder
 * without child nodes reads its rows, and closing it removes the nodes, so the next opening shows
 * the current state of the database. LoadRoot builds the first level, and AllNodesExpands opens a
 * whole branch by way of the same expansion. Painting is switched off during a load;
 * redrawUnlessBusy turns it on again unless the tree's Tag shows that a larger operation is still
 * running.
 */
#include "TreeLoader.h"

#include "ElementTable.h"
#include "MemoTreeHooks.h"
#include "MemoTreeNodes.h"
#include "PassOver.h"

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/treeview/TreeView.h>

#include <array>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::platform::TreeNode;

namespace qx {

using namespace MemoTreeNodes;

namespace {

// Column positions of the child rows, looked up once per result.
struct ChildColumns
{
    // The order must match the names in the constructor, because both arrays are indexed with
    // these values. Count stays last as it gives their size.
    enum : int { ID, Typ, Titel, Clr, Tag, MPW, K, Count };
    std::array<int, Count> at{};

    explicit ChildColumns(const ado::Recordset &rs)
    {
        static const std::array<QString, Count> names
                = {u"ID"_s, u"Typ"_s, u"Titel"_s, u"Clr"_s, u"Tag"_s, u"MPW"_s, u"K"_s};
        // -1 stands for a column not found yet. One that is still -1 after the search raises
        // adErrItemNotFound, the error LoadChildNodes passes over quietly.
        for (int c = 0; c < Count; ++c)
            at[c] = -1;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString name = rs.Fields(i).Name;
            for (int c = 0; c < Count; ++c) {
                if (name.compare(names[c], Qt::CaseInsensitive) == 0)
                    at[c] = i;
            }
        }
        for (int c = 0; c < Count; ++c) {
            if (at[c] < 0)
                throw platform::ComError(ado::adErrItemNotFound, u"Item not found: "_s + names[c]);
        }
    }
};

void addChildNode(platform::TreeView &tree,
                  const TreeNode &parent,
                  const ado::Recordset &rs,
                  const ChildColumns &col)
{
    const QString id = rs.Value(col.at[ChildColumns::ID]).toString();
    const QString title = rs.Value(col.at[ChildColumns::Titel]).toString();
    const int typ = rs.Value(col.at[ChildColumns::Typ]).toInt();
    TreeNode node;
    if (isFolderLike(typ)) {
        node = tree.add(parent, platform::TreeRelation::Child, id, title, FolderPicture, 0, id);
        // K tells whether the folder has something to open: if it is not null, the expand button
        // appears although no child has been read.
        if (!rs.Value(col.at[ChildColumns::K]).isNull())
            node.setExpandButtonMode(platform::TreeExpandButton::OnDemand);
        node.setExpandedPicture(OpenFolderPicture);
    } else {
        // For memos the type code is also the picture number, and the selected picture is the next
        // one: type 6, for instance, would use 6 and 7.
        node = tree.add(parent, platform::TreeRelation::Child, id, title, typ, typ + 1, id);
    }
    if (const QVariant &clr = rs.Value(col.at[ChildColumns::Clr]); !clr.isNull())
        node.setBackColor(clr.toInt());
    // The password mark takes the place of the tag picture, so a tag on such a memo is not shown.
    if (!rs.Value(col.at[ChildColumns::MPW]).isNull())
        node.setTagPicture(PasswordMark);
    else if (const QVariant &tag = rs.Value(col.at[ChildColumns::Tag]); !tag.isNull())
        node.setTagPicture(tag.toInt());
}

} // namespace

void TreeLoader::LoadRoot()
{
    const QString rootTitle = ElementTable(*m_session.DB, m_session.MemoTable)
                                      .titleOf(MemoSchema::RootID);
    const TreeNode root = m_tree.add(MemoSchema::RootID,
                                     rootTitle,
                                     RootPicture,
                                     RootPicture,
                                     MemoSchema::RootID);
    root.setForeColor(RootTextColor);
    root.setBold(true);
    // Loaded before the root is opened: treMemo_Expand then finds children and does not read the
    // level a second time.
    LoadChildNodes(root);
    m_tree.setSelectedNode(root);
    root.setExpanded(true);
}

void TreeLoader::AddBinNode()
{
    const TreeNode bin = m_tree.add(BinKey,
                                    u"Recycle Bin"_s,
                                    EmptyBinPicture,
                                    EmptyBinPicture,
                                    MemoSchema::TrashID);
    // Keeps the session's copy in step with the new node; RecycleBinNode::ShowState later puts the
    // real caption and picture into both.
    m_session.BinNode = toMemoNode(bin);
}

void TreeLoader::redrawUnlessBusy()
{
    if (m_tree.Tag.isEmpty())
        m_tree.setRedraw(true);
}

void TreeLoader::LoadChildNodes(const TreeNode &node)
{
    // An element without access is closed again and its children are not read.
    if (m_hooks.NoAccess && m_hooks.NoAccess()) {
        node.setExpanded(false);
        return;
    }
    Global::Trap(u"Load elements"_s, [&] {
        try {
            m_tree.setRedraw(false);
            // Both commands take the parent's key as their first parameter, so the rest of the
            // load is the same inside and outside the bin.
            ado::Command &cmd = inRecycleBin(node) ? *m_session.Commands.cmdBinChildNodes
                                                   : *m_session.Commands.cmdChildNodes;
            cmd.Parameters(0).Value = node.dataKey();
            ado::Recordset rs = cmd.Execute();
            // The columns are looked up before the first node is added, so a missing one leaves no
            // half-filled level. An empty result skips the lookup.
            if (!rs.IsEOF()) {
                const ChildColumns columns(rs);
                for (; !rs.IsEOF(); rs.MoveNext())
                    addChildNode(m_tree, node, rs, columns);
            }
        } catch (const platform::ComError &error) {
            // A column missing from the rows ends the level quietly.
            if (error.Number != ado::adErrItemNotFound) {
                // The line after the catch block is not reached when the error is passed on, so
                // painting has to be restored here as well.
                redrawUnlessBusy();
                throw;
            }
        }
        redrawUnlessBusy();
    });
}

void TreeLoader::treMemo_Expand(const TreeNode &node)
{
    // Nodes that are already there are kept; reading them again would add the same keys twice.
    if (isFolderLike(node) && node.children() == 0)
        LoadChildNodes(node);
}

void TreeLoader::treMemo_Collapse(const TreeNode &node)
{
    PassOver([&] {
        if (node.children() > 0) {
            m_tree.setRedraw(false);
            while (const TreeNode child = node.firstChild())
                m_tree.remove(child);
            // Without child nodes the button would have nothing to stand for; on demand it stays,
            // so that the folder can be opened and read again.
            node.setExpandButtonMode(platform::TreeExpandButton::OnDemand);
            node.setExpanded(false);
        }
        // The root never stays closed: closing it reads its first level again.
        if (node == m_tree.firstNode())
            node.setExpanded(true);
    });
    // Stands outside the step so that painting returns even if removing the nodes failed.
    redrawUnlessBusy();
}

bool TreeLoader::mayRead(const QString &folderId) const
{
    if (!m_session.IsSQLDB)
        return true;
    ado::Command &count = *m_session.Commands.cmdRightsCount;
    count.Parameters(0).Value = folderId;
    const ado::Recordset counted = count.Execute();
    // The rights query is needed only if the folder has rights rows at all. With a count of 0 the
    // folder is readable; with 2 rows it is readable if cmdRights returns at least one.
    if (counted.IsEOF() || counted.Value(0).toInt() <= 0)
        return true; // no rights rows: everybody may read
    ado::Command &rights = *m_session.Commands.cmdRights;
    rights.Parameters(0).Value = folderId;
    return !rights.Execute().IsEOF();
}

void TreeLoader::ExpandBranch(const TreeNode &node)
{
    // Opening comes first because it is what reads the children the loop then walks through.
    // Folders the user may not read stay closed, and so does what lies below them.
    node.setExpanded(true);
    for (TreeNode child = node.firstChild(); child; child = child.next()) {
        if (child.picture() < EmptyBinPicture && mayRead(child.dataKey()))
            ExpandBranch(child);
    }
}

void TreeLoader::AllNodesExpands()
{
    PassOver([&] {
        const TreeNode selected = m_tree.selectedNode();
        if (!selected)
            return;
        ExpandBranch(selected);
        // The selection is fetched again after the expansion and scrolled into view, since the new
        // nodes may have pushed it out of sight.
        if (const TreeNode again = m_tree.selectedNode())
            again.ensureVisible();
        if (m_hooks.UpdateToolbar)
            m_hooks.UpdateToolbar();
    });
}

} // namespace qx
