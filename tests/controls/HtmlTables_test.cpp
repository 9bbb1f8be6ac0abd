// Tables, links and pictures in the HTML view's layout pass, over fixed 7 x 13 characters.
#include <controls/OleColor.h>
#include <controls/html/HtmlLayout.h>

#include <support/QtGtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx::html;

namespace {

// Padding 4 and spacing 4: lines of 17 pixels; text from (4, 4); the right edge at the width
// less 9.
class HtmlTablePass : public testing::Test
{
protected:
    void SetUp() override { surface.setMetrics(std::make_shared<FixedTextMetrics>(7, 13)); }
    // resetImages drops the pictures kept from the previous document, so the host is asked again
    // for the new one. A second pass relies on the measurements of the first and must run on the
    // same records, without another setText in between.
    void lay(const QString &document, int width = 400, bool secondPass = false)
    {
        surface.resize({width, 300});
        settings.ViewPort = {width, 300};
        engine.setText(document);
        layout.resetImages();
        layout.mLayoutDocument(false);
        if (secondPass)
            layout.mLayoutDocument(true);
    }
    // Cells are listed in document order, so those of a nested table appear between the cells of
    // the table around it.
    QList<qint32> cellWidths() const
    {
        QList<qint32> widths;
        for (const tHtmlElement &rec : engine.mElements()) {
            if (rec.lngTagCode == Cell)
                widths << rec.lngWidthPx;
        }
        return widths;
    }
    // n counts from zero. It is lowered just for records whose code matches, because the right
    // side of && is not evaluated otherwise.
    const tHtmlElement &nth(qint32 code, int n = 0) const
    {
        for (const tHtmlElement &rec : engine.mElements()) {
            if (rec.lngTagCode == code && n-- == 0)
                return rec;
        }
        ADD_FAILURE() << "no record of code " << code;
        return engine.mElements().first();
    }
    const tHtmlElement &text(const QString &words) const
    {
        for (const tHtmlElement &rec : engine.mElements()) {
            if (rec.strText == words)
                return rec;
        }
        ADD_FAILURE() << "no text " << words.toStdString();
        return engine.mElements().first();
    }
    QColor pixel(int x, int y) const { return QColor(surface.image().pixel(x, y)); }
    // QRect includes its last column and row, so {4, 4, 21, 13} covers x 4 to 24 and y 4 to 16,
    // exactly three characters.
    bool anyPixel(QRect area, const std::function<bool(QColor)> &test) const
    {
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (test(pixel(x, y)))
                    return true;
        return false;
    }

    HtmlEngine engine;
    DrawSurface surface{{400, 300}};
    LayoutSettings settings;
    // Built from the three members above, so it must remain declared after them. Changes to
    // settings between passes take effect in the next one.
    HtmlLayout layout{engine, surface, settings};
};

} // namespace

TEST_F(HtmlTablePass, ColumnWidths)
{
    struct Case
    {
        const char *name;
        QString document;
        int width;
        QList<qint32> cells;
        qint32 table;
    };
    // A surface of 417 pixels leaves a full-width table of 400; one of 817 one of 800.
    const Case cases[] = {
            {"two free cells", u"<TABLE WIDTH=400><TR><TD>a<TD>b</TABLE>"_s, 400, {197, 197}, 400},
            {"a percent and a free cell",
             u"<TABLE WIDTH=400><TR><TD WIDTH=50%>a<TD>b</TABLE>"_s,
             400,
             {197, 197},
             400},
            {"pixel cells wider than the table",
             u"<TABLE WIDTH=400><TR><TD WIDTH=300>a<TD WIDTH=300>b</TABLE>"_s,
             400,
             {300, 300},
             600},
            {"pixel cells overflowing a full-width table",
             u"<TABLE><TR><TD WIDTH=300>a<TD WIDTH=300>b</TABLE>"_s,
             417,
             {300, 300},
             400},
            {"pixel cells scaled to a wide table",
             u"<TABLE><TR><TD WIDTH=300>a<TD WIDTH=300>b</TABLE>"_s,
             817,
             {397, 397},
             800},
            {"a spanning first row and a template second",
             u"<TABLE WIDTH=400><TR><TD COLSPAN=2>x<TR><TD>a<TD>b</TABLE>"_s,
             400,
             {394, 197, 197},
             400},
            {"every row spanning",
             u"<TABLE WIDTH=400><TR><TD COLSPAN=2>x<TR><TD COLSPAN=2>y</TABLE>"_s,
             400,
             {394, 394},
             400},
    };
    // In a table of 400 the cells share 394 pixels: 197 each for two, or all 394 for one that
    // spans both columns. Pixel widths that need more widen a table with its own WIDTH to 600,
    // while one without keeps 400. In the 800 wide table they are stretched to 397.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lay(c.document, c.width);
        EXPECT_EQ(cellWidths(), c.cells);
        EXPECT_EQ(nth(Table).lngWidthPx, c.table);
    }
    // The inner table divides its own 100 pixels into three cells of 31 and must not disturb the
    // outer columns, which remain 197 before and after it.
    lay(u"<TABLE WIDTH=400><TR><TD>a<TABLE WIDTH=100><TR><TD>1<TD>2<TD>3</TABLE><TD>b</TABLE>"_s);
    EXPECT_EQ(cellWidths(), (QList<qint32>{197, 31, 31, 31, 197})) << "the nested table apart";
}

