/*
 * Keeps the links a user has noted in a docked pane and carries them into memos. ReserveMemoLink
 * builds the pane's form on the first note and adds an entry for every note. The form then works
 * through callbacks set in makeForm, which lead to InsertInto, FocusTarget and jump. Those read
 * Global::CurrentMemoWindow at the moment of the call, so the pane acts on whichever memo is
 * current then. No state is kept here: whether a form exists is read from the pane itself.
 */
#include "MemoLinksPane.h"

#include "frmMDI.h"

#include <controls/msg.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <core/IMainWindow.h>
#include <editors/calc/CalcMemoEditor.h>
#include <features/archive/frmHyperlink.h>
#include <features/archive/sidMMLinks.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/icons/Icons.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoLinksPane {

namespace {

constexpr int LinksPaneId = 1;
constexpr int Information = 64;
constexpr int Exclamation = 48;
constexpr int TextMemo = 10;
constexpr int CalculationMemo = 15;
constexpr int HelpTopic = 1350; // keep-in-sync: help-topics
const QString PlacementSetting = u"QXLinkProps"_s;
const QString PlacementDefault = u"1|0|1|30|30|180|300"_s;
const QString NoticeSetting = u"MsgAgainInfoMLinks"_s;

void warn(const QString &text, const QString &title)
{
    Global::ShowMsg(text, Exclamation, title);
}

// A malformed stored placement falls back to the default one.
void place(platform::PaneHost &panes, platform::Pane &pane)
{
    const QString stored = Global::ReadSetting(PlacementSetting, PlacementDefault).toString();
    if (!panes.restorePlacement(pane, stored))
        panes.restorePlacement(pane, PlacementDefault);
}

// Shown until the user opts out: a setting never stored reads as 1, and a stored 0 ends the
// notices.
void explainFirstNote()
{
    if (Global::ReadSetting(NoticeSetting, 1).toInt() == 0)
        return;
    Global::ShowMsg(u"You have just made a note of a Memo Link.\r\rNow change to Destination Memo "
                    "and paste the above \rnoted Memo Link to the desired position of the text "
                    "body."_s,
                    Information,
                    u"The Memo Link was reserved!"_s,
                    {},
                    0,
                    msg::exShowCheck);
    // The check box is read back after the message has been shown. Without a main window its
    // answer cannot be read, so the setting stays as it was.
    IMainWindow *main = Global::MainWindowInterface();
    if (main && !main->msg().DisplayAgain())
        Global::WriteSetting(NoticeSetting, u"0"_s, /*isNumber*/ true);
}

// With no current memo or no current element there is nothing to save, and the link goes straight
// to the hook, if one is set.
void jump(frmMDI &mdi, const QString &link)
{
    frmMemo *memo = Global::CurrentMemoWindow;
    if (memo && memo->treMemo)
        memo->treMemo->setFocus();
    // The current memo is saved, or the user keeps it, before leaving it.
    if (memo && memo->aktNode && !memo->MemoChange(memo->aktNode))
        return;
    if (mdi.Jump2BookmarkHook)
        mdi.Jump2BookmarkHook(link, /*fromOutside*/ false);
}

// The callbacks hold guarded pointers, because the form keeps them for later calls while the
// window or the pane may go first. The form is made without a parent; the caller attaches it to
// the pane.
sidMMLinks *makeForm(frmMDI &mdi, platform::Pane &pane)
{
    const QPointer<frmMDI> window(&mdi);
    const QPointer<platform::Pane> links(&pane);
    MemoLinksPaneHost host;
    host.insert = [](const QString &link, const QString &title) {
        return InsertInto(Global::CurrentMemoWindow, link, title);
    };
    host.focusTarget = [] {
        FocusTarget(Global::CurrentMemoWindow);
    };
    host.jump = [window](const QString &link) {
        if (window)
            jump(*window, link);
    };
    host.isPaneClosed = [links] {
        // A pane that is gone counts as closed.
        return !links || links->IsClosed();
    };
    host.closePane = [links] {
        if (links)
            links->Close();
    };
    host.toolHover = [window](platform::CommandTool *tool) {
        if (window)
            window->Dock_ToolHover(tool, tool ? 1 : 0);
    };
    host.help = [] {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
    };
    auto *form = new sidMMLinks(std::move(host));
    return form;
}

} // namespace

