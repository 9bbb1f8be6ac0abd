// The template entries of the new-memo menus ("VLM" keys): a new memo in the current memo
// window from the template file that the entry names.
#pragma once

namespace qx::platform {
class CommandTool;
}

namespace qx {

class frmMemo;

namespace TemplateCommands {

// The entry's parameter is group "|" title "|" extension. Text, calculation and code templates
// make a memo after the current element; a text memo with input fields opens as a form in the
// document lock. Other extensions make nothing.
void NewMemoFromTemplate(frmMemo *memo, const platform::CommandTool &Command);

} // namespace TemplateCommands
} // namespace qx
