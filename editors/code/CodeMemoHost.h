// What the code memo editor needs of its memo window: the session, the code editor, the
// window's own toolbar host with the code toolbar, the main window's command host, and the
// window's routines for saving, the Save command and the command state.
#pragma once

namespace qx::platform {
class CommandBars;
class SyntaxEdit;
} // namespace qx::platform

namespace qx {

struct MemoSession;

class CodeMemoHost
{
public:
    virtual ~CodeMemoHost() = default;

    virtual MemoSession &session() = 0;
    virtual platform::SyntaxEdit &synText() = 0;
    // The code editor is the editor the window shows now.
    virtual bool isCodeEditorShown() const = 0;
    // DockFormat, with the code toolbar's tools "Save", "cboCodeSyntax", "CodeSfx" and
    // "CodeMemberList".
    virtual platform::CommandBars &DockFormat() = 0;
    // The main window's command host Dock; none while the window is not docked.
    virtual platform::CommandBars *mainDock() = 0;

    virtual bool MemoSave(bool ErzwingeInsert) = 0;
    virtual void SaveButtonStatus(bool bEnabled) = 0;
    // The main window's commands for the current element, when its type or rights changed
    // since the last call (or always with Erzwingen).
    virtual void SetRechte(bool Erzwingen) = 0;
    // Drawing of the memo window off and on again around a scheme change; the memo tab bar
    // repainted afterwards.
    virtual void setWindowRedraw(bool on) = 0;
    virtual void repaintMemoTabs() = 0;
};

} // namespace qx
