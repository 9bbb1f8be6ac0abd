/*
 * Drives a tab bar with synthetic mouse, wheel, drag and accessibility input and checks which
 * signals it sends and what becomes selected. A selection or a close is first put to the receivers
 * through a signal with a cancel flag; the follow-up signal comes only if they did not refuse.
 * Receivers may also change the bar while being asked, and they remove closed tabs themselves. The
 * accessible tree lists the tabs first and then their close buttons, and pressing a tab there
 * takes the same asking path as a click. Tags identify the tabs when indexes shift.
 */
#include <platform/docking/TabBar.h>

#include <QAccessible>
#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <support/QtGtest.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TabBar;

namespace {

// A bar of four tabs tagged "A", "B", "C" and "*", "A" selected.
struct Bar
{
    // The bar is shown and events are processed so that the tabs are laid out before the tests ask
    // for their rectangles to aim at.
    Bar()
    {
        for (const QString &tag : {u"A"_s, u"B"_s, u"C"_s, u"*"_s})
            bar.setTabTag(bar.addTab(u"Tab "_s + tag), tag);
        bar.setCurrentIndex(0);
        bar.resize(600, 30);
        bar.show();
        QApplication::processEvents();
    }
    // In the bar's own coordinates, as QTest::mouseClick expects. It must be asked again after
    // tabs are moved or removed.
    QPoint centre(int index) const { return bar.tabRect(index).center(); }
    QStringList tags() const
    {
        QStringList all;
        for (int i = 0; i < bar.count(); ++i)
            all << bar.tabTag(i);
        return all;
    }
    TabBar bar;
};

// The side of the close button depends on the style, so both are tried. Returns null when neither
// side holds a QToolButton.
QToolButton *closeButtonOf(TabBar &bar, int index)
{
    for (const auto side : {QTabBar::LeftSide, QTabBar::RightSide}) {
        if (auto *button = qobject_cast<QToolButton *>(bar.tabButton(index, side)))
            return button;
    }
    return nullptr;
}

} // namespace

TEST(TabBar, AClickAsksBeforeTheSelectionChangesAndMayBeRefused)
{
    Bar b;
    bool refuse = true;
    QList<int> asked;
    // The lambda runs directly inside the signal, so the flag it writes is there when the bar
    // looks at it.
    QObject::connect(&b.bar, &TabBar::TabSelecting, [&](int index, bool &cancel) {
        asked << index;
        cancel = refuse;
    });
    QSignalSpy selected(&b.bar, &TabBar::TabSelected);
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, b.centre(2));
    // A refused click has asked once, moved nothing and reported nothing.
    EXPECT_EQ(asked, QList<int>{2});
    EXPECT_EQ(b.bar.currentIndex(), 0);
    EXPECT_EQ(selected.count(), 0);

    refuse = false;
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, b.centre(2));
    EXPECT_EQ(b.bar.currentIndex(), 2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
    // The selected tab asks too.
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, b.centre(2));
    EXPECT_EQ(asked, (QList<int>{2, 2, 2}));
}

TEST(TabBar, AReceiverThatChangesTheBarTakesTheClick)
{
    Bar b;
    // The click on "B" removes "A": "C" now lies under the pointer and must not be selected.
    QObject::connect(&b.bar, &TabBar::TabSelecting, [&](int, bool &) { b.bar.removeTab(0); });
    // Taken before the click, because the tabs shift to the left as soon as "A" is gone.
    const QPoint atB = b.centre(1);
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, atB);
    EXPECT_EQ(b.tags(), (QStringList{u"B"_s, u"C"_s, u"*"_s}));
    // "A" was the selected tab, so its removal passes the selection on to "B". The click must not
    // then carry it further to "C".
    EXPECT_EQ(b.bar.tabTag(b.bar.currentIndex()), u"B"_s);
}

