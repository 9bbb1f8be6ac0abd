// Every pane of the memo window shows all of its tabs, in full and inside the window, at the
// window's smallest size and at the size of the screen: docked, auto-hidden and slid out, and
// pinned again.
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/docking/TabBar.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::MemoWindowPanes;

namespace {

// Brings the running program into one combination of window size and details pane state per case,
// then measures the visible tabs against their bar and the main window. GoogleTest builds a new
// fixture, and with it a new program, for each case. The test sizes the window first, reaches the
// pane state by clicking the memo window's buttons, and collects complaints from cutTabs(), whose
// empty list means that everything fits. It measures again after switching to the other size,
// without touching the pane in between.
enum class WindowSize { Minimum, FullScreen };
// AutoHidden needs no click: the test relies on the pane starting that way and asserts it. A slid
// out pane still counts as auto-hidden, so IsAutoHidden() is expected to be false for Pinned
// alone.
enum class DetailsState { AutoHidden, SlidOut, Pinned };

struct Case
{
    const char *name;
    WindowSize size;
    DetailsState details;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Case. It makes a failure show the case's name instead of the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class PanesFit : public ::testing::TestWithParam<Case>
{
protected:
    frmMemo &memo() const { return program.memoWindow(); }
    platform::Pane &details() const { return *memo().Panes->FindPane(DetailsPaneId); }

    // Pending events are handled before returning, so that layout work posted by the click can run
    // before the caller measures anything.
    void click(QWidget *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }

    void sizeWindow(WindowSize size)
    {
        QWidget &window = program.mainWindow();
        // Width and height are raised separately: a hint of 800x500 with a set minimum of 900x400
        // gives 900x500.
        if (size == WindowSize::Minimum)
            window.resize(window.minimumSizeHint().expandedTo(window.minimumSize()));
        else
            window.resize(QGuiApplication::primaryScreen()->size());
        QCoreApplication::processEvents();
    }

    void putDetails(DetailsState state)
    {
        if (state == DetailsState::Pinned)
            click(memo().SideChoiceDock);
        else if (state == DetailsState::SlidOut)
            click(memo().SideChoice);
        QCoreApplication::processEvents();
    }

    // Each tab of each tab bar shown in the memo window: its caption in full, within its bar
    // (not under the bar's scroll arrows) and within the window.
    QStringList cutTabs() const
    {
        QStringList cut;
        const QWidget &window = program.mainWindow();
        const QRect inWindow = window.rect();
        for (QTabBar *bar : memo().findChildren<QTabBar *>()) {
            // Not a pane's: the memo tab bar scrolls through any number of open memos.
            if (bar == memo().tabMemos)
                continue;
            // The tab bar of docks tabbed together shows only with two of them open.
            if (!bar->isVisible() || bar->visibleRegion().isEmpty())
                continue;
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                // tabRect() is in the bar's own coordinates, so it is compared with the bar
                // directly and mapped before it is compared with the window.
                const QRect tab = bar->tabRect(i);
                const QString name = bar->objectName() + u'/' + bar->tabText(i);
                // The bare text width, without padding: a 60 pixel caption in a 58 pixel tab is
                // reported as shortened. This is checked for RoundedNorth bars only, where the
                // caption runs along the tab's width.
                const int needed = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
                const QRect shown(bar->mapTo(&window, tab.topLeft()), tab.size());
                // QRect::right() is left + width - 1, hence the strict comparison: a tab at 0 that
                // is 100 wide has right() 99 and just fits a bar of width 100. A bar scrolled
                // forward gives its first tabs a negative left.
                const bool across = tab.left() >= 0 && tab.right() < bar->width();
                if (!across || shown.left() < 0 || shown.right() > inWindow.right())
                    cut << name
                                    + u" outside: %1,%2 %3x%4 in %5x%6"_s.arg(shown.x())
                                              .arg(shown.y())
                                              .arg(shown.width())
                                              .arg(shown.height())
                                              .arg(bar->width())
                                              .arg(bar->height());
                else if (bar->shape() == QTabBar::RoundedNorth && tab.width() < needed)
                    cut << name + u" shortened"_s;
            }
        }
        return cut;
    }

    // Mutable, so that the const helpers above can use it as a non-const object.
    mutable test::RunningProgram program;
};

TEST_P(PanesFit, EveryTabOfEveryPaneIsShownInFullInsideTheWindow)
{
    sizeWindow(GetParam().size);
    putDetails(GetParam().details);
    ASSERT_EQ(details().IsAutoHidden(), GetParam().details != DetailsState::Pinned);
    // Hidden at the edge, the pane has no area of its own to check; its tabs are still covered by
    // cutTabs().
    if (GetParam().details != DetailsState::AutoHidden) {
        ASSERT_TRUE(memo().fDetails->isVisible());
        const QRect pane(memo().fDetails->mapTo(&program.mainWindow(), QPoint()),
                         memo().fDetails->size());
        EXPECT_TRUE(program.mainWindow().rect().contains(pane))
                << pane.x() << "," << pane.y() << " " << pane.width() << "x" << pane.height();
    }
    const QStringList cut = cutTabs();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();

    // The window resized afterwards keeps them so.
    sizeWindow(GetParam().size == WindowSize::Minimum ? WindowSize::FullScreen
                                                      : WindowSize::Minimum);
    const QStringList cutAfter = cutTabs();
    EXPECT_TRUE(cutAfter.isEmpty()) << cutAfter.join(u'\n').toStdString();
}

// The last argument turns each name into the test's suffix. GoogleTest wants these unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
        Panes,
        PanesFit,
        ::testing::Values(Case{"MinimumAutoHidden", WindowSize::Minimum, DetailsState::AutoHidden},
                          Case{"MinimumSlidOut", WindowSize::Minimum, DetailsState::SlidOut},
                          Case{"MinimumPinned", WindowSize::Minimum, DetailsState::Pinned},
                          Case{"FullAutoHidden", WindowSize::FullScreen, DetailsState::AutoHidden},
                          Case{"FullSlidOut", WindowSize::FullScreen, DetailsState::SlidOut},
                          Case{"FullPinned", WindowSize::FullScreen, DetailsState::Pinned}),
        [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
