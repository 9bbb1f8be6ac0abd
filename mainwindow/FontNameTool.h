// The format bar's font box "FontName": every screen font, or the user's favourites.
#pragma once

namespace qx::platform {
class CommandTool;
}

namespace qx::FontNameTool {

// Fills the box as the font list helper fills a list; emptyFirst drops its entries before.
void Fill(platform::CommandTool &fonts, bool emptyFirst);

} // namespace qx::FontNameTool
