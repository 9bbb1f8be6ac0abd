/*
 * Exercises dockable panes against a real QMainWindow: which places a pane may take, how closing
 * is asked about, how a placement is written to text and restored, and how an auto-hidden pane
 * slides out of its strip. Two fixtures own a window and a host, and listen to the host's Action
 * signal. One answers it by setting the cancel flag, the other records the sequence of actions.
 * Placement texts hold seven fields separated by bars: floating flag, auto-hide flag, number,
 * left, top, right and bottom. Tests that depend on layout or focus show the window first and let
 * pending events run before they measure.
 */
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

struct Window
{
    // The handler is connected before a test creates a pane, because CreatePane itself asks about
    // containers and a later connection would miss those questions.
    Window()
    {
        window.setCentralWidget(new QLabel);
        QObject::connect(&host,
                         &PaneHost::Action,
                         &host,
                         [this](PaneAction action, Pane *, PaneContainer container, bool &cancel) {
                             // Closing is counted and answered from refuseClose. Other actions are
                             // judged by their container, and cancel is left untouched unless that
                             // container is on the refused list.
                             if (action == PaneAction::Closing) {
                                 ++closings;
                                 cancel = refuseClose;
                             } else if (refusedContainers.contains(int(container))) {
                                 cancel = true;
                             }
                         });
    }
    QMainWindow window;
    // Declared after window because it is built from a reference to it. Members are destroyed in
    // reverse order, so the host goes before its window.
    PaneHost host{window};
    QList<int> refusedContainers;
    bool refuseClose = false;
    int closings = 0;
};

} // namespace

TEST(PaneHost, RefusedContainersAreKeptFromThePane)
{
    Window w;
    // Must be filled before CreatePane, since the answers given there decide the pane's allowed
    // areas. With top and bottom refused, left and right remain.
    w.refusedContainers = {int(PaneContainer::Tabbed),
                           int(PaneContainer::Top),
                           int(PaneContainer::Bottom)};
    Pane *pane = w.host.CreatePane(1, 180, 450, PaneDirection::Right);
    EXPECT_EQ(pane->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_TRUE(pane->features().testFlag(QDockWidget::DockWidgetFloatable));
    // Refusing the tabbed container shows up on the main window's dock options, not on the pane.
    EXPECT_FALSE(w.window.dockOptions().testFlag(QMainWindow::AllowTabbedDocks));
    // A number already in use yields the existing pane, even with another size and direction.
    EXPECT_EQ(w.host.CreatePane(1, 10, 10, PaneDirection::Left), pane);
    EXPECT_EQ(w.host.FindPane(1), pane);
    EXPECT_EQ(w.host.FindPane(2), nullptr);
}

TEST(PaneHost, UserCloseAsksAndMayBeRefusedWhileTheProgramClosesSilently)
{
    Window w;
    Pane *pane = w.host.CreatePane(1, 180, 450, PaneDirection::Right);
    w.window.show();
    // Close() is the program's own call and raises no Closing question, so the counter stays at 0.
    // QWidget's close(), used further down, does ask.
    pane->Close();
    EXPECT_EQ(w.closings, 0);
    EXPECT_TRUE(pane->IsClosed());
    pane->Select();
    EXPECT_FALSE(pane->IsClosed());
    // Set only after Select() has reopened the pane, so that the refusal is tested on an open one.
    w.refuseClose = true;
    pane->close(); // the title bar's close button
    EXPECT_EQ(w.closings, 1);
    EXPECT_FALSE(pane->IsClosed());
    EXPECT_TRUE(pane->isVisible());
    w.refuseClose = false;
    pane->close();
    EXPECT_TRUE(pane->IsClosed());
}

TEST(PaneHost, PlacementTextDescribesDockedAndFloatingPanes)
{
    Window w;
    Pane *pane = w.host.CreatePane(1, 180, 450, PaneDirection::Right);
    pane->attach(new QLabel(u"links"_s));
    w.window.resize(800, 600);
    w.window.show();
    const QStringList docked = w.host.placement(*pane).split(u'|');
    // An assertion that ends the test, because the fields are indexed right below and a shorter
    // list would be read out of bounds.
    ASSERT_EQ(docked.size(), 7);
    EXPECT_EQ(docked[0], u"0"_s);
    EXPECT_EQ(docked[4], u"300"_s);
    EXPECT_EQ(docked[6], u"4500"_s);
    // Compared as numbers, because as texts "900" would sort after "1200".
    EXPECT_GT(docked[5].toInt(), docked[3].toInt());

    ASSERT_TRUE(w.host.restorePlacement(*pane, u"1|0|1|1500|1500|4500|6000"_s));
    EXPECT_TRUE(pane->isFloating());
    const QStringList floating = w.host.placement(*pane).split(u'|');
    ASSERT_EQ(floating.size(), 7);
    EXPECT_EQ(floating[0], u"1"_s);
    EXPECT_EQ(floating[1], u"0"_s);

    // A floating frame is given and read back in pixels, border included.
    ASSERT_TRUE(w.host.restorePlacement(*pane, u"1|0|1|30|30|180|300"_s));
    // The text's right and bottom lie one past the last pixel, while a QRect built from two points
    // includes both. So 180 and 300 become 179 and 299, a frame of 150 by 270 pixels.
    EXPECT_EQ(pane->frameGeometry(), QRect(QPoint(30, 30), QPoint(179, 299)));
    EXPECT_EQ(w.host.placement(*pane), u"1|0|1|30|30|180|300"_s);
}

TEST(PaneHost, AFloatingPaneComesBackAtItsScreenPixels)
{
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
            {"the links pane's first place", u"1|0|1|30|30|180|300"_s},
            {"left of the primary screen", u"1|0|1|-1200|40|-900|400"_s},
            {"far on a second monitor", u"1|0|1|2500|100|2800|500"_s},
    };
    // Each case gets a fresh window, so a position restored by one cannot influence the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        Pane *pane = w.host.CreatePane(1, 180, 450, PaneDirection::Right);
        pane->attach(new QLabel(u"links"_s));
        w.window.resize(800, 600);
        w.window.show();
        ASSERT_TRUE(w.host.restorePlacement(*pane, c.text));
        EXPECT_EQ(w.host.placement(*pane), c.text);
    }
}

