/*
 * Checks a collapsible frame control from outside: through its properties, its rendered surface
 * and the events it raises for synthetic mouse input. Each test gets a fresh fixture that puts a
 * frame in a container with fixed font and colours and writes signal names to a log. Drawing tests
 * compare single pixels, or the whole surface with an image painted by the test. Behaviour tests
 * send events through the frame pointer, then compare height, state and log. Heights appear in
 * pixels and in twips, 15 to the pixel here, so the starting height of 185 pixels is 2775 twips.
 */
#include <controls/ControlTwips.h>
#include <controls/OleColor.h>
#include <controls/PathCompaction.h>
#include <controls/TWXFrame.h>
#include <controls/TWXFrameBox.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

namespace CT = ControlTwips;

// The size is in pixels, not points, so text measures do not change with the screen's resolution.
// Tests that compare rendered titles paint their expected image in this same font.
QFont pinnedFont()
{
    QFont f(u"DejaVu Sans"_s);
    f.setPixelSize(12);
    return f;
}

// Colour properties hold red in the low byte, so 0x000000FF is red and 0x00D9DFE3 has 0xE3 as its
// red part.
QColor ole(quint32 c)
{
    return OleColor::TranslateColor(c);
}

// One solid colour makes the picture recognisable, so a single probe at a corner tells where it
// was drawn.
StdPicture iconOf(int size, const QColor &colour)
{
    QPixmap pm(size, size);
    pm.fill(colour);
    return StdPicture::icon(pm);
}

// A frame 200 pixels wide on a container with a pinned font and a red background; its events
// in a log.
class FrameTest : public ::testing::Test
{
protected:
    // The frame is a child of the container, which deletes it. The container gets its palette
    // first because a new frame is expected to start with the container's background as its round
    // border colour.
    FrameTest()
    {
        container.setFont(pinnedFont());
        QPalette p = container.palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0x20, 0x20));
        container.setPalette(p);
        container.resize(400, 400);
        frame = new TWXFrame(&container);
        frame->resize(200, 185);
        container.show();
        using F = TWXFrame;
        // Builds one slot per signal name. The slot copies the pointer to the name, a string
        // literal, so it stays usable after the constructor returns. The event arguments are
        // ignored.
        const auto mouse = [this](const char *name) {
            return [this, name](qint16 &, qint16 &, float &, float &) {
                log << QString::fromLatin1(name);
            };
        };
        QObject::connect(frame, &F::MouseDown, mouse("MouseDown"));
        QObject::connect(frame, &F::MouseMove, mouse("MouseMove"));
        QObject::connect(frame, &F::MouseUp, mouse("MouseUp"));
        const auto plain = [this](const char *name) {
            return [this, name] {
                log << QString::fromLatin1(name);
            };
        };
        QObject::connect(frame, &F::Click, plain("Click"));
        QObject::connect(frame, &F::DblClick, plain("DblClick"));
        QObject::connect(frame, &F::Expand, plain("Expand"));
        QObject::connect(frame, &F::Collapse, plain("Collapse"));
        QObject::connect(frame, &F::IconClick, plain("IconClick"));
        QObject::connect(frame, &F::CaptionOver, plain("CaptionOver"));
        QObject::connect(frame, &F::CaptionOut, plain("CaptionOut"));
    }

    QImage image() const { return frame->surface().toImage(); }
    // Converts the whole surface for a single point; a loop over many pixels does better to hold
    // one image.
    QColor pixel(int x, int y) const { return image().pixelColor(x, y); }
    void send(QEvent::Type type, QPointF at)
    {
        // No button causes a move, and a release no longer counts its button as held, since Qt's
        // button state describes the moment after the event.
        const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress
                                                      || type == QEvent::MouseButtonDblClick
                                              ? Qt::MouseButtons(Qt::LeftButton)
                                              : Qt::NoButton;
        QMouseEvent e(type, at, QPointF(frame->mapToGlobal(at.toPoint())), b, held, Qt::NoModifier);
        // Delivery is synchronous, so log and state can be checked on return. It also reaches the
        // frame where a child covers the point, which a real pointer would not.
        QApplication::sendEvent(frame, &e);
    }
    void clickAt(QPointF at)
    {
        // A real pointer arrives before it presses, so the caption of an expandable frame is
        // already hot when the press comes in.
        send(QEvent::MouseMove, at);
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
    }
    void makeExpandable(int heightTwips)
    {
        frame->setExpandierbar(true);
        CT::setHeight(*frame, heightTwips);
        // Emptied last, so that a test counts nothing raised by the set-up.
        log.clear();
    }
    // The text of a caption without a bar, drawn as the frame is meant to draw it.
    QImage textOnly(const QString &shown) const
    {
        // QImage equality also compares the format, so the expected image needs the same one as
        // the opaque surface.
        QImage expected(frame->size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter p(&expected);
        p.setFont(pinnedFont());
        p.setPen(Qt::black);
        // Without the mnemonic flag drawText paints an ampersand as it stands, so callers pass the
        // text as it should be read.
        p.drawText(QRect(4, 0, frame->width() - 8, frame->CaptionPixels()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   shown);
        return expected;
    }

    QWidget container;
    TWXFrame *frame = nullptr;
    QStringList log;
};

} // namespace

