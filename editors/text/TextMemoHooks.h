// Where the text command families of their own subsystems plug into the text command handler:
// each hook is set once at start by the composition root when its family is built. An unset
// family's commands say that they are not available yet and end as the handler's table says.
#pragma once

#include <functional>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class TextMemoHost;

// How an action of the text command handler ends: with the toolbar refresh of the common end,
// or straight out of the handler.
enum class TextCommandEnd { Common, Direct };

namespace TextMemoHooks {

using Action = std::function<TextCommandEnd(TextMemoHost &host, platform::CommandTool &Command)>;

// Input fields from database fields and their deletion ("FieldInsert...", "FieldDel").
inline Action Fields;
// The styled-table and text-to-table dialogs ("MakeTable", "ConvertText2Table").
inline Action TableDialogs;
// Table commands: the size chooser, rows, columns, splitting, selecting, autosize, grid lines
// and the table attributes dialog.
inline Action Tables;
// Printing, print previews, exports and the transfer to a word processor.
inline Action Printing;
// Time stamps, dates, pictures, lines, text frames and screen clippings.
inline Action Insertions;
// Links in the text, the link dialog, memo-link entries ("BM..."), copying and removing links.
inline Action Links;
// Web look-ups of the selection and the thesaurus ("GoogleSuche", "thes..." keys).
inline Action LookUps;

// True when the caret stands on a link; it then shows the link items of the menu "Links" that
// fit the link's kind and hides the others.
inline std::function<bool(TextMemoHost &host)> IsLinkOnCursorPos;

} // namespace TextMemoHooks
} // namespace qx
