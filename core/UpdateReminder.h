// The reminder after start that offers the update check when the last one lies more than a
// month back, and what its four answers write.
#pragma once

#include <QDate>
#include <QString>

namespace qx::UpdateReminder {

// Ids of the command links; any other result means the dialog was closed.
enum Answer { CheckNow = 10, AskInOneWeek = 20, AskInOneMonth = 30, DisableReminder = 40 };

// Offers the reminder through Global::TaskMsgBox when it is due (LastUpdateCheck more than
// 30 days before today and UpdRemember 1) and applies the answer.
void Offer(const QDate &today);

} // namespace qx::UpdateReminder
