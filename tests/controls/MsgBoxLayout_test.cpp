/*
 * Runs the message box layout on plain numbers in twips, without a window: a fixed text measure
 * and a fixed starting geometry make each expected position computable by hand. SizeContent wraps
 * the text and sets the window size and the button row. PlaceDetails, PlaceCopier and PlaceCheck
 * then build on that geometry, so they come after it. PlaceWindow only needs the outer size and
 * decides where the box stands.
 */
#include <controls/MsgBoxLayout.h>

#include <support/QtGtest.h>

#include <QRegularExpression>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// 100 twips per character of the widest line, 195 twips per line.
QSizeF fixedMeasure(const QString &text)
{
    // CR LF stands first in the pattern so that it counts as one break; otherwise its two
    // characters would match separately and add an empty line.
    const QStringList lines = text.split(QRegularExpression(u"\r\n|\r|\n"_s));
    qsizetype widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, line.size());
    return QSizeF(100.0 * widest, 195.0 * lines.size());
}

class Layout : public ::testing::Test
{
protected:
    // The input points to the fixture's props, so later changes to them are seen by the layout.
    // The button width is the exception: it is copied here and has to be changed in the input
    // itself afterwards.
    MsgBoxLayout::Input input(std::array<bool, 4> used, const QString &prompt = u"Hello"_s)
    {
        MsgBoxLayout::Input in;
        in.props = &props;
        in.buttonUsed = used;
        in.buttonWidth = props.ButtonsWidth;
        in.title = u"T"_s;
        in.prompt = prompt;
        in.measure = fixedMeasure;
        return in;
    }

    // The window as loaded: client area 6630 x 5100, no frame unless a test sets one.
    MsgBoxGeometry loaded()
    {
        // These starting values also show what the layout left alone: a button that still has Left
        // 0 was not placed.
        MsgBoxGeometry g;
        g.OuterWidth = 6630;
        g.OuterHeight = 5100;
        g.ImIco = {0, 0, 480, 480};
        g.chkMsg = {0, 0, 2490, 195};
        for (MsgBoxRect &b : g.cmdSys)
            b = {0, 0, 1155, 360};
        return g;
    }

    MsgBoxProperties props;
};

TEST_F(Layout, OkBoxWithInitialPropertiesFollowsTheMinimumWidth)
{
    for (const float frame : {0.0f, 90.0f}) {
        SCOPED_TRACE(frame);
        MsgBoxGeometry g = loaded();
        // The outer width grows with the frame, so the client area stays 6630 wide in both passes.
        g.OuterWidth += frame;
        g.FrameWidth = frame;
        MsgBoxLayout::SizeContent(input({true, false, false, false}), g);
        EXPECT_EQ(g.innerWidth(), 165 + 4000 + 165);
        EXPECT_EQ(g.innerHeight(), 165 + 195 + 255 + 360 + 165);
        EXPECT_EQ(g.lblMsg.Left, 165);
        EXPECT_EQ(g.lblMsg.Top, 165);
        EXPECT_EQ(g.lblMsg.Width, 4000);
        const MsgBoxRect ok = g.cmdSys[0];
        // Buttons are laid out from the outer width, in steps of 1305: 1200 for the button and 105
        // for the gap after it. Without a frame the right edge is at 4330 - 165 + 15 - 105 = 4075.
        EXPECT_EQ(ok.Left + ok.Width, g.OuterWidth - 165 + 15 - 105);
        EXPECT_EQ(ok.Top, 165 + 195 + 255);
        EXPECT_EQ(ok.Width, 1200);
        EXPECT_EQ(ok.Height, 360);
    }
}

TEST_F(Layout, ButtonRowWidensTheWindowOnlyWhenWiderThanTheText)
{
    // BT is the width of the button row, n * 1305 - 105: three buttons take 3810 and four take
    // 5115. W is the text width, here the minimum width, since "Hello" measures just 500. The
    // larger of the two plus 330 for both margins is the inner width.
    const struct
    {
        std::array<bool, 4> used;
        int minWidth;
        float inner;
        float label;
    } cases[] = {
            {{true, true, true, false}, 4000, 4330, 4000},       // BT 3810 below W
            {{true, true, true, true}, 4000, 5115 + 330, 5115},  // help button: BT 5115
            {{true, true, true, false}, 3810, 3810 + 330, 3810}, // BT equal to W: text branch
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inner);
        props.formMinWidth = c.minWidth;
        MsgBoxGeometry g = loaded();
        MsgBoxLayout::SizeContent(input(c.used), g);
        EXPECT_EQ(g.innerWidth(), c.inner);
        EXPECT_EQ(g.lblMsg.Width, c.label);
    }
}

