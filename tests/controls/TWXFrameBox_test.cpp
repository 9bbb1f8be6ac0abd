/*
 * Checks a box that stacks its child controls below each other and scrolls them when they are too
 * tall for it. The fixture shows a box of 3000 x 3000 twips; place adds controls to it and paint
 * triggers the pass that sorts and moves them. Scrolling shifts the controls themselves, so most
 * tests read the tops back and compare them with sums of heights and gaps. Frames that expand or
 * collapse change those sums and with them the state of the scroll bar.
 */
#include <controls/ControlTwips.h>
#include <controls/TWXFrame.h>
#include <controls/TWXFrameBox.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

namespace CT = ControlTwips;

// A shown box of the given size in twips; controls are placed in it with their twips.
class FrameBoxTest : public ::testing::Test
{
protected:
    FrameBoxTest()
    {
        container.resize(600, 600);
        box = new TWXFrameBox(&container);
        CT::setWidth(*box, 3000);
        CT::setHeight(*box, 3000);
        // Qt paints visible widgets only, and the box arranges its controls while painting, so the
        // container has to be shown.
        container.show();
    }
    template<typename T = QLabel>
    T *place(int top, int height, int left = 120)
    {
        // Tops such as 100 or 655 are not whole pixels at 15 twips each. The exact checks
        // therefore rely on ControlTwips giving back the twips that were set.
        auto *w = new T(box);
        CT::setLeft(*w, left);
        CT::setTop(*w, top);
        CT::setWidth(*w, 2000);
        CT::setHeight(*w, height);
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        w->show();
        return w;
    }
    // The box arranges its controls when it is painted.
    void paint()
    {
        // Pending events are delivered first; repaint then paints at once instead of queueing
        // another event.
        QApplication::processEvents();
        box->repaint();
    }
    static QList<int> tops(const QList<QWidget *> &controls)
    {
        QList<int> t;
        for (QWidget *w : controls)
            t << CT::Top(*w);
        return t;
    }

    QWidget container;
    TWXFrameBox *box = nullptr;
};

} // namespace

TEST_F(FrameBoxTest, StacksItsControlsInTheOrderOfTheirTops)
{
    QWidget *a = place(900, 300, 300);
    QWidget *b = place(100, 300, 120);
    QWidget *c = place(500, 300, 700);
    paint();
    // The topmost control keeps its top, and each next one follows after the height and the
    // default gap of 255: 100 + 300 + 255 = 655, then 1210. All move to the left edge of b, here
    // both the topmost and the leftmost.
    EXPECT_EQ(tops({b, c, a}), (QList<int>{100, 655, 1210}));
    for (QWidget *w : {a, b, c})
        EXPECT_EQ(CT::Left(*w), 120);
    EXPECT_FALSE(box->ScrollVisible());

    // A new distance is applied at once, without a paint: 100 + 300 + 100 = 500.
    box->setFrameDistance(100);
    EXPECT_EQ(tops({b, c, a}), (QList<int>{100, 500, 900}));
}

TEST_F(FrameBoxTest, EmptyBoxAndLaterPaintsLeaveTheControlsAlone)
{
    paint(); // nothing to arrange
    QWidget *a = place(100, 300);
    QWidget *b = place(1000, 300);
    paint();
    EXPECT_EQ(CT::Top(*b), 655);
    // A move by hand after the pass must last. Only a changed set of controls starts a new pass,
    // so this repaint leaves the gap as it is.
    CT::setTop(*b, 2000);
    paint(); // the same controls: no new pass
    EXPECT_EQ(CT::Top(*b), 2000);
    EXPECT_EQ(CT::Top(*a), 100);
}

TEST_F(FrameBoxTest, ControlDroppedAtTheOriginGoesToTheBottom)
{
    auto *dropped = new QLabel(box); // placed first, at (0, 0)
    CT::setWidth(*dropped, 2000);
    CT::setHeight(*dropped, 300);
    // These two also have a left of 0 and still keep their places, so a left of 0 alone does not
    // send a control to the bottom.
    QWidget *a = place(100, 300, 0);
    QWidget *b = place(700, 300, 0);
    paint();
    EXPECT_EQ(tops({a, b, dropped}), (QList<int>{100, 655, 1210}));
}

TEST_F(FrameBoxTest, ExpandingALowerFrameScrollsItsEdgeIntoViewTheFirstNever)
{
    QList<TWXFrame *> frames;
    for (int top : {100, 1200, 2300}) {
        auto *f = place<TWXFrame>(top, 900);
        f->setExpandierbar(true);
        frames << f;
    }
    paint();
    ASSERT_TRUE(box->ScrollVisible());
    frames[2]->setExpandiert(false);
    EXPECT_FALSE(box->ScrollVisible());
    EXPECT_EQ(box->ScrollValue(), 0);

    frames[2]->setExpandiert(true);
    EXPECT_TRUE(box->ScrollVisible());
    // The frames stand at 100, 1255 and 2410. The last ends at 3310, and with 80 below it the
    // contents need 3390, so 390 has to be scrolled in a box of 3000.
    EXPECT_EQ(box->ScrollValue(), 390);
    EXPECT_EQ(CT::Top(*frames[2]) + CT::Height(*frames[2]) + 80, 3000);

    box->setScrollValue(0);
    frames[2]->setExpandiert(false);
    frames[0]->setExpandiert(false);
    frames[0]->setExpandiert(true);
    EXPECT_EQ(box->ScrollValue(), 0);
    EXPECT_EQ(CT::Top(*frames[0]), 100);
}

