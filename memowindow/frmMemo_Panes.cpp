// The memo window's docking panes and the layout of its client area: the attachment strip at
// the bottom, the navigation column at the left that collapses behind a thin button, the
// details pane at the right, docked or auto-hidden behind a strip of its own, and the measures
// of the format bar that follow the free area between the panes.
#include "frmMemo.h"

#include "MemoPaneLayout.h"
#include "MemoWindowHooks.h"
#include "MemoWindowPanes.h"
#include "SidePanelPlaceholder.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/docking/StripButton.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

using namespace MemoWindowPanes;

const QString DetailsPlacementDefault = u"0|1|1|0|0|3000|3000"_s;
constexpr int DetailsPaneHeight = 200;
// The side strip's upper button is as high as the tab bar beside it.
constexpr int StripTopHeight = 23;
constexpr int RestoreButtonWidth = 7;

QToolButton *stripToolButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // A click on them leaves the keyboard where it was (the original passed it on at once).
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The panel's own button that hides the details pane.
QWidget *panelSideChoiceDock(QWidget *panel)
{
    return panel ? panel->findChild<QWidget *>(u"SideChoiceDock"_s) : nullptr;
}

} // namespace

void frmMemo::createPaneControls()
{
    platform::Icons::mapToTheme(u"Memo.SplitV"_s, u"go-previous-symbolic"_s);
    platform::Icons::mapToTheme(u"Memo.SplitVR"_s, u"go-next-symbolic"_s);
    platform::Icons::mapToTheme(u"Memo.SideChoiceDock"_s, u"view-pin-symbolic"_s);

    butSplitV = stripToolButton(u"butSplitV"_s, this);
    butSplitV->setIcon(platform::Icons::picture(u"Memo.SplitV"_s));
    butSplitV->setIconSize(QSize(10, 10));
    butSplitV->setToolTip(u"Hide Navigation"_s);
    connect(butSplitV, &QToolButton::clicked, this, &frmMemo::butSplitV_Click);

    butSplitVR = stripToolButton(u"butSplitVR"_s, this);
    butSplitVR->setIcon(platform::Icons::picture(u"Memo.SplitVR"_s));
    butSplitVR->setIconSize(QSize(RestoreButtonWidth, 12));
    butSplitVR->setToolTip(u"Show Navigation"_s);
    butSplitVR->setFixedWidth(RestoreButtonWidth);
    butSplitVR->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    butSplitVR->setAutoRaise(false);
    butSplitVR->hide();
    connect(butSplitVR, &QToolButton::clicked, this, &frmMemo::butSplitVR_Click);

    SideChoiceDock = stripToolButton(u"SideChoiceDock"_s, this);
    SideChoiceDock->setIcon(platform::Icons::picture(u"Memo.SideChoiceDock"_s));
    SideChoiceDock->setToolTip(u"Expand Memo-Details"_s);
    SideChoiceDock->setFixedHeight(StripTopHeight);
    connect(SideChoiceDock, &QToolButton::clicked, this, &frmMemo::SideChoiceDock_Click);

    SideChoice = new platform::StripButton(this);
    SideChoice->setObjectName(u"SideChoice"_s);
    SideChoice->setText(u"Memo-Details"_s);
    // Pressed or not is the pane's state, not the click's.
    connect(SideChoice, &QToolButton::clicked, this, [this] {
        SideChoice->setChecked(!SideChoice->isChecked());
        SideChoice_Click();
    });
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
    fDetails = MemoWindowHooks::CreateDetailsPanel ? MemoWindowHooks::CreateDetailsPanel(*this)
                                                   : nullptr;
    if (fDetails) {
        fDetails->setObjectName(u"sidDetails"_s);
        return;
    }
    // Until the details feature comes: its heading with the button that hides the pane.
    auto *panel = new QWidget;
    panel->setObjectName(u"sidDetails"_s);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(4, 0, 0, 0);
    auto *title = new QLabel(u":: Memo-Details"_s, panel);
    title->setObjectName(u"lblHead"_s);
    heading->addWidget(title, 1);
    QToolButton *hide = stripToolButton(u"SideChoiceDock"_s, panel);
    hide->setIcon(platform::Icons::picture(u"Memo.SideChoiceDock"_s));
    hide->setToolTip(u"Hide Memo-Details"_s);
    hide->setFixedHeight(StripTopHeight);
    connect(hide, &QToolButton::clicked, this, &frmMemo::HideDetailsPane);
    heading->addWidget(hide);
    layout->addLayout(heading);
    layout->addWidget(new SidePanelPlaceholder(
            u"Memo-Details"_s,
            u"Memo details"_s,
            u"The description, keywords, comments and hot key of the current element will be "
            u"shown here."_s,
            panel));
    fDetails = panel;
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
    NavPane = tree;

    const QStringList fields = Global::ReadSetting(u"QXDetailsProps"_s, DetailsPlacementDefault)
                                       .toString()
                                       .split(u'|');
    const auto field = [&](int i) {
        return i < fields.size() ? platform::vb::Val(fields.at(i)) : 0.0;
    };
    const int width = pixels(field(5) - field(3));
    m_detailsWidth = width;
    platform::Pane *details = Panes->CreatePane(DetailsPaneId,
                                                width,
                                                DetailsPaneHeight,
                                                platform::PaneDirection::Right);
    details->attach(fDetails);
    details->setTitle(u":: Memo-Details"_s);
    details->setTabCaption(u"Memo-Details"_s);
    details->setCaptionVisible(false);
    resizeDocks({details}, {width}, Qt::Horizontal);
    // The strip that stands for the auto-hidden pane at the window's right edge.
    QDockWidget *strip = Panes->autoHideStrip(platform::PaneDirection::Right);
    auto *stripLayout = new QVBoxLayout(strip->widget());
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    stripLayout->addWidget(SideChoiceDock);
    stripLayout->addWidget(SideChoice, 1);
    if (fields.value(1) == u"1")
        details->Hide();
    resizeDocks({tree}, {pixels(TreeWidth)}, Qt::Horizontal);
    tree->raise();
    // The text control fails beyond this width.
    rtfText->setMaximumWidth(MemoPaneLayout::TextEditorMaxWidth / platform::TwipsPerPixel);
}

