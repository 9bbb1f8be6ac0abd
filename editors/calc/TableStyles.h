// The table styles of calculation memos: the built-in style texts, and laying a style's header,
// footer, bands, text colour and borders onto a block of a sheet.
#pragma once

#include <platform/grid/GridTypes.h>

#include <QString>

#include <array>

namespace qx::platform::grid {
class Sheet;
}

namespace qx::TableStyles {

inline constexpr int BuiltInCount = 75;
inline constexpr int Off = -1;

// "name | v1 | ... | v8": header background and text, footer background and text, even and odd
// band backgrounds, band text colour, border colour; -1 switches a part off.
const std::array<QString, BuiltInCount> &BuiltIn();
QString NameOf(const QString &style);
std::array<int, 8> ValuesOf(const QString &style);

// What the dialog's controls say: the eight colours and the four parts switched on.
struct Options
{
    std::array<int, 8> colors{};
    bool header = false;
    bool footer = false;
    bool oddBand = false;
    bool borders = false;
    bool rowMode = true;
    // The list shows "Default Table Format": the header row loses its bold.
    bool defaultStyle = false;
};

// The options a built-in style sets; a switched-off colour shows as white.
Options OptionsOf(const QString &style, bool rowMode);

// Lays the options onto block (real bounds) of sheet. On the preview a table without borders
// shows silver lines; on a memo it has none.
void Apply(platform::grid::Sheet &sheet,
           const platform::grid::CellRange &block,
           const Options &options,
           bool preview);

} // namespace qx::TableStyles