TEST_F(HtmlTablePass, TableWidthsAndHeights)
{
    // Lays out a whole document per call and returns the width by value, so the calls do not
    // affect each other.
    const auto width = [&](const QString &attributes) {
        lay(u"<TABLE %1><TR><TD>a</TD></TR></TABLE>"_s.arg(attributes));
        return nth(Table).lngWidthPx;
    };
    // The available width is 383, and half of it is 191.5, which rounds to the even 192. A plain 1
    // counts as the whole and not as one pixel; from 2 on the number is taken as pixels.
    EXPECT_EQ(width(u"WIDTH=50%"_s), 192) << "0.5 x (391 - 4 - 4), halves to even";
    EXPECT_EQ(width(u"WIDTH=1"_s), 383) << "1 is the whole width";
    EXPECT_EQ(width(u"WIDTH=2"_s), 2);
    lay(u"<TABLE HEIGHT=100><TR HEIGHT=20><TD></TD></TR><TR HEIGHT=20><TD></TD></TR></TABLE>"_s);
    EXPECT_EQ(nth(Table).lngMeasuredHeight, 144);
    EXPECT_EQ(nth(Row).lngRowHeight, 20);
    lay(u"<TABLE><TR></TR><TR><TD>x</TD></TR></TABLE>"_s);
    EXPECT_EQ(nth(Row, 1).lngTop, nth(Row, 0).lngTop + 17) << "an empty row is one line";
}

TEST_F(HtmlTablePass, BordersComeInBothPassesBackgroundsInTheSecond)
{
    const QColor shadow(qx::OleColor::TranslateColor(qx::OleColor::ButtonShadow).rgb());
    const QString table = u"<TABLE BORDER=1 WIDTH=100 BGCOLOR=red><TR><TD>x</TD></TR></TABLE>"_s;
    lay(table);
    // The table at (4, 4), its row at y 7, its cell at x 7.
    EXPECT_EQ(pixel(7, 7), shadow) << "the sunken cell bevel";
    // The first pass does not yet know how high the table will be, so the parts that cover its
    // full height wait for the second. The cell's bevel is drawn in both.
    EXPECT_NE(pixel(5, 5), QColor(Qt::red)) << "no background in the first pass";
    EXPECT_NE(pixel(4, 4), QColor(Qt::white)) << "no outer bevel in the first pass";
    layout.mLayoutDocument(true);
    // The background has to be painted before the cells: the bevel pixel inside the red area must
    // still have its shadow colour.
    EXPECT_EQ(pixel(7, 7), shadow);
    EXPECT_EQ(pixel(5, 5), QColor(Qt::red));
    EXPECT_EQ(pixel(4, 4), QColor(Qt::white)) << "the raised outer bevel";
}

TEST_F(HtmlTablePass, ASecondPassAlignsCellsByTheMeasuredHeights)
{
    // The second pass is needed because c is laid out before the taller cell beside it. Just after
    // the first pass is the row known to be 53 high; centring then puts c at 25 and bottom
    // alignment at 42.
    lay(u"<TABLE WIDTH=200><TR><TD VALIGN=CENTER>c<TD>a<BR>b<BR>d</TD></TR></TABLE>"_s, 400, true);
    // Row 53 high, less 1 without a border; content 13: (52 - 13) \ 2 below the row top 6.
    EXPECT_EQ(nth(Row).lngRowHeight, 53);
    EXPECT_EQ(text(u"c"_s).lngTop, 6 + (52 - 13) / 2);
    lay(u"<TABLE WIDTH=200><TR><TD VALIGN=BOTTOM>c<TD>a<BR>b<BR>d</TD></TR></TABLE>"_s, 400, true);
    EXPECT_EQ(text(u"c"_s).lngTop, 6 + 52 - 13 - 1 - 2);
}

TEST_F(HtmlTablePass, ANestedTableStartsAtItsPaddingAndTheOuterCentringReturns)
{
    lay(u"<CENTER><TABLE WIDTH=300><TR><TD>a<TABLE WIDTH=100><TR><TD>n</TD></TR></TABLE>b</TD>"
        u"</TR></TABLE></CENTER>"_s);
    EXPECT_EQ(nth(Table, 0).lngLeft, 4);
    EXPECT_EQ(text(u"a"_s).lngLeft, 51) << "in the centred outer table at 47";
    EXPECT_EQ(text(u"n"_s).lngLeft, 57) << "the nested table indented by its padding";
    // The nested table starts inside its cell without being centred, so the alignment has to be
    // restored when it closes.
    EXPECT_TRUE(text(u"b"_s).blnAlignCenter);
}

