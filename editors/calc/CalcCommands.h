// frmMemo.EditGRD, the command handler of calculation memos: the main window's commands (menus,
// toolbars, the grid's context menu and keys) on the memo window's grid, each change with its
// step in the journal. Every command that changes the memo checks the edit right itself, the
// copy the export right: a command's enabled state is only the first guard.
#pragma once

#include <QPointer>
#include <QString>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class CalcMemoEditor;
class frmReplaceGrd;

class CalcCommands final
{
public:
    explicit CalcCommands(CalcMemoEditor &editor);
    CalcCommands(const CalcCommands &) = delete;
    CalcCommands &operator=(const CalcCommands &) = delete;

    // Keys compared without regard to letter case. A key no command takes only closes: block
    // mode off, redraw on, the toolbars, Undo, Redo and Save refreshed, the grid focused.
    void EditGRD(platform::CommandTool &Command);

    // Which way "Insert" pastes: the global copy with its formats (after Copy or Cut, or when
    // the clipboard still holds the text that the copy put there), or the clipboard's text.
    enum class PasteSource { GlobalCopy, GlobalCut, Clipboard, Nothing };
    PasteSource pasteSource(const QString &key) const;

private:
    enum class Outcome { Done, Direct, Unknown };
    Outcome run(const QString &key, platform::CommandTool &Command);
    bool mayEdit() const;
    void paste(const QString &key);
    void copy(bool cut);
    void deleteRowsOrColumns(bool columns);
    void clearCells(const QString &key);
    void hideOrShow(bool columns, bool hide);
    void fitSizes(bool columns);
    // The size and insertion dialogs, block mode off.
    void rowColDialog(const QString &key);
    // The find and replace window, modeless.
    void showReplace();
    void sort(bool ascending);
    void toggleView(const QString &key);
    void freeze(const QString &key);
    void close();

    CalcMemoEditor &m_editor;
    QPointer<frmReplaceGrd> m_replaceWindow;
};

} // namespace qx
