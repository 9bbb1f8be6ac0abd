// Tri-state check marks on the nodes of a TreeView: checking a node checks everything loaded
// below it, and each ancestor shows whether all, some or none of its children are checked.
#pragma once

#include "TreeView.h"

#include <QIcon>

namespace qx::platform {

// The mark of a node is its tag picture, so it is drawn beside the node's own picture and
// stays with the node; the three picture numbers are the caller's.
class TreeChecks final
{
public:
    struct Pictures
    {
        int Unchecked = 20;
        int Partly = 21;
        int Checked = 22;
    };

    explicit TreeChecks(Pictures pictures)
        : m_pictures(pictures)
    {}

    const Pictures &pictures() const { return m_pictures; }
    // The check picture a node shows (a node without one counts as unchecked).
    int state(const TreeNode &node) const;
    // The node and every loaded node below it.
    void setStateDeep(const TreeNode &node, int picture) const;
    // Unchecked or partly checked becomes checked, checked becomes unchecked, for the node and
    // its loaded descendants; then each ancestor up to the top follows its children.
    void toggle(const TreeNode &node) const;

    // A check box as the style draws it, for a tree's picture source: Qt::Checked,
    // Qt::PartiallyChecked or Qt::Unchecked.
    static QIcon Picture(Qt::CheckState state);
    // A tree's picture source: the three check boxes at their numbers, every other number the
    // program's picture "Img" + number.
    static TreePictureSource PictureSource(Pictures pictures);

private:
    void updateAncestors(const TreeNode &node, int picture) const;

    Pictures m_pictures;
};

} // namespace qx::platform
