// The commands of the tree category, run on the current element of one memo window.
#pragma once

#include <QString>

#include <utility>

namespace qx::platform {
class CommandTool;
class TreeView;
} // namespace qx::platform

namespace qx {

struct MemoSession;
struct MemoTreeHooks;
class ElementDeletion;
class ElementMover;
class ElementRename;
class NewElement;
class TreeLoader;

class TreeCommands final
{
public:
    TreeCommands(MemoSession &session,
                 platform::TreeView &tree,
                 const MemoTreeHooks &hooks,
                 TreeLoader &loader,
                 NewElement &newElement,
                 ElementRename &rename,
                 ElementDeletion &deletion,
                 ElementMover &mover);

    // Runs the command key (compared exactly); tool is the command's tool where the caller
    // has one (the colour commands read its value). Keys outside the tree's vocabulary do
    // nothing. Failures are reported as "TreeCmd".
    void EditTree(const QString &key, platform::CommandTool *tool = nullptr);

    // The grid cell kept across a reload, moved inside a grid of columns x rows (at least 1, 1).
    static std::pair<int, int> ClampGridCell(std::pair<int, int> cell, std::pair<int, int> size);

private:
    bool memoChange() const;
    void newElement(const QString &wasNeu);
    void expand();
    void collapse();
    void refresh();
    void rememberStartElement();
    void setTag(const QString &key);

    MemoSession &m_session;
    platform::TreeView &m_tree;
    const MemoTreeHooks &m_hooks;
    TreeLoader &m_loader;
    NewElement &m_newElement;
    ElementRename &m_rename;
    ElementDeletion &m_deletion;
    ElementMover &m_mover;
};

} // namespace qx
