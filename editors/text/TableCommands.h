// The table commands of the text command handler: the table-size chooser under its button of
// the standard toolbar, rows and columns, splitting, selecting and deleting, the autosize
// keys, the grid lines kept in the user's row, and the table attributes dialog. All of them
// work on the table at the caret; outside a table they change nothing.
#pragma once

#include "TextMemoHooks.h"

#include <QString>

namespace qx::platform {
class CommandTool;
class TextControl;
} // namespace qx::platform

namespace qx {

class TableSizeChooser;

namespace TableCommands {

// chooser: the main window's table-size chooser; none opens nothing.
TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command, TableSizeChooser *chooser);

// The width every cell gets before a column is added, so that the table keeps to the text
// width once it has columns + 1 of them.
double EqualisedWidth(int pageWidth, int marginLeft, int marginRight, int columns);

} // namespace TableCommands
} // namespace qx