TEST(TabBar, TheCloseButtonAsksAndNamesItsTab)
{
    Bar b;
    b.bar.setTabClosable(3, false);
    EXPECT_FALSE(b.bar.isTabClosable(3));
    // A tab that cannot be closed has no button at all, not a disabled one.
    EXPECT_EQ(closeButtonOf(b.bar, 3), nullptr);
    bool refuse = true;
    QList<int> closing;
    // Closing takes two steps: CloseButton asks with a cancel flag, and TabClose names the tab
    // only if nobody refused.
    QObject::connect(&b.bar, &TabBar::CloseButton, [&](int button, bool &cancel) {
        EXPECT_EQ(button, TabBar::CloseButtonNumber);
        cancel = refuse;
    });
    QObject::connect(&b.bar, &TabBar::TabClose, [&](int index) { closing << index; });
    // The pointer is kept over the move below, to show that the same button reports index 0 once
    // "C" has gone from 2 to 0.
    QToolButton *closeC = closeButtonOf(b.bar, 2);
    ASSERT_NE(closeC, nullptr);
    QTest::mouseClick(closeC, Qt::LeftButton);
    EXPECT_TRUE(closing.isEmpty());
    refuse = false;
    // After a move the button still names its own tab.
    b.bar.moveTab(2, 0);
    QTest::mouseClick(closeC, Qt::LeftButton);
    EXPECT_EQ(closing, QList<int>{0});
    EXPECT_EQ(b.bar.count(), 4); // the receiver removes the tab, not the bar
}

TEST(TabBar, ADraggedTabIsReportedOnceWhereItWasLetGo)
{
    Bar b;
    QList<int> moved;
    QObject::connect(&b.bar, &TabBar::TabMoved, [&](int index) { moved << index; });
    const QPoint from = b.centre(0);
    // Two pixels inside the right edge of the last tab. For a tab 80 pixels wide that is 38 to the
    // right of its centre, far enough to carry "A" past it.
    const QPoint to = b.centre(3) + QPoint(b.bar.tabRect(3).width() / 2 - 2, 0);
    QTest::mousePress(&b.bar, Qt::LeftButton, {}, from);
    for (int x = from.x(); x <= to.x(); x += 8) {
        // Built by hand so that the event states the left button as held. A move has no button of
        // its own, hence NoButton before it.
        QMouseEvent move(QEvent::MouseMove,
                         QPointF(x, from.y()),
                         b.bar.mapToGlobal(QPointF(x, from.y())),
                         Qt::NoButton,
                         Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&b.bar, &move);
    }
    // "A" passes three neighbours on the way, but the move is reported once, at release, with the
    // final index 3.
    EXPECT_TRUE(moved.isEmpty()) << "reported while still dragged";
    QTest::mouseRelease(&b.bar, Qt::LeftButton, {}, to);
    EXPECT_EQ(moved, QList<int>{3});
    EXPECT_EQ(b.tags(), (QStringList{u"B"_s, u"C"_s, u"*"_s, u"A"_s}));
}

TEST(TabBar, TheRightButtonReportsItsPositionAndSelectsNothing)
{
    Bar b;
    QList<std::pair<int, QPoint>> menus;
    QObject::connect(&b.bar,
                     &TabBar::ContextMenu,
                     [&](int button, Qt::KeyboardModifiers, const QPoint &at) {
                         menus.append({button, at});
                     });
    int asking = 0;
    QObject::connect(&b.bar, &TabBar::TabSelecting, [&](int, bool &) { ++asking; });
    QTest::mouseClick(&b.bar, Qt::RightButton, {}, b.centre(2));
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.at(0).first, 2);
    // The reported position leads back to the clicked tab through tabAt(), so it is in the bar's
    // coordinates and not the screen's.
    EXPECT_EQ(b.bar.tabAt(menus.at(0).second), 2);
    EXPECT_EQ(b.bar.currentIndex(), 0);
    // A right click does not even ask, so receivers of TabSelecting need not tell the buttons
    // apart.
    EXPECT_EQ(asking, 0);
}

TEST(TabBar, TheWheelLeavesTheSelectionAlone)
{
    Bar b;
    // One notch downwards, which a plain QTabBar would take as a step to the next tab.
    QWheelEvent wheel(QPointF(b.centre(1)),
                      QPointF(b.bar.mapToGlobal(b.centre(1))),
                      QPoint(),
                      QPoint(0, -120),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&b.bar, &wheel);
    EXPECT_EQ(b.bar.currentIndex(), 0);
}

