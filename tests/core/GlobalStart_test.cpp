/*
 * Runs the program start inside the test process and checks the settings, folders, messages and
 * global values it leaves behind. Most tests first put settings and files in place, because
 * Global::Main reads them while it runs, and then compare the static members of Global, the stored
 * settings and the data folder with what is expected. The order of start-up steps is read from the
 * list of recorded calls, and message boxes are answered by a MsgBoxAnswers object that must be
 * prepared before the start. Reading the start argument and deriving the date formats are also
 * tested by direct calls, without a full start.
 */
#include "StartFixture.h"

#include <support/MsgBoxAnswers.h>

#include <QDialog>

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalStart.h>
#include <core/GlobalStyling.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class GlobalStartTest : public test::StartFixture
{};

} // namespace

TEST_F(GlobalStartTest, StartArgumentLosesQuotesAndReadsMemoLinkFiles)
{
    const QString link = u"L|/home/u/Notes.qxr|1|{0A1B2C3D-0000-1111-2222-333344445555}|0"_s;
    // The line end is written on purpose: the expected argument is the bare link, so the trailing
    // CR and LF have to be dropped on reading.
    test::writeFile(env.root() + u"/Link.qxkit"_s, link.toUtf8() + "\r\n");
    test::writeFile(env.root() + u"/Upper.QXKIT"_s, link.toUtf8());
    // A path split at its blank is joined again, so "/home/u/My" and "Notes.qxr" give "/home/u/My
    // Notes.qxr". Outer quotes go, the link extension is matched in either case and quoted too,
    // and no argument or a missing link file gives an empty string.
    const struct
    {
        QStringList arguments;
        QString expected;
    } cases[] = {
            {{u"\"/home/u/My Notes.qxr\""_s}, u"/home/u/My Notes.qxr"_s},
            {{u"/home/u/My"_s, u"Notes.qxr"_s}, u"/home/u/My Notes.qxr"_s},
            {{u"/tray"_s}, u"/tray"_s},
            {{}, QString()},
            {{env.root() + u"/Link.qxkit"_s}, link},
            {{u"\""_s + env.root() + u"/Upper.QXKIT\""_s}, link},
            {{env.root() + u"/Missing.qxkit"_s}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Global::StartArgumentFrom(c.arguments), c.expected)
                << qPrintable(c.arguments.join(u' '));
}

// A link file that cannot be used used to give an empty argument without a word.
TEST_F(GlobalStartTest, UnusableLinkFilesAreRefusedWithTheirReason)
{
    const QString guid = u"{0A1B2C3D-0000-1111-2222-333344445555}"_s;
    // The cases separate the stages of checking. Kaputt.qxkit is accepted as a link but fails on
    // its fourth field, which is no GUID. Riesig.qxkit holds 102400 letters and no link either,
    // yet its reason is the size, so the size decides before the content does.
    const struct
    {
        const char *name;
        QByteArray content;
        QString reason; // empty: the link is taken
    } cases[] = {
            {"Gut.qxkit", "L|M/home/u/N.qxr|" + guid.toUtf8() + "|" + guid.toUtf8() + "||\r\n", {}},
            {"Leer.qxkit", "", u"holds no memo link"_s},
            {"Text.qxkit", "Liebe Grüße, Jürgen", u"holds no memo link"_s},
            {"Pfad.qxkit", "/home/u/Notizen.qxr", u"holds no memo link"_s},
            {"Kaputt.qxkit", "L|M/home/u/N.qxr|1|DROP TABLE Memos|", u"element id is no GUID"_s},
            {"Riesig.qxkit", QByteArray(100 * 1024, 'L'), u"too large"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = env.root() + u"/"_s + QString::fromUtf8(c.name);
        test::writeFile(path, c.content);
        QString refusal;
        const QString argument = Global::StartArgumentFrom({path}, &refusal);
        if (c.reason.isEmpty()) {
            // A link that is taken comes back as the file's content without the line end, and the
            // refusal stays empty.
            EXPECT_EQ(argument, QString::fromUtf8(c.content).trimmed());
            EXPECT_TRUE(refusal.isEmpty());
        } else {
            EXPECT_TRUE(argument.isEmpty());
            EXPECT_TRUE(refusal.contains(c.reason)) << refusal.toStdString();
            // The path closes the message, so the user can tell which file was refused.
            EXPECT_TRUE(refusal.endsWith(path));
        }
    }
    // A file that does not exist gives the same empty argument as a refused one; the refusal text
    // tells the two apart.
    QString refusal;
    EXPECT_TRUE(Global::StartArgumentFrom({env.root() + u"/Fehlt.qxkit"_s}, &refusal).isEmpty());
    EXPECT_TRUE(refusal.startsWith(u"The memo link file cannot be read:"_s));
}

TEST_F(GlobalStartTest, RefusedLinkFileIsToldBeforeTheMainWindowShows)
{
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    const QString path = env.root() + u"/Kaputt.qxkit"_s;
    test::writeFile(path, "kein Link");
    test::MsgBoxAnswers answers;
    // The handler runs while the box is open, so an empty call list at that moment proves that the
    // message comes before any recorded step such as AboutInit or Load.
    answers.answerWith([&](QDialog &box) {
        EXPECT_TRUE(calls.isEmpty()) << "no main window yet";
        test::MsgBoxAnswers::clickResult(box, 1);
    });
    // A refused link does not stop the start: the main window still comes up, with an empty start
    // argument.
    ASSERT_EQ(Global::Main({path}), Global::StartEnd::MainWindowRunning);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Memo link"_s);
    EXPECT_TRUE(Global::StartArgument.isEmpty());
}

TEST_F(GlobalStartTest, RegionalFormatsDecideDateOrderAndClock)
{
    const struct
    {
        QLocale locale;
        // cDateTime uses the percent placeholders of strftime. The other patterns write minutes as
        // nn, because mm already stands for the month.
        QString date, longDateTime, time, cDateTime, shortDateTime;
    } cases[] = {
            {QLocale(QLocale::German, QLocale::Germany),
             u"dd.mm.yyyy"_s,
             u"ddd, d. mmmm yy · hh:nn"_s,
             u"hh:nn:ss"_s,
             u"%d.%m.%y %H:%M"_s,
             u"ddd, dd.mm.yy hh:nn"_s},
            {QLocale(QLocale::English, QLocale::UnitedKingdom),
             u"dd/mm/yyyy"_s,
             u"ddd, d mmmm, yy · hh:nn"_s,
             u"hh:nn:ss"_s,
             u"%d/%m/%y %H:%M"_s,
             u"ddd, dd/mm/yy hh:nn"_s},
            {QLocale(QLocale::English, QLocale::UnitedStates),
             u"mm/dd/yyyy"_s,
             u"ddd, mmmm d, yy · hh:nn AM/PM"_s,
             u"hh:nn:ss AM/PM"_s,
             u"%m/%d/%y %I:%M %p"_s,
             u"ddd, mm/dd/yy hh:nn AM/PM"_s},
    };
    for (const auto &c : cases) {
        // The sample keeps its parts apart: 19 cannot be a month, day, month, year, hour and
        // minute all differ, and 15:04 reads differently on a 12-hour and a 24-hour clock.
        Global::SetDateTimeFormats(c.locale, QDateTime(QDate(2026, 12, 19), QTime(15, 4)));
        const QString name = c.locale.name();
        EXPECT_EQ(Global::DateFormat, c.date) << qPrintable(name);
        EXPECT_EQ(Global::LongDateTimeFormat, c.longDateTime) << qPrintable(name);
        EXPECT_EQ(Global::TimeFormat, c.time) << qPrintable(name);
        EXPECT_EQ(Global::CDateTimeFormat, c.cDateTime) << qPrintable(name);
        EXPECT_EQ(Global::ShortDateTimeFormat, c.shortDateTime) << qPrintable(name);
    }
    // The raw literal holds one real backslash, while the quote and the CR, LF and tab come from
    // escapes in the second literal. The order of the characters counts in this comparison.
    EXPECT_EQ(Global::InvalidFileNameChars, uR"(\/:?<>*|)"_s + QChar(24) + u"\"\r\n\t"_s);
}

TEST_F(GlobalStartTest, FirstRunBuildsTheDataFolderTreeAndListsTheExample)
{
    // No DBPath is stored here, so the start has to choose the data folder itself and write its
    // choice back to the settings.
    provideExampleFiles();
    ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);

    const QString data = dataFolder();
    EXPECT_EQ(Global::DBPath, data);
    EXPECT_EQ(Global::SettingPath, data + u"Settings/"_s);
    for (const QString &folder : {u"Settings/System/Upd/res"_s, u"Settings/Templates/Samples"_s})
        EXPECT_TRUE(QFileInfo(data + folder).isDir()) << qPrintable(folder);
    EXPECT_EQ(test::readFile(data + u"ExampleDatabase.qxr"_s), "example database");
    EXPECT_EQ(test::readFile(data + u"Settings/Templates/Samples/Example Template.qxv"_s),
              "template");
    EXPECT_EQ(test::readFile(data
                             + u"Settings/Templates/Samples/Example for a Data Entry Form.qxv"_s),
              "form template");
    EXPECT_EQ(setting(u"DBPath"_s), data);
    EXPECT_EQ(setting(u"SettingPath"_s), data + u"Settings/"_s);
    EXPECT_EQ(setting(u"VorlPath"_s), data + u"Settings/Templates/"_s);
    // An entry in the list of recent files is the path followed by a bar and a flag, here "|1".
    EXPECT_EQ(setting(u"FileMRU1"_s), data + u"ExampleDatabase.qxr|1"_s);
    EXPECT_EQ(Global::UpdateFolder, data + u"Settings/System/Upd"_s);
    EXPECT_FALSE(Global::TempFolder.isEmpty());
    EXPECT_EQ(Global::VorlPath, data + u"Settings/Templates/"_s);
}

TEST_F(GlobalStartTest, MissingSettingsFolderKeepsTheDataFolderAndTheUsersExample)
{
    provideExampleFiles();
    const QString own = env.root() + u"/Own data/"_s;
    // This file has the same name as the example that the start would otherwise copy in, so its
    // text shows whether the user's data was overwritten.
    test::writeFile(own + u"ExampleDatabase.qxr"_s, "the user's memos");
    putSetting(u"DBPath"_s, own);
    // This folder is not created, which makes the start rebuild the settings tree under the stored
    // data folder.
    putSetting(u"SettingPath"_s, own + u"Deleted settings/"_s);
    putSetting(u"FileMRU1"_s, own + u"Work.qxr|1"_s);

    ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);

    EXPECT_EQ(Global::DBPath, own);
    EXPECT_EQ(test::readFile(own + u"ExampleDatabase.qxr"_s), "the user's memos");
    EXPECT_TRUE(QFileInfo(own + u"Settings/Templates/Samples"_s).isDir());
    EXPECT_EQ(setting(u"SettingPath"_s), own + u"Settings/"_s);
    // The folder read at start stays for this run, the setting serves the next.
    EXPECT_EQ(Global::SettingPath, own + u"Deleted settings/"_s);
    // The user's own entry stays first; the example is not put in its place as it is on a first
    // run.
    EXPECT_EQ(setting(u"FileMRU1"_s), own + u"Work.qxr|1"_s);
    // The default data folder must not appear beside the user's own one.
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
}