TEST_F(Layout, ButtonsStandRightAlignedInIndexOrder)
{
    MsgBoxGeometry g = loaded();
    MsgBoxLayout::SizeContent(input({true, true, true, false}), g);
    // The row's right reference point: 4330 - 150 = 4180. The buttons then start at 2875, 1570 and
    // 265, with the highest index on the right.
    const float x = g.OuterWidth - 165 + 15;
    EXPECT_EQ(g.cmdSys[2].Left, x - 1305);
    EXPECT_EQ(g.cmdSys[1].Left, x - 2 * 1305);
    EXPECT_EQ(g.cmdSys[0].Left, x - 3 * 1305);
    EXPECT_EQ(g.cmdSys[3].Left, 0); // unused: keeps its place
}

TEST_F(Layout, DetailsAndLongTitlesRaiseTheMinimumWidth)
{
    MsgBoxLayout::Input in = input({true, false, false, false});
    in.details = u"<b>Path</b>"_s;
    MsgBoxGeometry g = loaded();
    MsgBoxLayout::SizeContent(in, g);
    EXPECT_EQ(g.lblMsg.Width, 6000);

    in = input({true, false, false, false});
    // The title is measured like the text: 60 characters give 6000, and 900 are added to it. That
    // exceeds the minimum width of 4000 and becomes the label width.
    in.title = QString(60, u'x');
    g = loaded();
    MsgBoxLayout::SizeContent(in, g);
    EXPECT_EQ(g.lblMsg.Width, 6000 + 900);
}

TEST_F(Layout, WrapsLongMessagesAtBlanks)
{
    // The limit of 1000 holds ten characters. A wrapped line is rebuilt from words that each carry
    // a blank, hence the blank at its end; a line that fits keeps its text, double blanks
    // included. A word over the limit gets a break before it even at the start, which leaves an
    // empty first line. After such a word "qr" and "st" stand on separate lines, although both
    // would fit on one.
    const struct
    {
        QString prompt, wrapped;
    } cases[] = {
            {u"short text"_s, u"short text"_s},
            {u"aaaaaa bbbbbb"_s, u"aaaaaa \r\nbbbbbb "_s},
            {u"abcdefghijklmno"_s, u"\r\nabcdefghijklmno "_s},
            {u"ab cdefghijklmnop qr st"_s, u"ab \r\ncdefghijklmnop \r\nqr \r\nst "_s},
            {u"a  b"_s, u"a  b"_s},
    };
    props.formMaxWidth = 1000;
    props.formMinWidth = 500;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prompt.toStdString());
        MsgBoxGeometry g = loaded();
        MsgBoxLayout::SizeContent(input({true, false, false, false}, c.prompt), g);
        EXPECT_EQ(g.lblMsgCaption, c.wrapped);
    }
    // A word wider than the limit sets the width: its line with the blank after it.
    MsgBoxGeometry g = loaded();
    props.ButtonsWidth = 100;
    MsgBoxLayout::Input in = input({true, false, false, false}, u"abcdefghijklmno"_s);
    in.buttonWidth = 100;
    MsgBoxLayout::SizeContent(in, g);
    // Fifteen letters and a blank give 16 * 100 = 1600, above the limit of 1000. The height is two
    // lines because of the empty one before the word.
    EXPECT_EQ(g.lblMsg.Width, 1600);
    EXPECT_EQ(g.lblMsg.Height, 2 * 195);
}

TEST_F(Layout, EveryKindOfLineBreakIsOneAndCrCrIsTwo)
{
    MsgBoxGeometry g = loaded();
    // The six lines are a, b, c, d, an empty one and e. The caption uses CR LF throughout,
    // whatever the prompt used.
    MsgBoxLayout::SizeContent(input({true, false, false, false}, u"a\rb\nc\r\nd\r\re"_s), g);
    EXPECT_EQ(g.lblMsgCaption, u"a\r\nb\r\nc\r\nd\r\n\r\ne"_s);
    EXPECT_EQ(g.lblMsg.Height, 6 * 195);
}

// Each line is wrapped on its own: the program's CR CR paragraphs keep their breaks and only
// the long line of them is wrapped.
TEST_F(Layout, LongLinesOfAMessageWrapAndItsShortLinesStay)
{
    props.formMaxWidth = 1000;
    props.formMinWidth = 500;
    MsgBoxGeometry g = loaded();
    MsgBoxLayout::SizeContent(input({true, false, false, false},
                                    u"Kopf:\r\raaaaaa bbbbbb\rEnde"_s),
                              g);
    // The long line has 13 characters, 1300 against a limit of 1000. Its two parts end in a blank,
    // while the lines that were not wrapped get none.
    EXPECT_EQ(g.lblMsgCaption, u"Kopf:\r\n\r\naaaaaa \r\nbbbbbb \r\nEnde"_s);
}