TEST_F(HtmlTablePass, LimitsEndThePassKeepingWhatWasSet)
{
    // Eighteen cells in a row, and below that seventeen nested tables, are more than the pass
    // accepts. It stops there, so later texts keep a top of 0, but the table width written earlier
    // remains.
    lay(u"<TABLE WIDTH=400><TR>"_s + u"<TD>c"_s.repeated(18) + u"</TABLE>after"_s);
    EXPECT_EQ(nth(Table).lngWidthPx, 400);
    EXPECT_EQ(text(u"after"_s).lngTop, 0) << "never reached";
    lay(u"<TABLE>"_s.repeated(17) + u"deep"_s);
    EXPECT_EQ(text(u"deep"_s).lngTop, 0);
    lay(u"<TD>x"_s);
    EXPECT_EQ(text(u"x"_s).lngTop, 0) << "a cell without a table";
}

TEST_F(HtmlTablePass, LinksTakeTheirColoursAndBoxes)
{
    engine.EnableAnchors = true;
    const auto isBlue = [](QColor c) {
        return c.blue() > 150 && c.red() < 80 && c.green() < 80;
    };
    const auto isPurple = [](QColor c) {
        return c.red() > 90 && c.blue() > 90 && c.green() < 60;
    };
    lay(u"<A HREF=a>one</A> <A HREF=b>two</A>"_s);
    // The hovered link is named by its record index, which exists once the document has been laid
    // out. The pass is then repeated alone, without lay, so that the index still fits the records.
    const qint16 second = nth(Anchor, 1).intIndex;
    settings.HoverIdx = second;
    layout.mLayoutDocument(false);
    EXPECT_TRUE(anyPixel({4, 4, 21, 13}, isBlue));
    EXPECT_FALSE(anyPixel({4, 4, 21, 13}, isPurple));
    EXPECT_TRUE(anyPixel({32, 4, 21, 13}, isPurple)) << "the hovered link";
    EXPECT_EQ(nth(Anchor, 0).lngLeft, 4);
    EXPECT_EQ(nth(Anchor, 0).lngRight, 25);

    // A hover index belongs to one document, so it is cleared before the next text is set.
    settings.HoverIdx = 0;
    engine.EnableAnchors = false;
    lay(u"<A HREF=a>one</A>"_s);
    EXPECT_FALSE(anyPixel({4, 4, 21, 13}, isBlue)) << "no link colour while anchors are off";
    EXPECT_EQ(nth(Anchor).lngBottom, 25) << "the box is written all the same";
}

TEST_F(HtmlTablePass, PicturesComeFromTheHostOncePerRecord)
{
    QStringList asked;
    bool deliver = true;
    // The callback reports failure by leaving picture untouched. It refers to local variables, so
    // no pass may run after this test's scope has ended.
    layout.LoadImage = [&](QString &source, QImage &picture) {
        asked << source;
        if (!deliver)
            return;
        // 2 cm x 1 cm at 254 dots per inch.
        picture = QImage(200, 100, QImage::Format_RGB32);
        picture.setDotsPerMeterX(10000);
        picture.setDotsPerMeterY(10000);
        picture.fill(Qt::green);
    };
    lay(u"<IMG SRC=p.png>x<BR>y<IMG SRC=p.png>"_s);
    // Pictures are kept per record and not per source name, so the same name is requested twice
    // and fills slots 1 and 2.
    EXPECT_EQ(asked, (QStringList{u"p.png"_s, u"p.png"_s})) << "the same source twice";
    EXPECT_EQ(nth(Image, 0).lngImageSlot, 1);
    EXPECT_EQ(nth(Image, 1).lngImageSlot, 2);
    // 200 pixels at 10000 per metre are 2 cm, which is 75.6 pixels at 96 per inch and rounds to
    // 76; half of that height gives 37.8 and rounds to 38.
    EXPECT_EQ(nth(Image).lngImgWidth, 76);
    EXPECT_EQ(nth(Image).lngImgHeight, 38);
    EXPECT_EQ(text(u"y"_s).lngTop, 4 + 38 + 0 + 2) << "the line raised to the picture";
    EXPECT_EQ(pixel(4 + 2 + 10, 4 + 2 + 10), QColor(Qt::green));
    layout.mLayoutDocument(true);
    layout.mLayoutDocument(false);
    EXPECT_EQ(asked.size(), 2) << "later passes draw the kept picture";
    EXPECT_EQ(pixel(4 + 2 + 10, 4 + 2 + 10), QColor(Qt::green));

    deliver = false;
    // lay has dropped the kept pictures, so the host is asked and delivers nothing. The given size
    // is still used, with a frame of 1 and a gap of 2 on both sides, so x starts at 40.
    lay(u"<IMG SRC=gone.png WIDTH=30 HEIGHT=20>x"_s);
    EXPECT_EQ(nth(Image).intBorder, 1);
    EXPECT_EQ(text(u"x"_s).lngLeft, 4 + 2 + 1 + 30 + 1 + 2) << "the space stays reserved";
}
