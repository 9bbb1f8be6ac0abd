/*
 * Carries out the view commands of the memo windows and keeps the toggle buttons, the controls or
 * panes they stand for and the stored settings in step. The toggles flip their button first and
 * derive the view from its new state, while the attachment pane works the other way and sets the
 * button from what happened to the pane. ViewMode and TextWrap on the memo window link page view
 * with word wrap: the first is the view in use, the second the view to return to. Ruler changes
 * reach every open memo window, and header and footer editing switches page view on through the
 * same button.
 */
#include "EditorViewCommands.h"
#include "CommandOwners.h"
#include "frmMDI.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <features/options/frmColorPalette.h>
#include <memosession/UserSettingsRow.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/DocumentHost.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Screens.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::EditorViewCommands {

namespace {

using platform::CommandTool;
using platform::TextControl;

constexpr int RulersShown = 360; // twips
constexpr int RulersHidden = 0;

// The default argument is evaluated at the call, so the raised error carries the caller's position
// rather than this function's.
frmMemo &currentMemoWindow(std::source_location where = std::source_location::current())
{
    if (frmMemo *memo = Global::CurrentMemoWindow)
        return *memo;
    throw Error(91, u"Object variable or With block variable not set"_s, {}, where);
}

// Flips a toggle tool: 1 when it was 0, else 0. The new state.
int flip(CommandTool &tool)
{
    tool.setChecked(tool.Checked() == 0 ? 1 : 0);
    return tool.Checked();
}

CommandTool &dockTool(frmMDI &mdi, const QString &key)
{
    if (CommandTool *tool = mdi.Dock->tool(key))
        return *tool;
    throw Error(5, u"Invalid procedure call or argument"_s, key);
}

void CtrlChars(frmMDI &mdi, frmMemo &M)
{
    const int state = flip(dockTool(mdi, u"CtrlChars"_s));
    M.rtfText->setShowControlChars(state == 1);
    Global::WriteSetting(u"CtrlChars"_s, QString::number(state), /*isNumber*/ true);
}

void Ruler(frmMDI &mdi, frmMemo &M)
{
    const int state = flip(dockTool(mdi, u"Ruler"_s));
    ApplyRulerState(mdi);
    Global::WriteSetting(u"Ruler"_s, QString::number(state), /*isNumber*/ true);
    if (state != 1)
        return;
    // Only the current window's rulers are tied to its editor here. Pending events run before the
    // focus is set, and a failure in this block leaves the button and the stored setting as they
    // are.
    platform::IgnoreErrors([&] {
        M.TXRuler->setTextControl(M.rtfText);
        M.TXRulerV->setTextControl(M.rtfText);
        QCoreApplication::processEvents();
        M.rtfText->setFocus();
    });
}

void PageLayout(frmMDI &mdi, frmMemo &M)
{
    const int state = flip(dockTool(mdi, u"PageLayout"_s));
    // Hidden while the view changes, so that the editor is drawn once in its new view.
    M.fraRTF->setVisible(false);
    // Leaving page view returns to the wrap mode kept in M.TextWrap, including one chosen while
    // page view was on.
    M.rtfText->setViewMode(state == 1 ? int(TextControl::PageView) : int(M.TextWrap));
    M.fraRTF->setVisible(true);
    // Read back from the control, so that the mode stored is the one it reports after the change.
    M.ViewMode = quint8(M.rtfText->viewMode());
    UserSettingsRow::StoreViewMode(M, M.ViewMode);
}

void TextWrap(frmMDI &mdi, frmMemo &M)
{
    const int state = flip(dockTool(mdi, u"TextWrap"_s));
    M.TextWrap = state == 1 ? quint8(TextControl::NormalWrap) : quint8(TextControl::NormalNoWrap);
    // In page view the new wrap mode waits until page view is switched off.
    if (dockTool(mdi, u"PageLayout"_s).Checked() != 1) {
        M.rtfText->setViewMode(M.TextWrap);
        M.ViewMode = M.TextWrap;
    }
    UserSettingsRow::StoreTextWrap(M, M.TextWrap);
}

void AnhangSplitter(frmMDI &mdi, frmMemo &M)
{
    int state = 0;
    // A return inside the lambda leaves only the lambda. A missing or just closed pane keeps state
    // at 0, and the button and the focus are still updated below.
    platform::IgnoreErrors([&] {
        platform::Pane *pane = M.Panes->FindPane(MemoWindowPanes::AttachmentPaneId);
        if (!pane)
            return;
        if (!pane->IsClosed()) {
            pane->Close();
            return;
        }
        pane->Select();
        state = 1;
        // Forced to its height once; the user's splitter is free again at once.
        const int minimum = pane->minimumHeight();
        // Equal minimum and maximum heights leave the layout no choice but 77 pixels; activating
        // the window's layout applies them before the limits are lifted again.
        pane->setMaximumHeight(AttachmentPaneHeight);
        pane->setMinimumHeight(AttachmentPaneHeight);
        if (QLayout *layout = M.layout())
            layout->activate();
        pane->setMaximumHeight(QWIDGETSIZE_MAX);
        pane->setMinimumHeight(minimum);
    });
    platform::IgnoreErrors([&] { dockTool(mdi, u"AnhangSplitter"_s).setChecked(state); });
    platform::IgnoreErrors([&] {
        if (M.rtfText->isVisible()) {
            M.rtfText->setFocus();
        } else if (auto *grid = M.findChild<QWidget *>(u"sprGrid"_s); grid && grid->isVisible()) {
            grid->setFocus();
        }
    });
}

// The page colour of the memo window in front when the colour is applied; none is nothing.
void ApplyPageColor(int colour)
{
    if (frmMemo *memo = Global::CurrentMemoWindow)
        memo->rtfText->setBackColor(colour);
}

void PageColor(frmMDI &mdi, const CommandTool &tool)
{
    // Without a colour (an empty parameter) the palette drops down to choose one.
    if (tool.Parameter().isNull() || tool.Parameter().toString().isEmpty()) {
        const QRect anchor(platform::CursorPos(), QSize(1, 1));
        frmColorPalette::ShowPalette(&mdi, anchor, ColorPalette::White, ApplyPageColor);
        return;
    }
    bool isNumber = false;
    // A text parameter such as "255" converts to 255; one that is no number raises a type mismatch
    // instead of setting colour 0.
    const int colour = tool.Parameter().toInt(&isNumber);
    if (!isNumber)
        throw Error(13, u"Type mismatch"_s, u"PageColor"_s);
    ApplyPageColor(colour);
}

// The part of a header or footer that belongs with it: header with footer, first-page header
// with first-page footer; nothing edited ends the editing (0).
int partnerOf(int kind)
{
    switch (kind) {
    case TextControl::Header:
        return TextControl::Footer;
    case TextControl::Footer:
        return TextControl::Header;
    case TextControl::FirstHeader:
        return TextControl::FirstFooter;
    case TextControl::FirstFooter:
        return TextControl::FirstHeader;
    default:
        return 0;
    }
}

} // namespace

