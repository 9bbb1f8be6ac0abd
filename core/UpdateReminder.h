// The reminder after start that offers the update check when the last one lies more than a
// month back, and what its four answers write.
#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace qx::UpdateReminder {

// Ids of the command links; any other result means the dialog was closed.
enum Answer { CheckNow = 10, AskInOneWeek = 20, AskInOneMonth = 30, DisableReminder = 40 };

struct Dialog
{
    QString WindowTitle;
    QString MainInstructionText;
    QString ContentText;
    QString FooterText;
};

// Step 13 of the start: the shared task dialog object.
void CreateTaskMsgBox();

// Offers the reminder when it is due (LastUpdateCheck more than 30 days before today and
// UpdRemember 1) and applies the answer.
void Offer(const QDate &today);

// Shows the reminder and gives the chosen id. The standard presenter fills and shows
// Global::TaskMsgBox; an empty presenter restores it.
using Presenter = std::function<int(const Dialog &dialog)>;
void SetPresenter(Presenter presenter);

} // namespace qx::UpdateReminder
