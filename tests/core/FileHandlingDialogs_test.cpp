/*
 * Drives file choice, folder choice, shortcuts and the opening of files with nobody at the screen.
 * A test first calls choose, which installs an answerer; each modal file dialog then runs through
 * it, is recorded in seen and gets accepted or cancelled. Message boxes are answered by button
 * number through MsgBoxAnswers, which has to exist before the call that shows one. The tests
 * compare the returned path with the recorded dialogs, the stored settings, the files on disk and
 * the programs started.
 */
#include "FakeMainWindow.h"
#include "StartFixture.h"

#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalStart.h>

#include <platform/runtime/ModalWait.h>
#include <platform/shell/ShellExecute.h>
#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QFile>
#include <QTest>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

// What a dialog showed at the moment it was answered, before any file was selected in it. The
// values are copies, so they stay readable after the dialog is gone.
struct SeenDialog
{
    QString folder;
    QString fileName;
    bool confirmsOverwrite = false;
    QString title;
};

// Gives each test two folders, A and B, and an empty record of dialogs. Remembered dialog folders
// are shared by the whole process, so they are dropped before and after each test; otherwise the
// order of the tests would decide where a dialog starts.
class FileDialogTest : public test::StartFixture
{
protected:
    FileDialogTest()
    {
        Global::SetDateTimeFormats(QLocale::c(), QDateTime::currentDateTime());
        FileHandling::ForgetDialogFolders();
        // Both folders keep their trailing slash: file names are appended directly, and the
        // recorded folders are compared in the same form.
        folderA = env.root() + u"/A/"_s;
        folderB = env.root() + u"/B/"_s;
        QDir().mkpath(folderA);
        QDir().mkpath(folderB);
    }
    ~FileDialogTest() override
    {
        // The answerer installed by choose holds a pointer to this fixture and must not outlive
        // it.
        platform::ModalWait::SetAnswerer({});
        FileHandling::ForgetDialogFolders();
    }

    // Answers every dialog: files to choose (none: cancel), and what it showed.
    void choose(QStringList files)
    {
        // The file list is captured by value because the answerer runs long after choose has
        // returned.
        platform::ModalWait::SetAnswerer([this, files](QDialog &dialog, const QString &) {
            // The cast is unchecked, so this answerer suits only calls that open a QFileDialog.
            auto &fileDialog = static_cast<QFileDialog &>(dialog);
            SeenDialog s;
            s.folder = fileDialog.directory().absolutePath() + u'/';
            // This field exists only in the dialog drawn by Qt itself, so the dialog under test
            // must not be a native one.
            s.fileName = fileDialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->text();
            s.confirmsOverwrite = !fileDialog.testOption(QFileDialog::DontConfirmOverwrite);
            s.title = fileDialog.windowTitle();
            seen << s;
            if (files.isEmpty()) {
                dialog.reject();
                return;
            }
            QStringList quoted;
            for (const QString &file : files)
                quoted << u'"' + file + u'"';
            // Several names go in as one text, each in quotes and parted by a space, so a name
            // that holds a space or a bar stays one name.
            fileDialog.selectFile(files.size() == 1 ? files.first() : quoted.join(u' '));
            // Calling done directly goes around the dialog's own accept, which would check the
            // files and ask about overwriting. That is why a test can choose a first.csv that was
            // never written.
            dialog.done(QDialog::Accepted);
        });
    }

    QString folderA, folderB;
    // In the order the dialogs opened. A second choose replaces the answer but does not clear this
    // list, so later indexes count on from the earlier dialogs.
    QList<SeenDialog> seen;
    test::ProgramSettings programSettings;
};

} // namespace

TEST_F(FileDialogTest, ExportDialogStartsWhereTheLastAcceptedOneEnded)
{
    putSetting(u"ExpPfad"_s, folderB);
    choose({folderA + u"first.csv"_s});
    EXPECT_EQ(FileHandling::ShowFileDialog(
                      false, u"<LastExpPfad>"_s, u"first"_s, u"Export"_s, u"CSV|*.csv"_s, 1, false),
              folderA + u"first.csv"_s);
    FileHandling::ShowFileDialog(false, u"<LastExpPfad>"_s, {}, u"Export"_s, {}, 1, false);
    // Import and export remember their folders separately: the export accepted in A must not move
    // the import dialog there.
    FileHandling::ShowFileDialog(false, u"<LastImpPfad>"_s, {}, u"Import"_s, {}, 1, false);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].folder, folderB);
    EXPECT_EQ(seen[1].folder, folderA);
    EXPECT_EQ(seen[2].folder, QDir::homePath() + u'/'); // no ImpPfad: the home folder
}

TEST_F(FileDialogTest, CancelledDialogRemembersNothing)
{
    putSetting(u"ExpPfad"_s, folderB);
    choose({});
    EXPECT_EQ(FileHandling::ShowFileDialog(false, u"<LastExpPfad>"_s, {}, u"Export"_s, {}, 1, false),
              QString());
    // The second dialog is the real check: it starts from the ExpPfad setting again because the
    // cancelled one left nothing behind.
    FileHandling::ShowFileDialog(false, u"<LastExpPfad>"_s, {}, u"Export"_s, {}, 1, false);
    EXPECT_EQ(seen[1].folder, folderB);
}

