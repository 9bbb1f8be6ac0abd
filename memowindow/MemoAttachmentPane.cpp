/*
 * Connects the attachment pane to a memo window through a host object that passes each request on
 * to the window or the main window's hooks.
 */
#include "MemoAttachmentPane.h"

#include "MemoWindowHooks.h"
#include "MemoWindowPanes.h"
#include "frmMemo.h"

#include <features/archive/AttachmentPaneHost.h>
#include <features/archive/sidAnhang.h>
#include <platform/docking/PaneHost.h>

namespace qx {

namespace {

class MemoWindowAttachmentHost final : public AttachmentPaneHost
{
public:
    // Keeps only a reference, so the window must outlive the host.
    explicit MemoWindowAttachmentHost(frmMemo &window)
        : m_window(window)
    {}

    MemoSession &session() override { return m_window; }
    void ViewFolder() override { m_window.ViewFolder(); }
    platform::Pane *attachmentPane() override
    {
        // Null as long as the window has no Panes.
        return m_window.Panes ? m_window.Panes->FindPane(MemoWindowPanes::AttachmentPaneId)
                              : nullptr;
    }
    platform::CommandBars *mainBars() override { return MemoWindowHooks::mainCommandBars(); }
    void mainCommandClick(platform::CommandTool &tool) override
    {
        // Without a hook set, the click does nothing.
        if (MemoWindowHooks::MainCommandClick)
            MemoWindowHooks::MainCommandClick(&tool);
    }
    void archAdd(const QString &file) override { m_window.archAdd(file); }

private:
    frmMemo &m_window;
};

} // namespace

namespace AttachmentPane {

sidAnhang *Create(frmMemo &window)
{
    // The pane owns its host but gets no parent here; the caller has to take it over.
    return new sidAnhang(std::make_unique<MemoWindowAttachmentHost>(window));
}

sidAnhang *Of(const frmMemo &window)
{
    return qobject_cast<sidAnhang *>(window.fAnhang.data());
}

void Attach(frmMemo &window)
{
    // This host lives only for the duration of the call.
    MemoWindowAttachmentHost host(window);
    Attach(host);
}

} // namespace AttachmentPane
} // namespace qx
