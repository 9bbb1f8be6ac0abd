// The memo window's docking panes and the layout of its client area: the attachment strip at
// the bottom, the places of the navigation column at the left (MemoNavigation.h) and of the
// details pane at the right (MemoDetailsPane.h), and the measures of the format bar that
// follow the free area between the panes.
#include "frmMemo.h"

#include "MemoPaneLayout.h"
#include "MemoWindowHooks.h"
#include "MemoWindowPanes.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QDockWidget>
#include <QScopedValueRollback>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

using namespace MemoWindowPanes;

} // namespace

void frmMemo::createDetailsPaneButtons()
{
    m_detailsPane = new MemoDetailsPane(*this, *Panes, [this] { treMemo->setFocus(); });
    SideChoiceDock = m_detailsPane->sideChoiceDock();
    SideChoice = m_detailsPane->sideChoice();
}

void frmMemo::ViewFolder()
{
    if (MemoWindowHooks::ViewFolder)
        MemoWindowHooks::ViewFolder(*this);
}

void frmMemo::closeAttachmentPane()
{
    platform::IgnoreErrors([&] {
        if (platform::Pane *attachments = Panes->FindPane(AttachmentPaneId);
            attachments && !attachments->IsClosed())
            attachments->Close();
    });
}

void frmMemo::createPanes()
{
    fAnhang = MemoWindowHooks::CreateAttachmentPanel ? MemoWindowHooks::CreateAttachmentPanel(*this)
                                                     : nullptr;
    if (!fAnhang)
        fAnhang = new QWidget;
    fAnhang->setObjectName(u"sidAnhang"_s);
    createDetailsPane();
    platform::Pane *attachments = Panes->CreatePane(AttachmentPaneId,
                                                    Global::AttH,
                                                    Global::AttH,
                                                    platform::PaneDirection::Bottom);
    attachments->setTitle(u"Attachments"_s);
    attachments->setCaptionVisible(false);
    attachments->attach(fAnhang);
    // The attachment strip shows only while the current memo has attachments.
    attachments->Close();
}

void frmMemo::createDetailsPane()
{
    fDetails = m_detailsPane->panel(MemoWindowHooks::CreateDetailsPanel
                                            ? MemoWindowHooks::CreateDetailsPanel(*this)
                                            : nullptr);
}

void frmMemo::placePanes()
{
    const auto pixels = [](double twips) {
        return qRound(twips / platform::TwipsPerPixel);
    };
    platform::Pane *tree = Panes->CreatePane(TreePaneId,
                                             pixels(TreeWidth),
                                             0,
                                             platform::PaneDirection::Left);
    tree->attach(PanTree);
    tree->setTitle(u"Navigation"_s);
    tree->setCaptionVisible(false);
    platform::Pane *side = Panes->CreatePane(SidePaneId, 0, 0, platform::PaneDirection::Left);
    side->attach(m_navigation->sidePage());
    side->setTitle(u"Side Panel"_s);
    tabifyDockWidget(tree, side);
    side->Close();
    m_navigation->setNavPane(tree);

    m_detailsPane->place();
    resizeDocks({tree}, {pixels(TreeWidth)}, Qt::Horizontal);
    tree->raise();
    // The text control fails beyond this width.
    rtfText->setMaximumWidth(MemoPaneLayout::TextEditorMaxWidth / platform::TwipsPerPixel);
}

void frmMemo::sizeDocks()
{
    QList<QDockWidget *> docks;
    QList<int> widths;
    if (platform::Pane *tree = Panes->FindPane(TreePaneId);
        tree && !m_navigation->isNavigationCollapsed()) {
        docks << tree;
        widths << qRound(double(TreeWidth) / platform::TwipsPerPixel);
    }
    int detailsWidth = 0;
    if (QDockWidget *details = m_detailsPane->dockedPane(detailsWidth)) {
        docks << details;
        widths << detailsWidth;
    }
    if (!docks.isEmpty())
        resizeDocks(docks, widths, Qt::Horizontal);
}

// --- what the user does to the panes ------------------------------------------------------------

void frmMemo::Panes_PaneAction(platform::PaneAction Action,
                               platform::Pane *Pane,
                               platform::PaneContainer Target,
                               bool &Cancel)
{
    Q_UNUSED(Target)
    platform::IgnoreErrors([&] {
        const bool details = Pane && Pane->Id() == DetailsPaneId;
        switch (Action) {
        case platform::PaneAction::Closing:
            // No pane is closed by the user: its close button leads back to the tree.
            Cancel = true;
            ShowTreeTab();
            break;
        case platform::PaneAction::Docking:
            // Every pane keeps its place (the navigation panes share theirs), nothing floats
            // and nothing is tabbed onto another pane.
            Cancel = true;
            break;
        case platform::PaneAction::SlidingBack:
        case platform::PaneAction::Deactivated:
        case platform::PaneAction::SlidingOut:
        case platform::PaneAction::Activated:
            if (details)
                m_detailsPane->paneAction(Action, *Pane);
            break;
        }
    });
}

// --- the navigation column ---------------------------------------------------------------------

// --- the layout of the client area -------------------------------------------------------------

void frmMemo::PaneResizeErzwingen()
{
    platform::IgnoreErrors([&] {
        const QRect area = Panes->ClientRect();
        Panes_ClientAreaChanged(pixelsToTwips(area.left()),
                                pixelsToTwips(area.top()),
                                pixelsToTwips(area.right() + 1),
                                pixelsToTwips(area.bottom() + 1));
    });
}

void frmMemo::Panes_ClientAreaChanged(int Left, int Top, int Right, int Bottom)
{
    Q_UNUSED(Top)
    Q_UNUSED(Right)
    Q_UNUSED(Bottom)
    // The layout's own changes (the search box's width) come back through the same event.
    if (m_layingOut)
        return;
    const QScopedValueRollback guard(m_layingOut, true);
    // The navigation column's width follows the user's resizing; a collapsed column keeps the
    // width it had, and so does one whose window does not show its editor area yet (the docks
    // take all the room until then).
    platform::IgnoreErrors([&] {
        platform::Pane *NavPane = m_navigation->navPane();
        if (NavPane && PaneF->isVisible() && NavPane->isVisible()
            && !m_navigation->isNavigationCollapsed())
            TreeWidth = pixelsToTwips(NavPane->width());
    });
    platform::IgnoreErrors([&] { layoutFormatBar(Left); });
}

void frmMemo::layoutFormatBar(int a)
{
    if (platform::CommandBar *bar = DockFormat->bar(u"tbSuche"_s)) {
        platform::CommandEntry *entry = bar->entry(u"cboSuch"_s);
        if (QWidget *box = entry ? DockFormat->widgetOf(entry) : nullptr) {
            const int width = twipsToPixels(MemoPaneLayout::SearchBoxWidth(a));
            if (box->minimumWidth() != width || box->maximumWidth() != width)
                box->setFixedWidth(width);
        }
    }
    const auto *searchBar = findChild<QToolBar *>(u"tbSuche"_s);
    platform::CommandTool *save = DockFormat->tool(u"Save"_s);
    if (!searchBar || !save)
        return;
    const platform::ToolStyle style
            = MemoPaneLayout::SaveToolStyle(pixelsToTwips(searchBar->sizeHint().width()),
                                            CurrentFormatBarWidth,
                                            pixelsToTwips(width()),
                                            DokLockMode);
    if (save->Style() != style)
        save->setStyle(style);
}

} // namespace qx
