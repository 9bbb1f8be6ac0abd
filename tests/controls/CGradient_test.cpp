/*
 * Checks the gradient at three levels: the list of sweep lines laid over an area, the list of
 * colours blended for them, and the pixels that drawing leaves in an image. The line and colour
 * tests call static functions with worked numbers, and the drawing tests then rely on both,
 * expecting line n to carry colour n. Drawing takes its size from a window and its surface from a
 * painter, so a helper pairs a hidden window with an image of the same size. That image starts out
 * magenta, which makes any pixel the gradient missed easy to find.
 */
#include <controls/CGradient.h>

#include <platform/runtime/WindowHandle.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The expected sweep is given by its number of lines and its two outermost lines. The lines
// between are checked by their spacing.
struct LineCase
{
    const char *name;
    float angle;
    int width, height;
    int lines;
    GradientLine first, last;
};

// The drawing test blends from black to pure red, so this channel alone identifies the colour.
int redOf(QRgb pixel)
{
    return qRed(pixel);
}

// Paints a fresh gradient into an image the size of a window of width × height.
QImage paintedArea(CGradient &gradient, int width, int height, bool *drawn = nullptr)
{
    // The window is never shown. It is there because the gradient measures the window behind the
    // handle and not the image.
    QWidget window;
    window.resize(width, height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    const bool result = gradient.Draw({platform::WindowHandle(&window), &painter});
    // The painter has to let go of the image before the image is returned and read.
    painter.end();
    if (drawn)
        *drawn = result;
    return image;
}

} // namespace

// A straight sweep has two lines more than the area has columns or rows: 10 columns give 12 lines
// and 4 rows give 6. The lines also stick out past the area at both ends, so at 0 degrees they run
// from y 10 to y -6 over a height of 4. At 315 degrees the start point moves along y 76 from x
// -101 to x 100, which makes 202 lines.
TEST(CGradient, SweepLinesOfTheWorkedAreas)
{
    const LineCase cases[] = {
            {"10x4 at 0: from the left",
             0,
             10,
             4,
             12,
             {{0, 10}, {0, -6}, 0},
             {{11, 10}, {11, -6}, 11}},
            {"10x4 at 90: from the bottom",
             90,
             10,
             4,
             6,
             {{13, 4}, {-3, 4}, 0},
             {{13, -1}, {-3, -1}, 5}},
            {"10x4 at 180: from the right",
             180,
             10,
             4,
             12,
             {{10, -6}, {10, 10}, 0},
             {{-1, -6}, {-1, 10}, 11}},
            {"10x4 at 270: from the top", 270, 10, 4, 6, {{-3, 0}, {13, 0}, 0}, {{-3, 5}, {13, 5}, 5}},
            {"2x2 at 0", 0, 2, 2, 4, {{0, 3}, {0, -1}, 0}, {{3, 3}, {3, -1}, 3}},
            {"default 100x50 at 315",
             315,
             100,
             50,
             202,
             {{-101, 76}, {0, -26}, 0},
             {{100, 76}, {201, -26}, 201}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<GradientLine> lines = CGradient::Lines(c.angle, c.width, c.height);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.first(), c.first);
        EXPECT_EQ(lines.last(), c.last);
        // Each line is the one before it moved by one pixel across the area.
        for (qsizetype j = 1; j < lines.size(); ++j) {
            const QPoint step = lines[j].From - lines[j - 1].From;
            // A length of 1 rules out repeated lines, gaps and diagonal steps. Moving the other
            // end by the same step keeps all the lines parallel and equally long.
            ASSERT_EQ(step.manhattanLength(), 1) << "line " << j;
            ASSERT_EQ(lines[j].To - lines[j - 1].To, step) << "line " << j;
        }
    }
}

