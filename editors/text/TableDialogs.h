// The text commands that open a table dialog: "MakeTable" the table insertion dialog,
// "ConvertText2Table" the text-to-table dialog, both over the memo's editor.
#pragma once

#include "TextMemoHooks.h"

namespace qx::TableDialogs {

TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command);

} // namespace qx::TableDialogs
