/*
 * Exercises the HTML view control through its public interface: how markup is normalised and
 * stored, how design values are defaulted, saved and reloaded, and how scrolling, focus, pictures
 * and links behave. The plain TEST cases build their own views, while the TEST_F cases get a shown
 * view that measures text in fixed cells, so layout does not hang on installed fonts. Several
 * scrolling tests first measure a page, then switch on a scroll mode and make the view 10 pixels
 * lower than the page, which gives the vertical bar a range of 0 to 10. Layout and drawing are
 * checked right after the call that causes them; link reports arrive later and have to be waited
 * for.
 */
#include <controls/TWXHTML.h>
#include <platform/runtime/PropertyBag.h>

#include <support/QtGtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using qx::TWXHTML;

namespace {

// Lines of the fixed-cell metrics: every line of text is 13 pixels high.
QString lines(int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << u"line %1"_s.arg(i);
    return rows.join(u"<BR>"_s);
}

// A view measuring in fixed cells, with the given scroll bars, shown offscreen.
class HtmlView : public ::testing::Test
{
protected:
    // The metrics go in before any text is set, so no page is ever laid out with real fonts. A
    // failed assertion here makes googletest skip the test body.
    void SetUp() override
    {
        view = std::make_unique<TWXHTML>();
        view->setTextMetrics(std::make_shared<qx::html::FixedTextMetrics>());
        view->resize(300, 40);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The height of the page the markup lays out to, in a view port lower than it.
    int pageHeight(const QString &markup)
    {
        // Leaves the view changed: scroll bars off, 300 by 20 pixels, and the markup still set.
        // Callers count on the text staying and then choose their own scroll mode and height, in
        // that order.
        view->setEnableScroll(TWXHTML::Keine);
        view->resize(300, 20);
        view->setText(markup);
        return view->mlngDocHeight();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes straight to the view port, whichever widget has the focus. A test about
        // focus must therefore send its keys to the focus widget instead.
        QTest::keyClick(view->picViewPort(), Qt::Key(key), modifiers);
    }

    // Googletest builds a new fixture for each test, so the view is created afresh in SetUp and no
    // setting carries over from one test to the next.
    std::unique_ptr<TWXHTML> view;
};

// Missing frame tags are added in upper case, while those already there keep their case. Named
// entities end up as characters (&auml; as ä) or as numeric references padded to three digits
// (&lt; as &#060;), and runs of blanks and tabs shrink.
TEST(TWXHTML, TextIsWrappedAndNormalised)
{
    const struct
    {
        QString in, out;
    } cases[] = {
            {u"plain"_s, u"<HTML><BODY>plain</BODY></HTML>"_s},
            {u"<body>x</body>"_s, u"<HTML><body>x</body></HTML>"_s},
            {u"<html><BODY>x</BODY></html>"_s, u"<html><BODY>x</BODY></html>"_s},
            {u"a &lt;b&gt; &amp; &auml;&Uuml; &eacute;"_s,
             u"<HTML><BODY>a &#060;b&#062; &#038; äÜ &#233;</BODY></HTML>"_s},
            {u"a\t\tb        c"_s, u"<HTML><BODY>a b c</BODY></HTML>"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        TWXHTML view;
        QSignalSpy changed(&view, &TWXHTML::PropertyChanged);
        view.setText(c.in);
        EXPECT_EQ(view.Text(), c.out);
        // Must be an ASSERT: the next line reads the first recorded signal, which does not exist
        // when the count is 0.
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].toString(), u"Text"_s);
    }
}

// The control asks for a picture through LoadImage, and the handler may fill in the image. Here it
// only notes the source and leaves the image empty, and the text must still appear. The source is
// a device that never reaches an end, so a control that opened it by itself would not merely fail
// but could hang.
TEST(TWXHTML, PicturesComeOnlyFromTheHost)
{
    TWXHTML view;
    QStringList asked;
    QObject::connect(&view, &TWXHTML::LoadImage, [&](QString &source, QImage &) {
        asked << source;
    });
    view.resize(200, 100);
    view.setText(u"<img src=/dev/zero>Details"_s);
    // Comparing the whole list also proves that the source was asked for just once.
    EXPECT_EQ(asked, QStringList{u"/dev/zero"_s});
    EXPECT_EQ(view.shownText(), u"Details"_s);
}

// RawText leaves out the HTML and BODY tags that setText wraps around the text, keeps inline tags
// and turns a break in either case into CR LF. shownText drops the inline tags too and uses a bare
// line feed.
TEST(TWXHTML, RawTextDropsFrameTagsAndBreaksLines)
{
    TWXHTML view;
    view.resize(200, 100);
    view.setText(u"<b>Path</b><br>C:\\x<BR><i>y</i>"_s);
    EXPECT_EQ(view.RawText(), u"<b>Path</b>\r\nC:\\x\r\n<i>y</i>"_s);
    EXPECT_EQ(view.shownText(), u"Path\nC:\\x\ny"_s);
}

TEST(TWXHTML, NewAndStoredInstancesStartFromTheirOwnDefaults)
{
    TWXHTML fresh;
    TWXHTML stored;
    stored.setObjectName(u"txtInfo"_s);
    // An empty bag has no value to offer, so each property falls back to its default for reading.
    // Those differ from a new object's values: Enabled, for one, is false when new but true when
    // read.
    stored.ReadProperties(qx::platform::PropertyBag());
    const struct
    {
        const char *what;
        // A reference, because the rows share the two views declared above rather than owning any.
        TWXHTML &view;
        bool enabled, tooltips;
        QString fontName;
    } cases[] = {{"new", fresh, false, false, u"Arial"_s},
                 {"stored without values", stored, true, true, u"MS Sans Serif"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.view.Enabled(), c.enabled);
        EXPECT_EQ(c.view.EnableTooltips(), c.tooltips);
        EXPECT_EQ(c.view.DefaultFontName(), c.fontName);
        EXPECT_EQ(c.view.DefaultFontSize(), 10.0f);
        EXPECT_EQ(c.view.GradientAngle(), 270.0f);
        EXPECT_EQ(c.view.BackColor2(), 255u);
        EXPECT_EQ(c.view.BackColor(), 0x8000000Fu);
        EXPECT_EQ(c.view.LinkColor(), 0xFF0000u);
        EXPECT_EQ(c.view.LinkHoverColor(), 0x800080u);
        EXPECT_TRUE(c.view.HoverEnabled());
        EXPECT_FALSE(c.view.PageMover());
        EXPECT_EQ(c.view.EnableScroll(), 0);
        EXPECT_EQ(c.view.DefaultPadding(), 4);
        EXPECT_EQ(c.view.DefaultSpacing(), 4);
        EXPECT_EQ(c.view.Caption(), u"*HTMLCntrl*"_s);
        EXPECT_EQ(c.view.DocumentTitle(), u"Unknown"_s);
    }
}

// Reading properties only stores the text; parsing waits for the first show. Without a stored Text
// the object name stands in, so the name has to be set before ReadProperties.
TEST(TWXHTML, AStoredInstanceWithoutTextShowsItsOwnName)
{
    TWXHTML view;
    view.setObjectName(u"txtInfo"_s);
    view.ReadProperties(qx::platform::PropertyBag());
    EXPECT_EQ(view.Text(), u"txtInfo"_s) << "stored, not yet parsed";
    // No elements yet proves that reading alone did not run the parser.
    EXPECT_EQ(view.engine().mintElemCount(), 0);
    view.resize(200, 60);
    view.show();
    EXPECT_EQ(view.shownText(), u"txtInfo"_s);
}

TEST(TWXHTML, ShowingAgainKeepsTheStoredText)
{
    TWXHTML view;
    qx::platform::PropertyBag bag;
    // Sixteen blanks come out as two, whereas eight come out as one in the wrapping test. One
    // parse thus does not reduce every run to a single blank, and the two left over would give
    // away a further parse on a later show.
    bag.WriteProperty(u"Text"_s, u"<HTML><BODY>a"_s + QString(16, u' ') + u"b</BODY></HTML>"_s);
    view.ReadProperties(bag);
    view.show();
    view.hide();
    const QString parsed = view.Text();
    EXPECT_EQ(parsed, u"<HTML><BODY>a  b</BODY></HTML>"_s) << "the first show parses the text";
    for (int i = 0; i < 3; ++i) {
        view.show();
        view.hide();
    }
    EXPECT_EQ(view.Text(), parsed);
}

// The first half checks that each listed name reaches the bag and that a second view reads the
// same values back; the second half repeats the trip with a picture.
TEST(TWXHTML, SavingWritesEveryDesignValueAndReadsItBack)
{
    TWXHTML view;
    view.setText(u"<b>x</b>"_s);
    view.setEnableScroll(TWXHTML::Beide);
    view.setGradient(true);
    view.setBackColor2(0xEFE9E0u);
    view.setDefaultFontName(u"Tahoma"_s);
    qx::platform::PropertyBag bag;
    view.WriteProperties(bag);
    QStringList expected = {u"Appearance"_s,      u"BorderStyle"_s,      u"BackColor"_s,
                            u"EnableAnchors"_s,   u"EnableScroll"_s,     u"EnableTooltips"_s,
                            u"DefaultFontName"_s, u"DefaultFontSize"_s,  u"UnderlineLinks"_s,
                            u"DefaultPadding"_s,  u"DefaultSpacing"_s,   u"Gradient"_s,
                            u"GradientAngle"_s,   u"BackColor2"_s,       u"Text"_s,
                            u"BackgroundImage"_s, u"DefaultTextColor"_s, u"LinkColor"_s,
                            u"LinkHoverColor"_s,  u"HoverEnabled"_s,     u"Enabled"_s,
                            u"PageMover"_s,       u"FreezeUpdates"_s};
    for (const QString &name : expected)
        EXPECT_TRUE(bag.contains(name)) << name.toStdString();
    // Guards the list above, so that a name dropped from it by accident does not quietly weaken
    // the check.
    EXPECT_EQ(expected.size(), 23);

    TWXHTML loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Text(), view.Text());
    EXPECT_EQ(loaded.EnableScroll(), TWXHTML::Beide);
    // Reading EnableScroll must also set the band, just as calling the setter does.
    EXPECT_EQ(loaded.bandV(), u"255"_s);
    EXPECT_TRUE(loaded.Gradient());
    EXPECT_EQ(loaded.BackColor2(), 0xEFE9E0u);
    EXPECT_EQ(loaded.DefaultFontName(), u"Tahoma"_s);
    // False is a real result here: a missing value would have been read as true, so it must have
    // come from the bag.
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_FALSE(loaded.EnableTooltips());
    EXPECT_TRUE(loaded.BackgroundImage().isNull());

