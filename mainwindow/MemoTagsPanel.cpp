/*
 * Lets the tags panel work on one memo window without knowing it. Create builds the panel and
 * gives it a host, which forwards the panel's requests to the window's session, tree and panes,
 * and takes the command bars and picture properties from the main window.
 */
#include "MemoTagsPanel.h"

#include "frmMDI.h"

#include <features/details/TagsPanelHost.h>
#include <features/details/sidTag.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/TreePictures.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QPointer>

namespace qx {

namespace {

class MemoWindowTagsHost final : public TagsPanelHost
{
public:
    // The main window is held by a guarded pointer and may go first; its bars and properties then
    // read as null. The memo window is a plain reference, so it must outlive the host and with it
    // the panel that owns the host.
    MemoWindowTagsHost(frmMDI &main, frmMemo &window)
        : m_main(&main)
        , m_window(window)
    {}

    MemoSession &session() override { return m_window; }
    platform::CommandBars *mainBars() override { return m_main ? m_main->Dock : nullptr; }
    const platform::PropertyBag *programBag() override
    {
        return m_main ? m_main->TreePicsProps.get() : nullptr;
    }
    QIcon treePicture(int number) override { return TreePictures::picture(number); }
    bool hasUnsavedChanges() override { return m_window.hasUnsavedChanges(); }
    bool MemoChange() override { return m_window.MemoChange(m_window.aktNode); }
    bool Jump2TreeNode(const QString &elementId) override
    {
        return m_window.Jump2TreeNode(elementId);
    }
    void ShowTreePathStatus() override
    {
        // An element without a node in the tree leaves the path status as it is.
        if (const platform::TreeNode node = m_window.treMemo->node(m_window.aktNode.Key))
            m_window.memoTree().ShowTreePathStatus(node);
    }
    void ShowTreeTab() override { m_window.ShowTreeTab(); }
    void ShowElementsInRecordControlGroup(const QString &ids) override
    {
        m_window.ShowElementsInRecordControlGroup(ids);
    }
    void setTreeRedraw(bool on) override { m_window.treMemo->setRedraw(on); }
    void setSidePaneTitle(const QString &title) override
    {
        if (platform::Pane *pane = m_window.Panes->FindPane(MemoWindowPanes::SidePaneId))
            pane->setTitle(title);
    }

private:
    QPointer<frmMDI> m_main;
    frmMemo &m_window;
};

} // namespace

namespace MemoTagsPanel {

QWidget *Create(frmMDI &main, frmMemo &window)
{
    return new sidTag(std::make_unique<MemoWindowTagsHost>(main, window));
}

} // namespace MemoTagsPanel
} // namespace qx
