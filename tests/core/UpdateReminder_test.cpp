/*
 * Calls UpdateReminder::Offer with a fixed date and prepared answers, then reads the settings it
 * left and the programs it tried to start. Dates are day numbers, and the tests place
 * LastUpdateCheck a number of days before day: at 30 days nothing is shown, at 31 the question
 * comes. Answers are queued before Offer, which returns only after its boxes are closed. Starting
 * the checker ends in the recorder of StartFixture, so the script in the program folder only has
 * to exist.
 */
#include "FakeMainWindow.h"
#include "StartFixture.h"

#include <core/Global.h>
#include <core/GlobalText.h>
#include <core/UpdateReminder.h>
#include <core/clsTaskMsgBox.h>

#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>

#include <QDateTime>
#include <QDialog>
#include <QFile>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class UpdateReminderTest : public test::StartFixture
{
protected:
    UpdateReminderTest()
    {
        // Set after the base constructor has run, whose ResetState would come too late otherwise.
        Global::TaskMsgBox = new clsTaskMsgBox;
        Global::UpdateFolder = env.root() + u"/upd"_s;
        test::writeFile(programFolder() + u"/lookout"_s, "#!/bin/sh\n");
        // In Qt's flags 0x7700 is read, write and execute for the owner and for the current user.
        QFile::setPermissions(programFolder() + u"/lookout"_s, QFile::Permissions(0x7700));
    }

    test::FakeMainWindow mainWindow;
    const QDate today{2026, 12, 19};
    // Computed from today, so it has to be declared after it.
    const int day = Global::DateToDayNumber(QDateTime(today, QTime(0, 0)));
    test::ProgramSettings programSettings;
};

} // namespace

TEST_F(UpdateReminderTest, AnswersWriteTheirSettings)
{
    // An invalid QVariant means the setting must not have been written. A last check of day - 23
    // makes the question due again at day + 8, as 31 days have then passed; a last check of day
    // puts it off to day + 31. Answer 40 leaves the date alone and writes UpdRemember instead.
    const struct
    {
        int answer; // 0: closed with the close button
        QVariant lastCheck, remember, aktUpdDir;
        int launches;
    } cases[] = {
            {10, day - 23, QVariant(), env.root() + u"/upd"_s, 1},
            {20, day - 23, QVariant(), QVariant(), 0},
            {30, day, QVariant(), QVariant(), 0},
            {40, day - 31, 0, QVariant(), 0},
            {0, day, QVariant(), QVariant(), 0},
    };
    for (const auto &c : cases) {
        // The settings outlive a round of the loop, so each case starts by putting them back.
        putSetting(u"LastUpdateCheck"_s, QString::number(day - 31), true);
        removeSetting(u"UpdRemember"_s);
        removeSetting(u"AktUpdDir"_s);
        startedPrograms.clear();
        test::MsgBoxAnswers answers;
        // 0 is no button: the dialog is rejected, as the close button would do.
        if (c.answer)
            answers.answer(c.answer);
        else
            answers.answerWith([](QDialog &dialog) { dialog.reject(); });
        UpdateReminder::Offer(today);
        ASSERT_EQ(answers.shown().size(), 1) << c.answer;
        EXPECT_EQ(answers.shown()[0].kind, u"taskdialog"_s);
        EXPECT_EQ(answers.shown()[0].title, u"Is your version still up-to-date?"_s);
        EXPECT_TRUE(answers.shown()[0].prompt.startsWith(
                u"Would you like to perform the automatic update check now?"_s));
        EXPECT_TRUE(answers.shown()[0].prompt.contains(u"For over one month"_s));
        EXPECT_EQ(setting(u"LastUpdateCheck"_s).toInt(), c.lastCheck.toInt()) << c.answer;
        // The setting reads back as the text "0"; the number in the table only tells written from
        // not written.
        EXPECT_EQ(setting(u"UpdRemember"_s), c.remember.isNull() ? QVariant() : u"0"_s) << c.answer;
        EXPECT_EQ(setting(u"AktUpdDir"_s), c.aktUpdDir) << c.answer;
        EXPECT_EQ(startedPrograms.size(), c.launches) << c.answer;
    }
}

TEST_F(UpdateReminderTest, CheckNowStartsTheUpdateChecker)
{
    putSetting(u"LastUpdateCheck"_s, QString::number(day - 40), true);
    test::MsgBoxAnswers answers;
    answers.answer(UpdateReminder::CheckNow);
    UpdateReminder::Offer(today);
    ASSERT_EQ(startedPrograms.size(), 1);
    // Compares the program and its first argument only; the recorded list also ends with the
    // working folder.
    EXPECT_EQ(startedPrograms[0].mid(0, 2),
              (QStringList{programFolder() + u"/lookout"_s, u"UpdStd"_s}));
}

TEST_F(UpdateReminderTest, CheckNowWithoutTheUpdateCheckerSaysSo)
{
    QFile::remove(programFolder() + u"/lookout"_s);
    putSetting(u"LastUpdateCheck"_s, QString::number(day - 40), true);
    test::MsgBoxAnswers answers;
    // Answers are used in the order they are queued: the first for the question, the second for
    // the message that follows it.
    answers.answer(UpdateReminder::CheckNow);
    answers.answer(1); // OK
    UpdateReminder::Offer(today);
    EXPECT_TRUE(startedPrograms.isEmpty());
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[1].title, u"Checking for updates is not possible."_s);
    EXPECT_TRUE(answers.shown()[1].prompt.contains(u"\"lookout\" is missing"_s));
}

TEST_F(UpdateReminderTest, NeverCheckedWritesTodayBeforeAsking)
{
    test::MsgBoxAnswers answers;
    answers.answerWith([this](QDialog &dialog) {
        // Read while the box is open: after Offer has returned, nothing would tell whether the
        // date was written before or after the answer.
        EXPECT_EQ(setting(u"LastUpdateCheck"_s).toInt(), day);
        dialog.reject();
    });
    UpdateReminder::Offer(today);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Stay up to date."_s);
    EXPECT_TRUE(answers.shown()[0].prompt.contains(u"You are starting Quillbox for the first"_s));
}

TEST_F(UpdateReminderTest, NotDueOrSwitchedOffShowsNothing)
{
    test::MsgBoxAnswers answers; // any box would fail the test
    // Exactly 30 days is the last day without a question.
    putSetting(u"LastUpdateCheck"_s, QString::number(day - 30), true);
    UpdateReminder::Offer(today);
    putSetting(u"LastUpdateCheck"_s, QString::number(day - 100), true);
    // 100 days would be long overdue, so only this setting keeps the second call silent.
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    UpdateReminder::Offer(today);
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_EQ(setting(u"LastUpdateCheck"_s).toInt(), day - 100);
}
