// Not a test: the HTML view's layout of sample pages for scripts/screenshot, drawn offscreen
// into html-page.png (gradient background), html-tiles.png (tiled background) and
// html-tables.png (tables and a picture) in the folder given as the argument.
#include <controls/html/HtmlLayout.h>

#include <QApplication>
#include <QDir>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

// The %1 is filled by arg with the attributes of the body tag, which must bring their own leading
// blank. Another percent sign followed by a digit would also count as a placeholder.
const QString Page = uR"(<HTML><HEAD><TITLE>Sample</TITLE></HEAD><BODY%1>
<H1>Project notes</H1>
Minutes of the <B>weekly meeting</B> with <I>Anna</I> and <U>Ben</U>, written
on <FONT COLOR=navy FACE="DejaVu Serif">Friday</FONT>. See <A HREF="memo:42">the budget
memo</A> for the numbers.
<H3>Decisions</H3>
<OL><LI>Move the release to <B>March</B>.<LI>Hire a second tester.
<OL><LI>Write the job text.<LI>Ask the agency.</OL><LI>Review again in two weeks.</OL>
<H3>Open points</H3>
<UL><LI>Printer driver for the new office<LI>Backup of the file server<UL><LI>weekly
<LI>off site</UL></UL>
<HR>
<BLOCKQUOTE>"Whatever can be written down should be written down." <SMALL>(the team)</SMALL>
</BLOCKQUOTE>
<CENTER><P>Centred closing line, <BIG>bigger</BIG> and normal again.</P></CENTER>
</BODY></HTML>)"_s;

// This text is not passed through arg, so its percent widths can stand as they are. Most cells and
// rows are left unclosed, and a second table sits in the last column, to show both in the picture.
const QString Tables = uR"(<HTML><BODY>
<H3>Budget 2027</H3>
<TABLE BORDER=1 WIDTH=90% CELLPADDING=4 BGCOLOR=#F4F0E8>
<TR><TD BGCOLOR=#D8E4F0><B>Item</B><TD BGCOLOR=#D8E4F0><B>Quarter</B><TD BGCOLOR=#D8E4F0 WIDTH=30%><B>Amount</B>
<TR><TD>Printer driver<TD>Q1<TD ALIGN=RIGHT>1,200.00
<TR><TD>Backup server<TD>Q2<TD ALIGN=RIGHT>8,450.00
<TR><TD>Training<TD VALIGN=CENTER>Q3 and Q4<TD><TABLE BORDER=1 WIDTH=100% BGCOLOR=#FFFFFF>
<TR><TD>Course<TD ALIGN=RIGHT>900.00<TR><TD>Travel<TD ALIGN=RIGHT>350.00</TABLE>
</TABLE>
<P>Signed off by the team: <IMG SRC="stamp.png" HSPACE=6> and filed.</P>
</BODY></HTML>)"_s;

// The resolution of 3780 dots per metre equals 96 per inch, so the stamp appears at its own 64 x
// 32 pixels. Drawing text needs the application object, so this must not run before main has
// created it.
QImage stampPicture()
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    picture.fill(QColor(200, 40, 40));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, u"OK"_s);
    return picture;
}

bool drawTables(const QString &file)
{
    qx::html::HtmlEngine engine;
    engine.DefaultFontName = u"DejaVu Sans"_s;
    engine.BackColor = 0xFFFFFFu;
    engine.setText(Tables);
    qx::html::DrawSurface surface({560, 360});
    qx::html::LayoutSettings settings;
    settings.ViewPort = {560, 360};
    qx::html::HtmlLayout layout(engine, surface, settings);
    layout.LoadImage = [](QString &, QImage &picture) {
        picture = stampPicture();
    };
    // The first pass measures the rows; the second uses these heights and paints the table
    // backgrounds, which the first leaves out. Saving after one pass would show the tables without
    // their colours.
    layout.mLayoutDocument(false);
    layout.mLayoutDocument(true);
    return surface.image().save(file);
}

bool draw(const QString &bodyAttributes, bool gradient, const QString &file)
{
    qx::html::HtmlEngine engine;
    engine.DefaultFontName = u"DejaVu Sans"_s;
    engine.EnableAnchors = true;
    engine.BackColor = 0xFFFFFFu;
    // An empty attribute text gives a plain body tag, so the same page serves for the gradient and
    // for the tiled background.
    engine.setText(Page.arg(bodyAttributes));
    qx::html::DrawSurface surface({560, 560});
    qx::html::LayoutSettings settings;
    settings.ViewPort = {560, 560};
    settings.Gradient = gradient;
    settings.BackColor2 = 0xEFE9E0u; // RGB 224, 233, 239
    settings.GradientAngle = 285;
    qx::html::HtmlLayout layout(engine, surface, settings);
    layout.LoadImage = [](QString &, QImage &picture) {
        picture = QImage(40, 40, QImage::Format_RGB32);
        picture.setDotsPerMeterX(3780);
        picture.setDotsPerMeterY(3780);
        picture.fill(QColor(250, 246, 232));
        QPainter painter(&picture);
        painter.setPen(QColor(232, 222, 196));
        // The line runs from corner to corner, so it continues in the diagonally adjacent tile and
        // the background shows unbroken stripes.
        painter.drawLine(0, 39, 39, 0);
    };
    // One pass is enough because this page holds no tables, whose backgrounds and cell alignment
    // wait for the second.
    layout.mLayoutDocument(false);
    return surface.image().save(file);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current folder. A given folder must already
    // exist, since saving an image does not create it.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s);
    // The pages are drawn one after the other and the first failure skips the rest, so an exit
    // code of 1 can leave some of the pictures unwritten.
    const bool pages = draw(QString(), true, folder.filePath(u"html-page.png"_s))
                       && draw(u" BACKGROUND=\"paper.png\""_s,
                               false,
                               folder.filePath(u"html-tiles.png"_s))
                       && drawTables(folder.filePath(u"html-tables.png"_s));
    return pages ? 0 : 1;
}