// A path longer than the screen is wide breaks, after a separator where one fits; no line of
// the message is then wider than the screen can show.
TEST_F(Layout, WordsWiderThanTheScreenBreakAfterPathSeparators)
{
    const QString path = u"/home/müller/Dokumente/Quillbox/Archiv_2024/Projekte/Sehr_langer_Ordnername"
                         u"/Notizen.qxr"_s;
    MsgBoxLayout::Input in = input({true, false, false, false},
                                   u"Unknown Memo-Database format:\r\r'"_s + path + u"'."_s);
    in.workArea = QRectF(0, 0, 5000, 9000);
    MsgBoxGeometry g = loaded();
    MsgBoxLayout::SizeContent(in, g);
    const QStringList lines = g.lblMsgCaption.split(u"\r\n"_s);
    ASSERT_GT(lines.size(), 4);
    // The usable width is 5000 - 330 - 270 = 4400, or 44 characters, with the blanks at line ends
    // counted.
    for (const QString &line : lines)
        EXPECT_LE(100 * line.size(), 5000 - 165 - 165 - 18 * 15) << line.toStdString();
    // Wrapping adds breaks and blanks, so both are removed from the two sides before comparing.
    EXPECT_EQ(QString(g.lblMsgCaption).remove(u"\r\n"_s).remove(u' '),
              QString(u"Unknown Memo-Database format:'"_s + path + u"'."_s).remove(u' '))
            << "nothing of the message is lost";
    // Index 0 is the heading and index 1 the empty line from CR CR, so the path starts at index 2.
    EXPECT_TRUE(lines.at(2).endsWith(u'/')) << lines.at(2).toStdString();
    EXPECT_TRUE(lines.at(3).endsWith(u'/')) << lines.at(3).toStdString();
    EXPECT_LE(g.OuterWidth, 5000);
}

TEST_F(Layout, MessageTallerThanTheScreenScrollsInsideABoxThatFits)
{
    QStringList many;
    for (int i = 1; i <= 200; ++i)
        many << u"Zeile %1"_s.arg(i);
    MsgBoxLayout::Input in = input({true, true, false, false}, many.join(u"\r"_s));
    in.workArea = QRectF(0, 0, 19200, 11000);
    MsgBoxGeometry g = loaded();
    MsgBoxLayout::SizeContent(in, g);
    // The full text height of 39000 is kept apart from the label's visible height; the box scrolls
    // when the text is the taller one.
    EXPECT_EQ(g.lblMsgTextHeight, 200 * 195);
    EXPECT_TRUE(g.lblMsgScrolls());
    // The details button needs 360 + 90 and the check box 300 + 90, so the box itself may take at
    // most 10160 of the 11000.
    EXPECT_LE(g.OuterHeight + 360 + 90 + 300 + 90, 11000) << "room left for details and check box";
    EXPECT_GT(g.lblMsg.Height, 5000);

    in.workArea = {};
    g = loaded();
    MsgBoxLayout::SizeContent(in, g);
    EXPECT_FALSE(g.lblMsgScrolls()) << "without a known screen the box takes the whole text";
}

TEST_F(Layout, ShorterOfIconAndTextIsCentred)
{
    MsgBoxLayout::Input in = input({true, false, false, false}, u"one line"_s);
    in.iconKind = 48;
    MsgBoxGeometry g = loaded();
    MsgBoxLayout::SizeContent(in, g);
    EXPECT_EQ(g.ImIco.Top, 165);
    // The integer division drops the half twip: 285 / 2 gives 142, so the text starts at 307. With
    // three lines the text is 585 high and the icon moves down by 105 / 2 = 52 instead.
    EXPECT_EQ(g.lblMsg.Top, 165 + (480 - 195) / 2);
    EXPECT_EQ(g.lblMsg.Left, 480 + 165 + 240);
    EXPECT_EQ(g.innerWidth(), 480 + 4000 + 240 + 330);
    EXPECT_EQ(g.lblMsg.Width, 4000);
    EXPECT_EQ(g.innerHeight(), 165 + 480 + 255 + 360 + 165);

    in.prompt = u"1\r\n2\r\n3"_s;
    g = loaded();
    MsgBoxLayout::SizeContent(in, g);
    EXPECT_EQ(g.lblMsg.Top, 165);
    EXPECT_EQ(g.ImIco.Top, 165 + (585 - 480) / 2);
}

