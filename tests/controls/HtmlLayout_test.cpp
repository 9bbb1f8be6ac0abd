// The HTML view's layout pass over fixed 7 x 13 pixel characters: where records land, what the
// blocks, lists and headings do to the pen, and the frame and background primitives.
#include <controls/OleColor.h>
#include <controls/html/HtmlLayout.h>

#include <support/QtGtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx::html;

namespace {

// Padding 4 and spacing 4: a line is 13 + 4 = 17 pixels high, an indent unit 14; text starts
// at (4, 4) and the right edge stands at the width less 9.
class HtmlLayoutPass : public testing::Test
{
protected:
    // Sizes must be in place before the pass, because wrapping and alignment are measured against
    // the surface width: 400 puts the right edge at 391. The engine holds one document at a time,
    // so a reference from an earlier find or record call should not be used after the next lay.
    void lay(const QString &document, int width = 400, int height = 300)
    {
        surface.resize({width, height});
        settings.ViewPort = {width, height};
        engine.setText(document);
        layout.mLayoutDocument(false);
    }
    const tHtmlElement &record(qsizetype index) const { return engine.mElements()[index]; }
    // The first record whose text is exactly text.
    const tHtmlElement &find(const QString &text) const
    {
        // Tag records carry their whole tag as text, so a test can look up "</B>" as well as a
        // word. With repeated texts the earliest record wins, so a document under test needs
        // distinct words.
        for (const tHtmlElement &rec : engine.mElements()) {
            if (rec.strText == text)
                return rec;
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so some record
        // still has to be returned. The checks that follow then run against the first record and
        // may fail as well.
        ADD_FAILURE() << "no record " << text.toStdString();
        return engine.mElements().first();
    }
    // The result follows the order of texts, not the order in the document, so it can be compared
    // directly with a list of expected tops.
    QList<qint32> tops(const QStringList &texts) const
    {
        QList<qint32> list;
        for (const QString &text : texts)
            list << find(text).lngTop;
        return list;
    }

    // Members are built in the order they are declared, and layout takes the three before it as
    // constructor arguments, so it has to stay last. Tests change settings afterwards and expect
    // the next pass to see the change.
    HtmlEngine engine;
    DrawSurface surface{{400, 300}};
    LayoutSettings settings;
    HtmlLayout layout{engine, surface, settings};

    // Fixed metrics make the expected positions independent of the installed fonts: four letters
    // are 28 pixels wide, whatever the tag around them.
    void SetUp() override { surface.setMetrics(std::make_shared<FixedTextMetrics>(7, 13)); }
};

} // namespace

// The pen starts at 4, so bold runs from 4 to 32 and a glued rest from 32 to 60. A blank inside
// the B element still separates the words, although it stands before the closing tag: it shifts
// the end of rest by 7 to 67.
TEST_F(HtmlLayoutPass, GluedTextHasNoBlankAndALooseOneHasOne)
{
    lay(u"<B>bold</B>rest"_s);
    EXPECT_EQ(find(u"</B>"_s).lngLeft, 32);
    EXPECT_EQ(find(u"rest"_s).lngRight, 60) << "no blank between the words";
    lay(u"<B>bold </B>rest"_s);
    EXPECT_EQ(find(u"rest"_s).lngRight, 67) << "one blank, drawn before the second word";
    lay(u"one        two"_s);
    EXPECT_EQ(find(u"one two"_s).lngRight, 4 + 7 * 7) << "runs of blanks are reduced first";
}

TEST_F(HtmlLayoutPass, WordsWrapAtTheRightEdgeButNotAtANonBreakingBlank)
{
    // The right edge stands at 80.
    lay(u"<B>aaaa bbb ccc</B>"_s, 89);
    // On the first line aaaa ends at 32 and bbb at 60; ccc would run from 67 to 88, past the edge
    // at 80. It moves down one line of 17 pixels, from 4 to 21.
    EXPECT_EQ(find(u"</B>"_s).lngTop, 21) << "the second line";
    EXPECT_EQ(find(u"</B>"_s).lngLeft, 4 + 21) << "only ccc wrapped";
    lay(u"<B>aaaa bbb&nbsp;ccc</B>"_s, 89);
    EXPECT_EQ(find(u"</B>"_s).lngTop, 21);
    // The non-breaking blank makes bbb and ccc one word of seven characters, 49 pixels. Starting
    // at 39 it would end at 88, so the whole word moves to the next line.
    EXPECT_EQ(find(u"</B>"_s).lngLeft, 4 + 49) << "bbb and ccc wrapped together";
    // Thirty letters take 210 pixels, which no line here can hold. Breaking before the word would
    // not help, so it stays at the top line and the closing tag after it does too.
    lay(u"<B>"_s + QString(30, u'w') + u"</B>"_s, 89);
    EXPECT_EQ(find(u"</B>"_s).lngTop, 4) << "a word too wide overflows on its own line";
}

// The word go ends at 18, its following blank takes 18 to 25, here runs to 53 and now from 60 to
// 81. The anchor's box therefore includes the blank in front of the link, while its right side
// agrees with that of the text record.
TEST_F(HtmlLayoutPass, ALinksBoxStartsBeforeItsBlankAndEndsAfterItsLastWord)
{
    engine.EnableAnchors = true;
    lay(u"go <A HREF=x>here now</A> end"_s);
    const tHtmlElement &anchor = find(u"<A HREF=x>"_s);
    EXPECT_EQ(anchor.lngLeft, 18) << "the position before the blank";
    EXPECT_EQ(anchor.lngRight, 81);
    EXPECT_EQ(anchor.lngTop, 4);
    EXPECT_EQ(anchor.lngBottom, 25);
    EXPECT_EQ(find(u"here now"_s).lngRight, 81);
}

TEST_F(HtmlLayoutPass, RightAlignedLinesEndAtTheEdgeAndAStartInsideARecordOneBlankShort)
{
    // The right edge stands at 60; the gap before it is 4, so lines end at 56.
    lay(u"<P ALIGN=RIGHT>aaaa bbbb</P>"_s, 69);
    // Nine characters need 63 pixels, more than the line offers, so bbbb wraps. Its line begins in
    // the middle of a record and ends one character width early, at 49, while the single word
    // below reaches the full 56.
    const tHtmlElement &text = find(u"aaaa bbbb"_s);
    EXPECT_EQ(text.lngRight, 56 - 7) << "the second line, begun inside the record";
    lay(u"<P ALIGN=RIGHT>aaaa</P>"_s, 69);
    EXPECT_EQ(find(u"aaaa"_s).lngRight, 56);
}

// Tops are counted in lines of 17 pixels from 4: one break gives 21, two give 38. A rule moves the
// pen by just 5, to 9. Headings use the same line height here because the fixed metrics ignore the
// font size.
TEST_F(HtmlLayoutPass, BlocksMoveThePenAsTheirRulesSay)
{
    struct Case
    {
        const char *name;
        QString document;
        QStringList texts;
        // Runs parallel to texts: the entry at a position is the expected top of the text at the
        // same position.
        QList<qint32> tops;
    };
    const Case cases[] = {
            {"a paragraph breaks once", u"x<P>y"_s, {u"x"_s, u"y"_s}, {4, 21}},
            {"a paragraph after a line break", u"x<BR><P>y"_s, {u"x"_s, u"y"_s}, {4, 38}},
            {"a closing paragraph twice", u"x</P></P>y"_s, {u"x"_s, u"y"_s}, {4, 21}},
            {"a quote after a break", u"x<BR><BLOCKQUOTE>y"_s, {u"x"_s, u"y"_s}, {4, 38}},
            {"a quote after text", u"x<BLOCKQUOTE>y"_s, {u"x"_s, u"y"_s}, {4, 38}},
            {"a first heading", u"<H1>T</H1>x"_s, {u"T"_s, u"x"_s}, {4, 21}},
            {"a heading after text", u"x<H1>T</H1>"_s, {u"x"_s, u"T"_s}, {4, 21}},
            {"a rule", u"x<HR>y"_s, {u"x"_s, u"y"_s}, {4, 9}},
    };
    for (const Case &c : cases) {
        // The trace puts the case name into a failure message, which would otherwise show just two
        // lists of numbers.
        SCOPED_TRACE(c.name);
        lay(c.document);
        EXPECT_EQ(tops(c.texts), c.tops);
    }
    lay(u"<BLOCKQUOTE>q</BLOCKQUOTE>after"_s);
    EXPECT_EQ(find(u"q"_s).lngLeft, 4 + 14);
    // The indent is lowered without a check for an open quote, so it becomes -14 and the text
    // starts at -10, outside the visible area.
    lay(u"</BLOCKQUOTE>x"_s);
    EXPECT_EQ(find(u"x"_s).lngLeft, 4 - 14) << "a lone closing quote goes left of the edge";
}

TEST_F(HtmlLayoutPass, ListsNumberTheirItemsAndIndentTheirLevels)
{
    lay(u"<OL><LI>a<LI>b<OL><LI>c</OL><LI>d</OL><UL><LI>e<UL><LI>f</UL></UL>"_s);
    // The item number and indent are kept in the LI record, which stands directly before its text.
    // This relies on intIndex being the record's position in mElements. The lambda returns a copy,
    // which is enough for reading.
    const auto item = [&](const QString &text) {
        return engine.mElements()[find(text).intIndex - 1];
    };
    EXPECT_EQ(item(u"a"_s).intItemNo, 1);
    EXPECT_EQ(item(u"b"_s).intItemNo, 2);
    EXPECT_EQ(item(u"c"_s).intItemNo, 1) << "a nested list starts again";
    // The outer count has to survive the nested list: c is numbered 1 on its own level, then d
    // goes on from b's 2.
    EXPECT_EQ(item(u"d"_s).intItemNo, 3);
    EXPECT_FALSE(item(u"e"_s).blnNumbered);
    EXPECT_EQ(item(u"a"_s).lngIndent, 14);
    EXPECT_EQ(item(u"c"_s).lngIndent, 28);
    EXPECT_EQ(item(u"f"_s).lngIndent, 28);
    // The indent of one level and a marker of three characters put the text at 4 + 14 + 21 = 39. A
    // bullet with its two blanks is equally wide, so both kinds of list line up.
    EXPECT_EQ(find(u"a"_s).lngLeft, 4 + 14 + 3 * 7) << "after the marker \"1. \"";
    EXPECT_EQ(find(u"e"_s).lngLeft, 4 + 14 + 3 * 7) << "after the bullet and two blanks";
    EXPECT_EQ(find(u"f"_s).lngTop, find(u"e"_s).lngTop + 17) << "the inner list makes no break";
}

// The edge stands at 80. The first word fills 39 to 67, and a second one would end at 102, so the
// three words take a line each. The wrapped lines start at 35, which makes the last one end at 63.
TEST_F(HtmlLayoutPass, AWrappedItemLinesUpAfterItsMarker)
{
    lay(u"<UL><LI>aaaa bbbb cccc</UL>"_s, 89);
    const tHtmlElement &text = find(u"aaaa bbbb cccc"_s);
    EXPECT_EQ(text.lngLeft, 39) << "after the bullet";
    // Wrapped lines start at the item's indent less the gap before the right edge.
    EXPECT_EQ(text.lngRight, 39 - 4 + 28);
}

TEST_F(HtmlLayoutPass, TheSeventeenthListLevelEndsThePassKeepingTheDrawing)
{
    // Sixteen open levels are accepted and the next one stops the pass. Boxes written up to there
    // stay, and records behind it keep a top of 0, which is how the test recognises text that was
    // not reached.
    lay(u"<UL>"_s.repeated(16) + u"<LI>deep"_s + u"<UL>"_s + u"<LI>deeper"_s);
    EXPECT_GT(find(u"deep"_s).lngTop, 0);
    EXPECT_EQ(find(u"deeper"_s).lngTop, 0) << "never reached";
    // The closing tag comes without an open list, so the item that follows has no list level to
    // belong to.
    lay(u"</UL><LI>x"_s);
    EXPECT_EQ(find(u"x"_s).lngTop, 0) << "an item below the first level ends the pass";
}

TEST_F(HtmlLayoutPass, CentringAndHiddenScriptText)
{
    lay(u"<CENTER><P>mid</P>after</CENTER>"_s);
    EXPECT_TRUE(find(u"mid"_s).blnAlignCenter);
    EXPECT_EQ(find(u"after"_s).lngLeft, 4) << "the record's own start";
    // The word is 35 pixels wide and the space from 4 to 391 leaves 352 over. Half of that, 176,
    // is added before it, so it ends at 215. The record's left side keeps the pen position from
    // before the centring.
    EXPECT_EQ(find(u"after"_s).lngRight, 4 + (391 - 4 - 35) / 2 + 35);
    lay(u"a<SCRIPT>hidden</SCRIPT>b"_s);
    EXPECT_EQ(find(u"hidden"_s).lngRight, 0) << "no box";
    EXPECT_EQ(find(u"hidden"_s).lngBottom, 0);
}

TEST_F(HtmlLayoutPass, ALinkInAColouredFontContinuesInTheDefaultColour)
{
    engine.EnableAnchors = true;
    lay(u"<FONT COLOR=red>x <A HREF=y>link</A> z</FONT>"_s);
    // x at 4 to 11 in red, the link at 18 to 46 in the link colour, z at 53 to 60 in black.
    const auto has = [&](int left, int right, const std::function<bool(QColor)> &test) {
        for (int x = left; x < right; ++x)
            for (int y = 4; y < 17; ++y)
                if (test(surface.image().pixelColor(x, y)))
                    return true;
        return false;
    };
    // The three colour tests are ranges instead of exact values, since smoothed glyph edges blend
    // the text colour with the background.
    const auto reddish = [](QColor c) {
        return c.red() > 150 && c.green() < 100 && c.blue() < 100;
    };
    const auto bluish = [](QColor c) {
        return c.blue() > 150 && c.red() < 100 && c.green() < 100;
    };
    const auto dark = [](QColor c) {
        return c.red() < 80 && c.green() < 80 && c.blue() < 80;
    };
    EXPECT_TRUE(has(4, 11, reddish));
    EXPECT_TRUE(has(18, 46, bluish));
    // The FONT element is still open around z, yet the end of the link has set the default colour.
    // The second check on the same columns makes sure that no red is mixed in.
    EXPECT_TRUE(has(53, 61, dark));
    EXPECT_FALSE(has(53, 61, reddish)) << "not the FONT's colour after the link";
}

TEST_F(HtmlLayoutPass, BigInsideALargeFontReturnsToTheFontsSize)
{
    lay(u"<FONT SIZE=7>big<BIG>b</BIG>after"_s);
    // The size is read from the surface after the pass, so it is the font left behind once BIG has
    // closed: the 14.8 points of SIZE=7, not a general default.
    EXPECT_NEAR(surface.FontSize(), 14.8, 1e-4);
}

// Six lines begin at 4, 21, 38, 55, 72 and 89, while the view is 60 pixels high. The document
// height follows the last line to 89 + 17 = 106, and the width stays that of the view.
TEST_F(HtmlLayoutPass, TheDocumentGrowsNearTheBottom)
{
    lay(u"a<BR>b<BR>c<BR>d<BR>e<BR>f"_s, 400, 60);
    EXPECT_EQ(layout.mlngDocHeight, find(u"f"_s).lngTop + 17);
    EXPECT_EQ(layout.mlngDocWidth, 400);
}

TEST_F(HtmlLayoutPass, WithoutABodyOnlyTheBackgroundIsDrawn)
{
    engine.BackColor = 0x00FF00u;
    // Fragments like this one are laid out when they come through setText. Here restoreText stores
    // the text as given and the steps are run by hand, so the records hold no body and the text
    // gets no box.
    engine.restoreText(u"<B>x</B>"_s);
    engine.mTokenize();
    engine.mClassifyElements();
    engine.mBuildHierarchy();
    engine.setCurrentBackColor(0x00FF00u);
    settings.ViewPort = {50, 40};
    surface.resize({50, 40});
    layout.mLayoutDocument(false);
    EXPECT_EQ(surface.image().pixelColor(25, 20), QColor(0, 255, 0));
    EXPECT_EQ(record(1).lngRight, 0);
    EXPECT_EQ(layout.mlngDocHeight, 40);
}

TEST(HtmlFrames, ABevelsEdgesPixelForPixel)
{
    struct Case
    {
        const char *name;
        qx::html::Colour background;
        bool sunken;
        QColor topLeft, bottomRight;
    };
    // The button colours may differ between systems, so the expected values are translated at run
    // time the same way as the case backgrounds.
    const QColor face(qx::OleColor::TranslateColor(qx::OleColor::ButtonFace).rgb());
    const QColor shadow(qx::OleColor::TranslateColor(qx::OleColor::ButtonShadow).rgb());
    const Case cases[] = {
            {"raised on grey", qx::OleColor::ButtonFace, false, QColor(Qt::white), shadow},
            {"sunken on grey", qx::OleColor::ButtonFace, true, shadow, QColor(Qt::white)},
            {"raised on white", 0xFFFFFFu, false, face, shadow},
    };
    // On white, a white highlight could not be seen, so the raised bevel takes the face colour for
    // its upper left lines there. The other two cases exchange the same pair of colours.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HtmlEngine engine;
        DrawSurface surface({40, 30});
        LayoutSettings settings;
        HtmlLayout layout(engine, surface, settings);
        surface.setBackColor(c.background);
        // Cls fills the picture with the back colour, so it has to come after setBackColor; the
        // pixels around the bevel are compared with that colour below.
        surface.Cls();
        // The two corners are (10, 10) and (20, 15), both part of the bevel. Where lines meet, the
        // lower right colour wins: it owns the top right, bottom left and bottom right corners.
        // The inside is left unpainted.
        layout.mDrawBevel(c.sunken, 10, 10, 20, 15);
        const QImage &image = surface.image();
        const auto p = [&](int x, int y) {
            return QColor(image.pixel(x, y));
        };
        const QColor back = QColor(qx::OleColor::TranslateColor(c.background).rgb());
        EXPECT_EQ(p(10, 10), c.topLeft);
        EXPECT_EQ(p(19, 10), c.topLeft) << "the top line ends before x 20";
        EXPECT_EQ(p(10, 14), c.topLeft);
        EXPECT_EQ(p(20, 10), c.bottomRight) << "the right line starts at the top";
        EXPECT_EQ(p(20, 14), c.bottomRight);
        EXPECT_EQ(p(10, 15), c.bottomRight);
        EXPECT_EQ(p(20, 15), c.bottomRight) << "the bottom line runs to x 20";
        EXPECT_EQ(p(21, 15), back);
        EXPECT_EQ(p(15, 12), back);
    }
}

