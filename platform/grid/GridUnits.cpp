/*
 * Turns a Windows colour value into a QColor: values with the top bit set are looked up by their
 * low byte in the given palette, the rest go to colorFromOle.
 */
#include "GridUnits.h"

#include <platform/textcontrol/OleColor.h>

namespace qx::platform::grid {

QColor colorOf(OleColor color, const QPalette &palette)
{
    // The header colour 0x8000000F has the top bit set and low byte 15, so it becomes the
    // palette's Button colour.
    if (quint32(color) & 0x80000000u) {
        switch (color & 0xFF) {
        case 5: // window
            return palette.color(QPalette::Base);
        case 8:  // window text
        case 18: // button text
            return palette.color(QPalette::Text);
        case 11: // inactive border
        case 16: // button shadow
            return palette.color(QPalette::Mid);
        case 13: // highlight
            return palette.color(QPalette::Highlight);
        case 14: // highlighted text
            return palette.color(QPalette::HighlightedText);
        case 15: // button face
            return palette.color(QPalette::Button);
        case 20: // button highlight
            return palette.color(QPalette::Light);
        default:
            return palette.color(QPalette::Window);
        }
    }
    return colorFromOle(color);
}

} // namespace qx::platform::grid
