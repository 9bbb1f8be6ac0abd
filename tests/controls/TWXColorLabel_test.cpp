/*
 * Checks a label whose caption carries inline tags for bold, italic, underline, strike, colour and
 * line breaks. ParseCaption cuts the caption into TextParts with the help of FindTag, word wrap
 * splits those parts further at blanks, and drawing sets the label's height and width from the
 * result. The tests give captions either through setCaption, which trims and redraws, or through
 * load, which goes through a property bag and keeps blanks. Expected sizes are computed from the
 * same pinned font the container hands down, so they do not depend on the desktop's settings.
 */
#include <controls/OleColor.h>
#include <controls/TWXColorLabel.h>

#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// A colour none of the caption cases asks for, so describe can leave it out and print only the
// colours that a tag has set.
constexpr quint32 Base = 0x00123456;

QFont pinnedFont()
{
    // A size in pixels rather than points keeps the text widths independent of the screen's
    // resolution.
    QFont f(u"DejaVu Sans"_s);
    f.setPixelSize(12);
    return f;
}

// The parts as one line: "/" marks a line start, then the text, its styles and a colour that
// is not the base colour.
QString describe(const QList<TextPart> &parts, qint32 base = qint32(Base))
{
    // The line mark, quotes and styles make one string per part, so a failing case shows the whole
    // parse at once. Blanks inside the quotes stay visible, which matters for the cases about
    // moved and dropped blanks.
    QStringList out;
    for (const TextPart &p : parts) {
        QString s = (p.NewLine ? u"/'"_s : u"'"_s) + p.Text + u"'"_s;
        QString style;
        if (p.Bold)
            style += u'b';
        if (p.Italic)
            style += u'i';
        if (p.Underline)
            style += u'u';
        if (p.Strike)
            style += u's';
        if (!style.isEmpty())
            s += u' ' + style;
        if (p.Color != base)
            s += u" c="_s + QString::number(p.Color);
        out << s;
    }
    return out.join(u' ');
}

double twipsWidth(const QString &text, bool bold = false)
{
    QFont f = pinnedFont();
    f.setBold(bold);
    // The result stays fractional. Callers round it themselves, because the label rounds each part
    // on its own and a sum rounded once could differ.
    return QFontMetricsF(f).horizontalAdvance(text) * platform::TwipsPerPixel;
}

// A label on a container with a pinned font and a white background.
class ColorLabelTest : public ::testing::Test
{
protected:
    ColorLabelTest()
    {
        // Font and palette are set before the label is made, since a new label takes its
        // background from the container's window colour. The container owns the label as its child
        // and deletes it.
        container.setFont(pinnedFont());
        QPalette p = container.palette();
        p.setColor(QPalette::Window, Qt::white);
        container.setPalette(p);
        container.resize(600, 300);
        label = new TWXColorLabel(&container);
        label->move(0, 0);
    }

    // Loads a caption as a saved form does: untrimmed, in the base colour.
    void load(const QString &caption, QFont font = pinnedFont())
    {
        platform::PropertyBag bag;
        bag.WriteProperty(u"ForeColor"_s, int(Base));
        bag.WriteProperty(u"BackColor"_s, 0x00FFFFFF);
        bag.WriteProperty(u"Font"_s, font.toString());
        bag.WriteProperty(u"Caption"_s, caption);
        label->ReadProperties(bag);
    }

    double lineTwips() const
    {
        return QFontMetricsF(pinnedFont()).height() * platform::TwipsPerPixel;
    }
    int linesHighPixels(int lines) const
    {
        // The height of all lines together is rounded to whole twips, halves to even, and only
        // then turned into pixels. Rounding each line first would drift as the number of lines
        // grows.
        return platform::twipsToPixels(platform::vb::RoundHalfEven(lines * lineTwips()));
    }

    QWidget container;
    TWXColorLabel *label = nullptr;
};

} // namespace