TEST_F(FileDialogTest, OnlyTheNewDatabaseDialogSkipsTheOverwriteQuestion)
{
    choose({});
    // The two calls differ only in their title, so the title decides whether overwriting is
    // confirmed. Cancelling is enough here, since the dialog is recorded before it is answered.
    FileHandling::ShowFileDialog(false, folderA, {}, u"Create new Memo Database"_s, {}, 1, false);
    FileHandling::ShowFileDialog(false, folderA, {}, u"Save As"_s, {}, 1, false);
    EXPECT_FALSE(seen[0].confirmsOverwrite);
    EXPECT_TRUE(seen[1].confirmsOverwrite);
}

TEST_F(FileDialogTest, DefaultNameLosesCharactersFileNamesCannotHold)
{
    choose({});
    FileHandling::ShowFileDialog(false, folderA, u"Notes: what? now"_s, u"Save"_s, {}, 1, false);
    // The colon and the question mark are dropped, not replaced, and the spaces around them stay.
    EXPECT_EQ(seen[0].fileName, u"Notes what now"_s);
}

TEST_F(FileDialogTest, ChoosingSeveralFilesKeepsNamesWithABarWhole)
{
    test::writeFile(folderA + u"a|b.txt"_s, "1");
    test::writeFile(folderA + u"two.txt"_s, "2");
    choose({u"a|b.txt"_s, u"two.txt"_s});
    // The result is a list, so the bar in "a|b.txt" cannot be mistaken for a separator as it could
    // in the joined text of ShowFileDialog. The filter parts are divided by a null character here,
    // which the _s literal keeps.
    EXPECT_EQ(FileHandling::ShowOpenFilesDialog(folderA, u"Open"_s, u"Text\0*.txt"_s, 1),
              (QStringList{folderA + u"a|b.txt"_s, folderA + u"two.txt"_s}));
    choose({});
    EXPECT_TRUE(FileHandling::ShowOpenFilesDialog(folderA, u"Open"_s, {}, 1).isEmpty());
}

// Direct transfers hand a temporary file over and remove it: without a program for it the
// message names its type and promises no file.
TEST_F(FileDialogTest, ATemporaryFileNoProgramOpensIsGoneAndItsTypeIsSaid)
{
    test::FakeMainWindow mainWindow;
    Global::TempFolder = env.root() + u"/tmp/"_s;
    QDir().mkpath(Global::TempFolder);
    const QString transfer = Global::TempFolder + u"Tabelle.xlsx"_s;
    test::writeFile(transfer, "PK");
    test::MsgBoxAnswers answers;
    answers.answer(1);
    FileHandling::ShellRunTemporaryFile(transfer);
    // The message may arrive after the call has returned, so events are processed for up to 5000
    // ms until it is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.shown().isEmpty(); }, 5000));
    EXPECT_EQ(answers.shown()[0].title, u"Error during file access"_s);
    EXPECT_EQ(answers.shown()[0].prompt,
              u"No program on this computer opens files of the type \".xlsx\"."_s);
    EXPECT_FALSE(QFile::exists(transfer));
}

TEST_F(FileDialogTest, MultipleSelectionEndsEveryNameWithABar)
{
    test::writeFile(folderA + u"one.txt"_s, "1");
    test::writeFile(folderA + u"two.txt"_s, "2");
    choose({u"one.txt"_s, u"two.txt"_s});
    // The last name ends with a bar too, so a loop that cuts after each bar reaches both names
    // without a special case. The names were typed without a path and come back with the dialog's
    // folder in front.
    EXPECT_EQ(FileHandling::ShowFileDialog(true, folderA, {}, u"Open"_s, u"Text\0*.txt"_s, 1, true),
              folderA + u"one.txt|"_s + folderA + u"two.txt|"_s);
}

TEST_F(FileDialogTest, ChooseFolderAddsTheSeparatorOnlyWhenAccepted)
{
    const QString initial = env.root() + u"/A"_s;
    choose({});
    // Cancelling gives back the initial folder unchanged, not an empty text. Only the added slash
    // tells an accepted choice of the same folder from a cancelled one.
    EXPECT_EQ(FileHandling::ChooseFolder(u"Please select Folder..."_s, initial, false), initial);
    choose({initial});
    EXPECT_EQ(FileHandling::ChooseFolder(u"Please select Folder..."_s, initial, false),
              initial + u'/');
}

