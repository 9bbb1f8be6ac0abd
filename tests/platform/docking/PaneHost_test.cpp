#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>

#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

struct Window
{
    Window()
    {
        window.setCentralWidget(new QLabel);
        QObject::connect(&host,
                         &PaneHost::Action,
                         &host,
                         [this](PaneAction action, Pane *, PaneContainer container, bool &cancel) {
                             if (action == PaneAction::Closing) {
                                 ++closings;
                                 cancel = refuseClose;
                             } else if (refusedContainers.contains(int(container))) {
                                 cancel = true;
                             }
                         });
    }
    QMainWindow window;
    PaneHost host{window};
    QList<int> refusedContainers;
    bool refuseClose = false;
    int closings = 0;
};

} // namespace

TEST(PaneHost, RefusedContainersAreKeptFromThePane)
{
    Window w;
    w.refusedContainers = {int(PaneContainer::Tabbed),
                           int(PaneContainer::Top),
                           int(PaneContainer::Bottom)};
    Pane *pane = w.host.CreatePane(1, 180, 450, PaneDirection::Right);
    EXPECT_EQ(pane->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_TRUE(pane->features().testFlag(QDockWidget::DockWidgetFloatable));
    EXPECT_FALSE(w.window.dockOptions().testFlag(QMainWindow::AllowTabbedDocks));
    EXPECT_EQ(w.host.CreatePane(1, 10, 10, PaneDirection::Left), pane);
    EXPECT_EQ(w.host.FindPane(1), pane);
    EXPECT_EQ(w.host.FindPane(2), nullptr);
}

TEST(PaneHost, UserCloseAsksAndMayBeRefusedWhileTheProgramClosesSilently)
{
    Window w;
    Pane *pane = w.host.CreatePane(1, 180, 450, PaneDirection::Right);
    w.window.show();
    pane->Close();
    EXPECT_EQ(w.closings, 0);
    EXPECT_TRUE(pane->IsClosed());
    pane->Select();
    EXPECT_FALSE(pane->IsClosed());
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
    ASSERT_EQ(docked.size(), 7);
    EXPECT_EQ(docked[0], u"0"_s);
    EXPECT_EQ(docked[4], u"300"_s);
    EXPECT_EQ(docked[6], u"4500"_s);
    EXPECT_GT(docked[5].toInt(), docked[3].toInt());

    ASSERT_TRUE(w.host.restorePlacement(*pane, u"1|0|1|1500|1500|4500|6000"_s));
    EXPECT_TRUE(pane->isFloating());
    const QStringList floating = w.host.placement(*pane).split(u'|');
    ASSERT_EQ(floating.size(), 7);
    EXPECT_EQ(floating[0], u"1"_s);
    EXPECT_EQ(floating[1], u"0"_s);
}

TEST(PaneHost, MalformedPlacementChangesNothing)
{
    Window w;
    Pane *pane = w.host.CreatePane(1, 180, 450, PaneDirection::Right);
    for (const QString &text :
         {u""_s, u"1|0|1|30|30|180"_s, u"1|0|x|30|30|180|300"_s, u"7|0|1|30|30|180|300"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(w.host.restorePlacement(*pane, text));
        EXPECT_FALSE(pane->isFloating());
    }
}