TEST(PaneHost, ADockedPlacementAlwaysCarriesTheFixedTopAndBottom)
{
    // The requested height varies while top and bottom must stay 300 and 4500, so a docked pane's
    // vertical fields do not follow its real height. The window is 1000 high to leave room for the
    // tallest case.
    for (const int height : {100, 450, 900}) {
        SCOPED_TRACE(height);
        Window w;
        Pane *pane = w.host.CreatePane(7, 180, height, PaneDirection::Right);
        pane->attach(new QLabel(u"details"_s));
        w.window.resize(800, 1000);
        w.window.show();
        const QStringList docked = w.host.placement(*pane).split(u'|');
        ASSERT_EQ(docked.size(), 7);
        EXPECT_EQ(docked[2], u"7"_s);
        EXPECT_EQ(docked[4], u"300"_s);
        EXPECT_EQ(docked[6], u"4500"_s);
    }
}

TEST(PaneHost, MalformedPlacementChangesNothing)
{
    Window w;
    Pane *pane = w.host.CreatePane(1, 180, 450, PaneDirection::Right);
    // One pane serves all the cases, which works because a refused text must leave it docked.
    // Among them are a text with six fields, one with a letter as its number, and one whose
    // floating flag is 7.
    for (const QString &text :
         {u""_s, u"1|0|1|30|30|180"_s, u"1|0|x|30|30|180|300"_s, u"7|0|1|30|30|180|300"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(w.host.restorePlacement(*pane, text));
        EXPECT_FALSE(pane->isFloating());
    }
}

namespace {

// A window with a right-hand pane holding a text box, and a box of its own in the client area.
struct AutoHideWindow
{
    AutoHideWindow()
    {
        client = new QLineEdit;
        window.setCentralWidget(client);
        pane = host.CreatePane(2, 200, 200, PaneDirection::Right);
        form = new QLineEdit;
        pane->attach(form);
        // With no animation delay the tests need only process pending events instead of waiting
        // for a slide to finish.
        host.setAnimationDelay(0);
        // Connected after the pane exists, so the questions asked during its creation are not
        // recorded.
        QObject::connect(&host,
                         &PaneHost::Action,
                         &host,
                         [this](PaneAction action, Pane *, PaneContainer, bool &) {
                             actions << int(action);
                         });
        window.resize(800, 600);
        window.show();
        // A widget has keyboard focus only in the active window, and the sliding tests depend on
        // focus moving between the two text boxes.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        // Drops whatever showing and activating the window reported, so each test starts from an
        // empty list.
        actions.clear();
    }
    QMainWindow window;
    PaneHost host{window};
    Pane *pane = nullptr;
    QLineEdit *form = nullptr;
    QLineEdit *client = nullptr;
    QList<int> actions;
};

} // namespace

TEST(PaneHost, AnAutoHiddenPaneSlidesOutBesideItsStripAndBackWhenTheUserWorksElsewhere)
{
    AutoHideWindow w;
    // Both widths are taken while the pane is still docked. They are the reference for the wider
    // client area and for the width of the pane when it slides out.
    const int dockedClientWidth = w.host.ClientRect().width();
    const int dockedWidth = w.pane->width();
    w.pane->Hide(); // docked: into auto-hide mode
    QApplication::processEvents();
    EXPECT_TRUE(w.pane->IsAutoHidden());
    EXPECT_FALSE(w.pane->IsSlidOut());
    EXPECT_FALSE(w.pane->isVisible());
    QDockWidget *strip = w.host.autoHideStrip(PaneDirection::Right);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_GT(w.host.ClientRect().width(), dockedClientWidth);

    w.pane->Select();
    QApplication::processEvents();
    EXPECT_TRUE(w.pane->IsSlidOut());
    EXPECT_TRUE(w.form->isVisible());
    // The form's parent is what slides out, so its geometry is measured rather than the pane's.
    const QRect shown = w.form->parentWidget()->geometry();
    // QRect::right() is the last pixel inside, so adding 1 gives the edge that must touch the
    // strip.
    EXPECT_EQ(shown.right() + 1, strip->geometry().left());
    EXPECT_EQ(shown.width(), dockedWidth);
    EXPECT_TRUE(w.form->hasFocus());
    // The order matters: the pane slides out first and is activated afterwards. On the way back it
    // is deactivated before it slides.
    EXPECT_EQ(w.actions, (QList<int>{int(PaneAction::SlidingOut), int(PaneAction::Activated)}));

    w.actions.clear();
    // Moving the focus to the client area is what sends the pane back, with no call on the pane
    // itself.
    w.client->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w.pane->IsSlidOut());
    EXPECT_FALSE(w.form->isVisible());
    EXPECT_TRUE(w.pane->IsAutoHidden());
    EXPECT_EQ(w.actions, (QList<int>{int(PaneAction::Deactivated), int(PaneAction::SlidingBack)}));

    // Hidden while out, it slides back and stays in its strip.
    w.pane->Select();
    w.pane->Hide();
    // Checked without processing events, so Hide() must have changed the state by the time it
    // returns.
    EXPECT_FALSE(w.pane->IsSlidOut());
    EXPECT_TRUE(w.pane->IsAutoHidden());
    EXPECT_TRUE(strip->isVisible());
}