    QPixmap tile(4, 4);
    tile.fill(Qt::blue);
    view.setBackgroundImage(tile);
    // A second bag, since the first was written while the view had no picture.
    qx::platform::PropertyBag withPicture;
    view.WriteProperties(withPicture);
    TWXHTML pictured;
    pictured.ReadProperties(withPicture);
    EXPECT_EQ(pictured.BackgroundImage().size(), QSize(4, 4));
}

// Twelve lines of 13 pixels need at least 156, far more than the 40 shown. The page overflows, and
// still neither a bar appears nor a key moves it.
TEST_F(HtmlView, WithoutScrollBarsTheViewPortFillsTheViewAndNoKeyScrolls)
{
    view->setEnableScroll(TWXHTML::Keine);
    view->resize(300, 40);
    view->setText(lines(12));
    EXPECT_EQ(view->picViewPort()->geometry(), view->rect());
    EXPECT_FALSE(view->panV()->isVisible());
    EXPECT_FALSE(view->panH()->isVisible());
    view->picViewPort()->setFocus();
    press(Qt::Key_PageDown);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->vscScroll()->value(), 0);
}

// Enabled is switched on to show that leaving user mode outweighs it.
TEST(TWXHTML, InTheDesignerTheViewPortTakesNoInput)
{
    TWXHTML view;
    view.setUserMode(false);
    view.setEnabled(true);
    view.resize(100, 40);
    view.show();
    EXPECT_FALSE(view.picViewPort()->isEnabled());
}

