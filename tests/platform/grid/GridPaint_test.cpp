// What the grid paints and prints: colours, borders, grid lines, running texts, pages.
#include <platform/grid/GridPainter.h>
#include <platform/grid/GridPrinter.h>
#include <platform/grid/GridUnits.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <support/CpuClock.h>
#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace {

// Every column 60 pixels wide, every row 20 high, from the image's corner.
class FixedGeometry final : public GridGeometry
{
public:
    double columnLeft(int col) const override { return (col - 1) * 60.0; }
    double columnWidth(int) const override { return 60; }
    double rowTop(int row) const override { return (row - 1) * 20.0; }
    double rowHeight(int) const override { return 20; }
};

class GridPaint : public testing::Test
{
protected:
    GridPaint() { sheet.setLocale(GridLocale()); }

    QImage paint(const GridPaintOptions &extra = {})
    {
        QImage image(4 * 60, 4 * 20, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        GridPaintOptions options = extra;
        options.cells = {1, 1, 4, 4};
        FixedGeometry geometry;
        QPainter painter(&image);
        GridPainter(sheet, geometry, options).paint(painter);
        return image;
    }

    // Pixels of a region that are not the background colour.
    static int inked(const QImage &image, const QRect &region, QRgb background)
    {
        int n = 0;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                n += image.pixel(x, y) != background;
        return n;
    }

    Sheet sheet;
};

TEST_F(GridPaint, BackgroundsBordersAndGridLines)
{
    sheet.applyFormat(CellRange::cell(2, 2), FormatLayer().setBackColor(0x0000FF)); // red
    sheet.setBorder(CellRange::cell(3, 3), SideLeft, 0xFF0000, 1);                  // blue line
    GridPaintOptions options;
    options.verticalLines = false;
    const QImage image = paint(options);
    EXPECT_EQ(image.pixel(60 + 30, 20 + 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(120, 40 + 10), qRgb(0, 0, 255));
    // No vertical grid lines, but horizontal ones.
    EXPECT_EQ(image.pixel(179, 70), qRgb(255, 255, 255));
    EXPECT_TRUE(image.pixel(200, 59) == qRgb(192, 192, 192)
                || image.pixel(200, 60) == qRgb(192, 192, 192));
}

TEST_F(GridPaint, SelectionAndActiveCellStandOut)
{
    GridPaintOptions options;
    options.selected = [](int col, int row) {
        return col >= 2 && row >= 2;
    };
    options.selectionBack = 0x00FF00;
    options.activeCol = 2;
    options.activeRow = 2;
    options.activeStyle = 2;
    const QImage image = paint(options);
    EXPECT_EQ(image.pixel(150, 50), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(61, 30), qRgb(0, 0, 0)); // the active cell's frame
}

TEST_F(GridPaint, TextsRunIntoEmptyNeighboursOnly)
{
    sheet.setText(1, 1, u"A long text that needs three cells"_s);
    sheet.setText(1, 2, u"A long text that stops at its neighbour"_s);
    sheet.setText(2, 2, u" "_s);
    GridPaintOptions options;
    options.horizontalLines = options.verticalLines = false;
    const QImage image = paint(options);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_GT(inked(image, QRect(62, 2, 56, 16), white), 0);  // B1 shows the running text
    EXPECT_EQ(inked(image, QRect(62, 22, 56, 16), white), 0); // B2 holds a value of its own
}

TEST_F(GridPaint, PicturesAndCheckBoxesAreDrawnInTheirCells)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    sheet.applyFormat(CellRange::cell(1, 1), FormatLayer().setType(CellType::Picture));
    sheet.setPicture(1, 1, png);
    sheet.applyFormat(CellRange::cell(2, 1), FormatLayer().setType(CellType::CheckBox));
    sheet.setValue(2, 1, Value::number(1));
    PictureCache pictures;
    GridPaintOptions options;
    options.pictures = &pictures;
    const QImage image = paint(options);
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(30, 10), qRgb(255, 255, 255)); // at its own size, not stretched
    EXPECT_GT(inked(image, QRect(62, 2, 16, 16), qRgb(255, 255, 255)), 20);
    // Damaged picture bytes paint what they can and break nothing.
    sheet.setPicture(1, 1, png.first(png.size() / 2));
    paint(options);
    sheet.setPicture(1, 1, QByteArray("not a picture"));
    EXPECT_EQ(paint(options).pixel(10, 10), qRgb(255, 255, 255));
}