TEST(HtmlFrames, TilesReachPastTheEdgesAndTheHostIsAskedEachPass)
{
    EXPECT_EQ(HtmlLayout::tileCounts({120, 100}, {50, 30}), QSize(2, 4));
    HtmlEngine engine;
    DrawSurface surface({120, 100});
    LayoutSettings settings;
    settings.ViewPort = {120, 100};
    HtmlLayout layout(engine, surface, settings);
    QImage tile(50, 30, QImage::Format_RGB32);
    // 3780 dots per metre is 96 dots per inch, the resolution used to turn picture sizes into
    // pixels, so a tile covers 50 x 30 pixels on the surface.
    tile.setDotsPerMeterX(3780);
    tile.setDotsPerMeterY(3780);
    tile.fill(Qt::red);
    // One blue pixel marks where a tile begins. Columns start at 0, 50 and 100 and rows at 0, 30,
    // 60 and 90, so (100, 90) has to be blue.
    tile.setPixelColor(0, 0, Qt::blue);
    QStringList asked;
    layout.LoadImage = [&](QString &source, QImage &picture) {
        asked << source;
        picture = tile;
    };
    engine.setText(u"<BODY BACKGROUND=\"tile.png\">"_s);
    layout.mLayoutDocument(false);
    layout.mLayoutDocument(true);
    EXPECT_EQ(asked, (QStringList{u"tile.png"_s, u"tile.png"_s}));
    EXPECT_EQ(surface.image().pixelColor(100, 90), QColor(Qt::blue)) << "row 3, column 2";
    EXPECT_EQ(surface.image().pixelColor(119, 99), QColor(Qt::red));
}