TEST_F(Layout, DetailsCopierAndCheckBoxGoUnderTheButtonRow)
{
    MsgBoxLayout::Input in = input({true, false, false, false});
    in.details = u"x"_s;
    MsgBoxGeometry g = loaded();
    MsgBoxLayout::SizeContent(in, g);
    // Kept before the next calls, because PlaceDetails makes the window higher by the strip for
    // its button.
    const float rowBottom = g.innerHeight();
    MsgBoxLayout::PlaceDetails(in, g);
    MsgBoxLayout::PlaceCopier(in, g);
    MsgBoxLayout::PlaceCheck(in, g);
    EXPECT_EQ(g.innerHeight(), rowBottom + 360 + 90);
    EXPECT_EQ(g.cmdDetail.Left, g.innerWidth() - 150 - 1200 - 15);
    EXPECT_EQ(g.cmdDetail.Top, g.innerHeight() - 90 - 360);
    EXPECT_EQ(g.txtDetail.Left, 60);
    // The details text starts 60 below the client area, so it lies outside the window at this
    // size, and the copier button follows below it.
    EXPECT_EQ(g.txtDetail.Top, g.innerHeight() + 60);
    EXPECT_EQ(g.txtDetail.Width, g.innerWidth() - 120);
    EXPECT_EQ(g.txtDetail.Height, 2070);
    EXPECT_EQ(g.cmdCopier.Top, g.txtDetail.Top + 2070 + 60);
    EXPECT_EQ(g.cmdCopier.Left, g.innerWidth() - 3500 - 60);
    // The check box shares the strip of the details button.
    EXPECT_EQ(g.chkMsg.Top, g.innerHeight() - 90 - 195);
    EXPECT_EQ(g.chkMsg.Left, 90);
    EXPECT_EQ(g.chkMsg.Width, 3130);

    // Without details there is no strip to share, so PlaceCheck has to add its own: 195 for the
    // box and 90 below it.
    in.details.clear();
    g = loaded();
    MsgBoxLayout::SizeContent(in, g);
    const float withoutCheck = g.innerHeight();
    MsgBoxLayout::PlaceCheck(in, g);
    EXPECT_EQ(g.innerHeight(), withoutCheck + 195 + 90);
}

TEST_F(Layout, PlacesOnOwnerManuallyOrOnScreenAndKeepsItOnTheWorkArea)
{
    // Screen and work area differ in height so that the results show which one was used: centring
    // takes 12000, and keeping the box visible takes 11400.
    const QRectF screen(0, 0, 19200, 12000);
    const QRectF work(0, 0, 19200, 11400);
    const auto place = [&](MsgBoxLayout::Placement placement, std::optional<QRectF> owner) {
        MsgBoxGeometry g = loaded();
        // Recognisable start values: with no owner to centre on, the box has to stay at exactly
        // this position.
        g.Left = 111;
        g.Top = 222;
        g.OuterWidth = 4331;
        g.OuterHeight = 1141;
        MsgBoxLayout::PlaceWindow(props, placement, owner, screen, work, g);
        return QPointF(g.Left, g.Top);
    };
    using P = MsgBoxLayout::Placement;
    // The odd sizes make the halves uneven: 14869 / 2 is expected as 7434, without the half twip.
    EXPECT_EQ(place(P::CenterScreen, {}), QPointF((19200 - 4331) / 2, (12000 - 1141) / 2));
    EXPECT_EQ(place(P::CenterOwner, QRectF(1500, 3000, 9000, 6000)),
              QPointF(1500 + (9000 - 4331) / 2, 3000 + (6000 - 1141) / 2));
    EXPECT_EQ(place(P::CenterOwner, std::nullopt), QPointF(111, 222));
    props.FormLeft = 3000;
    props.FormTop = 4000;
    EXPECT_EQ(place(P::Manual, {}), QPointF(3000, 4000));
    // Off the screen, far or a little: back onto the work area.
    props.FormLeft = -100000;
    props.FormTop = -100000;
    EXPECT_EQ(place(P::Manual, {}), QPointF(0, 0));
    props.FormLeft = 19000;
    props.FormTop = 11000;
    EXPECT_EQ(place(P::Manual, {}), QPointF(19200 - 4331, 11400 - 1141));
    // Centred on its owner the box would be left of the work area and below it; each axis is
    // corrected on its own, to 0 and to 11400 - 1141 = 10259.
    EXPECT_EQ(place(P::CenterOwner, QRectF(-30000, 20000, 9000, 6000)), QPointF(0, 11400 - 1141));
}

TEST_F(Layout, OverflowingSumSkipsOnlyItsAssignment)
{
    // With the largest int as top margin, adding anything positive to it overflows. The fields
    // that depend on such a sum keep their values from loaded().
    props.spVup = std::numeric_limits<int>::max();
    MsgBoxGeometry g = loaded();
    MsgBoxLayout::SizeContent(input({true, false, false, false}), g);
    EXPECT_EQ(g.cmdSys[0].Top, 0);   // spVup + H + spVmiddle overflows
    EXPECT_EQ(g.OuterHeight, 5100);  // so does the window height
    EXPECT_EQ(g.innerWidth(), 4330); // the rest of the layout ran
    EXPECT_EQ(g.cmdSys[0].Width, 1200);
}

} // namespace