TEST(TabBar, SomethingDraggedOverTheBarNamesTheTabAndIsNotTaken)
{
    Bar b;
    QList<int> over;
    QObject::connect(&b.bar, &TabBar::DragOver, [&](const QMimeData *data, int index) {
        EXPECT_EQ(data->text(), u"Grüße"_s);
        over << index;
    });
    QMimeData data;
    data.setText(u"Grüße"_s);
    QDragEnterEvent enter(b.centre(1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b.bar, &enter);
    // The enter event has to be accepted, or Qt would send no moves to the bar and the tab under
    // the pointer could not be named.
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(b.centre(2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b.bar, &move);
    // The drag entered over tab 1, yet only 2 is listed: the signal comes from the move, not from
    // entering.
    EXPECT_EQ(over, QList<int>{2});
    // Left unaccepted, so the bar itself does not offer to take a drop there.
    EXPECT_FALSE(move.isAccepted());
    EXPECT_EQ(b.bar.currentIndex(), 0);
    QDragLeaveEvent leave;
    QApplication::sendEvent(&b.bar, &leave);
}

namespace {

// Returns the first child with exactly this name, or null. Null children are skipped, so a gap in
// the list does not end the search.
QAccessibleInterface *accessibleChildNamed(QAccessibleInterface &parent, const QString &name)
{
    for (int i = 0; i < parent.childCount(); ++i) {
        QAccessibleInterface *child = parent.child(i);
        if (child && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

} // namespace

TEST(TabBarAccessible, TabsComeFirstThenTheCloseButtonsNamedByTheirTabs)
{
    Bar b;
    b.bar.setTabClosable(3, false);
    // In a tab's text "&&" stands for a plain ampersand, while a single one marks a shortcut. The
    // accessible name must therefore hold one "&".
    b.bar.setTabText(1, u"Grüße && Co"_s);
    QApplication::processEvents();
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(&b.bar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::PageTabList);
    QStringList tabs;
    // Tabs take the first child positions, so a child's index equals its tab index up to count() -
    // 1.
    for (int i = 0; i < b.bar.count(); ++i) {
        QAccessibleInterface *tab = bar->child(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->parent(), bar);
        EXPECT_EQ(bar->indexOfChild(tab), i);
        tabs << tab->text(QAccessible::Name);
    }
    EXPECT_EQ(tabs, (QStringList{u"Tab A"_s, u"Grüße & Co"_s, u"Tab C"_s, u"Tab *"_s}));
    EXPECT_TRUE(bar->child(0)->state().selected);

    for (const auto &[tab, name] : {std::pair{0, u"Close Tab A"_s},
                                    std::pair{1, u"Close Grüße & Co"_s},
                                    std::pair{2, u"Close Tab C"_s}}) {
        SCOPED_TRACE(name.toStdString());
        QAccessibleInterface *close = accessibleChildNamed(*bar, name);
        ASSERT_NE(close, nullptr) << "not among the bar's children";
        EXPECT_EQ(close->object(), closeButtonOf(b.bar, tab));
        EXPECT_EQ(close->parent(), bar);
        // Index and child must agree in both directions, which assistive tools rely on when they
        // walk the tree.
        EXPECT_EQ(bar->child(bar->indexOfChild(close)), close);
    }
    EXPECT_EQ(accessibleChildNamed(*bar, u"Close Tab *"_s), nullptr);

    // A renamed or moved tab: its button follows.
    b.bar.setTabText(0, u"Einkäufe"_s);
    // Moving the first tab to index 2 leaves B, C and the renamed tab in front of "*", so its
    // button is looked up at 2.
    b.bar.moveTab(0, 2);
    QApplication::processEvents();
    ASSERT_NE(accessibleChildNamed(*bar, u"Close Einkäufe"_s), nullptr);
    EXPECT_EQ(accessibleChildNamed(*bar, u"Close Einkäufe"_s)->object(), closeButtonOf(b.bar, 2));
}

TEST(TabBarAccessible, ATabsPressActionAsksAsAClickDoes)
{
    Bar b;
    bool refuse = true;
    QList<int> asked;
    QObject::connect(&b.bar, &TabBar::TabSelecting, [&](int index, bool &cancel) {
        asked << index;
        cancel = refuse;
    });
    QSignalSpy selected(&b.bar, &TabBar::TabSelected);
    // Child 2 is the tab "C", since the tabs come first among the children.
    QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(&b.bar)->child(2);
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tab->actionInterface(), nullptr);
    const QString press = QAccessibleActionInterface::pressAction();
    tab->actionInterface()->doAction(press);
    EXPECT_EQ(asked, QList<int>{2});
    // The press must not set the index directly, or a receiver's refusal would count for the mouse
    // but not for assistive tools.
    EXPECT_EQ(b.bar.currentIndex(), 0) << "the refusal was skipped";
    EXPECT_EQ(selected.count(), 0);

    refuse = false;
    tab->actionInterface()->doAction(press);
    EXPECT_EQ(b.bar.currentIndex(), 2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
    // The interface fetched before the change is used again, so it must read the state afresh.
    EXPECT_TRUE(tab->state().selected);
}
