/*
 * Hands the collected fields and command links to the main window's task dialog and turns the
 * dialog's result into a link id or the default result. Callers set the fields and call
 * AddButtonText first, then Show, which empties this object before the dialog opens. The dialog is
 * borrowed by reference from the main window, so it is reset and filled anew for each showing.
 */
#include "clsTaskMsgBox.h"

#include <core/IMainWindow.h>

#include <platform/taskdialog/TaskDialog.h>

#include <QWidget>

namespace qx {

void clsTaskMsgBox::AddButtonText(quint8 ID, const QString &SmallText, const QString &BigText,
                                  bool IsDefaulButton)
{
    CommandLinks.append({ID, BigText, SmallText});
    if (IsDefaulButton)
        DefaultButton = ID;
}

int clsTaskMsgBox::Show()
{
    // The lowest id of a chosen link; anything below it means the dialog was closed.
    constexpr int FirstLinkId = 10;

    // Taken out before the main window is looked up, so the fields are reset even when nothing can
    // be shown, and code that fills this object while the dialog is open starts afresh.
    const clsTaskMsgBox shown = std::move(*this);
    *this = clsTaskMsgBox();
    IMainWindow *mainWindow = Global::MainWindowInterface();
    if (!mainWindow)
        return shown.DefaultReturnID;

    platform::TaskDialog &dialog = mainWindow->tskDlg();
    dialog.reset();
    dialog.setWindowTitle(shown.WindowTitle);
    for (const CommandLink &link : shown.CommandLinks)
        dialog.addCommandLink(link.ID, link.Text, link.Explanation);
    dialog.setDefaultCommandLink(shown.DefaultButton);

    if (!shown.ExpandedInformationText.isEmpty()) {
        // Both states of the expander show the same text.
        const QString expanderText = shown.ExpandedControlText.isEmpty()
                                         ? shown.CollapsedControlText
                                         : shown.ExpandedControlText;
        dialog.setExpandable(true);
        dialog.setCollapsedControlText(expanderText);
        dialog.setExpandedControlText(expanderText);
        dialog.setExpandedInformation(shown.ExpandedInformationText);
    }
    dialog.setDialogWidth(shown.DialogWidth);
    dialog.setMainInstruction(shown.MainInstructionText);
    dialog.setContent(shown.ContentText);
    dialog.setAllowCancellation(shown.AllowCancel);
    dialog.setMainIcon(shown.MainIcon);
    dialog.setFooterIcon(shown.FooterIcon);
    dialog.setFooter(shown.FooterText);

    Global::MainWindow()->activateWindow();
    const int result = dialog.showModal();
    // With the default fields a result of 2 becomes 0, while 11 is returned as it is.
    return result < FirstLinkId ? shown.DefaultReturnID : result;
}

} // namespace qx
