// frmMemo.EditGRD, the command handler of calculation memos: the main window's commands (menus,
// toolbars, the grid's context menu and keys) on the memo window's grid, each change with its
// step in the journal.
#pragma once

#include <QString>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class CalcMemoEditor;

class CalcCommands final
{
public:
    explicit CalcCommands(CalcMemoEditor &editor);
    CalcCommands(const CalcCommands &) = delete;
    CalcCommands &operator=(const CalcCommands &) = delete;

    // Keys compared without regard to letter case. A key no command takes only closes: block
    // mode off, redraw on, the toolbars, Undo, Redo and Save refreshed, the grid focused.
    void EditGRD(platform::CommandTool &Command);

private:
    // True when the command ran; false for a key of no command.
    bool run(const QString &key, platform::CommandTool &Command);
    void close();

    CalcMemoEditor &m_editor;
};

} // namespace qx
