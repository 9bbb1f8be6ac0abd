// What the Table menu (and the table sub-menu of the text context menu) offers when it opens:
// each item as the text editor reports the table at its caret.
#pragma once

namespace qx::platform {
class CommandBars;
class TextControl;
} // namespace qx::platform

namespace qx::TableMenuState {

// rEdit: the user may change the current element.
void Apply(platform::CommandBars &dock, const platform::TextControl &editor, bool rEdit);

} // namespace qx::TableMenuState
