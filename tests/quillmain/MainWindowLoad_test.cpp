// What the main window's load prepares for the rest of the program, seen by a user: the message
// boxes' buttons, the memo window's font list, the recent databases, and the end of the program
// after a failed settings access.
#include <controls/msg.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalWindows.h>
#include <core/ProgramEnd.h>
#include <database/MemoSchema.h>
#include <database/RecentDatabases.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/registry/Registry.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

QStringList shownButtonTexts(const QDialog &dialog)
{
    QStringList texts;
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        if (button->isVisibleTo(&dialog) && !button->text().isEmpty())
            texts << button->text();
    return texts;
}

} // namespace

TEST(MainWindowLoad, MessageBoxesShowTheProgramsEnglishButtons)
{
    test::RunningProgram program({/*autoSave*/ false, {}, {}, {}});
    program.newTextMemo();
    program.typeText(u"Frage"_s);
    QStringList buttons;
    QString tickBox;
    program.answers().answerWith([&](QDialog &d) {
        buttons = shownButtonTexts(d);
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, AnswerNo));
    });
    program.clickNode(MemoSchema::RootID);
    for (const QString &expected : {u"&Yes"_s, u"&No"_s, u"Cancel"_s})
        EXPECT_TRUE(buttons.contains(expected)) << buttons.join(u", "_s).toStdString();
    for (const QString &german : {u"&Ja"_s, u"&Nein"_s, u"Abbrechen"_s})
        EXPECT_FALSE(buttons.contains(german)) << buttons.join(u", "_s).toStdString();
    // The question's tick box goes back to its usual text afterwards.
    EXPECT_EQ(program.mainWindow().msg().strCheck(), u"Don't show this message again"_s);
    EXPECT_EQ(program.mainWindow().msg().strMailSubject(), u"Quillbox Report"_s);
}

TEST(MainWindowLoad, TheFontBoxListsTheScreenFontsOrTheUsersOwnList)
{
    QTemporaryDir data;
    const QString dataFolder = data.path() + u'/';
    test::writeFile(dataFolder + u"Settings/System/UserFont.fcf"_s, "Zoë Serif\nDejaVu Sans\n");
    const struct
    {
        const char *name;
        QList<std::pair<QString, QVariant>> settings;
        std::function<QStringList()> expected;
    } cases[] = {
            {"every screen font by default", {}, [] { return Global::ScreenFonts(); }},
            {"the user's font file",
             {{u"UseAllFonts"_s, 0},
              {u"DBPath"_s, dataFolder},
              {u"SettingPath"_s, dataFolder + u"Settings/"_s}},
             [] { return QStringList{u"Zoë Serif"_s, u"DejaVu Sans"_s}; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::RunningProgram program({true, c.settings, {}, {}});
        const QStringList fonts = program.memoBars().tool(u"FontName"_s)->ComboItems();
        EXPECT_FALSE(fonts.isEmpty());
        EXPECT_EQ(fonts, c.expected());
    }
}

TEST(MainWindowLoad, TheOpenDropDownListsTheDatabasesOpenedMeanwhile)
{
    test::RunningProgram program;
    auto *button = qobject_cast<QToolButton *>(
            test::RunningProgram::toolButton(program.mainBars(), u"OpenPinMenu"_s));
    ASSERT_TRUE(button && button->defaultAction()->menu());
    QMenu *dropDown = button->defaultAction()->menu();
    dropDown->popup(button->mapToGlobal(QPoint(0, button->height())));
    QApplication::processEvents();
    const auto *list = dropDown->findChild<QListWidget *>(u"lstMenu"_s);
    ASSERT_TRUE(list);
    ASSERT_GE(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), RecentDatabases::DisplayName(program.databasePath()).trimmed());
    dropDown->hide();
}

TEST(MainWindowLoad, AFailedSettingsAccessEndsTheProgramUnlessTheUserCancelsItsClose)
{
    test::RunningProgram program;
    const QString memo = program.newTextMemo();
    program.typeText(u"Nicht verlieren"_s);
    const auto failingRead = [] {
        platform::registry::setFailureHook(
                [](platform::registry::Operation op, quint32, const QString &) {
                    return op == platform::registry::Operation::Read;
                });
        Global::ReadSetting(u"TreeFontName"_s, QString());
        platform::registry::setFailureHook({});
    };
    const auto acknowledge = [](QDialog &d) { d.accept(); };

    // The failure is told, the program closes, and the user cancels at the save question.
    program.answers().answerWith(acknowledge).answer(AnswerCancel);
    failingRead();
    EXPECT_TRUE(Global::ProgramEnding());
    QApplication::processEvents(); // the close runs from the event loop
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().at(0).title, u"Read Error 2"_s);
    EXPECT_TRUE(program.answers().shown().at(1).title.startsWith(u"Changes in "_s));
    EXPECT_TRUE(program.mainWindow().isVisible());
    EXPECT_FALSE(Global::ProgramEnding());

    // The next failure is told again and ends the program; this time the memo is saved.
    program.answers().answerWith(acknowledge).answer(AnswerYes);
    failingRead();
    QApplication::processEvents();
    ASSERT_EQ(program.answers().shown().size(), 4);
    EXPECT_EQ(program.answers().shown().at(2).title, u"Read Error 2"_s);
    EXPECT_FALSE(program.mainWindow().isVisible());
    EXPECT_EQ(program.storedText(memo), u"Nicht verlieren"_s);
}

// A settings file cut short by a crash (the machine-wide one, so that the user's own settings
// of the test stay): the start names it and what is wrong, and on Yes the program starts with
// the settings set aside, the damaged file kept whole beside them.
TEST(MainWindowLoad, ADamagedSettingsFileIsSetAsideOnTheUsersWord)
{
    const QByteArray damaged = "{ \"format\": \"quillbox-registry 1\", \"key\": {\"Sub";
    QString file;
    test::RunningProgram program(
            {},
            [&](const QString &) {
                file = platform::registry::storeFile(platform::registry::LocalMachine);
                test::writeFile(file, damaged);
            },
            [](test::MsgBoxAnswers &answers) { answers.answer(/*Yes*/ 6); });
    ASSERT_GE(program.answers().shown().size(), 1);
    const test::ShownBox &box = program.answers().shown().first();
    EXPECT_EQ(box.title, u"Damaged Settings File"_s);
    EXPECT_TRUE(box.prompt.contains(file)) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains(u"at byte"_s)) << box.prompt.toStdString();
    EXPECT_TRUE(program.mainWindow().isVisible());
    const QFileInfoList aside = QDir(QFileInfo(file).path())
                                        .entryInfoList({QFileInfo(file).fileName()
                                                        + u".damaged-*"_s});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(test::readFile(aside.first().filePath()), damaged);
    EXPECT_TRUE(platform::registry::storeDamage(platform::registry::LocalMachine).isEmpty());
}