// A cell paints what can show of its text: a thousand texts of the longest length a formula
// makes paint in a fraction of a second, and each still shows from the side it is aligned to.
TEST_F(GridPaint, LongTextsCostWhatShowsOfThem)
{
    const QString longest = QString(u"x"_s).repeated(32'766) + u"E"_s;
    for (int r = 1; r <= 40; ++r) {
        for (int c = 1; c <= 25; ++c)
            sheet.setText(c, r, longest);
    }
    sheet.applyFormat(CellRange{2, 1, 2, 40}, FormatLayer().setHAlign(AlignRight));
    sheet.applyFormat(CellRange{3, 1, 3, 40}, FormatLayer().setWordWrap(true));
    QImage image(25 * 60, 40 * 20, QImage::Format_RGB32);
    GridPaintOptions options;
    options.cells = {1, 1, 25, 40};
    FixedGeometry geometry;
    qx::test::CpuClock clock;
    {
        QPainter painter(&image);
        GridPainter(sheet, geometry, options).paint(painter);
    }
    EXPECT_LT(clock.elapsed(), 1000);
    // The right-aligned cell shows its text's end: the E at its right edge.
    EXPECT_GT(inked(image, QRect(60 + 40, 2, 18, 16), qRgb(255, 255, 255)), 10);
}

TEST(GridPrint, PagesFollowSizesPageBreaksAndOrientation)
{
    QTemporaryDir dir;
    Sheet sheet;
    for (int r = 1; r <= 120; ++r)
        sheet.setValue(1, r, Value::number(r));
    sheet.setText(12, 1, u"far right"_s);
    GridPrinter printer(sheet);
    QPdfWriter pdf(dir.filePath(u"sheet.pdf"_s));
    pdf.setResolution(300);
    printer.applyPageSetup(pdf);
    const int portrait = printer.pageCount(pdf);
    EXPECT_GE(portrait, 2);
    sheet.setRowPageBreak(10, true);
    EXPECT_EQ(printer.pageCount(pdf), portrait + 2); // a break on each column band
    sheet.printSettings().orientation = 2;
    printer.applyPageSetup(pdf);
    EXPECT_NE(printer.pageCount(pdf), portrait + 2);
    ASSERT_TRUE(printer.print(pdf));
    const int pages = printer.pageCount(pdf);
    QFile file(dir.filePath(u"sheet.pdf"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), pages);
}

TEST(GridPrint, HeadersAndGridLinesArePrintedWhenAsked)
{
    Sheet sheet;
    sheet.setText(1, 1, u"x"_s);
    GridPrinter printer(sheet);
    auto page = [&] {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        printer.paintPage(painter, QSizeF(400, 300), 96, 0);
        return image;
    };
    const QImage plain = page();
    EXPECT_EQ(plain.pixel(5, 5), qRgb(255, 255, 255));
    sheet.printSettings().columnHeaders = true;
    sheet.printSettings().rowHeaders = true;
    sheet.printSettings().gridLines = true;
    const QImage full = page();
    const int headerWidth = widthToPixels(4);
    const int headerHeight = heightToPixels(sheet.rowHeight(0));
    EXPECT_EQ(full.pixel(headerWidth + 5, 5), qRgb(230, 230, 230));  // column header fill
    EXPECT_EQ(full.pixel(5, headerHeight + 5), qRgb(230, 230, 230)); // row header fill
    const int lineX = headerWidth + widthToPixels(sheet.columnWidth(1)) - 1;
    EXPECT_EQ(full.pixel(lineX, headerHeight + 5), qRgb(192, 192, 192));
}

} // namespace