// A tag is at most 19 characters long including its brackets and holds no blanks, except in a
// colour number. Anything else between "<" and ">" stays text. Blanks that follow a tag and
// precede another go to the part before: "a <b>  <i>b" gives "a" with three blanks, then "b" in
// bold italic.
TEST_F(ColorLabelTest, ParseSplitsTheCaptionIntoStyledParts)
{
    // Colour numbers follow Basic's rules: &hffff is the 16-bit value -1, which stands for the
    // base colour, while &hffff& is 65535. A tag without a number gives 0, black, and 2.5 and 3.5
    // round to 2 and 4.
    const struct
    {
        const char *name;
        QString caption;
        QString parts;
    } cases[] = {
            {"bold word inside", u"Hello <b>World</b>!"_s, u"/'Hello ' 'World' b '!'"_s},
            {"closing tags leave an empty last part", u"<b><i>Note</i></b>"_s, u"/'Note' bi ''"_s},
            {"blanks before a tag move to the part before", u"a <b>  <i>b"_s, u"/'a   ' 'b' bi"_s},
            {"break starts a line", u"Line 1<br>Line 2"_s, u"/'Line 1' /'Line 2'"_s},
            {"two breaks give an empty line", u"A<br><br>B"_s, u"/'A' /'' /'B'"_s},
            {"leading break gives an empty first line", u"<br>Text"_s, u"/'' /'Text'"_s},
            {"trailing break is dropped", u"Text<br>"_s, u"/'Text'"_s},
            {"colour and back to the base", u"<c255>red</c> plain"_s, u"/'red' c=255 ' plain'"_s},
            {"closing tag without opening", u"x</b>y"_s, u"/'x' 'y'"_s},
            {"tags ignore case", u"<B>Big</B>"_s, u"/'Big' b"_s},
            {"unknown tag is text", u"<x>text"_s, u"/'<x>text'"_s},
            {"less-than without greater-than", u"a < b"_s, u"/'a < b'"_s},
            {"candidate from the first less-than", u"a < b > c"_s, u"/'a < b > c'"_s},
            {"self-closing break is text", u"<br/>"_s, u"/'<br/>'"_s},
            {"blank inside a tag is text", u"<b >x"_s, u"/'<b >x'"_s},
            {"four hex digits are 16-bit", u"<c&hffff>x"_s, u"/'x'"_s},
            {"minus one is the base colour", u"<c-1>x"_s, u"/'x'"_s},
            {"trailing ampersand makes 32-bit", u"<c&hffff&>x"_s, u"/'x' c=65535"_s},
            {"hex blue", u"<c&hff0000&>x"_s, u"/'x' c=16711680"_s},
            {"system colour in hex", u"<c&h8000000f&>x"_s, u"/'x' c=-2147483633"_s},
            {"colour without number is black", u"<c>x<color>y"_s, u"/'x' c=0 'y' c=0"_s},
            {"twenty characters are text",
             u"<c12345678901234567>x"_s,
             u"/'<c12345678901234567>x'"_s},
            {"nineteen characters are a tag", u"<c   0000000000255>x"_s, u"/'x' c=255"_s},
            {"blanks in the number are skipped", u"<c 2 55>x"_s, u"/'x' c=255"_s},
            {"halves round to even", u"<c2.5>x<c3.5>y"_s, u"/'x' c=2 'y' c=4"_s},
            {"leading blanks before a first tag are dropped", u"  <b>x"_s, u"/'x' b"_s},
            {"blank after a tag stays", u"a<b> b"_s, u"/'a' ' b' b"_s},
            {"tag followed by blanks only is dropped", u"a<b>   "_s, u"/'a'"_s},
            {"empty caption", QString(), u"/''"_s},
            {"umlauts and apostrophes", u"Müller's <u>Straße</u>"_s, u"/'Müller's ' 'Straße' u"_s},
            {"strike", u"<s>old</s> new"_s, u"/'old' s ' new'"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.caption);
        // True means the whole caption was read. The range tests further down get false and a
        // partly parsed caption.
        EXPECT_TRUE(label->ParseCaption());
        EXPECT_EQ(describe(label->TextParts()), c.parts);
    }
}

