// The memo window's commands: its format bar's clicks and shortcut keys, and the commands of
// the main window that act on the memo window itself.
#include "frmMemo.h"

#include "MemoWindowHooks.h"

#include <editors/code/CodeMemoSettings.h>
#include <memosession/MemoContent.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <editors/text/TextMemoEditor.h>
#include <platform/commandbars/CommandBars.h>
#include <tree/MemoTree.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

void frmMemo::DockFormat_CommandClick(platform::CommandTool *Command)
{
    if (!Command || !aktNode)
        return;
    // The code toolbar has its own handler, Save included.
    if (aktNode.Picture == MemoContent::CodeMemo && CodeMemoSettings::IsToolbarTool(Command->key())) {
        CodeDockClick(*Command);
        return;
    }
    Global::Trap(u"Action click"_s, [&] {
        if (viewCommand(*Command))
            return;
        if (MemoWindowHooks::FormatBarClick)
            MemoWindowHooks::FormatBarClick(*this, *Command);
        else if (Command->key() == u"Save")
            MemoSave(/*ErzwingeInsert*/ false);
        else
            Global::ReportUnsetHook(Command->commandName());
    });
}

void frmMemo::DockFormat_ToolShortcut(platform::CommandTool *Command, bool &Cancel)
{
    if (!Command)
        return;
    // Justify means nothing to a grid.
    if (Command->key() == u"Blocktxt" && aktNode.Picture == MemoContent::CalcMemo) {
        Cancel = true;
        return;
    }
    // The code toolbar's keys (Ctrl+Shift+J) are its own.
    if (aktNode.Picture == MemoContent::CodeMemo && CodeMemoSettings::IsToolbarTool(Command->key()))
        return;
    // Without the editors' routers a tool's key is the focused control's.
    if (Command->key() != u"Save" && !MemoWindowHooks::FormatBarClick)
        Cancel = true;
}

void frmMemo::FormatBarClick(platform::CommandTool &Command)
{
    m_text->formatBar().DockFormat_CommandClick(Command);
}

void frmMemo::MemoWindowCommand(platform::CommandTool &Command)
{
    const QString key = Command.key();
    if (key == u"PrintSetting") {
        DruckerEinrichtung();
    } else if (key == u"SuchAssist") {
        DockFormat_CommandClick(DockFormat->tool(key));
    } else if (key == u"TrashCLR") {
        memoTree().EmptyRecycleBin();
    }
}

} // namespace qx
