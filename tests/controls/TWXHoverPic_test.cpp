/*
 * Drives a TWXHoverPic with synthetic Qt events and checks its size, its drawn pixels, the events
 * it raises and what it stores in a property bag. The fixture's connections append event names to
 * log. QApplication::sendEvent delivers at once, so a test can send an event and read
 * shownState(), surface() or log on the next line. GoogleTest builds a new fixture for each test,
 * so the log starts empty.
 */
#include <controls/TWXHoverPic.h>

#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Twips.h>

#include <QApplication>
#include <QMouseEvent>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// A 16 x 16 icon: a green square with one red corner pixel at (0, 0), on transparency.
StdPicture testIcon(QColor fill = Qt::green)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(fill);
    // The red corner shows where the icon's origin was drawn, which the fill colour alone could
    // not tell.
    img.setPixelColor(0, 0, Qt::red);
    return StdPicture::icon(QPixmap::fromImage(img));
}

class HoverPicTest : public ::testing::Test
{
protected:
    HoverPicTest()
    {
        button = new TWXHoverPic(&container);
        QObject::connect(button, &TWXHoverPic::Click, [this] { log << u"Click"_s; });
        QObject::connect(button, &TWXHoverPic::DblClick, [this] { log << u"DblClick"_s; });
        QObject::connect(button, &TWXHoverPic::MouseOut, [this] { log << u"MouseOut"_s; });
        QObject::connect(button,
                         &TWXHoverPic::MouseDown,
                         [this](qint16 &, qint16 &, float &, float &) { log << u"MouseDown"_s; });
        QObject::connect(button,
                         &TWXHoverPic::MouseUp,
                         [this](qint16 &, qint16 &, float &, float &) { log << u"MouseUp"_s; });
    }

    // Sends one left-button event at (4, 4), inside a 16-pixel icon. A move names no changed
    // button, and a press or double click overrides held with the left button, so held matters for
    // moves and releases.
    void send(QEvent::Type type, Qt::MouseButtons held = Qt::NoButton)
    {
        const QPointF at(4, 4);
        const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            held = Qt::LeftButton;
        QMouseEvent e(type, at, QPointF(button->mapToGlobal(at.toPoint())), b, held, Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    }
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }
    QColor at(int x, int y) const { return button->surface().toImage().pixelColor(x, y); }
    void click()
    {
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
    }

    QWidget container;
    TWXHoverPic *button = nullptr;
    QStringList log;
};

} // namespace

TEST_F(HoverPicTest, NewButtonStartsWithItsNewInstanceValues)
{
    EXPECT_EQ(platform::pixelsToTwips(button->width()), 1605);
    EXPECT_EQ(platform::pixelsToTwips(button->height()), 765);
    // ImageDown starts as a picture that is set but empty, while ImageUp is not set at all.
    // Drawing and storing treat the two differently.
    EXPECT_EQ(button->ImageDown().type(), StdPicture::Type::Empty);
    EXPECT_FALSE(button->ImageUp().isSet());
    EXPECT_EQ(button->BackColor(), 0x00FFFFFFu);
    // The lowest byte is red, so the default mask colour is pure red.
    EXPECT_EQ(button->MaskColor(), 0x000000FFu);
    EXPECT_EQ(button->BackStyle(), TWXHoverPic::abOpaque);
    EXPECT_TRUE(button->Autosize());
}

TEST_F(HoverPicTest, A16PixelIconAutosizesTo270Twips)
{
    button->setImageUp(testIcon());
    // 270 twips are 18 pixels at 15 twips each: the icon's 16 and the 2 by which its shadow is
    // offset.
    EXPECT_EQ(platform::pixelsToTwips(button->width()), 270);
    EXPECT_EQ(platform::pixelsToTwips(button->height()), 270);
}

TEST_F(HoverPicTest, MadeUpLooksOfTheStates)
{
    const QColor white(255, 255, 255), red(255, 0, 0), green(0, 255, 0), shadow(0xC0, 0xC0, 0xC0);
    // Three probes tell the looks apart. (0, 0) is the red corner of an unshifted icon and (1, 1)
    // its fill; shifted by 1 pixel, the red corner lands on (1, 1). (17, 17) lies outside the 16
    // pixels and is reached by the shadow, which runs from 2 to 2 + 15 = 17.
    const struct
    {
        const char *name;
        std::function<void(TWXHoverPic &)> setUp;
        QEvent::Type event;
        QColor at00, at11, at1717;
    } cases[] = {
            {"up", [](TWXHoverPic &) {}, QEvent::None, red, green, white},
            {"hot: the icon over its shadow at (2, 2)",
             [](TWXHoverPic &) {},
             QEvent::MouseMove,
             red,
             green,
             shadow},
            {"pressed without ImageDown: shifted 1 px",
             [](TWXHoverPic &b) { b.setImageDown(StdPicture()); },
             QEvent::MouseButtonPress,
             white,
             red,
             white},
            {"pressed with an empty ImageDown: a cleared surface",
             [](TWXHoverPic &) {},
             QEvent::MouseButtonPress,
             white,
             white,
             white},
            {"pressed with its own ImageDown",
             [](TWXHoverPic &b) { b.setImageDown(testIcon(Qt::blue)); },
             QEvent::MouseButtonPress,
             red,
             QColor(0, 0, 255),
             white},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TWXHoverPic b(&container);
        // send() and at() work through button, so it has to point at the local b. As b is
        // destroyed at the end of each pass, nothing after the loop may use button.
        button = &b;
        b.setImageUp(testIcon());
        c.setUp(b);
        if (c.event != QEvent::None)
            send(c.event);
        EXPECT_EQ(at(0, 0), c.at00);
        EXPECT_EQ(at(1, 1), c.at11);
        EXPECT_EQ(at(17, 17), c.at1717);
    }
}