TEST_F(GlobalStartTest, NormalStartShowsSplashAndWindowTrayStartNeither)
{
    // The switch is matched with its case: "/tray" loads without showing the window and adds the
    // SystemTray step, while "/TRAY" goes through the same calls as a start without arguments.
    const struct
    {
        QStringList arguments;
        QStringList expected;
    } cases[] = {
            {{}, {u"AboutInit 0"_s, u"Load 1"_s, u"AboutUnload"_s}},
            {{u"/tray"_s}, {u"AboutInit 2"_s, u"Load 0"_s, u"SystemTray 1"_s, u"AboutUnload"_s}},
            {{u"/TRAY"_s}, {u"AboutInit 0"_s, u"Load 1"_s, u"AboutUnload"_s}},
    };
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    for (const auto &c : cases) {
        // Main runs three times in one process and the fixture's list keeps growing, so it is
        // emptied before each run.
        calls.clear();
        ASSERT_EQ(Global::Main(c.arguments), Global::StartEnd::MainWindowRunning);
        EXPECT_EQ(calls, c.expected) << qPrintable(c.arguments.join(u' '));
    }
}

TEST_F(GlobalStartTest, SplashSettingOffKeepsTheSplashOffScreen)
{
    putSetting(u"SplashScrn"_s, u"0"_s, true);
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
    // value(0) gives an empty string when nothing was recorded, so a missing call fails the
    // comparison instead of stopping the program. The expected 2 is what the tray start passes as
    // well.
    EXPECT_EQ(calls.value(0), u"AboutInit 2"_s);
}

