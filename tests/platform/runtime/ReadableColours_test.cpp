// The selection colour made readable: darkened under light text, lightened under dark text, left
// as it is where it is readable, and never a search without end where no colour would do.
#include <platform/runtime/ReadableColours.h>

#include <support/QtGtest.h>

using namespace qx::platform;

namespace {

// A pair of text and selection colours, with whether the selection colour has to change to be
// readable.
struct Case
{
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char *name;
    QColor text;
    QColor back;
    bool changes;
};

class ReadableSelection : public ::testing::TestWithParam<Case>
{};

TEST_P(ReadableSelection, TheSelectedTextStandsOutFromItsBackground)
{
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::HighlightedText, GetParam().text);
        palette.setColor(group, QPalette::Highlight, GetParam().back);
    }
    const QPalette readable = WithReadableSelection(palette);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor back = readable.color(group, QPalette::Highlight);
        // Measured against the text colour that was put in, so the background has to bring the
        // contrast.
        EXPECT_GE(ContrastRatio(GetParam().text, back), ReadableContrast);
        // Works both ways: a poor colour must change, and a readable one must come back untouched.
        EXPECT_EQ(back != GetParam().back, GetParam().changes);
        // QColor holds 16 bits a channel, and rgb() rounds to 8. A colour between two 8-bit steps
        // would differ from its rounded self.
        EXPECT_EQ(back, QColor(back.rgb())) << "not in 8 bits a channel";
    }
}

INSTANTIATE_TEST_SUITE_P(
        Colours,
        ReadableSelection,
        ::testing::Values(Case{"WhiteOnLightBlue", Qt::white, QColor(0x30, 0x8c, 0xc6), true},
                          Case{"BlackOnDarkBlue", Qt::black, QColor(0x10, 0x20, 0x60), true},
                          Case{"WhiteOnNavy", Qt::white, QColor(0, 0, 128), false},
                          Case{"BlackOnLightBlue", Qt::black, QColor(181, 196, 223), false}),
        [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(ContrastRatio, RunsFromOneForEqualColoursToTwentyOneForBlackOnWhite)
{
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::gray, Qt::gray), 1.0);
    // The upper end follows from the luminances 1 and 0: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), ContrastRatio(Qt::black, Qt::white));
}

// Scaling the brightness never leads away from black, as 0 times any factor stays 0. Such a search
// must stop by itself and give the colour back as it was.
TEST(ReadableSelection, BlackTextOnBlackEndsWithoutAReadableColour)
{
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Active, QPalette::Highlight, Qt::black);
    EXPECT_EQ(WithReadableSelection(palette).color(QPalette::Active, QPalette::Highlight),
              QColor(Qt::black));
}

} // namespace