TEST(PaneHost, DockingAgainGivesTheFormBackToTheDockAtItsWidth)
{
    AutoHideWindow w;
    w.pane->Hide();
    w.pane->Select();
    // The pane is docked straight from its slid-out state, when the form has to return from the
    // sliding parent to the dock widget.
    w.host.DockPane(*w.pane, 260, 200, PaneDirection::Right);
    QApplication::processEvents();
    EXPECT_FALSE(w.pane->IsAutoHidden());
    EXPECT_TRUE(w.pane->isVisible());
    EXPECT_EQ(w.pane->widget(), w.form);
    EXPECT_TRUE(w.form->isVisible());
    EXPECT_FALSE(w.host.autoHideStrip(PaneDirection::Right)->isVisible());
    // Two pixels of tolerance are left for the dock layout.
    EXPECT_NEAR(w.pane->width(), 260, 2);
}

TEST(PaneHost, PlacementKeepsTheAutoHideModeAndTheWidth)
{
    AutoHideWindow w;
    // Docked placements use 15 units per pixel, so a right edge of 4500 with left at 0 means 300
    // pixels. The third field is 1 although this pane was created as 2, and the text is still
    // accepted.
    ASSERT_TRUE(w.host.restorePlacement(*w.pane, u"0|1|1|0|0|4500|4500"_s));
    QApplication::processEvents();
    EXPECT_TRUE(w.pane->IsAutoHidden());
    const QStringList fields = w.host.placement(*w.pane).split(u'|');
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[1], u"1"_s);
    EXPECT_EQ(fields[5].toInt() - fields[3].toInt(), 4500); // 300 pixels
    // The auto-hide flag takes 0 or 1, so 2 is refused.
    EXPECT_FALSE(w.host.restorePlacement(*w.pane, u"0|2|1|0|0|4500|4500"_s));
    ASSERT_TRUE(w.host.restorePlacement(*w.pane, u"0|0|1|0|0|4500|4500"_s));
    EXPECT_FALSE(w.pane->IsAutoHidden());
}

TEST(PaneHost, TheClientAreaIsReportedWhenTheDocksChangeIt)
{
    AutoHideWindow w;
    QSignalSpy changed(&w.host, &PaneHost::ClientAreaChanged);
    w.pane->Close();
    QApplication::processEvents();
    // One change of layout may be reported several times, so only a minimum is required and the
    // last report is compared with the current rectangle.
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toRect(), w.host.ClientRect());
    EXPECT_EQ(w.host.ClientRect().width(), w.window.width());
}

TEST(PaneHost, APaneThatMayGoNowhereElseCannotBeDragged)
{
    Window w;
    // With container values 0 to 4 refused, the pane can be neither moved nor floated. It stays
    // closable, because closing is asked about as a separate action.
    w.refusedContainers = {0, 1, 2, 3, 4};
    Pane *pane = w.host.CreatePane(1, 180, 450, PaneDirection::Right);
    EXPECT_FALSE(pane->features().testFlag(QDockWidget::DockWidgetMovable));
    EXPECT_FALSE(pane->features().testFlag(QDockWidget::DockWidgetFloatable));
    EXPECT_TRUE(pane->features().testFlag(QDockWidget::DockWidgetClosable));
}
