// The back-and-forward history of the elements opened in one memo window.
#pragma once

#include <platform/treeview/TreeNode.h>

#include <QList>
#include <QString>

namespace qx::platform {
class CommandTool;
class TreeView;
} // namespace qx::platform

namespace qx {

struct MemoSession;
struct MemoTreeHooks;
class TreeNavigator;

struct HistoryEntry
{
    QString Key;  // the element id (the node's data key)
    QString Text; // the node's text when recorded, refreshed on jumps and renames
};

// Entries run oldest first; NodeHistoriePointer is the current one. Neighbours recorded by
// AddEntry never share a key; the list has no length limit.
class clsNodeHistorie final
{
public:
    clsNodeHistorie(MemoSession &session,
                    platform::TreeView &tree,
                    const MemoTreeHooks &hooks,
                    TreeNavigator &navigator);

    int NodeHistoriePointer = 0;

    void Init(const platform::TreeNode &FirstNode);
    void AddEntry(const platform::TreeNode &Node);
    void RenameHisNode(const QString &sKey, const QString &NewTxt);
    // Cuts the history after entry NeueGrenze (>= 0), which becomes the current one.
    void setIUBound(int NeueGrenze);
    void Jump2Node(int Go2HistoriePointer);
    // Fills the drop-down list of "hisBack" or "hisForw".
    void FillSplitMenu(platform::CommandTool *Command);
    void RefreshButtonState();

    int upperBound() const { return int(m_entries.size()) - 1; }
    const HistoryEntry &entry(int index) const { return m_entries.at(index); }

private:
    void enableTool(const QString &key, bool enabled) const;

    MemoSession &m_session;
    platform::TreeView &m_tree;
    const MemoTreeHooks &m_hooks;
    TreeNavigator &m_navigator;
    QList<HistoryEntry> m_entries{HistoryEntry{}};
    bool m_jumpRunning = false;
};

} // namespace qx
