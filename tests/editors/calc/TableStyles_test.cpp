// The table styles of calculation memos: every built-in style with its name and values, and how
// a style lays header, footer, bands, text colour and borders onto a block.
#include <editors/calc/TableStyles.h>
#include <platform/grid/CellFormat.h>
#include <platform/grid/Sheet.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// All three colour bytes at 255: 255 * 65536 + 255 * 256 + 255 = 16777215. Cells without a
// background of their own report this value too.
constexpr int White = 16777215;

// One built-in style as the list must deliver it. The eight values stand in the order of
// Options::colors: header background and text, footer background and text, even band, odd band,
// text, borders. A value of -1 switches its part off, whereas 16777215 is a real colour, white.
struct Expected
{
    // Counted from 1, so the style is found at index position - 1.
    int position;
    const char16_t *name;
    std::array<int, 8> values;
};

// Written out in full instead of being derived, so that a change to any single value shows up. The
// bright styles 3 to 23 repeat seven pairs of band colours and differ in their borders; the medium
// styles 24 to 44 add a header to the same bands, and the dark ones 45 to 65 have white text on
// dark bands. No style here has a footer. A new style needs its row at the matching position.
const Expected BuiltInStyles[] = {
        {1, u"Default Table Format", {-1, 0, -1, 0, 16777215, -1, 0, -1}},
        {2, u"Only Table Values", {-1, 0, -1, 0, 16777215, -1, 0, 16777215}},
        {3, u"Bright, under gray, gray", {-1, 0, -1, 0, 14211288, 16777215, 0, 10395294}},
        {4, u"Bright, under gray, blue", {-1, 0, -1, 0, 15853019, 16777215, 0, 10395294}},
        {5, u"Bright, under gray, red", {-1, 0, -1, 0, 14474738, 16777215, 0, 10395294}},
        {6, u"Bright, under gray, green", {-1, 0, -1, 0, 14545386, 16777215, 0, 10395294}},
        {7, u"Bright, under gray, purple", {-1, 0, -1, 0, 15524069, 16777215, 0, 10395294}},
        {8, u"Bright, under gray, turquoise", {-1, 0, -1, 0, 15986395, 16777215, 0, 10395294}},
        {9, u"Bright, under gray, orange", {-1, 0, -1, 0, 14281213, 16777215, 0, 10395294}},
        {10, u"Bright, white frame, gray", {-1, 0, -1, 0, 14211288, 16777215, 0, 16777215}},
        {11, u"Bright, white frame, blue", {-1, 0, -1, 0, 15853019, 16777215, 0, 16777215}},
        {12, u"Bright, white frame, red", {-1, 0, -1, 0, 14474738, 16777215, 0, 16777215}},
        {13, u"Bright, white frame, green", {-1, 0, -1, 0, 14545386, 16777215, 0, 16777215}},
        {14, u"Bright, white frame, purple", {-1, 0, -1, 0, 15524069, 16777215, 0, 16777215}},
        {15, u"Bright, white frame, turquoise", {-1, 0, -1, 0, 15986395, 16777215, 0, 16777215}},
        {16, u"Bright, white frame, orange", {-1, 0, -1, 0, 14281213, 16777215, 0, 16777215}},
        {17, u"Bright, color frame, gray", {-1, 0, -1, 0, 14211288, 16777215, 0, 10855845}},
        {18, u"Bright, color frame, blue", {-1, 0, -1, 0, 15853019, 16777215, 0, 9527351}},
        {19, u"Bright, color frame, red", {-1, 0, -1, 0, 14474738, 16777215, 0, 3487637}},
        {20, u"Bright, color frame, green", {-1, 0, -1, 0, 14545386, 16777215, 0, 3969653}},
        {21, u"Bright, color frame, purple", {-1, 0, -1, 0, 15524069, 16777215, 0, 8079712}},
        {22, u"Bright, color frame, turquoise", {-1, 0, -1, 0, 15986395, 16777215, 0, 10191921}},
        {23, u"Bright, color frame, orange", {-1, 0, -1, 0, 14281213, 16777215, 0, 683492}},
        {24, u"Medium, under gray, gray", {0, 16777215, -1, 0, 14211288, 16777215, 0, 10395294}},
        {25,
         u"Medium, under gray, blue",
         {12419407, 16777215, -1, 0, 15853019, 16777215, 0, 10395294}},
        {26,
         u"Medium, gray frame, red",
         {5066944, 16777215, -1, 0, 14474738, 16777215, 0, 10395294}},
        {27,
         u"Medium, under gray, green",
         {5550225, 16777215, -1, 0, 14545386, 16777215, 0, 10395294}},
        {28,
         u"Medium, under gray, purple",
         {10642560, 16777215, -1, 0, 15524069, 16777215, 0, 10395294}},
        {29,
         u"Medium, under gray, turquoise",
         {13020235, 16777215, -1, 0, 15986395, 16777215, 0, 10395294}},
        {30,
         u"Medium, gray frame, orange",
         {4626167, 16777215, -1, 0, 14281213, 16777215, 0, 10395294}},
        {31, u"Medium, white frame, gray", {0, 16777215, -1, 0, 14211288, 16777215, 0, 16777215}},
        {32,
         u"Medium, white frame, blue",
         {12419407, 16777215, -1, 0, 15853019, 16777215, 0, 16777215}},
        {33,
         u"Medium, white frame, red",
         {5066944, 16777215, -1, 0, 14474738, 16777215, 0, 16777215}},
        {34,
         u"Medium, white frame, green",
         {5550225, 16777215, -1, 0, 14545386, 16777215, 0, 16777215}},
        {35,
         u"Medium, white frame, purple",
         {10642560, 16777215, -1, 0, 15524069, 16777215, 0, 16777215}},
        {36,
         u"Medium, white frame, turquoise",
         {13020235, 16777215, -1, 0, 15986395, 16777215, 0, 16777215}},
        {37,
         u"Medium, white frame, orange",
         {4626167, 16777215, -1, 0, 14281213, 16777215, 0, 16777215}},
        {38, u"Medium, color frame, gray", {0, 16777215, -1, 0, 14211288, 16777215, 0, 10855845}},
        {39,
         u"Medium, color frame, blue",
         {12419407, 16777215, -1, 0, 15853019, 16777215, 0, 9527351}},
        {40,
         u"Medium, color frame, red",
         {5066944, 16777215, -1, 0, 14474738, 16777215, 0, 3487637}},
        {41,
         u"Medium, color frame, green",
         {5550225, 16777215, -1, 0, 14545386, 16777215, 0, 3969653}},
        {42,
         u"Medium, color frame, purple",
         {10642560, 16777215, -1, 0, 15524069, 16777215, 0, 8079712}},
        {43,
         u"Medium, color frame, turquoise",
         {13020235, 16777215, -1, 0, 15986395, 16777215, 0, 10191921}},
        {44,
         u"Medium, color frame, orange",
         {4626167, 16777215, -1, 0, 14281213, 16777215, 0, 683492}},
        {45, u"Dark, gray frame, gray", {0, 16777215, -1, 0, 4210752, 7566195, 16777215, 10395294}},
        {46, u"Dark, gray frame, blue", {0, 16777215, -1, 0, 9527351, 12419407, 16777215, 10395294}},
        {47, u"Dark, gray frame, red", {0, 16777215, -1, 0, 3487637, 5066944, 16777215, 10395294}},
        {48, u"Dark, gray frame, green", {0, 16777215, -1, 0, 3969653, 5880731, 16777215, 10395294}},
        {49,
         u"Dark, gray frame, purple",
         {0, 16777215, -1, 0, 8079712, 10642560, 16777215, 10395294}},
        {50,
         u"Dark, gray frame, turquoise",
         {0, 16777215, -1, 0, 10191921, 13020235, 16777215, 10395294}},
        {51, u"Dark, gray frame, orange", {0, 16777215, -1, 0, 683492, 4626167, 16777215, 10395294}},
        {52, u"Dark, white frame, gray", {0, 16777215, -1, 0, 4210752, 7566195, 16777215, 16777215}},
        {53,
         u"Dark, white frame, blue",
         {0, 16777215, -1, 0, 9527351, 12419407, 16777215, 16777215}},
        {54, u"Dark, white frame, red", {0, 16777215, -1, 0, 3487637, 5066944, 16777215, 16777215}},
        {55,
         u"Dark, white frame, green",
         {0, 16777215, -1, 0, 3969653, 5880731, 16777215, 16777215}},
        {56,
         u"Dark, white frame, purple",
         {0, 16777215, -1, 0, 8079712, 10642560, 16777215, 16777215}},
        {57,
         u"Dark, white frame, turquoise",
         {0, 16777215, -1, 0, 10191921, 13020235, 16777215, 16777215}},
        {58,
         u"Dark, white frame, orange",
         {0, 16777215, -1, 0, 683492, 4626167, 16777215, 16777215}},
        {59, u"Dark, color frame, gray", {0, 16777215, -1, 0, 4210752, 7566195, 16777215, 10855845}},
        {60, u"Dark, color frame, blue", {0, 16777215, -1, 0, 9527351, 12419407, 16777215, 9527351}},
        {61, u"Dark, color frame, red", {0, 16777215, -1, 0, 3487637, 5066944, 16777215, 3487637}},
        {62, u"Dark, color frame, green", {0, 16777215, -1, 0, 3969653, 5880731, 16777215, 3969653}},
        {63,
         u"Dark, color frame, purple",
         {0, 16777215, -1, 0, 8079712, 10642560, 16777215, 8079712}},
        {64,
         u"Dark, color frame, turquoise",
         {0, 16777215, -1, 0, 10191921, 13020235, 16777215, 10191921}},
        {65, u"Dark, color frame, orange", {0, 16777215, -1, 0, 683492, 4626167, 16777215, 683492}},
        {66, u"Quillbox Style, light", {6805491, 4210752, -1, 0, 14605003, 15066597, 0, 16777215}},
        {67, u"Quillbox Style, gray", {4210752, 16777215, -1, 0, 10855845, 14211288, 0, 16777215}},
        {68, u"Quillbox Style, blue", {5066944, 16777215, -1, 0, 14994616, 15853019, 0, 16777215}},
        {69, u"Quillbox Style, red", {3948438, 16777215, -1, 0, 12106214, 14474738, 0, 16777215}},
        {70, u"Quillbox Style, green", {7566195, 16777215, -1, 0, 12379351, 14545386, 0, 16777215}},
        {71, u"Quillbox Style, purple", {8079712, 16777215, -1, 0, 14336204, 15524069, 0, 16777215}},
        {72,
         u"Quillbox Style, turquoise",
         {4626167, 16777215, -1, 0, 15261110, 15986395, 0, 16777215}},
        {73, u"Quillbox Style, orange", {7566195, 16777215, -1, 0, 11851260, 14281213, 0, 16777215}},
        {74, u"Quillbox Style, golden-brown", {5474707, 16777215, -1, 0, 14806254, 12835293, 0, 0}},
        {75,
         u"Quillbox Style, green/turquoise",
         {14932944, 4210752, -1, 0, 15657941, 14545387, 0, 11051890}},
};

