/*
 * Tests a pane control at three levels: Decorate turns a style, a size in twips and two colours
 * into a list of lines and a scale without any widget, a live pane shows what its setters paint
 * and signal, and ControlScale converts between pixels and user units. The widget tests share a
 * fixture with a 525 × 38 pixel pane, which at 15 twips to the pixel is 7875 by 570. A decorated
 * pane writes its scale anew on a repaint, so tests that assign a scale do so after the calls that
 * repaint.
 */
#include <controls/TWXPane.h>

#include <platform/runtime/PropertyBag.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Colours are packed with red in the low byte. These two read the same in either byte order, so a
// swap of red and blue has to be caught by uneven values such as 0x00563412 further down.
constexpr quint32 Grey = 0x00808080, White = 0x00FFFFFF;

// A pane of width × height twips on a shown container.
class PaneTest : public ::testing::Test
{
protected:
    // The container is shown last, when the pane already exists and has its size of 525 × 38
    // pixels. Qt shows existing children together with their parent, while a child added to a
    // visible parent stays hidden until it is shown itself.
    PaneTest()
    {
        container.resize(600, 200);
        pane = new TWXPane(&container);
        pane->resize(7875 / 15, 570 / 15);
        container.show();
    }

    // Reads what the pane has drawn on its own surface, not the screen. The arguments are pixels,
    // so a line position in twips has to be divided by 15 first.
    QColor pixel(int x, int y) const { return pane->surface().toImage().pixelColor(x, y); }

    QWidget container;
    TWXPane *pane = nullptr;
};

} // namespace