TEST_F(FrameBoxTest, ScrollValueIsClampedAndMovesTheControlsByTheDifference)
{
    QWidget *a = place(100, 2000);
    QWidget *b = place(2200, 2000);
    paint();
    ASSERT_TRUE(box->ScrollVisible());
    box->setScrollValue(-5);
    EXPECT_EQ(box->ScrollValue(), 0);
    box->XPScroll->setValue(300);
    // The step from 300 to 500 must move the controls by 200 only. Moving them by the full value
    // each time would leave them 800 up instead of 500.
    box->XPScroll->setValue(500); // as while the thumb is dragged
    EXPECT_EQ(CT::Top(*a), 100 - 500);
    EXPECT_EQ(CT::Top(*b), 2355 - 500);
    // A negative value becomes 0, but one past the maximum is ignored and does not jump to the
    // end.
    box->setScrollValue(99999); // past the bar's range: not taken
    EXPECT_EQ(box->ScrollValue(), 500);
}

TEST_F(FrameBoxTest, ContentsPastSixteenBitTwipsStackAndScroll)
{
    QList<QWidget *> controls;
    for (int i = 0; i < 20; ++i)
        controls << place(100 + i * 2500, 2000);
    paint();
    QWidget *last = controls.last();
    // Each control takes 2000 plus the gap of 255, so the last starts at 42945, which a 16-bit
    // number could not hold.
    EXPECT_EQ(CT::Top(*last), 100 + 19 * 2255);
    ASSERT_GT(CT::Top(*last), 32767);
    int handle = -1;
    box->CtrlRefresh(handle);
    // The range is the end of the last control plus 80, less the height of the box: 42025.
    EXPECT_EQ(box->XPScroll->maximum(), 100 + 19 * 2255 + 2000 + 80 - 3000);
    box->XPScroll->setValue(box->XPScroll->maximum());
    EXPECT_EQ(CT::Top(*last) + CT::Height(*last) + 80, 3000);
}

TEST_F(FrameBoxTest, AutoIndentNarrowsOnceAndWidensOnce)
{
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always ? "bar always shown" : "bar shown when needed");
        auto *own = new TWXFrameBox(&container);
        CT::setWidth(*own, 3000);
        CT::setHeight(*own, 3000);
        own->show();
        if (always)
            own->setScrollBarAlways(true);
        auto *first = new TWXFrame(own);
        auto *second = new TWXFrame(own);
        for (TWXFrame *f : {first, second}) {
            CT::setWidth(*f, 2000);
            CT::setHeight(*f, 2000);
            f->setExpandierbar(true);
        }
        CT::setLeft(*first, 120);
        CT::setTop(*first, 100);
        CT::setTop(*second, 2100);
        QApplication::processEvents(); // the pass finds the contents too tall
        // The stack needs 100 + 2000 + 255 + 2000 twips, more than the box has, so the bar becomes
        // usable and the frames give up 100 of their width.
        EXPECT_EQ(CT::Width(*first), 1900);
        EXPECT_TRUE(own->XPScroll->isEnabled());
        // Several rounds reveal a width that drifts: narrowing twice in a row would show as 1800,
        // widening twice as 2100.
        for (int cycle = 0; cycle < 3; ++cycle) {
            second->setExpandiert(false);
            EXPECT_EQ(CT::Width(*first), 2000) << "cycle " << cycle;
            EXPECT_FALSE(own->XPScroll->isEnabled());
            // A bar that is always shown is only disabled when the contents fit; otherwise it is
            // hidden.
            EXPECT_EQ(own->XPScroll->isVisible(), always);
            second->setExpandiert(true);
            EXPECT_EQ(CT::Width(*first), 1900) << "cycle " << cycle;
            EXPECT_TRUE(own->XPScroll->isEnabled());
        }
        delete own;
    }
}

TEST_F(FrameBoxTest, ScrollBarAlwaysKeepsTheBarVisible)
{
    box->setScrollBarAlways(true);
    QList<bool> told;
    // ScrollVisible names both the getter and the signal, so the overload with the reference has
    // to be picked. It reports the state that took effect, true, not the false that was asked for.
    QObject::connect(box, qOverload<bool &>(&TWXFrameBox::ScrollVisible), [&](bool &shown) {
        told << shown;
    });
    box->setScrollVisible(false);
    EXPECT_TRUE(box->ScrollVisible());
    EXPECT_TRUE(box->XPScroll->isVisible());
    EXPECT_FALSE(box->XPScroll->isEnabled());
    EXPECT_EQ(told, QList<bool>{true});
}

