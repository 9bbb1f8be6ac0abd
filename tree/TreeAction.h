// The base of the memo tree's actions: the memo window's session, its tree and its hooks, which
// each of them works on, and what some of them need besides.
#pragma once

#include <functional>

namespace qx::platform {
class TreeView;
}

namespace qx {

struct MemoSession;
struct MemoTreeHooks;
class clsNodeHistorie;

class TreeAction
{
public:
    TreeAction(MemoSession &session, platform::TreeView &tree, const MemoTreeHooks &hooks)
        : m_session(session)
        , m_tree(tree)
        , m_hooks(hooks)
    {}

protected:
    MemoSession &m_session;
    platform::TreeView &m_tree;
    const MemoTreeHooks &m_hooks;
};

// An action that reads the current folder again when it is done.
class RefreshingTreeAction : public TreeAction
{
public:
    // refresh: the tree command "Refresh", which reads the current folder again.
    RefreshingTreeAction(MemoSession &session,
                         platform::TreeView &tree,
                         const MemoTreeHooks &hooks,
                         std::function<void()> refresh)
        : TreeAction(session, tree, hooks)
        , m_refresh(std::move(refresh))
    {}

protected:
    std::function<void()> m_refresh;
};

// An action that keeps the history of visited nodes in step with the tree.
class HistoryTreeAction : public TreeAction
{
public:
    HistoryTreeAction(MemoSession &session,
                      platform::TreeView &tree,
                      const MemoTreeHooks &hooks,
                      clsNodeHistorie &history)
        : TreeAction(session, tree, hooks)
        , m_history(history)
    {}

protected:
    clsNodeHistorie &m_history;
};

} // namespace qx