// Values 1, 2 and 3 turn on the vertical, the horizontal and both bands; 0 and anything outside
// the range, such as 4 or -1, leave both off.
TEST(TWXHTML, EnableScrollSetsTheBands)
{
    const struct
    {
        qint32 bars;
        QString bandV, bandH;
    } cases[] = {{0, u"-1"_s, u"-1"_s},
                 {1, u"255"_s, u"-1"_s},
                 {2, u"-1"_s, u"255"_s},
                 {3, u"255"_s, u"255"_s},
                 {4, u"-1"_s, u"-1"_s},
                 {-1, u"-1"_s, u"-1"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bars);
        TWXHTML view;
        // Frozen, so that no arrangement runs after the setter. One could replace "255" with "0"
        // when the page fits, and the test would no longer see what the setter wrote.
        view.setFreezeUpdates(true);
        view.setEnableScroll(c.bars);
        EXPECT_EQ(view.bandV(), c.bandV);
        EXPECT_EQ(view.bandH(), c.bandH);
    }
}

TEST_F(HtmlView, APageThatFitsShowsNoBarAndNoKeyScrolls)
{
    view->setEnableScroll(TWXHTML::Beide);
    view->resize(300, 200);
    view->setText(u"short"_s);
    // "0" marks a bar that is allowed but not needed, as against "-1" for one that the scroll mode
    // rules out.
    EXPECT_EQ(view->bandV(), u"0"_s);
    EXPECT_EQ(view->bandH(), u"0"_s);
    EXPECT_FALSE(view->panV()->isVisible());
    EXPECT_FALSE(view->panH()->isVisible());
    EXPECT_EQ(view->vscScroll()->maximum(), 0);
    EXPECT_EQ(view->picViewPort()->size(), QSize(300, 200));
    for (int key : {Qt::Key_Down, Qt::Key_PageDown})
        press(key);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->vscScroll()->value(), 0);
}

