/*
 * Builds the memo tree control with its MemoTree, fills it and passes opened nodes on to the
 * window. Construction only makes the parts; fill() then sets up the root, opens the start element
 * and adds the recycle bin, in that order. A node opened through openTreeNode becomes the
 * session's current element, enters the history and then goes to the host. Jumps by id are left to
 * MemoTree.
 */
#include "MemoTreeColumn.h"

#include "MemoWindowHooks.h"
#include "TreePictures.h"

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSessionSetup.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

MemoTreeColumn::MemoTreeColumn(MemoSession &session, Host &host, QWidget *parent)
    : m_session(session)
    , m_host(host)
{
    m_view = new platform::TreeView(parent);
    m_view->setObjectName(u"treMemo"_s);
    m_view->setHeaderHidden(true);
    m_view->setPictureSource(&TreePictures::picture);
    // The first window of a run reads the tags files; each gets the pictures.
    if (MemoWindowHooks::LoadTreePics)
        MemoWindowHooks::LoadTreePics(*m_view);
    m_memoTree = std::make_unique<MemoTree>(session, *m_view);
}

MemoTreeColumn::~MemoTreeColumn() = default;

void MemoTreeColumn::fill()
{
    MemoSessionSetup::RootTitle(m_session);
    // Redrawing stays off until the bin is in place, so the steps in between are not painted.
    m_view->setRedraw(false);
    m_memoTree->InitRoot();
    openStartElement();
    m_memoTree->AddBinNode();
    m_memoTree->SetTrashState();
    m_view->setRedraw(true);
}

void MemoTreeColumn::openStartElement()
{
    const QString &lastKey = m_session.MerkeLastDataKey;
    if (lastKey.isEmpty() || !Global::StartArgument.isEmpty()) {
        openTreeNode(m_view->selectedNode(), true);
        return;
    }
    const bool found = m_memoTree->Jump2TreeNode(lastKey);
    // The jump's result alone is not enough: the start element is also forgotten when the
    // selection ended on another node. Keys are compared without regard to case.
    const QString selectedKey = m_view->selectedNode().dataKey();
    m_view->Tag.clear();
    if (!found || selectedKey.compare(lastKey, Qt::CaseInsensitive) != 0)
        MemoSessionSetup::ForgetStartElement(m_session);
}

bool MemoTreeColumn::Jump2TreeNode(const QString &sMemoID)
{
    const bool found = m_memoTree->Jump2TreeNode(sMemoID);
    m_view->Tag.clear();
    return found;
}

void MemoTreeColumn::openTreeNode(const TreeNode &node, bool memoVisible)
{
    if (!node)
        return;
    // The host receives a reference to this session element, so it must be filled before the call.
    m_session.aktNode = MemoTreeNodes::toMemoNode(node);
    m_memoTree->NodeHistorie().AddEntry(node);
    m_host.MyNodeClick(m_session.aktNode, memoVisible);
}

void MemoTreeColumn::reopenTreeRoot()
{
    const TreeNode root = m_view->firstNode();
    m_view->setSelectedNode(root);
    openTreeNode(root, true);
    m_memoTree->EditTree(u"Refresh"_s);
}

bool MemoTreeColumn::isRootSelected() const
{
    const TreeNode selected = m_view->selectedNode();
    return selected && selected.dataKey() == MemoSchema::RootID;
}

} // namespace qx