void Run(frmMDI &mdi, CommandTool &Command)
{
    const QString key = Command.key();
    // Handled before the memo window is looked up: currentMemoWindow raises error 91 without one,
    // whereas PageColor can still open its palette.
    if (key == u"PageColor") {
        PageColor(mdi, Command);
        return;
    }
    frmMemo &M = currentMemoWindow();
    if (key == u"CtrlChars")
        CtrlChars(mdi, M);
    else if (key == u"Ruler")
        Ruler(mdi, M);
    else if (key == u"PageLayout")
        PageLayout(mdi, M);
    else if (key == u"TextWrap")
        TextWrap(mdi, M);
    else if (key == u"AnhangSplitter")
        AnhangSplitter(mdi, M);
}

void HeaderFooterEdit(frmMDI &mdi, bool bSwitch)
{
    TextControl &editor = *currentMemoWindow().rtfText;
    if (bSwitch) {
        editor.activateHeaderFooter(partnerOf(editor.headerFooterActive()));
        return;
    }
    // Goes through the tool's click rather than setViewMode, because PageLayout also flips the
    // button, updates ViewMode and stores it.
    if (editor.viewMode() != TextControl::PageView)
        mdi.Dock_CommandClick(&dockTool(mdi, u"PageLayout"_s));
    int kinds = editor.headerFooter();
    // The kinds are bit flags. Each is added only after its bit proved clear, since adding a set
    // flag again would carry into another bit. First-page flags already present are kept.
    if (!(kinds & TextControl::Footer))
        kinds += TextControl::Footer;
    if (!(kinds & TextControl::Header))
        kinds += TextControl::Header;
    editor.setHeaderFooter(kinds);
    const bool firstPage = editor.currentPage() == 1;
    int kind = TextControl::Header;
    // On page 1 a first-page header wins over a first-page footer; with neither, or on another
    // page, the normal header is edited.
    if (firstPage && (kinds & TextControl::FirstHeader))
        kind = TextControl::FirstHeader;
    else if (firstPage && (kinds & TextControl::FirstFooter))
        kind = TextControl::FirstFooter;
    editor.activateHeaderFooter(kind);
}

void ApplyRulerState(frmMDI &mdi)
{
    // Stays true when the button cannot be read, so the rulers are then shown rather than hidden.
    bool shown = true;
    platform::IgnoreErrors([&] { shown = dockTool(mdi, u"Ruler"_s).Checked() == 1; });
    const int height = shown ? RulersShown : RulersHidden;
    for (const QString &key : mdi.Documents->keys()) {
        frmMemo *memo = mdi.memoWindow(key);
        if (!memo)
            continue;
        // RulerHeight records what a window shows now: 0 with the button on means show, 360 with
        // it off means hide. Other pairs are skipped, so a repeated call changes nothing and
        // forces no resize.
        const bool toShow = memo->RulerHeight == RulersHidden && shown;
        const bool toHide = memo->RulerHeight == RulersShown && !shown;
        if (!toShow && !toHide)
            continue;
        // Each step has its own error guard, so a failure in one control or window does not keep
        // the rest from being updated. RulerHeight is set before the resize is forced.
        platform::IgnoreErrors([&] { memo->pnlRuler->setVisible(shown); });
        platform::IgnoreErrors([&] { memo->TXRulerV->setVisible(shown); });
        memo->RulerHeight = height;
        platform::IgnoreErrors([&] { memo->PaneResizeErzwingen(); });
    }
}

} // namespace qx::EditorViewCommands