TEST_F(HtmlView, KeysScrollTheVerticalBarWithinItsRange)
{
    const QString markup = lines(12);
    const int height = pageHeight(markup);
    ASSERT_GT(height, 100);
    view->setEnableScroll(TWXHTML::Vertikal);
    // With the window 10 pixels lower than the page the bar runs from 0 to 10. That is less than
    // one step of the Down key, so the cases below test the stops at both ends: Down from 7 gives
    // 10, not more.
    view->resize(300, height - 10);
    // The bar's band narrows the view port, which could wrap lines and make the page higher. The
    // expected values hold only if the height has stayed the same.
    ASSERT_EQ(view->mlngDocHeight(), height);
    ASSERT_EQ(view->vscScroll()->maximum(), 10);
    EXPECT_TRUE(view->panV()->isVisible());
    EXPECT_EQ(view->bandV(), u"255"_s);
    view->picViewPort()->setFocus();

    const struct
    {
        const char *what;
        int start;
        int key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    } cases[] = {
            {"Page Down from the top", 0, Qt::Key_PageDown, Qt::NoModifier, 10},
            {"Page Down at the end", 10, Qt::Key_PageDown, Qt::NoModifier, 10},
            {"Page Up back to the top", 10, Qt::Key_PageUp, Qt::NoModifier, 0},
            {"Down 3 before the end", 7, Qt::Key_Down, Qt::NoModifier, 10},
            {"Shift+Down like Down", 7, Qt::Key_Down, Qt::ShiftModifier, 10},
            {"Up at the top", 0, Qt::Key_Up, Qt::NoModifier, 0},
            {"Home alone", 5, Qt::Key_Home, Qt::NoModifier, 5},
            {"End alone", 5, Qt::Key_End, Qt::NoModifier, 5},
            {"Ctrl+Home", 5, Qt::Key_Home, Qt::ControlModifier, 0},
            {"Ctrl+End", 5, Qt::Key_End, Qt::ControlModifier, 10},
            {"Right with vertical only", 5, Qt::Key_Right, Qt::NoModifier, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own start, so the rows do not depend on their order.
        view->vscScroll()->setValue(c.start);
        press(c.key, c.modifiers);
        EXPECT_EQ(view->vscScroll()->value(), c.expected);
    }
}

// Qt offers an unaccepted key press to the parent widgets in turn. A false isAccepted therefore
// means that neither the view port nor the view above it took the key.
TEST_F(HtmlView, KeysOtherThanTheScrollingOnesGoOnToTheHost)
{
    view->setText(u"x"_s);
    for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}) {
        SCOPED_TRACE(key);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view->picViewPort(), &event);
        EXPECT_FALSE(event.isAccepted());
    }
    // Down counts as taken even though this view has the default scroll mode and nothing to
    // scroll.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view->picViewPort(), &down);
    EXPECT_TRUE(down.isAccepted());
}

