// The details pane at the right edge of the memo window, docked or auto-hidden behind its strip.
#include "MemoDetailsPane.h"

#include "MemoWindowPanes.h"
#include "SidePanelPlaceholder.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/docking/StripButton.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::twipsToPixels;

namespace {

using namespace MemoWindowPanes;

const QString DetailsPlacementDefault = u"0|1|1|0|0|3000|3000"_s;
constexpr int DetailsPaneHeight = 200;
// The side strip's upper button is as high as the tab bar beside it.
constexpr int StripTopHeight = 23;

// The panel's own button that hides the details pane.
QWidget *panelSideChoiceDock(QWidget *panel)
{
    return panel ? panel->findChild<QWidget *>(u"SideChoiceDock"_s) : nullptr;
}

} // namespace

QToolButton *MemoDetailsPane::stripToolButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // A click on them leaves the keyboard where it was (the original passed it on at once).
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

MemoDetailsPane::MemoDetailsPane(QMainWindow &window,
                                 platform::PaneHost &panes,
                                 std::function<void()> focusTree)
    : m_window(window)
    , m_panes(panes)
    , m_focusTree(std::move(focusTree))
{
    platform::Icons::mapToTheme(u"Memo.SideChoiceDock"_s, u"view-pin-symbolic"_s);
    SideChoiceDock = stripToolButton(u"SideChoiceDock"_s, &window);
    SideChoiceDock->setIcon(platform::Icons::picture(u"Memo.SideChoiceDock"_s));
    SideChoiceDock->setToolTip(u"Expand Memo-Details"_s);
    SideChoiceDock->setFixedHeight(StripTopHeight);
    connect(SideChoiceDock, &QToolButton::clicked, this, &MemoDetailsPane::SideChoiceDock_Click);

    SideChoice = new platform::StripButton(&window);
    SideChoice->setObjectName(u"SideChoice"_s);
    SideChoice->setText(u"Memo-Details"_s);
    // Pressed or not is the pane's state, not the click's.
    connect(SideChoice, &QToolButton::clicked, this, [this] {
        SideChoice->setChecked(!SideChoice->isChecked());
        SideChoice_Click();
    });
}

QWidget *MemoDetailsPane::panel(QWidget *plugged)
{
    if (plugged) {
        plugged->setObjectName(u"sidDetails"_s);
        m_panel = plugged;
        return plugged;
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
    connect(hide, &QToolButton::clicked, this, &MemoDetailsPane::HideDetailsPane);
    heading->addWidget(hide);
    layout->addLayout(heading);
    layout->addWidget(new SidePanelPlaceholder(
            u"Memo-Details"_s,
            u"Memo details"_s,
            u"The description, keywords, comments and hot key of the current element will be "
            u"shown here."_s,
            panel));
    m_panel = panel;
    return panel;
}

void MemoDetailsPane::place()
{
    const auto pixels = [](double twips) {
        return qRound(twips / platform::TwipsPerPixel);
    };
    const QStringList fields = Global::ReadSetting(u"QXDetailsProps"_s, DetailsPlacementDefault)
                                       .toString()
                                       .split(u'|');
    const auto field = [&](int i) {
        return i < fields.size() ? platform::vb::Val(fields.at(i)) : 0.0;
    };
    const int width = pixels(field(5) - field(3));
    m_detailsWidth = width;
    platform::Pane *details = m_panes.CreatePane(DetailsPaneId,
                                                 width,
                                                 DetailsPaneHeight,
                                                 platform::PaneDirection::Right);
    details->attach(m_panel);
    details->setTitle(u":: Memo-Details"_s);
    details->setTabCaption(u"Memo-Details"_s);
    details->setCaptionVisible(false);
    m_window.resizeDocks({details}, {width}, Qt::Horizontal);
    // The strip that stands for the auto-hidden pane at the window's right edge.
    QDockWidget *strip = m_panes.autoHideStrip(platform::PaneDirection::Right);
    auto *stripLayout = new QVBoxLayout(strip->widget());
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    stripLayout->addWidget(SideChoiceDock);
    stripLayout->addWidget(SideChoice, 1);
    if (fields.value(1) == u"1")
        details->Hide();
}

QDockWidget *MemoDetailsPane::dockedPane(int &width) const
{
    platform::Pane *details = m_panes.FindPane(DetailsPaneId);
    if (!details || details->IsAutoHidden() || m_detailsWidth <= 0)
        return nullptr;
    width = m_detailsWidth;
    return details;
}

void MemoDetailsPane::saveDetailsPlacement()
{
    // No setting is written once the settings object is gone (the program's very end).
    platform::Pane *details = m_panes.FindPane(DetailsPaneId);
    if (details && Global::Settings)
        GlobalStyling::SavePanePlacement(m_panes, *details, u"QXDetailsProps"_s);
}

void MemoDetailsPane::paneAction(platform::PaneAction Action, const platform::Pane &Pane)
{
    switch (Action) {
    case platform::PaneAction::SlidingBack:
    case platform::PaneAction::Deactivated:
        SideChoice->setChecked(false);
        break;
    case platform::PaneAction::SlidingOut:
    case platform::PaneAction::Activated:
        SideChoice->setChecked(Pane.IsAutoHidden());
        // The panel's hide button shows with the strip; it stays while the pane is docked too,
        // where it is the road into auto-hide mode.
        if (QWidget *hide = panelSideChoiceDock(m_panel); hide && SideChoiceDock->isVisible())
            hide->show();
        break;
    default:
        break;
    }
}

void MemoDetailsPane::SideChoice_Click()
{
    platform::IgnoreErrors([&] {
        platform::Pane *details = m_panes.FindPane(DetailsPaneId);
        if (!details)
            return;
        if (details->IsSlidOut()) {
            details->Hide();
            return;
        }
        if (QWidget *hide = panelSideChoiceDock(m_panel))
            hide->setFixedSize(SideChoiceDock->size());
        if (auto *searchBar = m_window.findChild<QToolBar *>(u"tbSuche"_s))
            searchBar->setFocus();
        // Out at once from the strip's button; the pane's own slides take their time.
        m_panes.setAnimationDelay(0);
        if (!details->IsAutoHidden())
            details->Hide();
        details->Select();
        m_panes.setAnimationDelay(platform::PaneHost::DefaultAnimationDelay);
    });
}

void MemoDetailsPane::SideChoiceDock_Click()
{
    platform::IgnoreErrors([&] {
        platform::Pane *details = m_panes.FindPane(DetailsPaneId);
        if (!details)
            return;
        m_focusTree();
        if (QWidget *hide = panelSideChoiceDock(m_panel)) {
            hide->setFixedSize(SideChoiceDock->size());
            hide->show();
        }
        // Docked at the width it slid out with.
        const QString placement = m_panes.placement(*details);
        const QStringList fields = placement.split(u'|');
        const int width = twipsToPixels(fields.value(5).toInt() - fields.value(3).toInt());
        m_panes.DockPane(*details, width, DetailsPaneHeight, platform::PaneDirection::Right);
        SideChoice->setChecked(false);
    });
}

void MemoDetailsPane::HideDetailsPane()
{
    platform::IgnoreErrors([&] {
        if (platform::Pane *details = m_panes.FindPane(DetailsPaneId))
            details->Hide();
    });
}

} // namespace qx
