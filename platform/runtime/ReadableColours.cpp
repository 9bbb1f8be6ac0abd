/*
 * Measures contrast from relative luminance and uses it to pick or adjust colours. ReadableOn and
 * WithReadableSelection both compare ContrastRatio with ReadableContrast: the first swaps the text
 * colour, the second keeps the text and moves the background.
 */
#include "ReadableColours.h"

#include <algorithm>
#include <cmath>

namespace qx::platform {

namespace {

// Each channel, 0 to 1, is made linear before weighting. The weights add up to 1, so black gives 0
// and white 1.
double luminance(const QColor &colour)
{
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White and
    // black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &preferred, std::initializer_list<QColor> backgrounds)
{
    const auto least = [backgrounds](const QColor &colour) {
        // Starts at the highest possible ratio, so with no backgrounds the preferred colour is
        // returned.
        double ratio = 21.0;
        for (const QColor &back : backgrounds)
            ratio = std::min(ratio, ContrastRatio(colour, back));
        return ratio;
    };
    if (least(preferred) >= ReadableContrast)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return least(black) >= least(white) ? black : white;
}

QPalette WithReadableSelection(QPalette palette)
{
    // Each step moves the background 10% away from the text; black or white ends it at last.
    constexpr int MaxSteps = 40;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        QColor back = palette.color(group, QPalette::Highlight);
        // Fixed before the loop, so every step goes the same way. The disabled group is not in the
        // list and keeps its colours.
        const bool darken = luminance(text) > luminance(back);
        for (int step = 0; step < MaxSteps && ContrastRatio(text, back) < ReadableContrast; ++step)
            back = darken ? back.darker(110) : back.lighter(110);
        // In 8 bits a channel, as painted: a colour read back from a picture equals it.
        palette.setColor(group, QPalette::Highlight, QColor(back.rgb()));
    }
    return palette;
}

} // namespace qx::platform