// Compares a scrolled window with the same rows cut out of a drawing of the entire page. Ctrl+End
// puts the bar at 10, so the window must equal the page from row 10 downwards.
TEST_F(HtmlView, AShownBarCopiesTheWindowAtItsPosition)
{
    const int height = pageHeight(lines(12));
    view->setEnableScroll(TWXHTML::Vertikal);
    view->resize(300, height - 10);
    view->picViewPort()->setFocus();
    press(Qt::Key_End, Qt::ControlModifier);
    // Both pictures are brought to one format, so that only the pixels decide the comparison.
    const QImage shown = view->picViewPort()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The same page in a view port that holds all of it.
    TWXHTML whole;
    whole.setTextMetrics(std::make_shared<qx::html::FixedTextMetrics>());
    // The width is that of the view port, not of the view, so that both pages wrap alike.
    whole.resize(view->picViewPort()->width(), height);
    whole.setText(view->Text());
    const QImage page = whole.picHTML().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(view->picHTML().size(), shown.size()) << "only the window is drawn";
    EXPECT_EQ(shown, page.copy(QRect(QPoint(0, 10), shown.size())));
}

// The host supplies 400 by 400 red pixels, but the markup asks for 20 by 10. After scrolling to
// the end exactly 200 red pixels must show: more would mean the picture's own size, fewer a
// clipped one.
TEST_F(HtmlView, APictureBelowTheWindowIsDrawnAtItsShownSizeWhenScrolledTo)
{
    QImage large(400, 400, QImage::Format_RGB32);
    large.fill(Qt::red);
    QObject::connect(view.get(), &TWXHTML::LoadImage, [&](QString &, QImage &picture) {
        picture = large;
    });
    const auto redPixels = [&] {
        const QImage shown = view->picHTML().convertToFormat(QImage::Format_RGB32);
        int red = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                red += shown.pixelColor(x, y) == QColor(Qt::red);
        return red;
    };
    view->setEnableScroll(TWXHTML::Vertikal);
    view->resize(300, 60);
    // Thirty lines of 13 pixels put the picture at least 390 pixels down, well below a window 60
    // high.
    view->setText(lines(30) + u"<BR><IMG SRC=photo WIDTH=20 HEIGHT=10>"_s);
    EXPECT_EQ(redPixels(), 0) << "not in view";
    view->picViewPort()->setFocus();
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(redPixels(), 20 * 10);
}

// Drawn whole, the table would take 900 million pixels, about 3.6 GB at four bytes each. The
// drawing must keep the size of the view port, before and after scrolling, and the time limit
// covers layout, drawing and the jump to the end.
TEST_F(HtmlView, AHugeTableCostsOnlyTheWindow)
{
    view->setEnableScroll(TWXHTML::Beide);
    view->resize(300, 200);
    QElapsedTimer clock;
    clock.start();
    view->setText(u"<TABLE WIDTH=30000 HEIGHT=30000><TR><TD>x</TD></TR></TABLE>"_s);
    EXPECT_GE(view->mlngDocWidth(), 30000);
    EXPECT_EQ(view->picHTML().size(), view->picViewPort()->size());
    view->picViewPort()->setFocus();
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->vscScroll()->value(), view->vscScroll()->maximum());
    EXPECT_EQ(view->picHTML().size(), view->picViewPort()->size());
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(HtmlView, ARefreshAfterScrollingShowsTheTop)
{
    const int height = pageHeight(lines(12));
    view->setEnableScroll(TWXHTML::Vertikal);
    view->resize(300, height - 10);
    view->vscScroll()->setValue(8);
    view->Refresh(false);
    EXPECT_EQ(view->vscScroll()->value(), 0);
}