TEST_F(GlobalStartTest, ProgramSettingsAreLoadedWithTheirDefaults)
{
    putSetting(u"StdFontSizeCode"_s, u"12"_s);
    putSetting(u"MSelTxt"_s, u"0"_s, true);
    putSetting(u"UseTrash"_s, u"0"_s, true);
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
    EXPECT_EQ(Global::StdFontNames[0], u"Arial"_s);
    EXPECT_EQ(Global::StdFontNames[2], u"Courier New"_s);
    // StdFontSizeCode lands in slot 2, beside the Courier New name. The default titles use other
    // slots: there the code memo has index 4.
    EXPECT_EQ(Global::StdFontSizes[2], 12);
    EXPECT_EQ(Global::MScrBarPosTxt, 1);
    EXPECT_EQ(Global::MSelTxt, 0);
    EXPECT_EQ(Global::MaxMRUs, 4);
    EXPECT_TRUE(Global::AutoSave);
    EXPECT_FALSE(Global::UseTrash);
    EXPECT_EQ(GlobalStyling::DesignStyle, 7);
    EXPECT_EQ(Global::AttH, 86);
    EXPECT_EQ(Global::DefTitles[0], u"%Auto-title%"_s);
    EXPECT_EQ(Global::DefTitles[4], u"New Code Memo"_s);
    EXPECT_EQ(Global::StorageFormat, 3);
}