TEST(CGradient, AngleIsStoredModulo360)
{
    const struct
    {
        // -90 + 360 gives 270 and 450 - 360 gives 90. The tiny negative angle also has 360 added,
        // but a float near 360 cannot hold so small a difference, so the sum rounds to 360 itself
        // and not to 0.
        float written, read;
    } cases[] = {{-90, 270}, {360, 0}, {450, 90}, {-0.00001f, 360}, {315, 315}, {0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        CGradient gradient;
        gradient.setAngle(c.written);
        EXPECT_EQ(gradient.Angle(), c.read);
    }
}

TEST(CGradient, TinyNegativeAnglePaintsLikeTheTopLeftRange)
{
    // 360 after rounding lies above 270: a steep sweep from the left, as at 0.
    EXPECT_EQ(CGradient::Lines(360, 10, 4), CGradient::Lines(0, 10, 4));
}

TEST(CGradient, BlendDividesByTheNumberOfColours)
{
    // Each step is 255 / 10 = 25.5 and halves round to the even number: 25.5 becomes 26 and 76.5
    // becomes 76. Dividing by ten and not by nine would end at 229.5, so the last entry is the
    // second colour itself.
    QList<int> colours;
    ASSERT_EQ(CGradient::BlendColors(0x000000, 0x0000FF, 10, colours), 10);
    QList<int> reds;
    // Colours are stored with red in the lowest byte.
    for (int colour : colours)
        reds << (colour & 0xFF);
    EXPECT_EQ(reds, (QList<int>{0, 26, 51, 76, 102, 128, 153, 178, 204, 255}));
}

// Both ends are copied unchanged and the colours between are calculated without the top byte. With
// 4 steps up to 0xFF0A00, blue goes 63.75 to 0x40 and 127.5 to 0x80, while green goes 2.5 to 2 and
// then 5. Fewer than two steps still give two entries.
TEST(CGradient, BlendEdgeCases)
{
    const struct
    {
        const char *name;
        int colour1, colour2, steps;
        QList<int> expected;
    } cases[] = {
            {"no steps gives both ends", 0x112233, 0x445566, 0, {0x112233, 0x445566}},
            {"one step gives both ends", 0x112233, 0x445566, 1, {0x112233, 0x445566}},
            {"equal colours", 0x405060, 0x405060, 4, {0x405060, 0x405060, 0x405060, 0x405060}},
            {"top bytes kept at the ends only",
             int(0x7F0000FF),
             int(0x7F0000FF),
             3,
             {int(0x7F0000FF), 0x0000FF, int(0x7F0000FF)}},
            {"green and blue blend too",
             0x000000,
             0xFF0A00,
             4,
             {0x000000, 0x400200, 0x800500, 0xFF0A00}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts with seven entries, more than any case returns, so leftovers would show
        // if the function appended to it or only overwrote its start.
        QList<int> colours{1, 2, 3, 4, 5, 6, 7};
        EXPECT_EQ(CGradient::BlendColors(c.colour1, c.colour2, c.steps, colours), c.expected.size());
        EXPECT_EQ(colours, c.expected);
    }
}

TEST(CGradient, SystemColoursAreStoredAsTheirCurrentColour)
{
    CGradient gradient;
    // The expected colour is read from the running palette, so the test holds under any theme.
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    // The high bit marks a system colour and the low byte is its index, here 5. It is resolved
    // when it is set, so the getter returns a plain colour.
    gradient.setColor1(int(0x80000005));
    EXPECT_EQ(gradient.Color1(), window.red() | window.green() << 8 | window.blue() << 16);
    gradient.setColor2(int(0x80000019));
    EXPECT_EQ(gradient.Color2(), int(0x80000019)) << "index 25 names no system colour";
    gradient.setColor2(0x00123456);
    EXPECT_EQ(gradient.Color2(), 0x00123456);
}

TEST(CGradient, DrawRefusesAreasBelowTwoByTwo)
{
    const struct
    {
        int width, height;
        bool drawn;
    } cases[] = {{1, 50, false}, {50, 1, false}, {1, 1, false}, {2, 2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(u"%1x%2"_s.arg(c.width).arg(c.height).toStdString());
        CGradient gradient;
        // The flag starts as the opposite of the expected result, so a helper that never set it
        // would fail the check.
        bool drawn = !c.drawn;
        const QImage image = paintedArea(gradient, c.width, c.height, &drawn);
        EXPECT_EQ(drawn, c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(image.pixel(0, 0), QColor(Qt::magenta).rgb()) << "nothing painted";
        }
    }
}

// With 12 lines over 10 columns, column x takes colour x and the last two colours fall outside the
// area. At 270 degrees the same holds for 6 lines over 4 rows, counted from the top.
TEST(CGradient, DrawPaintsEachColumnOrRowInItsColour)
{
    CGradient gradient;
    gradient.setColor1(0x000000);
    gradient.setColor2(0x0000FF);

    gradient.setAngle(0);
    const QImage columns = paintedArea(gradient, 10, 4);
    QList<int> expected;
    CGradient::BlendColors(0x000000, 0x0000FF, 12, expected);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y)
            ASSERT_EQ(redOf(columns.pixel(x, y)), expected[x] & 0xFF) << x << "," << y;

    gradient.setAngle(270);
    const QImage rows = paintedArea(gradient, 10, 4);
    // The blend replaces the 12 colours of the first half with 6 new ones.
    CGradient::BlendColors(0x000000, 0x0000FF, 6, expected);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(redOf(rows.pixel(5, y)), expected[y] & 0xFF) << "row " << y;
    EXPECT_EQ(rows.pixel(0, 0), QColor(0, 0, 0).rgb()) << "the top row shows Color1";
}

TEST(CGradient, DrawCoversTheWholeDiagonalArea)
{
    CGradient gradient;
    // No angle or colour is set, so this paints the defaults.
    const QImage image = paintedArea(gradient, 100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_NE(image.pixel(x, y), QColor(Qt::magenta).rgb()) << x << "," << y;
    // Light cyan at the top left turns into dark blue at the bottom right.
    EXPECT_GT(qRed(image.pixel(0, 0)), 150);
    EXPECT_EQ(QColor(image.pixel(99, 49)).blue() < 100, true);
}

namespace {

int unpaintedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == QColor(Qt::magenta).rgb();
    return count;
}

} // namespace

TEST(CGradient, DrawLeavesNoPixelOutAtTheAnglesTheWindowsUse)
{
    const struct
    {
        const char *name;
        float angle;
        int width, height;
    } cases[] = {
            {"the error details pane", 285, 484, 150},
            {"the about box's panes", 90, 420, 60},
            {"a pane's default", 130, 300, 200},
            {"an HTML label's default", 270, 200, 40},
            {"the gradient's default", 315, 100, 50},
            {"the first diagonal", 45, 484, 150},
            {"a steep sweep from the right", 330, 484, 150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CGradient gradient;
        gradient.setAngle(c.angle);
        EXPECT_EQ(unpaintedPixels(paintedArea(gradient, c.width, c.height)), 0);
    }
}

TEST(CGradient, DrawLeavesNoPixelOutAtAnyAngle)
{
    // The areas are a wide one, a tall one, the smallest that is drawn at all and a small uneven
    // one.
    const QSize areas[] = {{97, 31}, {31, 97}, {2, 2}, {3, 7}};
    for (const QSize &area : areas) {
        // Whole numbers of this size are exact in a float, so the loop meets each degree from 0 to
        // 359 without drifting.
        for (float angle = 0; angle < 360; angle += 1) {
            CGradient gradient;
            gradient.setAngle(angle);
            const QImage image = paintedArea(gradient, area.width(), area.height());
            ASSERT_EQ(unpaintedPixels(image), 0)
                    << area.width() << "x" << area.height() << " at " << angle;
        }
    }
    // Fractions of a degree are tried too, including values just beside 45, 180, 285 and 360.
    for (const float angle : {0.25f, 44.5f, 180.5f, 284.75f, 359.9f}) {
        CGradient gradient;
        gradient.setAngle(angle);
        EXPECT_EQ(unpaintedPixels(paintedArea(gradient, 484, 150)), 0) << angle;
    }
}

TEST(CGradient, DrawWithoutSurfaceFailsWithoutDialog)
{
    QWidget window;
    window.resize(20, 20);
    CGradient gradient;
    EXPECT_FALSE(gradient.Draw({platform::WindowHandle(&window), nullptr}));
    EXPECT_FALSE(gradient.Draw({0, nullptr})) << "no window: nothing to measure";
    // The local window may itself be in this list, so one entry is allowed and a second would be a
    // dialog.
    EXPECT_TRUE(QApplication::topLevelWidgets().size() <= 1) << "no message box opened";
}