TEST_F(HtmlLayoutPass, BlanksAreMeasuredAsWrittenAndDrawnAsOne)
{
    // Eight blanks as the record holds them, past the normalisation of a Text assignment.
    engine.restoreText(u"<HTML><BODY><P ALIGN=RIGHT>a        b</P></BODY></HTML>"_s);
    // The preparation steps follow each other in this order because each works on the records left
    // by the one before. Going through setText would reduce the eight blanks to one, and the
    // difference between measuring and drawing would vanish.
    engine.mTokenize();
    engine.mClassifyElements();
    engine.mAddMissingEndTags();
    engine.mBuildHierarchy();
    layout.mLayoutDocument(false);
    // Measured: a, eight blanks, b = 70 pixels, placed to end at 387; drawn: "a b".
    EXPECT_EQ(find(u"a        b"_s).lngRight, 387 - 70 + 21);
}

TEST_F(HtmlLayoutPass, AFontLateInARunRaisesTheLinesDrawnBeforeIt)
{
    // Heights that follow the point size: 13 pixels at 10 points.
    class ScaledMetrics final : public TextMetrics
    {
    public:
        double width(const QString &text, const QFont &) const override
        {
            return 7.0 * text.size();
        }
        // The height follows the font while the width does not, so a larger font changes the line
        // height without moving the places where words wrap.
        double height(const QString &, const QFont &font) const override
        {
            return 13.0 * font.pointSizeF() / 10.0;
        }
    };
    surface.setMetrics(std::make_shared<ScaledMetrics>());
    // Three lines of four letters; SIZE=7 is 14.8 points: a line of round(19.24 + 4) = 23.
    lay(u"<B>aaaa bbbb cccc<FONT SIZE=7>dd</FONT></B>"_s, 48);
    // Lines of 17 pixels would put the tag at 38. Its top at 50 shows that the two lines before it
    // were already raised to 23, although the large font comes last.
    EXPECT_EQ(find(u"<FONT SIZE=7>"_s).lngTop, 4 + 2 * 23);
}

