// The tree column: the memo tree control with its MemoTree, its first filling that opens the
// start element, the opening of a node as the current element, the jump to an element by id,
// and the root opened again.
#pragma once

#include <memosession/MemoSession.h>

#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
class TreeNode;
class TreeView;
} // namespace qx::platform

namespace qx {

class MemoTree;

class MemoTreeColumn final
{
public:
    // What the column needs of its window.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The session's current element (set from the node) is opened.
        virtual void MyNodeClick(MemoNode &node, bool memoVisible) = 0;
    };

    // The tree control is made in parent; its MemoTree works on session.
    MemoTreeColumn(MemoSession &session, Host &host, QWidget *parent);
    ~MemoTreeColumn();
    MemoTreeColumn(const MemoTreeColumn &) = delete;
    MemoTreeColumn &operator=(const MemoTreeColumn &) = delete;

    platform::TreeView *view() const { return m_view; }
    MemoTree &memoTree() const { return *m_memoTree; }

    // The root, the start element (the one of the last run, unless the program was started on
    // something) opened, and the recycle bin. A database without its root stops here: the
    // tree would show an empty root.
    void fill();
    // The node's element becomes current, goes into the node history and opens.
    void openTreeNode(const platform::TreeNode &node, bool memoVisible);
    // Selects and opens an element by its id, loading its path; true when its node was found.
    bool Jump2TreeNode(const QString &sMemoID);
    // Opens the root and reads the tree below it again.
    void reopenTreeRoot();
    bool isRootSelected() const;

private:
    void openStartElement();

    MemoSession &m_session;
    Host &m_host;
    platform::TreeView *m_view = nullptr;
    std::unique_ptr<MemoTree> m_memoTree;
};

} // namespace qx