TEST(PaneDecoration, RectanglesAndTheScaleTheyLeave)
{
    // The outer rectangle runs from 4 to 7875 - 8 = 7867 across and to 570 - 8 = 562 down. The
    // scale left inside starts at 8 and is 12 smaller each way, 7863 by 558. Frame adds a second
    // rectangle 15 twips further in, at 19, 7852 and 547; its scale starts at 23 and is 27
    // smaller, 7848 by 543. Bottom lines are shifted one twip to the right, 5 to 7868 and 20 to
    // 7853.
    const struct
    {
        const char *name;
        int style;
        QList<PaneLine> lines;
        ControlScale scale;
    } cases[] = {
            {"Flat in the first cross colour",
             TWXPane::Flat,
             {{{4, 4}, {7867, 4}, 0x123456},
              {{7867, 4}, {7867, 562}, 0x123456},
              {{5, 562}, {7868, 562}, 0x123456},
              {{4, 4}, {4, 562}, 0x123456}},
             {8, 8, 7863, 558}},
            {"Inset grey above and left",
             TWXPane::Inset,
             {{{4, 4}, {7867, 4}, Grey},
              {{7867, 4}, {7867, 562}, White},
              {{5, 562}, {7868, 562}, White},
              {{4, 4}, {4, 562}, Grey}},
             {8, 8, 7863, 558}},
            {"Raised white above and left",
             TWXPane::Raised,
             {{{4, 4}, {7867, 4}, White},
              {{7867, 4}, {7867, 562}, Grey},
              {{5, 562}, {7868, 562}, Grey},
              {{4, 4}, {4, 562}, White}},
             {8, 8, 7863, 558}},
            {"Frame sunken outside, raised inside",
             TWXPane::Frame,
             {{{4, 4}, {7867, 4}, Grey},
              {{7867, 4}, {7867, 562}, White},
              {{5, 562}, {7868, 562}, White},
              {{4, 4}, {4, 562}, Grey},
              {{19, 19}, {7852, 19}, White},
              {{7852, 19}, {7852, 547}, Grey},
              {{20, 547}, {7853, 547}, Grey},
              {{19, 19}, {19, 547}, White}},
             {23, 23, 7848, 543}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The colours passed are neither Grey nor White, so the Inset, Raised and Frame cases also
        // prove that those styles ignore both, while Flat takes the first.
        const TWXPane::Decoration d = TWXPane::Decorate(c.style, 7875, 570, 0, 0x123456, 0x654321);
        EXPECT_EQ(d.Lines, c.lines);
        ASSERT_TRUE(d.Scale);
        EXPECT_EQ(*d.Scale, c.scale);
    }
}

TEST(PaneDecoration, HeadLinesSitByTheirDifference)
{
    const int H = 570;
    // The grey line lies one pixel, 15 twips, above the middle of H - 8, and the difference moves
    // it by whole pixels: 281 - 15 = 266 at 0, 266 + 225 = 491 at 15 and 266 - 30 = 236 at -2. The
    // white line follows 15 twips below.
    const struct
    {
        const char *name;
        int diff;
        double greyY;
    } cases[] = {
            {"home position", 0, (H - 8) / 2.0 - 15},
            {"15 pixels down", 15, (H - 8) / 2.0 - 15 + 225},
            {"two pixels up", -2, (H - 8) / 2.0 - 15 - 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = TWXPane::Decorate(TWXPane::HeadLines, 7875, H, c.diff, Grey, White);
        const QList<PaneLine> expected{{{250, c.greyY}, {7867, c.greyY}, Grey},
                                       {{250, c.greyY + 15}, {7867, c.greyY + 15}, White}};
        EXPECT_EQ(d.Lines, expected);
        EXPECT_EQ(*d.Scale, (ControlScale{0, 0, 7875, float(H)}));
    }
    const auto vertical = TWXPane::Decorate(TWXPane::HeadLinesVert, 7875, H, 0, Grey, White);
    const QList<PaneLine> edge{{{0, 4}, {0, 562}, Grey}, {{15, 4}, {15, 562}, White}};
    EXPECT_EQ(vertical.Lines, edge);
}

TEST(PaneDecoration, CrossesInTheCorners)
{
    const auto single = TWXPane::Decorate(TWXPane::CrossSingle, 4008, 2008, 0, Grey, White);
    // x1 = 4000, y1 = 2000: a quarter of x1 is 1000.
    const QList<PaneLine> topLeft{{{4, 154}, {1000, 154}, Grey},
                                  {{54, 194}, {1060, 194}, White},
                                  {{154, 54}, {154, 1000}, White},
                                  {{194, 4}, {194, 940}, Grey}};
    EXPECT_EQ(single.Lines, topLeft);
    EXPECT_EQ(*single.Scale, (ControlScale{0, 0, 4008, 2008}));
    // CrossFull repeats the four lines of CrossSingle and then appends four measured back from x1
    // and y1. The first of them runs from 4000 - 1050 = 2950 to 4000 - 50 = 3950 at y = 2000 - 200
    // = 1800.
    const auto full = TWXPane::Decorate(TWXPane::CrossFull, 4008, 2008, 0, Grey, White);
    ASSERT_EQ(full.Lines.size(), 8);
    EXPECT_EQ(full.Lines.mid(0, 4), topLeft);
    const QList<PaneLine> bottomRight{{{2950, 1800}, {3950, 1800}, White},
                                      {{3000, 1850}, {4010, 1850}, Grey},
                                      {{3850, 1010}, {3850, 1950}, White},
                                      {{3800, 1070}, {3800, 2010}, Grey}};
    EXPECT_EQ(full.Lines.mid(4), bottomRight);
}

TEST(PaneDecoration, NoneAndUnknownStylesDrawNothing)
{
    // None leaves Scale empty, which fits an undecorated pane keeping its assigned scale through a
    // repaint. A number that is no known style, here 12, yields an empty list of lines.
    EXPECT_TRUE(TWXPane::Decorate(TWXPane::None, 7875, 570, 0, Grey, White).Lines.isEmpty());
    EXPECT_FALSE(TWXPane::Decorate(TWXPane::None, 7875, 570, 0, Grey, White).Scale);
    EXPECT_TRUE(TWXPane::Decorate(12, 7875, 570, 0, Grey, White).Lines.isEmpty());
}

TEST_F(PaneTest, NewPaneTakesItsContainersColourWithoutDecoration)
{
    // The palette has to be in place before InitProperties, which gives the pane its starting
    // colour. Red 0x12 lands in the low byte, hence 0x00563412.
    QPalette p = container.palette();
    p.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    container.setPalette(p);
    pane->InitProperties();
    EXPECT_EQ(pane->BackColor(), 0x00563412u);
    EXPECT_EQ(pane->BorderStyle(), TWXPane::None);
    EXPECT_FALSE(pane->Gradient());
    EXPECT_EQ(pixel(0, 0), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(pixel(260, 19), QColor(0x12, 0x34, 0x56));
}

TEST_F(PaneTest, FlatBorderIsDrawnAndMouseReadsInTheInsetScale)
{
    pane->setBackColor(0x00FFFFFF);
    pane->setCrossColor1(0x000000FF);
    pane->setBorderStyle(TWXPane::Flat);
    EXPECT_EQ(pane->ScaleLeft(), 8);
    EXPECT_EQ(pane->ScaleTop(), 8);
    EXPECT_EQ(pane->ScaleWidth(), 7863);
    EXPECT_EQ(pane->ScaleHeight(), 558);
    // The line at 4 twips falls in pixel 4 / 15 = 0. Those at 7867 and 562 fall in pixels 524 and
    // 37, the last column and row of the pane, so the border touches the very edge.
    EXPECT_EQ(pixel(0, 0), QColor(Qt::red));
    EXPECT_EQ(pixel(524, 37), QColor(Qt::red));
    EXPECT_EQ(pixel(260, 19), QColor(Qt::white));

    float x = -1, y = -1;
    QObject::connect(pane, &TWXPane::MouseDown, [&](qint16 &, qint16 &, float &X, float &Y) {
        x = X;
        y = Y;
    });
    QMouseEvent press(QEvent::MouseButtonPress,
                      QPointF(0, 0),
                      QPointF(pane->mapToGlobal(QPoint())),
                      Qt::LeftButton,
                      Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pane, &press);
    EXPECT_FLOAT_EQ(x, 8);
    EXPECT_FLOAT_EQ(y, 8);

    // placeChild takes the same user units as the mouse: a child spanning the whole scale from 8,
    // 8 covers the whole pane in pixels.
    auto *child = new QWidget(pane);
    pane->placeChild(child, 8, 8, 7863, 558);
    EXPECT_EQ(child->geometry(), pane->rect());
}

TEST_F(PaneTest, RepaintRewritesTheScaleUnlessUndecorated)
{
    const struct
    {
        const char *name;
        int style;
        float leftAfterRepaint;
    } cases[] = {{"None keeps an assigned scale", TWXPane::None, 100},
                 {"Raised rewrites it", TWXPane::Raised, 8},
                 {"HeadLines rewrite it to twips", TWXPane::HeadLines, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pane->setBorderStyle(c.style);
        pane->setGradient(true);
        pane->setScaleLeft(100); // no repaint
        EXPECT_EQ(pane->ScaleLeft(), 100);
        // From the second round on the angle is already 45, so the setter has to repaint even for
        // an unchanged value. An early return on equality would leave ScaleLeft at 100 and fail
        // the Raised and HeadLines cases.
        pane->setGradientAngle(45); // repaints
        EXPECT_EQ(pane->ScaleLeft(), c.leftAfterRepaint);
    }
}

TEST_F(PaneTest, GradientPaintsFromBackColourToTheSecond)
{
    pane->ChangeColors(0x00000000, 0x00FFFFFF);
    pane->setGradientAngle(0);
    pane->setGradient(true);
    EXPECT_NE(pixel(2, 19), pixel(520, 19));
    pane->setGradient(false);
    EXPECT_EQ(pixel(2, 19), pixel(520, 19));
}

TEST_F(PaneTest, WhatRepaintsAndWhatOnlyMarksChanged)
{
    QSignalSpy painted(pane, &TWXPane::painted);
    QSignalSpy changed(pane, &TwxControl::propertyChanged);
    // The spies live through all rows and are cleared before each. ChangeColors marks two
    // properties, BackColor first, but paints once; the scale and pointer setters mark their
    // property and paint nothing.
    const struct
    {
        const char *name;
        std::function<void()> set;
        int repaints;
        QStringList marked;
    } cases[] = {
            {"ChangeColors once",
             [&] { pane->ChangeColors(0x00FF0000, 0x0000FF00); },
             1,
             {u"BackColor"_s, u"BackColor2"_s}},
            {"ScaleLeft", [&] { pane->setScaleLeft(3); }, 0, {u"ScaleLeft"_s}},
            {"MousePointer", [&] { pane->setMousePointer(2); }, 0, {u"MousePointer"_s}},
            {"GradientAngle", [&] { pane->setGradientAngle(10); }, 1, {u"GradientAngle"_s}},
            {"HeadLineDiff", [&] { pane->setHeadLineDiff(3); }, 1, {u"HeadLineDiff"_s}},
            {"CrossColor2", [&] { pane->setCrossColor2(0x10); }, 1, {u"CrossColor2"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        painted.clear();
        changed.clear();
        c.set();
        EXPECT_EQ(painted.count(), c.repaints);
        QStringList names;
        for (const auto &args : changed)
            names << args.at(0).toString();
        EXPECT_EQ(names, c.marked);
    }
}

TEST_F(PaneTest, ResizeRepaintsBeforeItIsRaised)
{
    pane->setBorderStyle(TWXPane::Flat);
    QStringList order;
    QObject::connect(pane, &TWXPane::painted, [&] { order << u"paint"_s; });
    QObject::connect(pane, &TWXPane::Resize, [&] {
        order << u"Resize"_s;
        // 200 pixels are 3000 twips, and Flat takes 12 off. A Resize handler can rely on the new
        // scale because the repaint that writes it has already run.
        EXPECT_EQ(pane->ScaleWidth(), 3000 - 12);
    });
    pane->resize(200, 40);
    EXPECT_EQ(order, (QStringList{u"paint"_s, u"Resize"_s}));
}

TEST_F(PaneTest, BagKeepsFourteenKeysInOrderAndLeavesDefaultsOut)
{
    platform::PropertyBag defaults;
    TWXPane fresh(&container);
    fresh.setBackColor(0x8000000F); // a new pane takes its container's colour instead
    fresh.WriteProperties(defaults);
    EXPECT_TRUE(defaults.keys().isEmpty()) << defaults.keys().join(u',').toStdString();

    pane->setBorderStyle(TWXPane::Frame);
    pane->setMousePointer(2);
    pane->setMouseIcon(QPixmap(8, 8));
    pane->setCrossColor1(0x11);
    pane->setCrossColor2(0x22);
    pane->setGradient(true);
    pane->setGradientAngle(45.5f);
    pane->setHeadLineDiff(-2);
    pane->ChangeColors(0x00E1EDEF, 0x00336699);
    // The scale is assigned last: a repainting setter after this line would overwrite it with the
    // Frame's own values, and the bag would then hold those.
    pane->setScaleLeft(1), pane->setScaleTop(2), pane->setScaleWidth(3), pane->setScaleHeight(4);
    platform::PropertyBag bag;
    pane->WriteProperties(bag);
    EXPECT_EQ(bag.keys(),
              (QStringList{u"BackColor"_s,
                           u"BorderStyle"_s,
                           u"MousePointer"_s,
                           u"MouseIcon"_s,
                           u"ScaleHeight"_s,
                           u"ScaleLeft"_s,
                           u"ScaleTop"_s,
                           u"ScaleWidth"_s,
                           u"CrossColor1"_s,
                           u"CrossColor2"_s,
                           u"Gradient"_s,
                           u"GradientAngle"_s,
                           u"HeadLineDiff"_s,
                           u"BackColor2"_s}));
    platform::PropertyBag reread;
    reread.setContents(bag.Contents());
    TWXPane copy(&container);
    copy.resize(pane->size());
    copy.ReadProperties(reread);
    EXPECT_EQ(copy.BorderStyle(), TWXPane::Frame);
    EXPECT_EQ(copy.MousePointer(), 2);
    EXPECT_EQ(copy.CrossColor1(), 0x11u);
    EXPECT_EQ(copy.CrossColor2(), 0x22u);
    EXPECT_TRUE(copy.Gradient());
    EXPECT_FLOAT_EQ(copy.GradientAngle(), 45.5f);
    EXPECT_EQ(copy.HeadLineDiff(), -2);
    EXPECT_EQ(copy.BackColor(), 0x00E1EDEFu);
    EXPECT_EQ(copy.BackColor2(), 0x00336699u);
    // The repaint after loading puts the Frame's scale over the stored one.
    EXPECT_EQ(copy.ScaleLeft(), 23);
}

TEST_F(PaneTest, KeysAreReportedAndPassedOnToTheWindow)
{
    QList<int> downs, presses;
    QObject::connect(pane, &TWXPane::KeyDown, [&](qint16 &code, qint16 &) { downs << code; });
    QObject::connect(pane, &TWXPane::KeyPress, [&](qint16 &ascii) { presses << ascii; });
    // KeyDown reports Windows virtual key codes, 116 for F5 and 65 for A whatever its case.
    // KeyPress reports the character in the event's text, 97 for a; F5 carries no text and so
    // raises KeyDown alone.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(pane, &f5);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(pane, &a);
    EXPECT_EQ(downs, (QList<int>{116, 65}));
    EXPECT_EQ(presses, QList<int>{'a'});
    // Not taken: the key goes on to the pane's window, whose shortcuts see it.
    EXPECT_FALSE(f5.isAccepted());
    EXPECT_FALSE(a.isAccepted());
}

TEST(PaneScale, MapsPixelsAndUserUnitsBothWays)
{
    const QSize pixels(100, 50);
    // The rule is user = origin + pixel × extent / size. In twips 10 × 1500 / 100 = 150; with the
    // negative origin -100 + 50 × 200 / 100 = 0.
    const struct
    {
        const char *name;
        ControlScale scale;
        QPointF pixel, user;
    } cases[] = {
            {"twips", ControlScale::twips(pixels), {10, 5}, {150, 75}},
            {"inset", {8, 8, 1488, 738}, {0, 0}, {8, 8}},
            {"negative origin", {-100, -50, 200, 100}, {50, 25}, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.scale.fromPixels(c.pixel, pixels), c.user);
        EXPECT_EQ(c.scale.toPixels(c.user, pixels), c.pixel);
    }
    // A zero extent maps onto the origin rather than dividing by zero.
    const ControlScale flat{3, 4, 0, 0};
    EXPECT_EQ(flat.toPixels(QPointF(10, 10), pixels), QPointF(0, 0));
    EXPECT_EQ(flat.fromPixels(QPointF(10, 10), QSize(0, 0)), QPointF(3, 4));
}