// The page needs the vertical bar because the picture and twelve lines are higher than 100 pixels.
// Its band takes width from a page that fitted exactly, so the horizontal bar must follow. An
// arrangement that decided on each bar once, independently, would miss the second one.
TEST_F(HtmlView, AVerticalBarCanCallForTheHorizontalOne)
{
    QObject::connect(view.get(), &TWXHTML::LoadImage, [](QString &, QImage &picture) {
        picture = QImage(200, 150, QImage::Format_RGB32);
        picture.fill(Qt::green);
    });
    // A page exactly as wide as the view port until the vertical bar takes its band.
    view->setEnableScroll(TWXHTML::Vertikal);
    // Much narrower than the 200 pixel picture, so the document width read below is the least the
    // page can take rather than the width of the view.
    view->resize(20, 400);
    view->setText(u"<img src=wide.png><BR>"_s + lines(12));
    const int width = view->mlngDocWidth();
    ASSERT_GT(width, 200);
    view->setEnableScroll(TWXHTML::Beide);
    view->resize(width, 100);
    EXPECT_TRUE(view->panV()->isVisible());
    EXPECT_TRUE(view->panH()->isVisible());
    EXPECT_EQ(view->picViewPort()->size(),
              QSize(width - view->panV()->width(), 100 - view->panH()->height()));
    EXPECT_EQ(view->hscScroll()->maximum(), view->mlngDocWidth() - view->picViewPort()->width());
}

// The range is worked out from the page height even while the vertical bar is hidden, but the
// vertical keys obey the scroll mode and stay without effect.
TEST_F(HtmlView, HorizontalOnlyKeepsTheVerticalRange)
{
    const int height = pageHeight(lines(12));
    view->setEnableScroll(TWXHTML::horizontal);
    view->resize(300, height - 10);
    EXPECT_FALSE(view->panV()->isVisible());
    EXPECT_EQ(view->vscScroll()->maximum(), 10);
    view->picViewPort()->setFocus();
    press(Qt::Key_PageDown);
    EXPECT_EQ(view->vscScroll()->value(), 0) << "no vertical keys without the vertical bar";
}

TEST_F(HtmlView, PaintOnlyKeepsTheArrangement)
{
    view->setEnableScroll(TWXHTML::Vertikal);
    view->resize(300, 200);
    view->setText(u"short"_s);
    const QSize before = view->picViewPort()->size();
    view->setFreezeUpdates(true);
    // Forty lines need at least 520 pixels, so the page no longer fits the 200. While frozen,
    // nothing of this reaches the screen.
    view->setText(lines(40));
    view->setFreezeUpdates(false); // a redraw: layout without arrangement
    EXPECT_TRUE(view->panV()->isVisible());
    EXPECT_EQ(view->picViewPort()->size(), before);
    // Only the full refresh arranges again and gives the vertical bar its band, which the view
    // port loses in width.
    view->Refresh(false);
    EXPECT_EQ(view->picViewPort()->width(), before.width() - view->panV()->width());
}

