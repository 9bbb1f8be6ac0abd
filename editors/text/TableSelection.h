// Selecting the caret's table row, its cell or its whole table. Each selection runs from the
// first selected cell's start to one character behind the last selected cell's text, taking in
// that cell's end mark; an empty cell is one character. Nothing happens outside a table.
#pragma once

namespace qx::platform {
class TextControl;
}

namespace qx::TableSelection {

void TableSelectRow(platform::TextControl &editor);
void TableSelectCell(platform::TextControl &editor);
void TableSelectAll(platform::TextControl &editor);

} // namespace qx::TableSelection
