/*
 * Builds a check-mark tree from the elements that FolderElements reads out of the database, one
 * level at a time. AddFirstNode sets the root, and LoadOnFirstExpand fills a node through
 * AddChildren when its caller reports that the node opens. The key of a node is the ID with which
 * its children are queried. New nodes start unchecked and take over a parent's mark afterwards.
 */
#include "ElementCheckTree.h"

#include "FolderAssembly.h"

#include <platform/runtime/Trap.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::ElementCheckTree {

using platform::TreeNode;

void AddFirstNode(platform::TreeView &tree,
                  const platform::TreeChecks &checks,
                  const QString &key,
                  const QString &text,
                  int picture,
                  const FolderElements::Source &source)
{
    // Picture 2 is below 10 and so means a folder, while 12 is a memo that shows 12 and, selected,
    // 13.
    const bool folder = picture < MemoPictures;
    const TreeNode first = tree.add(key,
                                    text,
                                    folder ? FolderPicture : picture,
                                    folder ? FolderPicture : picture + 1);
    if (folder)
        first.setExpandedPicture(OpenFolderPicture);
    if (const std::optional<int> colour = FolderElements::ColourOf(source, key))
        first.setForeColor(*colour);
    first.setTagPicture(checks.pictures().Unchecked);
    first.setExpandButtonMode(platform::TreeExpandButton::OnDemand);
    first.setExpanded(true);
}

void AddChildren(platform::TreeView &tree,
                 const platform::TreeChecks &checks,
                 const TreeNode &node,
                 const FolderElements::Source &source)
{
    // ChildrenOf returns its whole list before the first node is added, so a failing query leaves
    // the node empty and the next expand tries again.
    platform::Guard(u"Load elements"_s, [&] {
        for (const FolderElements::Element &e : FolderElements::ChildrenOf(source, node.key())) {
            const bool folder = FolderElements::IsFolder(e.Typ);
            const TreeNode child = tree.add(node,
                                            platform::TreeRelation::Child,
                                            e.ID,
                                            e.Titel,
                                            folder ? FolderPicture : e.Typ,
                                            folder ? FolderPicture : e.Typ + 1);
            child.setTagPicture(checks.pictures().Unchecked);
            if (folder) {
                child.setExpandedPicture(OpenFolderPicture);
                child.setExpandButtonMode(platform::TreeExpandButton::Kept);
            }
            if (e.Clr)
                child.setForeColor(*e.Clr);
        }
    });
}

void LoadOnFirstExpand(platform::TreeView &tree,
                       const platform::TreeChecks &checks,
                       const TreeNode &node,
                       const FolderElements::Source &source,
                       bool redrawAfter)
{
    if (node.children() > 0)
        return;
    tree.setRedraw(false);
    AddChildren(tree, checks, node, source);
    // The children were added unchecked, so a checked parent passes its mark down; a parent in
    // another state leaves them as they are.
    if (node.children() > 0 && checks.state(node) == checks.pictures().Checked)
        checks.setStateDeep(node, checks.pictures().Checked);
    tree.setRedraw(redrawAfter);
}

QString CaptionPath(const TreeNode &node)
{
    QStringList texts;
    // Climbs to the root and prepends: a memo two levels down gives three captions and two
    // separators, which FolderAssembly counts as depth 2.
    for (TreeNode at = node; at; at = at.parent())
        texts.prepend(at.text());
    return texts.join(FolderAssembly::PathSeparator);
}

} // namespace qx::ElementCheckTree