TEST_F(HtmlView, AClickOnABarTakesTheKeysAwayUntilTheViewPortIsClicked)
{
    const int height = pageHeight(lines(12));
    view->setEnableScroll(TWXHTML::Vertikal);
    view->resize(300, height - 10);
    QTest::mouseClick(view->vscScroll(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(view->FocusWeg()->hasFocus());
    // The click may itself have moved the bar, so it goes back to 0 to make the next key's effect
    // plain.
    view->vscScroll()->setValue(0);
    // Sent to the focus widget instead of through press(), which would reach the view port
    // regardless of the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(view->vscScroll()->value(), 0);
    QTest::mouseClick(view->picViewPort(), Qt::LeftButton, {}, QPoint(250, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(view->vscScroll()->value(), 10);
}

// Text and colour both change while frozen and the drawing stays as it was; lifting the freeze
// redraws with the new values without a further call.
TEST_F(HtmlView, FreezeUpdatesKeepsTheOldDrawing)
{
    view->resize(300, 60);
    view->setText(u"first"_s);
    const QImage before = view->picHTML();
    view->setFreezeUpdates(true);
    view->setText(u"<b>second page</b>"_s);
    view->setBackColor(0x00FFFFu);
    EXPECT_EQ(view->picHTML(), before);
    view->setFreezeUpdates(false);
    EXPECT_NE(view->picHTML(), before);
}

TEST_F(HtmlView, RedrawRulesOfTheDesignValues)
{
    const int height = pageHeight(lines(12));
    view->setEnableScroll(TWXHTML::Vertikal);
    view->resize(300, height - 10);
    // A redraw puts the bar back to the top, so a kept position means none ran.
    const struct
    {
        const char *what;
        std::function<void(TWXHTML &)> change;
        bool redraws;
    } cases[] = {
            {"BackColor2 without gradient", [](TWXHTML &v) { v.setBackColor2(0xFF00u); }, false},
            {"LinkHoverColor", [](TWXHTML &v) { v.setLinkHoverColor(0xFFu); }, false},
            {"UnderlineLinks", [](TWXHTML &v) { v.setUnderlineLinks(false); }, false},
            {"EnableTooltips", [](TWXHTML &v) { v.setEnableTooltips(true); }, false},
            {"Gradient", [](TWXHTML &v) { v.setGradient(true); }, true},
            {"BackColor2 with gradient", [](TWXHTML &v) { v.setBackColor2(0xFFu); }, true},
            {"LinkColor", [](TWXHTML &v) { v.setLinkColor(0xFFu); }, true},
            {"DefaultFontSize", [](TWXHTML &v) { v.setDefaultFontSize(10); }, true},
    };
    // The order of the rows matters, since they share one view: BackColor2 is first set while the
    // gradient is off, and its second row needs the gradient switched on by the row before. The
    // font size row sets the default value 10 again, so even an unchanged size redraws.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        view->vscScroll()->setValue(5);
        c.change(*view);
        EXPECT_EQ(view->vscScroll()->value(), c.redraws ? 0 : 5);
    }
}

// A hidden widget gets its resize event only when shown, so the view port keeps its first size
// until something arranges it. Font and colour setters do not do so on an empty view; the padding
// setter does.
TEST(TWXHTML, DesignValuesOnAnEmptyViewArrangeNothing)
{
    TWXHTML view;
    view.resize(200, 100); // hidden: no resize event yet
    const QSize before = view.picViewPort()->size();
    view.setDefaultFontName(u"Tahoma"_s);
    view.setDefaultFontSize(12);
    view.setLinkColor(0xFFu);
    view.setDefaultTextColor(0xFFu);
    EXPECT_EQ(view.picViewPort()->size(), before);
    view.setDefaultPadding(2);
    EXPECT_EQ(view.picViewPort()->size(), QSize(200, 100)) << "a full refresh arranges";
}

// The parser writes the default font into each element record as it goes. A new default leaves the
// existing records alone, and setting the very same text again is enough to pick it up.
TEST(TWXHTML, ParsedPresetsFollowNewDefaultsOnlyWithTheNextText)
{
    TWXHTML view;
    view.resize(200, 100);
    view.setText(u"<font>x</font>"_s);
    const auto fontName = [&] {
        // Returns the first font element's name, or an empty string if there is none, which then
        // fails the comparison.
        for (const auto &rec : view.engine().mElements())
            if (rec.lngTagCode == qx::html::Font)
                return rec.strFontName;
        return QString();
    };
    EXPECT_EQ(fontName(), u"Arial"_s);
    view.setDefaultFontName(u"Tahoma"_s);
    EXPECT_EQ(fontName(), u"Arial"_s);
    view.setText(view.Text());
    EXPECT_EQ(fontName(), u"Tahoma"_s);
}

TEST_F(HtmlView, BackColorGivesWayToNothingButRepaintsTheBody)
{
    view->resize(100, 40);
    view->setText(u"<body bgcolor=#00FF00></body>"_s);
    // The low byte of the colour is red, so 0x0000FF must show as QColor(255, 0, 0). Set after the
    // text, it replaces the green that the markup gave the body.
    view->setBackColor(0x0000FFu);
    EXPECT_EQ(view->picHTML().pixelColor(50, 20), QColor(255, 0, 0));
}

// The picture is drawn once, at its own size, in the top left corner: the point (1, 1) lies inside
// its 3 by 3 pixels, while (50, 30) keeps the back colour. A null pixmap removes it again.
TEST_F(HtmlView, TheBackgroundImageLiesUnderThePage)
{
    view->resize(100, 40);
    view->setBackColor(0xFFFFFFu);
    view->setText(u"x"_s);
    QPixmap corner(3, 3);
    corner.fill(Qt::blue);
    view->setBackgroundImage(corner);
    EXPECT_EQ(view->picHTML().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(view->picHTML().pixelColor(50, 30), QColor(Qt::white));
    view->setBackgroundImage(QPixmap());
    EXPECT_EQ(view->picHTML().pixelColor(1, 1), QColor(Qt::white));
}

TEST_F(HtmlView, ACellBackgroundStaysAfterRefresh)
{
    view->resize(300, 100);
    view->setBackColor(0xFFFFFFu);
    view->setText(u"<table><tr><td bgcolor=#FF0000>cell text here</td></tr></table>"_s);
    const QImage page = view->picHTML();
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            red += page.pixelColor(x, y) == QColor(255, 0, 0);
    // Only a lower bound, because the text covers part of the cell.
    EXPECT_GT(red, 50);
}

// Only a left release is sent after the right double click. The link can open only if the control
// made up the matching left press itself.
TEST_F(HtmlView, ARightDoubleClickIsADoubleClickAndALeftPress)
{
    view->resize(300, 60);
    view->setEnableAnchors(true);
    view->setText(u"<a href='https://example.org/'>link</a>"_s);
    QSignalSpy doubles(view.get(), &TWXHTML::DblClick);
    QSignalSpy links(view.get(), &TWXHTML::HyperlinkClick);
    QTest::mouseDClick(view->picViewPort(), Qt::RightButton, {}, QPoint(10, 8));
    QTest::mouseRelease(view->picViewPort(), Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(doubles.count(), 1);
    ASSERT_TRUE(links.wait(1000)) << "the left press made by the double click opens the link";
}

TEST_F(HtmlView, AClickOnALinkReportsItAfterADelay)
{
    view->resize(300, 60);
    view->setEnableAnchors(true);
    view->setText(u"before <a id=x1 href='https://example.org/'>link</a> after"_s);
    const qx::html::tHtmlElement *anchor = nullptr;
    for (const auto &rec : view->engine().mElements())
        if (rec.lngTagCode == qx::html::Anchor)
            anchor = &rec;
    ASSERT_NE(anchor, nullptr);
    // The middle of the anchor's laid out rectangle, so the click hits the link wherever the
    // layout puts it.
    const QPoint inside((anchor->lngLeft + anchor->lngRight) / 2,
                        (anchor->lngTop + anchor->lngBottom) / 2);
    QSignalSpy links(view.get(), &TWXHTML::HyperlinkClick);
    // This click lands 40 pixels to the right of the link and must report nothing; the single
    // signal counted at the end proves it.
    QTest::mouseClick(view->picViewPort(), Qt::LeftButton, {}, QPoint(anchor->lngRight + 40, 2));
    QTest::mouseClick(view->picViewPort(), Qt::LeftButton, {}, inside);
    // Still none right after the click: the report needs the event loop, which runs only inside
    // wait().
    EXPECT_EQ(links.count(), 0);
    ASSERT_TRUE(links.wait(1000));
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links[0][0].toString(), u"x1"_s);
    EXPECT_EQ(links[0][1].toString(), u"https://example.org/"_s);
}

} // namespace