TEST_F(ColorLabelTest, ClosingTagSwitchesOffTheFontsOwnBold)
{
    // With a bold base font, a closing tag could either return to the font's own style or switch
    // bold off. It switches it off, so the second part is plain.
    QFont bold = pinnedFont();
    bold.setBold(true);
    load(u"<b>a</b>b"_s, bold);
    label->ParseCaption();
    EXPECT_EQ(describe(label->TextParts()), u"/'a' b 'b'"_s);
}

TEST_F(ColorLabelTest, SystemForeColorIsResolvedForTheBaseColour)
{
    // The fore colour is a system colour, while the parts must hold a plain colour value. The
    // closing tag has no opening one and must lead back to the same resolved value, not to the raw
    // system number.
    label->setForeColor(0x80000008u);
    label->setCaption(u"a</c>b"_s);
    const auto resolved = qint32(
            OleColor::fromColor(OleColor::TranslateColor(0x80000008u, label->palette())));
    ASSERT_EQ(label->TextParts().size(), 2);
    EXPECT_EQ(label->TextParts().at(0).Color, resolved);
    EXPECT_EQ(label->TextParts().at(1).Color, resolved);
}

TEST_F(ColorLabelTest, ColourBeyond32BitsEndsTheParseWithoutWrap)
{
    // Ten pixels are too narrow for the text, so a wrap would show up as extra parts.
    label->setWidthTwips(150);
    load(u"<c1e20>x y<b>z"_s);
    label->setWordWrap(true);
    EXPECT_FALSE(label->ParseCaption());
    // The tag is gone, the colour unchanged, later tags stay text and nothing is wrapped.
    EXPECT_EQ(describe(label->TextParts()), u"/'x y<b>z'"_s);
}

TEST_F(ColorLabelTest, TagPastThe16BitRangeEndsTheParse)
{
    // Positions count from 1, so once the italic tag is removed the bold tag starts at 32771, past
    // the 32767 a 16-bit position can hold. The italic tag was read before that and stays in force
    // for the rest, in which "<b>y" remains as text.
    const QString caption = QString(32770, u'x') + u"<b>y"_s;
    load(u"<i>"_s + caption);
    EXPECT_FALSE(label->ParseCaption());
    ASSERT_EQ(label->TextParts().size(), 1);
    EXPECT_EQ(label->TextParts().at(0).Text, caption);
    EXPECT_TRUE(label->TextParts().at(0).Italic);
}