TEST_F(FrameBoxTest, ScrollBarStandsOnTheRightFromItsTop)
{
    box->setScrollBarTop(600);
    EXPECT_EQ(CT::Top(*box->XPScroll), 600);
    // The bar reaches from its top to the bottom of the box, 3000 - 600, and is 240 wide.
    EXPECT_EQ(CT::Height(*box->XPScroll), 2400);
    EXPECT_EQ(CT::Left(*box->XPScroll), 3000 - 240);
}

TEST_F(FrameBoxTest, ShownBoxStartsAtTheTop)
{
    QWidget *a = place(100, 2000);
    place(2200, 2000);
    paint();
    box->XPScroll->setValue(700);
    box->hide();
    box->show();
    EXPECT_EQ(box->ScrollValue(), 0);
    EXPECT_EQ(CT::Top(*a), 100);
}

TEST_F(FrameBoxTest, TilesStartAtOneOneAndAreCutByTheEdges)
{
    // Tiles go column by column in steps of the picture's size. A tile is kept if it starts inside
    // the area: 961 is below 1000, the next at 1441 is not.
    const QList<QPoint> at = TWXFrameBox::TilePositions({480, 300}, {1000, 700});
    EXPECT_EQ(at,
              (QList<QPoint>{{1, 1},
                             {1, 301},
                             {1, 601},
                             {481, 1},
                             {481, 301},
                             {481, 601},
                             {961, 1},
                             {961, 301},
                             {961, 601}}));
    // A picture without a size would never advance, so it gives no tiles.
    EXPECT_TRUE(TWXFrameBox::TilePositions({0, 0}, {1000, 700}).isEmpty());
}

TEST_F(FrameBoxTest, BackgroundPictureIsShownOnceOrTiled)
{
    QPixmap picture(10, 10);
    picture.fill(Qt::blue);
    // White makes the area the picture leaves free easy to tell from its blue.
    box->setBackColor(0x00FFFFFF);
    box->setBackgroundImage(StdPicture::bitmap(picture));
    const auto at = [this](int x, int y) {
        return box->surface().toImage().pixelColor(x, y);
    };
    EXPECT_EQ(at(5, 5), QColor(Qt::blue));
    EXPECT_EQ(at(15, 5), QColor(Qt::white)); // style 1: once
    box->setBackgroundImageStyle(TWXFrameBox::twstandard);
    EXPECT_EQ(at(15, 5), QColor(Qt::blue));
    EXPECT_EQ(at(195, 195), QColor(Qt::blue));

    try {
        // 255 is the largest value a byte holds, so 256 raises error 6 and the style set before
        // stays.
        box->setBackgroundImageStyle(256);
        ADD_FAILURE() << "no overflow";
    } catch (const platform::ComError &e) {
        EXPECT_EQ(e.Number, 6);
    }
    EXPECT_EQ(box->BackgroundImageStyle(), int(TWXFrameBox::twstandard));
}

TEST_F(FrameBoxTest, EmptyBagGivesTheDefaultsAndValuesSurviveTheBag)
{
    box->setFrameDistance(17);
    box->setAutoIndent(false);
    box->setBackgroundImageStyle(0);
    box->setScrollBarTop(450);
    platform::PropertyBag bag;
    box->WriteProperties(bag);
    TWXFrameBox copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.FrameDistance(), 17);
    EXPECT_FALSE(copy.AutoIndent());
    EXPECT_EQ(copy.BackgroundImageStyle(), 0);
    EXPECT_EQ(copy.ScrollBarTop(), 450);
    EXPECT_EQ(CT::Top(*copy.XPScroll), 450);

    TWXFrameBox fresh;
    // A value other than the default shows that reading an empty bag really puts 255 back.
    fresh.setFrameDistance(1);
    fresh.ReadProperties(platform::PropertyBag());
    EXPECT_EQ(fresh.BackgroundImageStyle(), 1);
    EXPECT_EQ(fresh.FrameDistance(), 255);
    EXPECT_TRUE(fresh.AutoFrameAlign());
    EXPECT_TRUE(fresh.AutoIndent());
    EXPECT_FALSE(fresh.ScrollBarAlways());
    EXPECT_EQ(fresh.BackColor(), 0x8000000Fu);
}

TEST_F(FrameBoxTest, FocusOnTheScrollBarMovesAway)
{
    // The two controls are too tall for the box, so the bar is shown and enabled and could take
    // the focus.
    place(100, 2000);
    place(2200, 2000);
    paint();
    container.activateWindow();
    box->XPScroll->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(box->XPScroll->hasFocus());
}
