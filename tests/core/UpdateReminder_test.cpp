#include "StartFixture.h"

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalText.h>
#include <core/UpdateReminder.h>

#include <QDateTime>
#include <QFile>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class UpdateReminderTest : public test::StartFixture
{
protected:
    UpdateReminderTest()
    {
        Global::Settings = new cRegSettings;
        Global::Settings->setAppName(u"Quillbox4"_s);
        Global::Settings->setRootHKey(HKY_CURRENT_USER);
        Global::Settings->setDefaultPath(u"SOFTWARE\\Tarnwell\\Quillbox4"_s);
        Global::UpdateFolder = env.root() + u"/upd"_s;
        writeFile(programFolder() + u"/lookout"_s, "#!/bin/sh\n");
        QFile::setPermissions(programFolder() + u"/lookout"_s, QFile::Permissions(0x7700));
    }

    void answerWith(int id)
    {
        UpdateReminder::SetPresenter([this, id](const UpdateReminder::Dialog &dialog) {
            shown = dialog;
            ++shownCount;
            return id;
        });
    }

    const QDate today{2026, 12, 19};
    const int day = Global::DateToDayNumber(QDateTime(today, QTime(0, 0)));
    UpdateReminder::Dialog shown;
    int shownCount = 0;
};

} // namespace

TEST_F(UpdateReminderTest, AnswersWriteTheirSettings)
{
    const struct
    {
        int answer;
        QVariant lastCheck, remember, aktUpdDir;
        int launches;
    } cases[] = {
            {10, day - 23, QVariant(), env.root() + u"/upd"_s, 1},
            {20, day - 23, QVariant(), QVariant(), 0},
            {30, day, QVariant(), QVariant(), 0},
            {40, day - 31, 0, QVariant(), 0},
            {2, day, QVariant(), QVariant(), 0}, // closed with the close button
    };
    for (const auto &c : cases) {
        putSetting(u"LastUpdateCheck"_s, QString::number(day - 31), true);
        removeSetting(u"UpdRemember"_s);
        removeSetting(u"AktUpdDir"_s);
        startedPrograms.clear();
        answerWith(c.answer);
        UpdateReminder::Offer(today);
        EXPECT_EQ(setting(u"LastUpdateCheck"_s).toInt(), c.lastCheck.toInt()) << c.answer;
        EXPECT_EQ(setting(u"UpdRemember"_s), c.remember.isNull() ? QVariant() : u"0"_s)
                << c.answer;
        EXPECT_EQ(setting(u"AktUpdDir"_s), c.aktUpdDir) << c.answer;
        EXPECT_EQ(startedPrograms.size(), c.launches) << c.answer;
    }
    EXPECT_EQ(shown.WindowTitle, u"Is your version still up-to-date?"_s);
    EXPECT_EQ(shown.MainInstructionText,
              u"Would you like to perform the automatic update check now?"_s);
    EXPECT_EQ(shown.FooterText, u"To check for updates, you need an Internet connection."_s);
}

TEST_F(UpdateReminderTest, CheckNowStartsTheUpdateChecker)
{
    putSetting(u"LastUpdateCheck"_s, QString::number(day - 40), true);
    answerWith(UpdateReminder::CheckNow);
    UpdateReminder::Offer(today);
    ASSERT_EQ(startedPrograms.size(), 1);
    EXPECT_EQ(startedPrograms[0].mid(0, 2),
              (QStringList{programFolder() + u"/lookout"_s, u"UpdStd"_s}));
}

TEST_F(UpdateReminderTest, NeverCheckedWritesTodayBeforeAsking)
{
    UpdateReminder::SetPresenter([this](const UpdateReminder::Dialog &dialog) {
        shown = dialog;
        EXPECT_EQ(setting(u"LastUpdateCheck"_s).toInt(), day);
        return 0;
    });
    UpdateReminder::Offer(today);
    EXPECT_EQ(shown.WindowTitle, u"Stay up to date."_s);
    EXPECT_TRUE(shown.ContentText.startsWith(u"You are starting Quillbox for the first time."_s));
}

TEST_F(UpdateReminderTest, NotDueOrSwitchedOffShowsNothing)
{
    answerWith(UpdateReminder::CheckNow);
    putSetting(u"LastUpdateCheck"_s, QString::number(day - 30), true);
    UpdateReminder::Offer(today);
    putSetting(u"LastUpdateCheck"_s, QString::number(day - 100), true);
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    UpdateReminder::Offer(today);
    EXPECT_EQ(shownCount, 0);
    EXPECT_EQ(setting(u"LastUpdateCheck"_s).toInt(), day - 100);
}