TEST(HtmlSurface, FontsColoursLinesAndBoxes)
{
    DrawSurface surface({30, 20});
    // An unknown family is refused instead of being replaced silently. The next check needs DejaVu
    // Sans to be installed on the machine that runs the tests.
    EXPECT_FALSE(surface.setFontName(u"No Such Font Family 4711"_s));
    EXPECT_TRUE(surface.setFontName(u"DejaVu Sans"_s));
    EXPECT_EQ(surface.FontName(), u"DejaVu Sans"_s);
    EXPECT_FALSE(surface.setFontSize(0));
    EXPECT_TRUE(surface.setFontSize(12));
    surface.setBackColor(0xFFFFFFu);
    surface.Cls();
    EXPECT_EQ(surface.CurrentX, 0);
    // Red is the lowest byte of a colour, so 0x0000FF is red and not blue. Boxes include both
    // corners, here columns 2 to 5, whereas a line leaves out its end point.
    surface.FilledBox(2, 3, 5, 6, 0x0000FFu);
    const QImage &picture = surface.image();
    EXPECT_EQ(QColor(picture.pixel(5, 6)), QColor(Qt::red)) << "both corners are filled";
    EXPECT_EQ(QColor(picture.pixel(6, 6)), QColor(Qt::white));
    surface.Line(10, 2, 20, 2, 0);
    EXPECT_EQ(QColor(surface.image().pixel(19, 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(surface.image().pixel(20, 2)), QColor(Qt::white)) << "no end pixel";
    surface.CurrentX = 3;
    surface.Print(u"W"_s);
    EXPECT_NEAR(surface.CurrentX, 3 + surface.TextWidth(u"W"_s), 1e-9);
    EXPECT_NEAR(DrawSurface::HimetricToPixels(2540), 96, 1e-9);

    // Unretained drawing leaves the kept picture as it was.
    surface.AutoRedraw = false;
    surface.setBackColor(0x000000u);
    surface.Cls();
    surface.FilledBox(0, 0, 29, 19, 0x00FF00u);
    EXPECT_EQ(QColor(surface.image().pixel(28, 18)), QColor(Qt::white));
}

TEST(HtmlSurface, AWindowKeepsOnlyItsPartOfThePage)
{
    DrawSurface surface;
    // A page the size of a hostile table: only the window is ever allocated.
    surface.setPage({30000, 30000}, QRect(20000, 29000, 40, 30));
    // A full picture of this size would take 3.6 GB at four bytes per pixel. The assertion stops
    // the test when the size is wrong, as the pixel reads below depend on it.
    ASSERT_EQ(surface.image().size(), QSize(40, 30));
    EXPECT_EQ(surface.ScaleWidth(), 30000);
    EXPECT_EQ(surface.ScaleHeight(), 30000);
    surface.setBackColor(0xFFFFFFu);
    surface.Cls();
    // Drawing calls take page positions and the surface subtracts the window's origin: (20005,
    // 29006) lands on (5, 6), and the line at 29010 on row 10.
    surface.FilledBox(20005, 29006, 20007, 29008, 0x0000FFu);
    surface.Line(0, 29010, 30000, 29010, 0);
    surface.FilledBox(0, 0, 100, 100, 0x00FF00u);
    const QImage &picture = surface.image();
    EXPECT_EQ(QColor(picture.pixel(5, 6)), QColor(Qt::red)) << "drawn in page pixels";
    EXPECT_EQ(QColor(picture.pixel(8, 9)), QColor(Qt::white));
    EXPECT_EQ(QColor(picture.pixel(30, 10)), QColor(Qt::black)) << "a line across the window";
    EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(Qt::white)) << "a box outside is not seen";
}
