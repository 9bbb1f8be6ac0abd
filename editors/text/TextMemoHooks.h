// Where the text command families of their own subsystems plug into the text command handler:
// each hook is set once at start by the composition root. An unset family's commands report
// the program's error (Global::ReportUnsetHook) and end as the handler's table says.
#pragma once

#include <core/Hook.h>

#include <QString>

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

using ActionSignature = TextCommandEnd(TextMemoHost &host, platform::CommandTool &Command);
using Action = Hook<ActionSignature>;

// Input fields from database fields and their deletion ("FieldInsert...", "FieldDel").
inline Action Fields{"TextMemoHooks::Fields"};
// The styled-table and text-to-table dialogs ("MakeTable", "ConvertText2Table").
inline Action TableDialogs{"TextMemoHooks::TableDialogs"};
// Table commands: the size chooser, rows, columns, splitting, selecting, autosize, grid lines
// and the table attributes dialog.
inline Action Tables{"TextMemoHooks::Tables"};
// Printing, print previews, exports and the transfer to a word processor.
inline Action Printing{"TextMemoHooks::Printing"};
// Time stamps, dates, pictures, lines, text frames and screen clippings.
inline Action Insertions{"TextMemoHooks::Insertions"};
// The Create Link dialog (frmHyperlink.Init): opened for the link command kind with its
// address and title fields filled; its OK inserts the link through the memo window.
inline Hook<void(const QString &kind, const QString &address, const QString &title)> LinkDialog{
        "TextMemoHooks::LinkDialog"};
// The preview window of a memo link, file or folder (frmLinkToolTip.Init).
inline Hook<void(const QString &link)> LinkPreview{"TextMemoHooks::LinkPreview"};
// The thesaurus dialog (frmThesaurus.Init) for a word: the word the user applied, with its
// notes; "" when cancelled.
inline Hook<QString(const QString &word)> ThesaurusDialog{"TextMemoHooks::ThesaurusDialog"};

} // namespace TextMemoHooks
} // namespace qx
