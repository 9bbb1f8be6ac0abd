// The link commands of calculation memos: they fill the Create Link dialog from the active cell
// (a link cell's target and title, a typed address, a chosen file or folder, a noted memo link),
// open the preview of a memo link, and the memo window's insertion, removal and copy of the
// link of the active cell.
#pragma once

#include <core/Hook.h>

#include <QString>

#include <functional>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class CalcMemoEditor;

// Set once at start by the composition root; unset, the commands report the program's error
// (Global::ReportUnsetHook).
namespace CalcLinkHooks {
// frmHyperlink.Init for the kind with its address and title fields filled; its OK inserts the
// link through the current memo window.
inline Hook<void(const QString &kind, const QString &address, const QString &title)> LinkDialog{
        "CalcLinkHooks::LinkDialog"};
// frmLinkToolTip.Init: the preview of a memo link's target.
inline Hook<void(const QString &link)> LinkPreview{"CalcLinkHooks::LinkPreview"};
} // namespace CalcLinkHooks

namespace CalcLinkCommands {

// The keys these commands take: "LinkFile", "LinkFolder", "SubLink", "LinkURL", "LinkEMail",
// "LinkQXkit", "Preview", "LinkDelete", "LinkCopy" and the noted memo links ("BM...").
bool IsLinkKey(const QString &key);

// Runs a link command inside the command handler's frame. False when the command ended
// without the handler's closing steps: no real active cell, or the preview opened.
bool Run(CalcMemoEditor &editor, platform::CommandTool &Command);

// frmMemo.LinkInsert for a calculation memo: the active cell (row and column at least 1)
// becomes a link cell with the kind's target and the title (the address when it is blank),
// with its undo step. False when nothing was written: no edit right (the commands open the
// dialog only for an editor), or a double quote in the address or title, which the cell's link
// formula cannot hold (the user is told).
bool LinkInsert(CalcMemoEditor &editor,
                const QString &sTyp,
                const QString &sLink,
                const QString &sBez,
                bool IsMemoLink);
// frmMemo.LinkDelete: the link cell at the active cell shows its title as plain text again,
// with its undo step; a cell without a link is left alone.
void LinkDelete(CalcMemoEditor &editor, bool IsDialogAufruf);
// frmMemo.LinkCopy: the active cell's link target onto the clipboard (a mail link's bare
// address, a relative path made absolute).
void LinkCopy(CalcMemoEditor &editor);

} // namespace CalcLinkCommands

} // namespace qx
