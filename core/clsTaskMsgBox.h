// A task dialog with command links, filled from plain fields and shown on the main window.
// Every showing resets the fields, so each use starts from the reset values.
#pragma once

#include <QList>
#include <QString>

namespace qx {

class clsTaskMsgBox final
{
public:
    QString WindowTitle = QStringLiteral("How do you want to continue?");
    quint8 DefaultButton = 10;     // id of the default command link
    quint8 DefaultReturnID = 0;    // the result when the dialog is closed without a choice
    QString MainInstructionText;
    QString ContentText;
    bool AllowCancel = true;
    QString FooterText;
    qint16 DialogWidth = 0;        // dialog units; 0 sizes automatically
    QString CollapsedControlText;
    QString ExpandedControlText;
    QString ExpandedInformationText;
    int MainIcon = 3;              // platform::TaskDialogIcon codes
    int FooterIcon = 4;

    // Appends a command link. Callers number links from 10: lower results mean "closed".
    void AddButtonText(quint8 ID, const QString &SmallText, const QString &BigText,
                       bool IsDefaulButton);

    // Shows the dialog modally and returns the chosen id, DefaultReturnID when it was closed
    // or could not be shown.
    int Show();

private:
    struct CommandLink
    {
        quint8 ID = 0;
        QString Text;          // the link's main line
        QString Explanation;   // the line below it
    };
    QList<CommandLink> CommandLinks;
};

} // namespace qx