TEST_F(HoverPicTest, LeavingShowsUpAndRaisesMouseOut)
{
    button->setImageUp(testIcon());
    send(QEvent::MouseMove);
    // 2 is the hot state and 0 the up state; the check button test below meets 1, the pressed one.
    EXPECT_EQ(button->shownState(), 2);
    leave();
    EXPECT_EQ(button->shownState(), 0);
    EXPECT_EQ(log, QStringList{u"MouseOut"_s});
}

TEST_F(HoverPicTest, DisabledWithoutItsPictureEmbossesTheIcon)
{
    button->setImageUp(testIcon());
    button->setEnabled(false);
    // The exact embossed colour is left open: the pixel must be neither the icon's green nor the
    // white background.
    EXPECT_NE(at(1, 1), QColor(0, 255, 0));
    EXPECT_NE(at(1, 1), QColor(255, 255, 255));
}

TEST_F(HoverPicTest, CheckButtonTogglesOnRelease)
{
    button->setImageUp(testIcon());
    button->setStyle(TWXHoverPic::abCheckButton);
    click();
    EXPECT_EQ(button->Value(), 1);
    leave();
    send(QEvent::MouseMove);
    leave();
    EXPECT_EQ(button->shownState(), 1); // stays pressed
    send(QEvent::MouseMove);
    EXPECT_EQ(button->shownState(), 1);
    click();
    EXPECT_EQ(button->Value(), 0);

    log.clear();
    click();
    // Qt sends a double click in place of the second press, so no second MouseDown is logged. The
    // release after it still raises Click and toggles, which takes Value from 0 to 1 and back to
    // 0.
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(button->Value(), 0); // toggled twice
    EXPECT_EQ(log,
              (QStringList{u"MouseDown"_s,
                           u"MouseUp"_s,
                           u"Click"_s,
                           u"DblClick"_s,
                           u"MouseUp"_s,
                           u"Click"_s}));

    button->setValue(1);
    // Setting Style resets Value even when that style is already set.
    button->setStyle(TWXHoverPic::abCheckButton);
    EXPECT_EQ(button->Value(), 0);
    EXPECT_EQ(button->shownState(), 0);
}

TEST_F(HoverPicTest, TransparentBackStyleMasksTheBitmapByItsMaskColour)
{
    // RGB32 carries no alpha, so transparency can come from MaskColor alone, which is red on a new
    // button.
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red); // the mask colour
    img.setPixelColor(3, 3, Qt::black);
    button->setImageUp(StdPicture::bitmap(QPixmap::fromImage(img)));
    button->setBackStyle(TWXHoverPic::abTransparent);
    EXPECT_TRUE(button->mask().contains(QPoint(3, 3)));
    EXPECT_FALSE(button->mask().contains(QPoint(5, 5)));
    button->setBackStyle(TWXHoverPic::abOpaque);
    EXPECT_TRUE(button->mask().isEmpty());
}

TEST_F(HoverPicTest, BagRoundTripsAndLeavesDefaultsOut)
{
    platform::PropertyBag fresh;
    TWXHoverPic defaults(&container);
    // A new button's empty ImageDown differs from the bag's default, an unset picture, and would
    // be written. Unsetting it leaves nothing to store.
    defaults.setImageDown(StdPicture());
    defaults.WriteProperties(fresh);
    EXPECT_TRUE(fresh.keys().isEmpty()) << fresh.keys().join(u',').toStdString();

    button->setImageUp(testIcon());
    button->setStyle(TWXHoverPic::abCheckButton);
    button->setIconShadow(0x00808080);
    button->setAutosize(false);
    platform::PropertyBag bag;
    button->WriteProperties(bag);
    EXPECT_TRUE(bag.contains(u"AutoSize"_s));
    EXPECT_TRUE(bag.contains(u"ImageDown"_s)); // the new button's empty picture
    platform::PropertyBag reread;
    reread.setContents(bag.Contents());
    TWXHoverPic copy(&container);
    copy.ReadProperties(reread);
    EXPECT_TRUE(copy.ImageUp().isIcon());
    EXPECT_EQ(copy.ImageUp().size(), QSize(16, 16));
    // Empty must not come back as unset, or a press would shift the icon instead of clearing the
    // surface.
    EXPECT_EQ(copy.ImageDown().type(), StdPicture::Type::Empty);
    EXPECT_EQ(copy.Style(), TWXHoverPic::abCheckButton);
    EXPECT_EQ(copy.IconShadow(), 0x00808080u);
    EXPECT_FALSE(copy.Autosize());
}