TEST_F(FileDialogTest, ShortcutGetsItsExtensionOnceAndRemembersItsFolder)
{
    const struct
    {
        // The check for an existing extension ignores case: "Memo" gains ".desktop", while
        // "Memo2.DESKTOP" stays as typed.
        QString typed, saved;
    } cases[] = {{u"Memo"_s, u"Memo.desktop"_s}, {u"Memo2.DESKTOP"_s, u"Memo2.DESKTOP"_s}};
    for (const auto &c : cases) {
        choose({folderA + c.typed});
        EXPECT_TRUE(FileHandling::CreateShortcut(u"Memo"_s,
                                                 u"L|/x.qxr|1|{G}|0"_s,
                                                 u"Quillbox Direct Link"_s,
                                                 {},
                                                 {}));
        const QByteArray text = test::readFile(folderA + c.saved);
        EXPECT_TRUE(text.contains("Comment=Quillbox Direct Link")) << qPrintable(c.saved);
        // The link must stand in double quotes, because a bar is a reserved character in the
        // command line of a desktop entry.
        EXPECT_TRUE(text.contains("\"L|/x.qxr|1|{G}|0\"")) << text.constData();
    }
    EXPECT_EQ(seen[0].title, u"Save Link..."_s);
    EXPECT_EQ(setting(u"CreateLink"_s), folderA);
    // Cancelling reports false, and the dialog still opens in the folder stored by the shortcuts
    // saved before.
    choose({});
    EXPECT_FALSE(FileHandling::CreateShortcut(u"Memo"_s, {}, {}, {}, {}));
    EXPECT_EQ(seen.last().folder, folderA);
}

TEST_F(FileDialogTest, FileThatCannotBeOpenedIsShownWithItsPath)
{
    test::FakeMainWindow mainWindow;
    Global::TempFolder = env.root() + u"/tmp/"_s;
    const struct
    {
        // The temporary folder is created below and "nowhere" is not, which selects between the
        // two messages. A file in the temporary folder is shown by its name alone, others with the
        // full path. TempFolder must be set before this table, as the first path is built from it.
        QString path, message, shownPath;
    } cases[] = {
            {Global::TempFolder + u"gone.pdf"_s, u"The file was not found."_s, u"gone.pdf"_s},
            {env.root() + u"/nowhere/x.pdf"_s,
             u"The file was not found in this data path."_s,
             env.root() + u"/nowhere/x.pdf"_s},
    };
    QDir().mkpath(Global::TempFolder);
    for (const auto &c : cases) {
        // A new object for each round, so that exactly one message is expected each time.
        test::MsgBoxAnswers answers;
        answers.answer(1);
        FileHandling::ShellRunFile(c.path);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].title, u"Error during file access"_s);
        EXPECT_TRUE(answers.shown()[0].prompt.startsWith(c.message)) << qPrintable(c.path);
        const QString prompt = answers.shown()[0].prompt;
        EXPECT_TRUE(prompt.contains(u"Please check the following data path:"_s));
        // The line break in front matters: "/tmp/gone.pdf" would also end with "gone.pdf", but not
        // with a line that holds only the name.
        EXPECT_TRUE(prompt.endsWith(u'\n' + c.shownPath)) << qPrintable(prompt);
    }
}

TEST_F(FileDialogTest, ScriptIsRunOnlyAfterAYes)
{
    test::FakeMainWindow mainWindow;
    const QString script = env.root() + u"/run.sh"_s;
    test::writeFile(script, "#!/bin/sh\n");
    QFile::setPermissions(script, QFile::Permissions(0x7700));
    {
        // The block ends the first set of answers before the second one is created. Answer 7 must
        // leave startedPrograms empty, while answer 6 further down starts the script.
        test::MsgBoxAnswers answers;
        answers.answer(7);
        FileHandling::ShellRunFile(script);
        // value(0) gives an empty entry when no message came, so the test fails on the title
        // instead of reading past the end.
        EXPECT_EQ(answers.shown().value(0).title, u"Open a program?"_s);
    }
    EXPECT_TRUE(startedPrograms.isEmpty());
    test::MsgBoxAnswers answers;
    answers.answer(6);
    FileHandling::ShellRunFile(script);
    ASSERT_EQ(startedPrograms.size(), 1);
    EXPECT_EQ(startedPrograms[0].first(), script);
}

TEST_F(FileDialogTest, FilterDescriptionsShowTheirPatternsOnce)
{
    QStringList shown;
    // Only reads the filters, so it replaces choose here. It writes to a local variable, which
    // works because the dialog opens while this test is still running.
    platform::ModalWait::SetAnswerer([&](QDialog &dialog, const QString &) {
        shown = static_cast<QFileDialog &>(dialog).nameFilters();
    });
    FileHandling::ShowFileDialog(true, folderA, {}, u"Open"_s,
                                 u"Quillbox Databases (*.qxr)|*.qxr|Texts|*.txt;*.log"_s, 1, false);
    // A description that already names its pattern is left alone; otherwise the pattern is added
    // in brackets with spaces for semicolons, so "*.txt;*.log" becomes "(*.txt *.log)".
    EXPECT_EQ(shown, (QStringList{u"Quillbox Databases (*.qxr)"_s, u"Texts (*.txt *.log)"_s}));
}