TEST_F(FrameTest, NewFrameHasALinedTwentyPixelCaptionAndItsContainersColour)
{
    EXPECT_EQ(frame->CaptionPixels(), 20);
    EXPECT_TRUE(frame->Expandiert());
    EXPECT_FALSE(frame->Expandierbar());
    EXPECT_TRUE(frame->AutoColorRoundBorder());
    // The container's background with red in the low byte: QColor(0xC0, 0x20, 0x20) becomes
    // 0x002020C0.
    EXPECT_EQ(frame->BorderRoundColor(), 0x002020C0u);
    // Two rows of the A gradient, one of the B gradient, rows 0 to 19; white below.
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        // Rows 2, 5, 8, 11, 14 and 17 belong to the B gradient. Column 199 is probed because there
        // each gradient has its end colour, white for B and grey for A.
        const bool lineRow = row % 3 == 2 && row < 18;
        EXPECT_EQ(pixel(199, row), ole(lineRow ? 0x00FFFFFF : 0x00808080));
    }
    EXPECT_EQ(pixel(100, 20), QColor(Qt::white));
    EXPECT_EQ(pixel(199, 184), QColor(Qt::white));
}

TEST_F(FrameTest, GradientRunsFromTheLeftColourToTheRightColourLaidFromTheRight)
{
    const QColor left = pixel(0, 0), right = pixel(199, 0), beside = pixel(198, 0);
    const QColor start = ole(0x00D9DFE3);
    EXPECT_EQ(right, ole(0x00808080));
    EXPECT_EQ(beside, ole(0x00808080)); // the first two bands have the end colour
    // One step of tolerance per channel leaves room for rounding; red, for instance, may be 0xE2
    // to 0xE4.
    EXPECT_LE(std::abs(left.red() - start.red()), 1);
    EXPECT_LE(std::abs(left.green() - start.green()), 1);
    EXPECT_LE(std::abs(left.blue() - start.blue()), 1);
    // Every column moves towards the start colour.
    for (int x = 1; x < 199; ++x)
        EXPECT_GE(pixel(x - 1, 0).red(), pixel(x, 0).red()) << x;
    // A long caption is laid in bands of 1600 / 255 = 6 pixels from the right edge.
    frame->resize(1600, 40);
    const QImage wide = image();
    int changes = 0;
    for (int x = 1; x < 1600; ++x) {
        if (wide.pixelColor(x, 0) == wide.pixelColor(x - 1, 0))
            continue;
        ++changes;
        // Band edges lie a multiple of 6 from the right, the first at x = 1594. Neighbouring bands
        // may share a colour, so an edge without a change is no failure; the count below guards
        // against a gradient that hardly changes at all.
        EXPECT_EQ((1600 - x) % 6, 0) << x;
    }
    EXPECT_GT(changes, 50);
}

