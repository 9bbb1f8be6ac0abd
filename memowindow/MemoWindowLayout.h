// The design of the memo window's own command host DockFormat: its bars and their tools.
#pragma once

namespace qx::platform {
class CommandBars;
}

namespace qx::MemoWindowLayout {

// Bars "Auswahl", "Format", "FormatXL", "FormatCD", "tbResult", "tbSuche", "FormatPD".
void BuildDockFormat(platform::CommandBars &DockFormat);

} // namespace qx::MemoWindowLayout