// Collects the background colours of count cells starting at the given one, downwards or to the
// right, so that a whole run of bands can be compared in a single expectation.
std::vector<int> backColors(const G::Sheet &sheet, int col, int row, int count, bool down)
{
    std::vector<int> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(down ? sheet.format(col, row + i).backColor
                               : sheet.format(col + i, row).backColor);
    return colours;
}

// Finds a built-in style by its visible name and turns it into options. Names come with a trailing
// blank, so they are trimmed before comparing; the caller passes the name without it.
TableStyles::Options style(const QString &name, bool rowMode = true)
{
    for (const QString &s : TableStyles::BuiltIn())
        if (TableStyles::NameOf(s).trimmed() == name)
            return TableStyles::OptionsOf(s, rowMode);
    // A fatal assertion cannot be used in a function that returns a value, so a misspelt name is
    // recorded as a failure and the test goes on with default options.
    ADD_FAILURE() << "no style " << name.toStdString();
    return {};
}

} // namespace

TEST(TableStyles, EveryBuiltInStyleHasItsNameAndValuesInListOrder)
{
    const auto &styles = TableStyles::BuiltIn();
    // Checked first and fatally, since the loop indexes the list by position and would read past
    // its end if styles were missing.
    ASSERT_EQ(std::size(BuiltInStyles), styles.size());
    for (const Expected &e : BuiltInStyles) {
        SCOPED_TRACE(e.position);
        const QString &s = styles[size_t(e.position - 1)];
        // The list shows the name with its trailing blank.
        EXPECT_EQ(TableStyles::NameOf(s), QString::fromUtf16(e.name) + u' ');
        EXPECT_EQ(TableStyles::ValuesOf(s), e.values);
    }
    // The stored form has the name and the eight values separated by bars with blanks around them.
    // Cutting it at the first bar leaves the blank at the end of the name, which is why NameOf
    // returns one.
    EXPECT_EQ(styles[0], u"Default Table Format | -1 | 0 | -1 | 0 | 16777215 | -1 | 0 | -1"_s);
}