TEST_F(GlobalStartTest, UnconvertibleSettingEndsTheLoadingWithLaterValuesUnset)
{
    // "many" cannot become a number. Loading stops at this value, so MaxMRUs is 0 and not its
    // default 4, and CodeSyntax, which is read later, stays empty, yet the start still ends with a
    // running main window.
    putSetting(u"MaxMRUs"_s, u"many"_s);
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
    EXPECT_EQ(Global::StdFontNames[0], u"Arial"_s); // read before the failing one
    EXPECT_EQ(Global::MaxMRUs, 0);
    EXPECT_TRUE(Global::CodeSyntax.isEmpty());
    // The failure is reported although the main window does not exist yet.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.shown()[0].title.startsWith(u"Error "_s))
            << answers.shown()[0].title.toStdString();
}

TEST_F(GlobalStartTest, MemoDocumentArgumentWarnsAfterStart)
{
    putSetting(u"UpdRemember"_s, u"0"_s, true);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    // The extension is in capitals, so the warning also shows that it is recognised without regard
    // to case.
    ASSERT_EQ(Global::Main({u"/home/u/Import.QXO"_s}), Global::StartEnd::MainWindowRunning);
    // The document count is the last recorded step, which places the handling of the argument
    // after the main window was loaded.
    EXPECT_EQ(calls.last(), u"DocumentCount"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Memo Document import errors."_s);
}
