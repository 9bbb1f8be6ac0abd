// The main window's command state for the current memo window, the code editors' drop target
// and the quick search box that the memo windows' keys reach.
#include "frmMDI.h"

#include "CodeEditorDropTarget.h"
#include "CommandState.h"
#include "QuickSearch.h"

#include <platform/commandbars/CommandBars.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/syntaxedit/SyntaxEdit.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

void frmMDI::EnableDisableIcons(bool FocusOnTree)
{
    IMemoWindow *memo = m_memoWindows.currentWindow();
    const auto checked = [this](const QString &key) {
        const platform::CommandTool *tool = Dock->tool(key);
        return tool && tool->Checked() == 1;
    };
    CommandStateInput input;
    input.docLockChecked = checked(u"DokLock"_s);
    input.ctrlCharsChecked = checked(u"CtrlChars"_s);
    input.focusOnTree = FocusOnTree;
    if (memo) {
        input.elementType = memo->elementType();
        input.noAccessShown = memo->isNoAccessShown();
        input.editRight = memo->rEditTestObOK();
    }
    const CommandState state = DecideCommandState(input);
    platform::CommandBars *format = memo ? memo->DockFormat() : nullptr;
    if (memo && state.showControlChars)
        memo->setShowControlChars(*state.showControlChars);
    ApplyCommandState(state, *Dock, DockSuch, format, memo ? memo->AllowUpdateToolbar() : true);
}

void frmMDI::RegUnregDragDrop(bool bDoReg, frmMemo &f)
{
    // A memo window that goes with this window's children finds its members gone already.
    if (m_destroying)
        return;
    // Drops reach the editor's viewport, where the text is shown.
    m_oDropTarget->RegUnregDragDrop(f.synText->viewport(), m_memoAdapters->of(&f), bDoReg);
}

void frmMDI::FocusQuickSearch()
{
    if (m_quickSearch)
        m_quickSearch->FocusBox();
}

} // namespace qx