// The pane's form is looked up afresh on each call. The cast yields null for a pane without a form
// as well as for a form of another class.
sidMMLinks *Form(const frmMDI &mdi)
{
    platform::Pane *pane = mdi.Panes ? mdi.Panes->FindPane(LinksPaneId) : nullptr;
    return pane ? qobject_cast<sidMMLinks *>(pane->form()) : nullptr;
}

void ReserveMemoLink(frmMDI &mdi,
                     const QString &sTitel,
                     const QString &ZielArt,
                     const QString &sLink)
{
    platform::Pane *pane = mdi.Panes ? mdi.Panes->FindPane(LinksPaneId) : nullptr;
    if (!pane)
        return;
    sidMMLinks *form = Form(mdi);
    // Remembered before the form is made, because form is no longer null afterwards and the two
    // later first-time steps still need to know.
    const bool first = !form;
    if (first) {
        form = makeForm(mdi, *pane);
        platform::Icons::mapToTheme(u"QXLink"_s, u"insert-link"_s);
        pane->setWindowIcon(platform::Icons::picture(u"QXLink"_s));
        pane->attach(form);
    }
    form->AddEntry(sTitel, ZielArt, sLink);
    pane->Open();
    // Placed once open: a floating frame's border is known only then.
    if (first)
        place(*mdi.Panes, *pane);
    pane->Select();
    // The notice comes last, when the pane is already open and shows the new entry.
    if (first)
        explainFirstNote();
}

// The checks run from the element's type to the cell and then to the rights, so the user sees one
// warning at most. A missing memo or element gives false without a warning.
bool InsertInto(frmMemo *memo, const QString &sLink, const QString &sTitel)
{
    if (!memo || !memo->aktNode)
        return false;
    const int type = memo->aktNode.Picture;
    if (type != TextMemo && type != CalculationMemo) {
        warn(u"Memo Links can only be inserted in Text and Calculation Memos."_s,
             u"Please open a Text or Calculation Memo."_s);
        return false;
    }
    if (type == CalculationMemo) {
        const platform::grid::SpreadGrid &grid = *memo->calc().sprGrid;
        // Columns are accepted from 1 and rows from 0: column 1 with row 0 passes, column 0 is
        // refused.
        if (grid.activeCol() < 1 || grid.activeRow() < 0) {
            warn(u"Please select the desired Cell."_s, u"Execution is not possible."_s);
            return false;
        }
    }
    if (!memo->rEdit || (memo->NoAccess && !memo->NoAccess->isHidden())) {
        warn(u"You need write permissions for the Destination Memo."_s, u"Access denied!"_s);
        return false;
    }
    // Captured by reference, so the inserter may run only while Show is still running. It stays
    // false when the dialog never calls the inserter.
    bool inserted = false;
    // The memo window may close while the dialog is open; the inserter then reports false instead
    // of reaching into it.
    const QPointer<frmMemo> target(memo);
    const frmHyperlink::Inserter insert = [target, &inserted](const QString &sTyp,
                                                              const QString &link,
                                                              const QString &title,
                                                              bool isMemoLink) {
        inserted = target && target->LinkInsert(sTyp, link, title, isMemoLink);
        return inserted;
    };
    frmHyperlink::Show(u"LinkQXkit"_s, sLink, sTitel, insert, Global::MainWindow());
    return inserted;
}

// Elements other than text and calculation memos leave the focus where it is.
void FocusTarget(frmMemo *memo)
{
    if (!memo || !memo->aktNode)
        return;
    QWidget *editor = nullptr;
    if (memo->aktNode.Picture == CalculationMemo)
        editor = memo->calc().sprGrid;
    else if (memo->aktNode.Picture == TextMemo)
        editor = memo->rtfText;
    if (!editor)
        return;
    // A switched-off editor would pass the focus on to the next control, which would take the
    // keys meant for the memo.
    editor->setEnabled(true);
    // A floating pane is a window of its own: the memo's window comes to the front first.
    editor->window()->activateWindow();
    editor->setFocus();
}

} // namespace qx::MemoLinksPane