// StartPos and EndPos are the 1-based places of "<" and ">" in the text: in "ab<I>cd" they are 3
// and 5. Style tags carry True or False as text and colours a decimal number, so &h10 arrives as
// 16 and a closing colour as -1. Without a tag both positions are 0.
TEST(ColorLabelTags, FindTagGivesKindValueAndPositions)
{
    const struct
    {
        const char *name;
        QString text;
        qint32 kind;
        QString value;
        qint16 start, end;
    } cases[] = {
            {"italic upper case", u"ab<I>cd"_s, TagInfo::ItalicTag, u"True"_s, 3, 5},
            {"closing underline", u"</u>"_s, TagInfo::UnderlineTag, u"False"_s, 1, 4},
            {"break", u"x<BR>"_s, TagInfo::BreakTag, QString(), 2, 5},
            {"closing colour", u"</C>"_s, TagInfo::ColorTag, u"-1"_s, 1, 4},
            {"colour as decimal text", u"<c&h10>"_s, TagInfo::ColorTag, u"16"_s, 1, 7},
            {"exponent with d", u"<c1d3>"_s, TagInfo::ColorTag, u"1000"_s, 1, 6},
            {"first tag after an unknown one", u"<x><s>"_s, TagInfo::StrikeTag, u"True"_s, 4, 6},
            {"no tag", u"plain < text"_s, TagInfo::NoTag, QString(), 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = TWXColorLabel::FindTag(c.text);
        // FindTag must have given a result before it is read; a text without tags still gives one,
        // with the kind NoTag.
        ASSERT_TRUE(found);
        const TagInfo tag = *found;
        EXPECT_EQ(tag.Kind, c.kind);
        EXPECT_EQ(tag.Value, c.value);
        EXPECT_EQ(tag.StartPos, c.start);
        EXPECT_EQ(tag.EndPos, c.end);
    }
}

TEST_F(ColorLabelTest, ManyUnclosedLessThanSignsParseAtOnce)
{
    // Each "<" would reach the same far ">": the search must not start over for each one.
    load(QString(30000, u'<') + u"x>"_s);
    // The caption has 30002 characters, below the 16-bit limit, so the parse must run to its end
    // and return true. The only candidate is far too long for a tag, which leaves a single part of
    // text.
    EXPECT_TRUE(label->ParseCaption());
    EXPECT_EQ(label->TextParts().size(), 1);
}

TEST_F(ColorLabelTest, WordWrapBreaksAtBlanks)
{
    // The second word is measured in bold, as the label draws it; its plain width would leave too
    // little room for the case that uses this sum.
    const double helloWorld = twipsWidth(u"Hello "_s) + twipsWidth(u"World"_s, true);
    // A break uses up the blanks around it, but a part that starts with its only blank moves down
    // whole and keeps it, as " again" does. A word wider than the label is not cut: it stays on
    // its line, and the next part starts a new one.
    const struct
    {
        const char *name;
        QString caption;
        double widthTwips;
        QString parts;
    } cases[] = {
            {"a part after its only blank moves whole",
             u"Hello <b>World</b> again"_s,
             helloWorld + twipsWidth(u" ag"_s),
             u"/'Hello ' 'World' b /' again'"_s},
            {"blanks around the break are dropped",
             u"one  two"_s,
             twipsWidth(u"one"_s) + 15,
             u"/'one' /'two'"_s},
            {"each word on its own line",
             u"aaa bbb ccc"_s,
             twipsWidth(u"a"_s),
             u"/'aaa' /'bbb' /'ccc'"_s},
            {"break at the last blank that fits",
             u"aa bb cc dd"_s,
             twipsWidth(u"aa bb cc"_s) + 15,
             u"/'aa bb cc' /'dd'"_s},
            {"one long word stays on its line",
             u"Donaudampfschiff<b>x</b>"_s,
             twipsWidth(u"Donau"_s),
             u"/'Donaudampfschiff' /'x' b"_s},
            {"a fitting caption stays whole", u"a <i>b</i>"_s, 3000, u"/'a ' 'b' i"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The extra 15 twips are one pixel of slack, so that cutting off the fraction cannot make
        // the label narrower than the text meant to fit.
        label->setWidthTwips(int(c.widthTwips) + 15);
        load(c.caption);
        // Wrapping is switched on after the load because this setter redraws the label, and the
        // redraw parses and wraps the new caption.
        label->setWordWrap(true);
        EXPECT_EQ(describe(label->TextParts()), c.parts);
    }
}

TEST_F(ColorLabelTest, SplitPartToFitGivesHeadTailAndFlag)
{
    load(u"alpha beta gamma"_s);
    label->ParseCaption();
    // Parts are counted from 1 here. The width gets 1 added because the conversion to an integer
    // cuts off the fraction.
    const auto fits = label->SplitPartToFit(1, qint32(twipsWidth(u"alpha beta"_s)) + 1);
    EXPECT_EQ(fits[0], u"alpha beta"_s);
    EXPECT_EQ(fits[1], u"gamma"_s);
    EXPECT_EQ(fits[2], QString());
    // Ten twips are less than a pixel, so not even the first word fits. It is still given as the
    // head, and the third value marks the case. The full text comes back in two pieces, so the
    // first call has not changed the stored part.
    const auto noRoom = label->SplitPartToFit(1, 10);
    EXPECT_EQ(noRoom[0], u"alpha"_s);
    EXPECT_EQ(noRoom[1], u"beta gamma"_s);
    EXPECT_EQ(noRoom[2], u"novyradek"_s);
}

TEST_F(ColorLabelTest, HeightFollowsTheLinesOnlyUnderAutosizeOrWordWrap)
{
    const int before = label->height();
    label->setCaption(u"x<br>y<br>z"_s);
    EXPECT_EQ(label->height(), before);
    // The sample has one "ABCD" and line end per break. Two line ends make three lines of text,
    // the height that word wrap then gives the label.
    EXPECT_EQ(label->LineSample(), u"ABCD\r\nABCD\r\n"_s);
    label->setWordWrap(true);
    EXPECT_EQ(label->height(), linesHighPixels(3));
    label->setWordWrap(false);
    label->setAutosize(true);
    label->setCaption(u"single"_s);
    EXPECT_EQ(label->height(), linesHighPixels(1));
}

TEST_F(ColorLabelTest, AutosizeWidensToEachLinesPartsAndNeverNarrows)
{
    // One pixel is too narrow for all the text, so the width measured below comes from autosize
    // alone.
    label->setWidthTwips(15);
    label->setAutosize(true);
    label->setCaption(u"a<b>b</b>c"_s);
    const auto whole = [](double twips) {
        return int(platform::vb::RoundHalfEven(twips));
    };
    // Each part is rounded to whole twips and gets 90 twips of padding, so three parts add 270.
    // The bounds below leave room for the label's width being set in whole pixels.
    const int parts = whole(twipsWidth(u"a"_s)) + whole(twipsWidth(u"b"_s, true))
                      + whole(twipsWidth(u"c"_s)) + 270;
    EXPECT_GE(label->widthTwips(), parts - platform::TwipsPerPixel / 2);
    EXPECT_LE(label->widthTwips(), parts + platform::TwipsPerPixel);
    EXPECT_EQ(label->height(), linesHighPixels(1));

    const int wide = label->width();
    // Each line now needs far less than the old width. The label keeps that width and only its
    // height follows the two lines.
    label->setCaption(u"a<br>b"_s);
    EXPECT_EQ(label->width(), wide);
    EXPECT_EQ(label->height(), linesHighPixels(2));
}

TEST_F(ColorLabelTest, AutosizeOfAnEmptyCaptionGivesOnePaddedLine)
{
    label->setWidthTwips(15);
    label->setAutosize(true);
    label->setCaption(QString());
    // An empty caption still has one part. Its text is 0 wide, so the 90 twips are the padding
    // alone.
    EXPECT_GE(label->widthTwips(), 90);
    EXPECT_EQ(label->height(), linesHighPixels(1));
}

TEST_F(ColorLabelTest, CaptionIsTrimmedWhenSetButNotWhenLoaded)
{
    label->setCaption(u"  text  "_s);
    EXPECT_EQ(label->Caption(), u"text"_s);
    load(u"  text  "_s);
    EXPECT_EQ(label->Caption(), u"  text  "_s);
}

TEST_F(ColorLabelTest, EnabledMouseIconAndPointerDoNotRedraw)
{
    label->setWidthTwips(15);
    label->setAutosize(true);
    label->setCaption(u"wide text"_s);
    const int drawn = label->width();
    // A bigger font that no drawing has seen yet: only a redraw would widen the label.
    QFont big = pinnedFont();
    big.setPixelSize(40);
    // The cast reaches QWidget's own setFont, which is not virtual, and so goes past the label's
    // setter that reports a property change.
    static_cast<QWidget *>(label)->setFont(big);
    label->setEnabled(false);
    label->setMousePointer(2);
    label->setMouseIcon(QPixmap());
    EXPECT_EQ(label->width(), drawn);
    EXPECT_FALSE(label->Enabled());
    EXPECT_EQ(label->cursor().shape(), Qt::CrossCursor);
    // Word wrap was already off, yet the setter redraws. The label grows now, which proves that
    // the bigger font was waiting and that the three setters above did not draw.
    label->setWordWrap(false);
    EXPECT_GT(label->width(), drawn);
}

TEST_F(ColorLabelTest, SettersReportTheirPropertyNames)
{
    QStringList reported;
    QObject::connect(label, &TwxControl::propertyChanged, [&](const QString &n) { reported << n; });
    // Several of these calls set a value the label already has, such as Autosize to false. A
    // setter reports its name once all the same, and the list also fixes that none reports a
    // second property.
    label->setBackColor(0xFFFFFF);
    label->setForeColor(0);
    label->setCaption(u"x"_s);
    label->setAutosize(false);
    label->setWordWrap(false);
    label->setFont(pinnedFont());
    label->setEnabled(true);
    label->setMouseIcon(QPixmap());
    label->setMousePointer(0);
    EXPECT_EQ(reported,
              (QStringList{u"BackColor"_s,
                           u"ForeColor"_s,
                           u"Caption"_s,
                           u"Autosize"_s,
                           u"WordWrap"_s,
                           u"Font"_s,
                           u"Enabled"_s,
                           u"MouseIcon"_s,
                           u"MousePointer"_s}));
}

TEST_F(ColorLabelTest, NewLabelHasItsDesignSizeAndColours)
{
    // At 15 twips to the pixel this is 202 x 83 pixels. ForeColor gives back the system colour
    // number itself, not the colour it resolves to.
    EXPECT_EQ(label->widthTwips(), 3030);
    EXPECT_EQ(label->heightTwips(), 1245);
    EXPECT_EQ(label->ForeColor(), 0x80000008u);
    EXPECT_EQ(label->BackColor(), 0x00FFFFFFu); // the container's window colour
    EXPECT_EQ(label->Caption(), QString());
    EXPECT_FALSE(label->Autosize());
    EXPECT_FALSE(label->WordWrap());
    EXPECT_EQ(TWXColorLabel::ProgID(), u"TWQXkit2.TWXColorLabel"_s);
    EXPECT_EQ(TWXColorLabel::PropertyPages(), QStringList{u"Caption"_s});
}

TEST_F(ColorLabelTest, PropertiesSurviveTheBagAndMissingOnesTakeTheirDefaults)
{
    label->setObjectName(u"lblHinweis"_s);
    // An empty bag stands for a form that saved nothing. The caption then falls back to the object
    // name and the background to a system colour, not to the container's white that a new label
    // starts with.
    platform::PropertyBag empty;
    label->ReadProperties(empty);
    EXPECT_EQ(label->Caption(), u"lblHinweis"_s);
    EXPECT_EQ(label->ForeColor(), 0x80000008u);
    EXPECT_EQ(label->BackColor(), 0x8000000Fu);
    EXPECT_TRUE(label->Enabled());

    label->setCaption(u"<b>Grüße</b> an O'Neil"_s);
    label->setForeColor(0x000000FF);
    label->setAutosize(true);
    label->setWordWrap(true);
    label->setEnabled(false);
    label->setMousePointer(11);
    platform::PropertyBag bag;
    label->WriteProperties(bag);
    // Only values that differ from their defaults are written. BackColor is missing because the
    // empty bag above has just set it to its default, and the copy still ends up with the same
    // colour.
    EXPECT_EQ(bag.keys(),
              (QStringList{u"ForeColor"_s,
                           u"Caption"_s,
                           u"Autosize"_s,
                           u"WordWrap"_s,
                           u"Enabled"_s,
                           u"MousePointer"_s}));

    TWXColorLabel copy(&container);
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Caption(), u"<b>Grüße</b> an O'Neil"_s);
    EXPECT_EQ(copy.ForeColor(), 0x000000FFu);
    EXPECT_EQ(copy.BackColor(), label->BackColor());
    EXPECT_TRUE(copy.Autosize());
    EXPECT_TRUE(copy.WordWrap());
    EXPECT_FALSE(copy.Enabled());
    EXPECT_EQ(copy.MousePointer(), 11);
    EXPECT_EQ(copy.cursor().shape(), Qt::WaitCursor);
}

TEST_F(ColorLabelTest, MouseEventsReachTheContainerInTwips)
{
    qint16 button = 0, shift = 0;
    float x = 0, y = 0;
    QStringList log;
    // The handlers take their arguments by reference, as the signals declare them. The values are
    // copied out here because the references are good only during the call.
    QObject::connect(label,
                     &TWXColorLabel::MouseDown,
                     [&](qint16 &b, qint16 &s, float &mx, float &my) {
                         button = b;
                         shift = s;
                         x = mx;
                         y = my;
                         log << u"MouseDown"_s;
                     });
    QObject::connect(label, &TWXColorLabel::MouseUp, [&](qint16 &, qint16 &, float &, float &) {
        log << u"MouseUp"_s;
    });
    QObject::connect(label, &TWXColorLabel::Click, [&] { log << u"Click"_s; });
    QObject::connect(label, &TWXColorLabel::DblClick, [&] { log << u"DblClick"_s; });
    const QPointF at(10, 4);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        // The held buttons follow Qt's rule: a press includes its own button, a release no longer
        // does.
        QMouseEvent e(type, at, label->mapToGlobal(at), Qt::RightButton, held, Qt::ShiftModifier);
        QApplication::sendEvent(label, &e);
    };
    send(QEvent::MouseButtonPress, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // The right button counts as 2 and the Shift key as 1. The point (10, 4) in pixels becomes
    // (150, 60) at 15 twips each.
    EXPECT_EQ(button, 2);
    EXPECT_EQ(shift, 1);
    EXPECT_FLOAT_EQ(x, 150);
    EXPECT_FLOAT_EQ(y, 60);
    // A double click sends press, release, double click, release. The second press raises DblClick
    // in place of MouseDown, and the release after it gives MouseUp without another Click.
    EXPECT_EQ(log,
              (QStringList{u"MouseDown"_s, u"MouseUp"_s, u"Click"_s, u"DblClick"_s, u"MouseUp"_s}));
}

TEST_F(ColorLabelTest, ShownLabelDrawsItsColouredPartsAndRaisesResize)
{
    int resizes = 0;
    QObject::connect(label, &TWXColorLabel::Resize, [&] { ++resizes; });
    label->setBackColor(0x00FFFFFF);
    label->setCaption(u"<c255><b>RED</b></c> plain"_s);
    container.show();
    ASSERT_GE(resizes, 1);
    const QImage image = label->surface().toImage();
    // The scan below uses image coordinates as label coordinates, which holds only when both have
    // the same size.
    ASSERT_EQ(image.size(), label->size());
    bool red = false, dark = false;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Wide limits rather than exact colours, because smoothed glyph edges mix the text
            // colour with the white background.
            red = red || (c.red() > 200 && c.green() < 80 && c.blue() < 80);
            dark = dark || (c.red() < 80 && c.green() < 80 && c.blue() < 80);
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(dark); // the plain part in the window text colour

    // A height change of a shown label draws once more and settles.
    resizes = 0;
    // Word wrap shrinks the label from its design height to one line. That change of height raises
    // Resize exactly once, and the lock is free again afterwards.
    label->setWordWrap(true);
    EXPECT_EQ(label->height(), linesHighPixels(1));
    EXPECT_EQ(resizes, 1);
    EXPECT_FALSE(label->ResizeLock());
}

TEST_F(ColorLabelTest, HugeCaptionsWrapOnlyAsFarAsTheTallestLabelShows)
{
    QString words;
    // Each turn adds 7 characters, so the text just passes 200000 with a blank after each word
    // where it could wrap.
    while (words.size() < 200000)
        words += u"Wörter "_s;
    label->setWidthTwips(600);
    load(words);
    label->setWordWrap(true);
    // The label stops growing at the height of the largest screens; the rest stays one part.
    EXPECT_EQ(label->height(), 8192);
    // Without the stop at the greatest height, 40 pixels of width would give tens of thousands of
    // parts. The text that is left over, more than half of it, stays together in the last one.
    EXPECT_LT(label->TextParts().size(), 1000);
    EXPECT_TRUE(label->TextParts().last().Text.size() > 100000);
    EXPECT_TRUE(label->TextParts().at(0).NewLine);
}
