// The folder list's side of the window: what the list asks of it.
#include "frmMemo.h"

#include "MemoWindowPanes.h"

#include <platform/docking/PaneHost.h>
#include <platform/reportlist/ReportList.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

// Hands the folder list the parts of the window it works with. Being nested in frmMemo, it may use
// the window's private members; it keeps only a reference, so the window must outlive it.
class frmMemo::FolderListHost final : public MemoFolderList::Host
{
public:
    explicit FolderListHost(frmMemo &window)
        : m_w(window)
    {}

    MemoSession &session() override { return m_w; }
    QWidget &form() override { return m_w; }
    platform::CommandBars &commands() override { return *m_w.DockFormat; }
    platform::TreeView &tree() override { return *m_w.treMemo; }
    NewElement &newElement() override { return m_w.memoTree().newElement(); }

    platform::Pane *attachmentPane() override
    {
        return m_w.Panes->FindPane(MemoWindowPanes::AttachmentPaneId);
    }

    void openCollapsedRoot() override
    {
        // An empty tree has no first node; the window's current node then stays as it was.
        const platform::TreeNode root = m_w.treMemo->firstNode();
        if (!root)
            return;
        // aktNode and the tree's selection are set together before the collapse, so that both name
        // the root when MyNodeClick opens it.
        m_w.aktNode = MemoTreeNodes::toMemoNode(root);
        m_w.treMemo->setSelectedNode(root);
        m_w.memoTree().EditTree(u"Collapse"_s);
        m_w.MyNodeClick(m_w.aktNode, true);
    }

    // Does the first half of openCollapsedRoot: the root becomes current and selected, but nothing
    // is collapsed and MyNodeClick is not called.
    void selectRoot() override
    {
        const platform::TreeNode root = m_w.treMemo->firstNode();
        if (root) {
            m_w.aktNode = MemoTreeNodes::toMemoNode(root);
            m_w.treMemo->setSelectedNode(root);
        }
    }

    void showListPage() override { m_w.showPage(m_w.rctAuswahl); }
    void openTreeNode(const platform::TreeNode &node, bool memoVisible) override
    {
        m_w.m_treeColumn->openTreeNode(node, memoVisible);
    }
    bool jumpToElement(const QString &elementId) override { return m_w.Jump2TreeNode(elementId); }
    int navigationTab() const override { return m_w.m_navigation->currentTab(); }
    // Tabs count from 1 and the array from 0: tab 1 is element 0. A tab below 1 must not be
    // passed, as the unsigned index would wrap round.
    QWidget *sidePanel(int tab) const override { return m_w.SidePanels()[size_t(tab - 1)]; }
    void ShowTreeTab() override { m_w.ShowTreeTab(); }
    void NodesMoveCopy(bool doMove) override { m_w.NodesMoveCopy(doMove); }
    void SelRowsDelete(const QList<SelectionDeletion::Row> &rows) override
    {
        m_w.SelRowsDelete(rows);
    }
    void dropMemoDatabase(const QMimeData *Data, int &Effect) override
    {
        m_w.dropMemoDatabase(Data, Effect);
    }

private:
    frmMemo &m_w;
};

void frmMemo::createFolderList(QWidget *parent)
{
    // The host comes first because the list is built on a reference to it. rctAuswahl is just a
    // shortcut to the list that m_folderList provides.
    m_folderListHost = std::make_unique<FolderListHost>(*this);
    m_folderList = std::make_unique<MemoFolderList>(*m_folderListHost, parent);
    rctAuswahl = m_folderList->list();
}

} // namespace qx