TEST_F(FrameTest, CaptionStylesCoverTheirRows)
{
    // A distinct background tells painted rows from bare ones; the cases say whether a row differs
    // from it, not which colour it has.
    frame->setBackColor(0x00336699);
    const QColor back = ole(0x00336699);
    const struct
    {
        const char *name;
        int style;
        int captionHeight;
        int captionY;
        int firstPainted;
        int lastPainted;
    } cases[] = {
            {"lines, height 3: one row past the bar", TWXFrame::pbHozLines, 3, 0, 0, 16},
            {"vertical gradient ignores CaptionY", TWXFrame::pbHozSolid, 4, 15, 0, 19},
            {"horizontal gradient starts at CaptionY", TWXFrame::pbVerSolid, 4, 15, 15, 19},
            {"solid starts at CaptionY", TWXFrame::pbSolid, 4, 15, 15, 19},
            {"unknown style: no bar", 7, 4, 0, 99, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is reused, so each case sets all three values. A caption height n gives a bar
        // of 4 * n + 4 pixels: 4 gives 20 rows, while 3 gives 16, rows 0 to 15, and the line style
        // still paints row 16.
        frame->setCaptionStyle(c.style);
        frame->setCaptionHeight(qint16(c.captionHeight));
        frame->setCaptionY(c.captionY);
        for (int row = 0; row < 24; ++row) {
            // With 99 and -1 as limits no row qualifies, so the unknown style expects background
            // throughout.
            const bool painted = row >= c.firstPainted && row <= c.lastPainted;
            EXPECT_EQ(pixel(150, row) != back, painted) << "row " << row;
        }
    }
}

TEST_F(FrameTest, TitleShowsAmpersandsAndIsShortenedToItsRoom)
{
    frame->setCaptionFont(pinnedFont());
    // An unknown style paints no bar, which leaves the title on plain white and lets the whole
    // surface be compared with textOnly.
    frame->setCaptionStyle(99);
    frame->setCaption(u"A&B"_s);
    EXPECT_EQ(image(), textOnly(u"A&B"_s));

    const QString longTitle = u"Wöchentliche Besprechung der Abteilung Müller & Söhne"_s;
    frame->setCaption(longTitle);
    const QString doubled = QString(longTitle).replace(u"&"_s, u"&&"_s);
    // The room is 200 - 4 - 6 = 190 pixels. The title is shortened while its ampersands are
    // doubled, so each counts twice in the measuring; shortening the plain text could cut at
    // another place. The pairs become single ampersands when drawn, hence the replacement before
    // the comparison.
    const QString shortened = CompactPath(doubled, QFontMetrics(pinnedFont()), 200 - 4 - 6);
    // Makes sure the title really was too long, or the comparison would say nothing about
    // shortening.
    ASSERT_TRUE(shortened.contains(u"..."_s));
    EXPECT_EQ(image(), textOnly(QString(shortened).replace(u"&&"_s, u"&"_s)));
}

TEST_F(FrameTest, DisabledFrameShowsItsTitleEngraved)
{
    frame->setCaptionFont(pinnedFont());
    frame->setCaptionStyle(99);
    frame->setCaption(u"Gesperrt"_s);
    frame->setCaptionFontColor(0x000000FF);
    frame->setEnabled(false);
    // A white copy one pixel right and below, the text in the button shadow colour on top,
    // whatever the text colour.
    QImage expected(frame->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.setFont(pinnedFont());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    p.setPen(Qt::white);
    p.drawText(QRect(5, 1, frame->width() - 8, 20), flags, u"Gesperrt"_s);
    // The shadow colour goes on last because it has to cover the white copy where the two overlap.
    p.setPen(OleColor::TranslateColor(OleColor::ButtonShadow, frame->palette()));
    p.drawText(QRect(4, 0, frame->width() - 8, 20), flags, u"Gesperrt"_s);
    p.end();
    EXPECT_EQ(image(), expected);
    EXPECT_NE(image(), textOnly(u"Gesperrt"_s));
}

TEST_F(FrameTest, RoundCaptionBorderCutsTheTopCornersInTheColourBehind)
{
    frame->setCaptionBorder(TWXFrame::pbRound);
    frame->setBorderStyle(TWXFrame::pbLine);
    const QColor behind(0xC0, 0x20, 0x20);
    // Pixels cut from each side, row by row. In row 0 these are columns 0 to 4 and 195 to 199, so
    // 4 and 195 are cut while 5 and 194 are not. Probing both sides of each step pins the curve to
    // the pixel.
    const int widths[] = {5, 3, 2, 1, 1};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(pixel(widths[row] - 1, row), behind);
        EXPECT_NE(pixel(widths[row], row), behind);
        EXPECT_EQ(pixel(200 - widths[row], row), behind);
        EXPECT_NE(pixel(199 - widths[row], row), behind);
    }
    // The line frames the body below the caption only.
    const QColor line = ole(0x00808080);
    // Row 10 lies in the 20 pixel caption, row 40 in the body, and row 184 is the frame's last.
    EXPECT_NE(pixel(0, 10), line);
    EXPECT_EQ(pixel(0, 40), line);
    EXPECT_EQ(pixel(100, 184), line);

    // A colour set by hand switches the automatic colour off. Switching that on again discards the
    // green and takes the container's colour once more.
    frame->setBorderRoundColor(0x0000FF00);
    EXPECT_FALSE(frame->AutoColorRoundBorder());
    EXPECT_EQ(pixel(0, 0), QColor(Qt::green));
    frame->setAutoColorRoundBorder(true);
    EXPECT_EQ(frame->BorderRoundColor(), 0x002020C0u);
    EXPECT_EQ(pixel(0, 0), behind);
}

TEST_F(FrameTest, BulletNeedsACaptionPictureAndRoomAtTheLeft)
{
    // The bullet fills 9 by 9 pixels at (6, 6). It is converted because images of different
    // formats do not compare equal.
    const auto bulletShown = [this](const QString &name) {
        return image().copy(6, 6, 9, 9)
               == TWXFrame::BulletImage(name).convertToFormat(QImage::Format_RGB32);
    };
    frame->setShowBullet(true);
    EXPECT_FALSE(bulletShown(u"BPoint"_s)) << "no caption picture";
    frame->setCaptionIcon(iconOf(16, Qt::blue));
    EXPECT_TRUE(bulletShown(u"BPoint"_s)) << "not expandable";
    frame->setExpandierbar(true);
    // Drawn explicitly, so the check does not depend on the setter repainting by itself.
    frame->drawControl();
    EXPECT_TRUE(bulletShown(u"BMINUS"_s)) << "expandable and expanded";
    // Positions from 1 to 35 leave the bullet no room, and 36 is the first that does. The default
    // 0 is no position at the left: it puts the picture at the right edge.
    for (int left : {1, 20, 35}) {
        frame->setIconLeft(left);
        EXPECT_FALSE(bulletShown(u"BMINUS"_s)) << "IconLeft " << left;
    }
    frame->setIconLeft(36);
    EXPECT_TRUE(bulletShown(u"BMINUS"_s));
    // The picture sits 4 pixels left of its reference.
    frame->setIconLeft(0);
    EXPECT_EQ(pixel(200 - 4 - 16, 2), QColor(Qt::blue));
    // The picture covers columns 180 to 195, so 196 is the first one free of it.
    EXPECT_EQ(pixel(200 - 4, 2) == QColor(Qt::blue), false);
}

TEST_F(FrameTest, CaptionHeightSetsTheBarAndRefusesHeightsThatOverflow)
{
    frame->setCaptionHeight(12);
    EXPECT_EQ(frame->CaptionPixels(), 52);
    frame->setExpandiert(false);
    // Collapsed, the frame is as high as its bar: 4 * 12 + 4 = 52 pixels, times 15 is 780 twips.
    EXPECT_EQ(frame->heightTwips(), 780);
    // The calculation has to fit a signed 16-bit number at each step. 8191 fails on the sum, as 4
    // * 8191 + 4 = 32768 is one above the maximum. -8193 fails on the product, -32772, although
    // adding 4 would bring it back into range.
    for (int refused : {8191, -8193, 32767}) {
        SCOPED_TRACE(refused);
        QStringList changed;
        auto c = QObject::connect(frame, &TwxControl::propertyChanged, [&](const QString &n) {
            changed << n;
        });
        try {
            frame->setCaptionHeight(qint16(refused));
            ADD_FAILURE() << "no overflow";
        } catch (const platform::ComError &e) {
            EXPECT_EQ(e.Number, 6);
        }
        // The slot refers to the local list, so the connection has to end before the list does.
        QObject::disconnect(c);
        // A refused height leaves nothing behind: property and bar keep the last good values and
        // no listener hears of a change.
        EXPECT_EQ(frame->CaptionHeight(), 12);
        EXPECT_EQ(frame->CaptionPixels(), 52);
        EXPECT_TRUE(changed.isEmpty());
    }
}

TEST_F(FrameTest, CaptionClickCollapsesAndExpandsAnExpandableFrame)
{
    makeExpandable(2775);
    clickAt({50, 5});
    EXPECT_EQ(frame->heightTwips(), 300);
    EXPECT_FALSE(frame->Expandiert());
    // The toggle belongs to the release: Collapse follows MouseUp, and IconClick comes after it.
    EXPECT_EQ(log,
              (QStringList{u"MouseMove"_s,
                           u"CaptionOver"_s,
                           u"MouseDown"_s,
                           u"MouseUp"_s,
                           u"Collapse"_s,
                           u"IconClick"_s}));
    log.clear();
    clickAt({60, 5});
    EXPECT_EQ(frame->heightTwips(), 2775);
    EXPECT_TRUE(frame->Expandiert());
    EXPECT_TRUE(log.endsWith(u"IconClick"_s));
    EXPECT_TRUE(log.contains(u"Expand"_s));
    // The list compares whole entries, so IconClick does not count as Click.
    EXPECT_FALSE(log.contains(u"Click"_s));
}

TEST_F(FrameTest, ClicksThatAreNoCaptionClicksChangeNothing)
{
    const struct
    {
        const char *name;
        bool expandable;
        bool enabled;
        QPointF at;
    } cases[] = {
            {"below the caption", true, true, {50, 60}},
            {"not expandable", false, true, {50, 5}},
            {"disabled", true, false, {50, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeExpandable(2775);
        // Comes after makeExpandable, which switches expanding on; the log is then emptied again
        // because of these setters.
        frame->setExpandierbar(c.expandable);
        frame->setEnabled(c.enabled);
        log.clear();
        clickAt(c.at);
        EXPECT_EQ(frame->heightTwips(), 2775);
        EXPECT_TRUE(frame->Expandiert());
        EXPECT_FALSE(log.contains(u"Collapse"_s));
        EXPECT_FALSE(log.contains(u"IconClick"_s));
        EXPECT_FALSE(log.contains(u"Click"_s));
        frame->setEnabled(true);
    }
}

TEST_F(FrameTest, DoubleClickOnTheCaptionTogglesOnceThenTellsIt)
{
    makeExpandable(2775);
    send(QEvent::MouseMove, {50, 5});
    send(QEvent::MouseButtonPress, {50, 5});
    send(QEvent::MouseButtonRelease, {50, 5});
    // Qt delivers a double click in place of the second press. Were the release after it to toggle
    // too, the frame would be open again at the end.
    send(QEvent::MouseButtonDblClick, {50, 5});
    send(QEvent::MouseButtonRelease, {50, 5});
    EXPECT_FALSE(frame->Expandiert());
    EXPECT_EQ(log.count(u"Collapse"_s), 1);
    EXPECT_EQ(log.count(u"DblClick"_s), 1);
}

TEST_F(FrameTest, ExpandiertSetterMovesWithoutEvents)
{
    makeExpandable(2775);
    frame->setExpandiert(false);
    EXPECT_EQ(frame->heightTwips(), 300);
    frame->setHeightExpanded(1500); // only stored while collapsed
    EXPECT_EQ(frame->heightTwips(), 300);
    frame->setExpandiert(true);
    // The height put aside by the collapse wins over the 1500 set in the meantime.
    EXPECT_EQ(frame->heightTwips(), 2775); // the height the collapse took away
    EXPECT_TRUE(log.isEmpty());
    frame->setHeightExpanded(1500);
    EXPECT_EQ(frame->heightTwips(), 1500);
}

TEST_F(FrameTest, FrameLoadedCollapsedExpandsToItsExpandedHeight)
{
    platform::PropertyBag bag;
    // Truth values are stored as 16-bit numbers, 0 for false and -1 for true.
    bag.WriteProperty(u"Expandiert"_s, QVariant::fromValue(qint16(0)));
    bag.WriteProperty(u"Expandierbar"_s, QVariant::fromValue(qint16(-1)));
    bag.WriteProperty(u"HeightExpanded"_s, 2775);
    auto *loaded = new TWXFrame(&container);
    loaded->ReadProperties(bag);
    CT::setHeight(*loaded, 300); // the host gives it the height it was saved with
    EXPECT_FALSE(loaded->Expandiert());
    EXPECT_EQ(loaded->heightTwips(), 300);
    // The mouse helpers send to this pointer, so it is redirected. The log stays connected to the
    // fixture's first frame, so the checks below read the loaded frame's state instead.
    frame = loaded;
    clickAt({50, 5});
    // This object was not collapsed from a larger height, so the expansion has to use the
    // HeightExpanded from the bag.
    EXPECT_EQ(loaded->heightTwips(), 2775);
    EXPECT_TRUE(loaded->Expandiert());
}

TEST_F(FrameTest, HoverTellsOneCaptionOutAndResetsTheUnderline)
{
    makeExpandable(2775);
    frame->setCaptionFont([] {
        QFont f = pinnedFont();
        f.setUnderline(true);
        return f;
    }());
    frame->setCaptionHoverMode(TWXFrame::OnlyUnderline);
    for (int x : {20, 40, 60})
        send(QEvent::MouseMove, {double(x), 8});
    EXPECT_EQ(log.count(u"CaptionOver"_s), 3);
    EXPECT_EQ(log.count(u"MouseMove"_s), 3);
    EXPECT_EQ(frame->cursor().shape(), Qt::BitmapCursor);
    EXPECT_TRUE(frame->CaptionFont().underline());
    log.clear();
    for (int y : {60, 80, 100})
        send(QEvent::MouseMove, {50, double(y)});
    // The move to y = 60 ends the hover and the two after it add nothing. The list also shows that
    // an expandable frame raises no MouseMove for its body.
    EXPECT_EQ(log, QStringList{u"CaptionOut"_s});
    EXPECT_NE(frame->cursor().shape(), Qt::BitmapCursor);
    // Ending the hover switches the underline off in the property itself, even though the host had
    // set an underlined font.
    EXPECT_FALSE(frame->CaptionFont().underline());

    // Leaving the frame from its caption ends the hover too.
    log.clear();
    send(QEvent::MouseMove, {50, 8});
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(frame, &leave);
    EXPECT_EQ(log.count(u"CaptionOut"_s), 1);
}

TEST_F(FrameTest, ControlPlacedOverTheCaptionEndsTheHover)
{
    makeExpandable(2775);
    auto *over = new QWidget(frame);
    over->setGeometry(120, 0, 40, 20);
    over->show();
    send(QEvent::MouseMove, {50, 8});
    EXPECT_EQ(frame->cursor().shape(), Qt::BitmapCursor);
    // Qt sends a parent no Leave when the pointer enters its child, so the hover has to end on the
    // child's own enter event. The child starts at x = 120, so 5 in the child is 125 in the frame.
    QEnterEvent enter(QPointF(5, 5), QPointF(125, 5), QPointF(frame->mapToGlobal(QPoint(125, 5))));
    QApplication::sendEvent(over, &enter);
    EXPECT_EQ(log.count(u"CaptionOut"_s), 1);
    EXPECT_NE(frame->cursor().shape(), Qt::BitmapCursor);
    // Over the covering control the caption does not turn hot again.
    send(QEvent::MouseMove, {130, 8});
    EXPECT_NE(frame->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(FrameTest, HoverColoursTheTitleInTheHoverModesThatAskForIt)
{
    frame->setCaptionFont(pinnedFont());
    frame->setCaptionStyle(99);
    frame->setCaption(u"Notizen"_s);
    frame->setCaptionFontHoverColor(0x000000FF);
    // One pure red pixel is enough, as smoothed glyph edges may mix the colour with white.
    const auto redShown = [this] {
        const QImage shown = image();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
                if (shown.pixelColor(x, y) == QColor(Qt::red))
                    return true;
        return false;
    };
    const struct
    {
        int mode;
        bool red;
    } cases[] = {{TWXFrame::OnlyColor, true},
                 {TWXFrame::ColorUnderline, true},
                 {TWXFrame::OnlyUnderline, false},
                 {TWXFrame::Deactivate, false}};
    // The caption turns hot only in an expandable frame; without this the moves below would colour
    // nothing.
    makeExpandable(2775);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        frame->setCaptionHoverMode(c.mode);
        send(QEvent::MouseMove, {50, 8});
        EXPECT_EQ(redShown(), c.red);
        send(QEvent::MouseMove, {50, 100});
        EXPECT_FALSE(redShown());
    }
}

TEST_F(FrameTest, FrameThatIsNotExpandablePassesEveryMove)
{
    for (int y : {5, 50, 150})
        send(QEvent::MouseMove, {50, double(y)});
    // Caption and body are treated alike here: a MouseMove each time and no CaptionOver.
    EXPECT_EQ(log, (QStringList{u"MouseMove"_s, u"MouseMove"_s, u"MouseMove"_s}));
}

TEST_F(FrameTest, PropertiesSurviveTheBagAndLoadingKeepsTheHeight)
{
    frame->setCaption(u"Grüße & Co"_s);
    frame->setCaptionStyle(TWXFrame::pbVerSolid);
    frame->setCaptionBorder(TWXFrame::pbRound);
    frame->setBorderRoundColor(0x00112233);
    frame->setCaptionIcon(iconOf(16, Qt::blue));
    frame->setCaptionHeight(6);
    frame->setExpandierbar(true);
    frame->setTopRightBColor(0x00445566);
    frame->setIconLeft(40);
    platform::PropertyBag bag;
    frame->WriteProperties(bag);

    auto *copy = new TWXFrame(&container);
    // 450 twips are 30 pixels, different from the bar's 28, so a load that touched the height
    // would show.
    CT::setHeight(*copy, 450);
    copy->ReadProperties(bag);
    EXPECT_EQ(copy->Caption(), u"Grüße & Co"_s);
    EXPECT_EQ(copy->CaptionStyle(), int(TWXFrame::pbVerSolid));
    EXPECT_EQ(copy->CaptionBorder(), int(TWXFrame::pbRound));
    EXPECT_EQ(copy->BorderRoundColor(), 0x00112233u);
    EXPECT_FALSE(copy->AutoColorRoundBorder());
    EXPECT_TRUE(copy->CaptionIcon().isIcon());
    EXPECT_EQ(copy->CaptionPixels(), 28);
    EXPECT_TRUE(copy->Expandierbar());
    EXPECT_EQ(copy->TopRightBColor(), 0x00445566u);
    EXPECT_EQ(copy->IconLeft(), 40);
    EXPECT_EQ(copy->heightTwips(), 450);

    // A stored caption height that would overflow keeps the bar as it is.
    bag.WriteProperty(u"CaptionHeight"_s, 9000);
    copy->ReadProperties(bag);
    EXPECT_EQ(copy->CaptionPixels(), 28);
}

TEST_F(FrameTest, FrameInAFrameBoxRestacksTheBoxWhenItCollapses)
{
    auto *box = new TWXFrameBox(&container);
    CT::setWidth(*box, 3000);
    CT::setHeight(*box, 6000);
    auto *first = new TWXFrame(box);
    auto *second = new TWXFrame(box);
    for (TWXFrame *f : {first, second}) {
        CT::setWidth(*f, 2000);
        CT::setHeight(*f, 1500);
        f->setExpandierbar(true);
    }
    CT::setTop(*first, 100);
    CT::setTop(*second, 2000);
    box->show();
    // Lets posted events run, so that the box has stacked its children before positions are read.
    QApplication::processEvents();
    // The box leaves 255 twips, 17 pixels, between its children, so the second frame moves from
    // 2000 up to 1855. With the first collapsed to 300 it goes to 655.
    EXPECT_EQ(CT::Top(*second), 100 + 1500 + 255);
    frame = first;
    clickAt({50, 5});
    EXPECT_EQ(CT::Top(*second), 100 + 300 + 255);
    clickAt({50, 5});
    EXPECT_EQ(CT::Top(*second), 100 + 1500 + 255);
}

TEST_F(FrameTest, HiddenFrameKeepsTheHeightItWasGiven)
{
    // A hidden frame hears of its size only when shown; setting it up must not lose it.
    QWidget hidden;
    auto *placed = new TWXFrame(&hidden);
    placed->setGeometry(0, 0, 200, 60);
    placed->setCaptionHeight(5);
    EXPECT_EQ(placed->height(), 60);
    placed->setExpandiert(false);
    // The bar is 4 * 5 + 4 = 24 pixels, or 360 twips. Expanding must then find the 60 pixels, 900
    // twips, that were set while hidden.
    EXPECT_EQ(placed->heightTwips(), 360);
    placed->setExpandiert(true);
    EXPECT_EQ(placed->heightTwips(), 900);
}

TEST_F(FrameTest, CaptionPictureMovesWhenPressedAndCastsItsShadowWhenHot)
{
    makeExpandable(2775);
    frame->setCaptionIcon(iconOf(16, Qt::blue));
    frame->setCaptionIconShadow(0x0000FF00);
    // Normally at (200 - 16 - 4, IconTop 2).
    EXPECT_EQ(pixel(180, 2), QColor(Qt::blue));
    EXPECT_EQ(pixel(195, 17), QColor(Qt::blue));
    send(QEvent::MouseMove, {50, 8});
    EXPECT_EQ(pixel(180, 2), QColor(Qt::blue));
    // The picture covers (180, 2) to (195, 17), so the shadow's last corner is (197, 19), clear of
    // the picture itself.
    EXPECT_EQ(pixel(197, 19), QColor(Qt::green)); // the shadow, ShadowWide 2 off
    send(QEvent::MouseButtonPress, {50, 8});
    EXPECT_NE(pixel(180, 2), QColor(Qt::blue));
    // Pressed, the picture shifts one pixel right and down and covers (181, 3) to (196, 18).
    EXPECT_EQ(pixel(181, 3), QColor(Qt::blue));
    EXPECT_EQ(pixel(196, 18), QColor(Qt::blue));
    EXPECT_TRUE(log.endsWith(u"MouseDown"_s));
}
