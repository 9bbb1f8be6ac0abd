/*
 * Asks the user now and then whether to check for updates, and acts on the button chosen. Two
 * settings carry the state from run to run: LastUpdateCheck, a day number, and UpdRemember, where
 * a value other than 1 silences the question. Offer leaves early, without writing a setting, if
 * the last check is recent, the reminder is off or there is no message box. Otherwise the answer
 * decides which day is stored, and with it when the question returns.
 */
#include "UpdateReminder.h"
#include "Global.h"
#include "GlobalCompanions.h"
#include "GlobalSettings.h"
#include "GlobalText.h"
#include "clsTaskMsgBox.h"

#include <platform/runtime/VBConvert.h>

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace qx::UpdateReminder {

namespace {

int settingNumber(const QString &key, const QVariant &defaultValue)
{
    // The setting is read as text and converted, so a LastUpdateCheck that was never written comes
    // out as 0, which Offer takes for the first start.
    return int(platform::vb::Val(Global::ReadSetting(key, defaultValue).toString()));
}

void writeNumber(const QString &key, int value)
{
    Global::WriteSetting(key, QString::number(value), /*isNumber*/ true);
}

} // namespace

void Offer(const QDate &today)
{
    const int day = Global::DateToDayNumber(QDateTime(today, QTime(0, 0)));
    const int lastCheck = settingNumber(u"LastUpdateCheck"_s, QString());
    // On day 45000 a stored 44970 keeps quiet and 44969 lets the question through.
    if (lastCheck >= day - 30)
        return;
    if (settingNumber(u"UpdRemember"_s, 1) != 1)
        return;

    if (!Global::TaskMsgBox)
        return;
    clsTaskMsgBox &dialog = *Global::TaskMsgBox;
    if (lastCheck != 0) {
        dialog.WindowTitle = u"Is your version still up-to-date?"_s;
        dialog.ContentText = u"For over one month, there has not been a check whether a new "
                             "version of Quillbox exists. You can keep Quillbox up-to-date by "
                             "executing the automatic update check now."_s;
    } else {
        // Written before the dialog opens, so the next start is no longer taken for the first one,
        // even if the program ends while the question shows.
        writeNumber(u"LastUpdateCheck"_s, day);
        dialog.WindowTitle = u"Stay up to date."_s;
        dialog.ContentText = u"You are starting Quillbox for the first time. Now, you can "
                             "verify that you are using the latest version. If not, Quillbox "
                             "is able to run an update via the Internet automatically."_s;
    }
    dialog.MainInstructionText = u"Would you like to perform the automatic update check now?"_s;
    dialog.FooterText = u"To check for updates, you need an Internet connection."_s;

    dialog.AddButtonText(CheckNow, u"Yes, start the check for updates now."_s, {}, true);
    dialog.AddButtonText(AskInOneWeek, u"Ask again in one week"_s, {}, false);
    dialog.AddButtonText(AskInOneMonth, u"Ask again in one month"_s, {}, false);
    dialog.AddButtonText(DisableReminder, u"Disable this Reminder Message"_s, {}, false);

    switch (dialog.Show()) {
    case CheckNow:
        // The folder setting is brought up to date before the check starts, and written only if it
        // differs.
        if (Global::ReadSetting(u"AktUpdDir"_s, QString()).toString() != Global::UpdateFolder)
            Global::WriteSetting(u"AktUpdDir"_s, Global::UpdateFolder);
        Global::StartUpdateCheck();
        // A week later it is more than 30 days back again.
        writeNumber(u"LastUpdateCheck"_s, day - 23);
        break;
    case AskInOneWeek:
        // Backdating shortens the wait: day 45000 stores 44977, and the limit of 30 days is passed
        // from day 45008 on.
        writeNumber(u"LastUpdateCheck"_s, day - 23);
        break;
    case DisableReminder:
        writeNumber(u"UpdRemember"_s, 0);
        break;
    // Takes AskInOneMonth and every result without a case of its own; storing today's 45000 brings
    // the question back from day 45031 on.
    default:
        writeNumber(u"LastUpdateCheck"_s, day);
        break;
    }
}

} // namespace qx::UpdateReminder