void frmMemo::sizeDocks()
{
    QList<QDockWidget *> docks;
    QList<int> widths;
    if (platform::Pane *tree = Panes->FindPane(TreePaneId); tree && !isNavigationCollapsed()) {
        docks << tree;
        widths << qRound(double(TreeWidth) / platform::TwipsPerPixel);
    }
    if (platform::Pane *details = Panes->FindPane(DetailsPaneId);
        details && !details->IsAutoHidden() && m_detailsWidth > 0) {
        docks << details;
        widths << m_detailsWidth;
    }
    if (!docks.isEmpty())
        resizeDocks(docks, widths, Qt::Horizontal);
}

void frmMemo::saveDetailsPlacement()
{
    // No setting is written once the settings object is gone (the program's very end).
    platform::Pane *details = Panes->FindPane(DetailsPaneId);
    if (details && Global::Settings)
        GlobalStyling::SavePanePlacement(*Panes, *details, u"QXDetailsProps"_s);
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
            if (details)
                SideChoice->setChecked(false);
            break;
        case platform::PaneAction::SlidingOut:
        case platform::PaneAction::Activated:
            if (details) {
                SideChoice->setChecked(Pane->IsAutoHidden());
                // The panel's hide button shows with the strip; it stays while the pane is
                // docked too, where it is the road into auto-hide mode.
                if (QWidget *hide = panelSideChoiceDock(fDetails);
                    hide && SideChoiceDock->isVisible())
                    hide->show();
            }
            break;
        }
    });
}

void frmMemo::SideChoice_Click()
{
    platform::IgnoreErrors([&] {
        platform::Pane *details = Panes->FindPane(DetailsPaneId);
        if (!details)
            return;
        if (details->IsSlidOut()) {
            details->Hide();
            return;
        }
        if (QWidget *hide = panelSideChoiceDock(fDetails))
            hide->setFixedSize(SideChoiceDock->size());
        if (auto *searchBar = findChild<QToolBar *>(u"tbSuche"_s))
            searchBar->setFocus();
        // Out at once from the strip's button; the pane's own slides take their time.
        Panes->setAnimationDelay(0);
        if (!details->IsAutoHidden())
            details->Hide();
        details->Select();
        Panes->setAnimationDelay(platform::PaneHost::DefaultAnimationDelay);
    });
}

void frmMemo::SideChoiceDock_Click()
{
    platform::IgnoreErrors([&] {
        platform::Pane *details = Panes->FindPane(DetailsPaneId);
        if (!details)
            return;
        treMemo->setFocus();
        if (QWidget *hide = panelSideChoiceDock(fDetails)) {
            hide->setFixedSize(SideChoiceDock->size());
            hide->show();
        }
        // Docked at the width it slid out with.
        const QString placement = Panes->placement(*details);
        const QStringList fields = placement.split(u'|');
        const int width = twipsToPixels(fields.value(5).toInt() - fields.value(3).toInt());
        Panes->DockPane(*details, width, DetailsPaneHeight, platform::PaneDirection::Right);
        SideChoice->setChecked(false);
    });
}

void frmMemo::HideDetailsPane()
{
    platform::IgnoreErrors([&] {
        if (platform::Pane *details = Panes->FindPane(DetailsPaneId))
            details->Hide();
    });
}

// --- the navigation column ---------------------------------------------------------------------

bool frmMemo::isNavigationCollapsed() const
{
    return m_collapsedNavPane != 0;
}

void frmMemo::butSplitV_Click()
{
    if (isNavigationCollapsed())
        return;
    platform::Pane *tree = Panes->FindPane(TreePaneId);
    platform::Pane *side = Panes->FindPane(SidePaneId);
    if (!tree || !side)
        return;
    m_collapsedNavPane = NavPane ? NavPane->Id() : TreePaneId;
    tree->Close();
    side->Close();
    butSplitV->hide();
    butSplitVR->show();
}

void frmMemo::butSplitVR_Click()
{
    if (!isNavigationCollapsed())
        return;
    platform::Pane *front = Panes->FindPane(m_collapsedNavPane);
    platform::Pane *behind = Panes->FindPane(m_collapsedNavPane == TreePaneId ? SidePaneId
                                                                              : TreePaneId);
    if (!front || !behind)
        return;
    // Both open again, the one in front last.
    behind->Open();
    front->Open();
    NavPane = front;
    bringNavPaneToFront();
    resizeDocks({front}, {qRound(double(TreeWidth) / platform::TwipsPerPixel)}, Qt::Horizontal);
}

void frmMemo::bringNavPaneToFront()
{
    if (!NavPane)
        return;
    // A tab switch while the column is collapsed opens the column again.
    if (isNavigationCollapsed()) {
        m_collapsedNavPane = 0;
        butSplitVR->hide();
        butSplitV->show();
    }
    platform::Pane *tree = Panes->FindPane(TreePaneId);
    platform::Pane *side = Panes->FindPane(SidePaneId);
    platform::Pane *behind = NavPane == tree ? side : tree;
    NavPane->Open();
    if (behind)
        behind->hide();
    m_navigation->placeNavigationStrip(*NavPane);
}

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
        if (NavPane && PaneF->isVisible() && NavPane->isVisible() && !isNavigationCollapsed())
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