// A part whose value is -1 gets white as its colour and its switch turned off. The odd band of
// this style is white as well, yet it stays on, because its value is 16777215 and not -1.
TEST(TableStyles, ASwitchedOffPartShowsWhiteAndIsOff)
{
    const TableStyles::Options o = style(u"Bright, color frame, red"_s);
    EXPECT_FALSE(o.header);
    EXPECT_FALSE(o.footer);
    EXPECT_TRUE(o.oddBand);
    EXPECT_TRUE(o.borders);
    EXPECT_EQ(o.colors[0], White);
    EXPECT_EQ(o.colors[4], 14474738);
    EXPECT_EQ(o.colors[7], 3487637);
}

// Bands count from the block's first row, which is odd. A header covers that row but does not
// shift the count, so the second row is even with and without it: 111, 5, 6, 5, 6 against 6, 5, 6,
// 5, 6. Without the odd colour the even one fills all five rows.
TEST(TableStyles, BandsStartWithTheOddColourAndAHeaderTakesTheFirstRow)
{
    const struct
    {
        const char *name;
        bool header;
        bool oddBand;
        std::vector<int> expected; // rows 2 to 6 of column 2
    } cases[] = {
            {"with a header the second row is even", true, true, {111, 5, 6, 5, 6}},
            {"without a header the first row is odd", false, true, {6, 5, 6, 5, 6}},
            {"without the odd colour every row is even", false, false, {5, 5, 5, 5, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        G::Sheet sheet;
        // Makes the block's first row bold beforehand. With a header it has to be bold anyway;
        // without one this shows that the style leaves the existing bold alone.
        sheet.applyFormat({2, 2, 6, 2}, G::FormatLayer().setBold(true));
        TableStyles::Options o;
        // Each part has its own number, so a colour that lands in the wrong place can be told by
        // its value. The footer stays off, so 333 and 444 must not turn up.
        o.colors = {111, 222, 333, 444, 5, 6, 777, 888};
        o.header = c.header;
        o.oddBand = c.oddBand;
        o.borders = true;
        TableStyles::Apply(sheet, {2, 2, 6, 6}, o, /*preview*/ false);
        EXPECT_EQ(backColors(sheet, 2, 2, 5, /*down*/ true), c.expected);
        // The last column shows the same colours, so a band runs across the whole width of the
        // block.
        EXPECT_EQ(backColors(sheet, 6, 2, 5, /*down*/ true), c.expected);
        EXPECT_EQ(sheet.format(4, 4).foreColor, 777);
        // Header formatting off keeps the bold that was there, outside the default style.
        EXPECT_TRUE(sheet.format(3, 2).bold);
        // The header's own text colour wins over the general one, 777, which applies to this row
        // only when there is no header.
        EXPECT_EQ(sheet.format(3, 2).foreColor, c.header ? 222 : 777);
        // The lines inside the block and those at its bottom right corner are the same: colour
        // 888, line style 1.
        EXPECT_EQ(sheet.format(4, 4).borders[0], (G::Border{888, 1}));
        EXPECT_EQ(sheet.format(6, 6).borders[3], (G::Border{888, 1}));
        // Outside the block nothing changes.
        EXPECT_EQ(sheet.format(7, 4).backColor, White);
        // The cell directly below the block gets no line from it.
        EXPECT_EQ(sheet.format(2, 7).borders[2], G::Border{});
    }
}

// With rowMode off, the same rules run from left to right. Of the five columns the first is the
// header, 111, and the last the footer, 333; the footer replaces the odd colour 6 that column 5
// would otherwise have.
TEST(TableStyles, InColumnModeHeaderFooterAndBandsGoByColumn)
{
    G::Sheet sheet;
    TableStyles::Options o;
    o.colors = {111, 222, 333, 444, 5, 6, 777, 888};
    o.header = o.footer = o.oddBand = true;
    o.rowMode = false;
    // Columns 1 to 5 and rows 1 to 3. Five columns leave three for the bands between header and
    // footer.
    TableStyles::Apply(sheet, {1, 1, 5, 3}, o, /*preview*/ false);
    EXPECT_EQ(backColors(sheet, 1, 2, 5, /*down*/ false), (std::vector<int>{111, 5, 6, 5, 333}));
    EXPECT_TRUE(sheet.format(1, 3).bold);
    // Row 3 belongs to the header in column 1 only, so bold must not spread along the row.
    EXPECT_FALSE(sheet.format(2, 3).bold);
    EXPECT_EQ(sheet.format(5, 1).foreColor, 444);
}

TEST(TableStyles, TheDefaultStyleTakesBoldAndBordersAwayAndOnlyValuesDrawsWhiteLines)
{
    G::Sheet sheet;
    // Gives the block bold text and borders first, so that there is something for the default
    // style to take away.
    sheet.applyFormat({1, 1, 3, 1}, G::FormatLayer().setBold(true));
    sheet.setBorder({1, 1, 3, 3}, 15, 255, 1);
    TableStyles::Options o = style(u"Default Table Format"_s);
    // This flag makes the difference: a style that merely has its header off keeps existing bold,
    // as the band test shows, while the default style removes it.
    o.defaultStyle = true;
    TableStyles::Apply(sheet, {1, 1, 3, 3}, o, /*preview*/ false);
    EXPECT_FALSE(sheet.format(2, 1).bold);
    // Line style 0 means that no line is left.
    EXPECT_EQ(sheet.format(2, 2).borders[1].style, 0);
    EXPECT_EQ(backColors(sheet, 1, 1, 3, /*down*/ true), (std::vector<int>{White, White, White}));

    // This style differs from the default one only in its last value, 16777215 in place of -1.
    // That turns borders on, and they are drawn in white.
    TableStyles::Apply(sheet, {1, 1, 3, 3}, style(u"Only Table Values"_s), /*preview*/ false);
    EXPECT_EQ(sheet.format(2, 2).borders[0], (G::Border{White, 1}));
    // The preview of a table without borders shows silver lines.
    G::Sheet preview;
    // The preview flag changes what a style without borders looks like: silver lines, 12632256 or
    // 192 in each colour byte, mark the cells. The same style applied to a real sheet above leaves
    // no lines.
    TableStyles::Apply(preview, {2, 2, 6, 6}, style(u"Default Table Format"_s), /*preview*/ true);
    EXPECT_EQ(preview.format(3, 3).borders[3], (G::Border{12632256, 1}));
}
