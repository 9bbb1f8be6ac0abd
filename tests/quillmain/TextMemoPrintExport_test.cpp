// Printing and exporting a docked text memo as a user reaches them: the File menu, its Export
// menu and the toolbar, through the router to the text command handler, and the files written.
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalSettings.h>
#include <features/printing/frmPrintPrev.h>
#include <mainwindow/frmMDI.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/DocumentHost.h>
#include <platform/print/PreviewPane.h>
#include <platform/shell/ShellExecute.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>
#include <support/TestFiles.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerYes = 6, AnswerNo = 7 };

// qpdf's own answer: 0 when the file needs a password to open.
int qpdfRequiresPassword(const QString &path)
{
    QProcess process;
    process.start(u"qpdf"_s, {u"--requires-password"_s, path});
    process.waitForFinished();
    return process.exitCode();
}

// The returned action runs later, when the file dialog appears, so it holds its own copy of the
// path. It relies on Qt's own file dialog, whose name field is called fileNameEdit; a native
// dialog has no such child.
test::MsgBoxAnswers::Action saveAs(const QString &path)
{
    return [path](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        dialog.done(QDialog::Accepted);
    };
}

// A click on the preview's tool as the user gives it, on its button in the bar.
void clickTool(frmPrintPrev &preview, const QString &key)
{
    // The button is looked up through the command's action. widgetForAction gives null when the
    // bar does not hold the action, and the ASSERT then returns before the click would use the
    // null pointer.
    QToolBar &bar = preview.pane().toolBar();
    QWidget *button = bar.widgetForAction(preview.pane().command(key));
    ASSERT_NE(button, nullptr) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each test gets a program of its own with one text memo that is already saved, and an empty
// folder for the files it writes. With no change left open, the dialogs a test sees come from the
// command it gives.
class TextMemoPrintExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.newTextMemo();
        program.typeText(u"Grüße vom Drucker"_s);
        program.click(program.memoBars(), u"Save"_s);
    }

    test::RunningProgram program;
    QTemporaryDir dir;
};

} // namespace

TEST_F(TextMemoPrintExport, APdfSavedFromTheExportMenuShowsTheMemosTextOrNeedsItsPassword)
{
    const QString open = dir.filePath(u"offen.pdf"_s);
    // Answers are used up in the order they are queued, so they must follow the program's dialogs:
    // first the question about a secure PDF, then the file dialog. With Yes, the password dialog
    // comes between the two.
    program.answers().answer(AnswerNo).answerWith(saveAs(open));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportPDF"_s);
    // Two dialogs and no more: after No, nothing may ask for a password. The ASSERT also guards
    // the first() below against an empty list.
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().first().title, u"Would you like to create a secure PDF?"_s);
    EXPECT_EQ(test::pdfText(open).trimmed(), u"Grüße vom Drucker"_s);
    EXPECT_EQ(qpdfRequiresPassword(open), 2); // "not encrypted"

    const QString secret = dir.filePath(u"geheim.pdf"_s);
    program.answers()
            .answer(AnswerYes)
            .answerWith([](QDialog &dialog) {
                // The box is ticked by a click and not by setting its state, so whatever is
                // connected to the click runs as it does for a user.
                dialog.findChild<QCheckBox *>(u"chkUserPassword"_s)->click();
                dialog.findChild<QLineEdit *>(u"txtUserPassword"_s)->setText(u"Sesam"_s);
                dialog.findChild<QPushButton *>(u"cmdOK"_s)->click();
            })
            .answerWith(saveAs(secret));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportPDF"_s);
    // Checked first, because an empty text says something about the password only once the file is
    // known to exist.
    ASSERT_TRUE(QFile::exists(secret));
    EXPECT_EQ(qpdfRequiresPassword(secret), 0);
    // No password is given to the reader, so it must get no text out of the file.
    EXPECT_TRUE(test::pdfText(secret).isEmpty());
    // The next export starts without the password.
    EXPECT_FALSE(program.editor().pdfSecurity().isProtected());
}

TEST_F(TextMemoPrintExport, ThePreviewOnTheToolbarAndPrintInTheFileMenuShowAndPrintTheMemo)
{
    QString previewTitle;
    QString previewText;
    // The texts are copied out while the dialog is open and compared after the click has returned.
    // If txDruck is not found, previewText stays empty and the comparison fails.
    program.answers().answerWith([&](QDialog &dialog) {
        previewTitle = dialog.windowTitle();
        if (auto *shown = dialog.findChild<platform::TextControl *>(u"txDruck"_s))
            previewText = shown->text();
        dialog.reject();
    });
    program.click(program.mainBars(), u"PrintPreview"_s);
    EXPECT_EQ(previewTitle, u"Print Preview"_s);
    EXPECT_EQ(previewText, u"Grüße vom Drucker"_s);

    const QString printed = dir.filePath(u"gedruckt.pdf"_s);
    program.answers().answerWith([&](QDialog &dialog) {
        // The dialog gives access to the printer the program will print with. Switching that to a
        // PDF file before accepting sends the job to the test's folder and lets its text be read.
        QPrinter &printer = *static_cast<QPrintDialog &>(dialog).printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        dialog.done(QDialog::Accepted);
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"Printing"_s);
    EXPECT_EQ(test::pdfText(printed).trimmed(), u"Grüße vom Drucker"_s);
}

TEST_F(TextMemoPrintExport, TheWordCommandsSayWhetherLibreOfficeIsThere)
{
    const bool installed = Global::OfficeInstalled();
    for (const QString &key : {u"ExportWord"_s, u"WordDirekt"_s}) {
        SCOPED_TRACE(key.toStdString());
        const platform::CommandTool *tool = program.mainBars().tool(key);
        ASSERT_NE(tool, nullptr);
        // The remark must be present exactly when LibreOffice is not, so the test holds on either
        // kind of computer: with it installed, both sides are false.
        EXPECT_EQ(tool->Caption().endsWith(u"(LibreOffice not installed)"_s), !installed);
    }
}

TEST_F(TextMemoPrintExport, TheTransferToWordSaysWhenTheDesktopCannotOpenTheFile)
{
    if (!Global::OfficeInstalled())
        GTEST_SKIP() << "the Word format is written by LibreOffice";
    QStringList handed;
    // Returning false plays a desktop that has no program for the file. The path is noted first,
    // as the test needs it after the file is gone.
    platform::shell::SetDocumentOpener([&](const QUrl &url) {
        handed << url.toLocalFile();
        return false;
    });
    program.answers().answer(1); // OK
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"WordDirekt"_s);
    // The message may come after the menu click has returned, so the test waits up to two seconds
    // for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program.answers().shown().isEmpty(); }, 2000));
    // Taken out before the ASSERTs: one that fails leaves the test at once, and the opener would
    // keep a reference to the destroyed list.
    platform::shell::SetDocumentOpener({});
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed[0].endsWith(u".dot"_s));
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown()[0].title, u"Error during file access"_s);
    // The file is gone: the message names its type and promises no file to open.
    EXPECT_EQ(program.answers().shown()[0].prompt,
              u"No program on this computer opens files of the type \".dot\"."_s);
    EXPECT_FALSE(QFile::exists(handed[0])); // the temporary file does not stay behind
}

TEST_F(TextMemoPrintExport,
       ThePreviewsToolsCopySelectPrintAndTransferAndTheProgramStillTakesASecondStart)
{
    const QString printed = dir.filePath(u"aus der Vorschau.pdf"_s);
    QStringList handed;
    platform::shell::SetDocumentOpener([&](const QUrl &url) {
        handed << url.toLocalFile();
        return true;
    });
    // Both flags start with the opposite of what is expected, so the test fails if the answer
    // below never runs.
    bool menuShown = false;
    bool rulersAfterClick = true;
    QString copied;
    // All the clicks happen inside this one answer, while the preview is open. The results are
    // kept in the variables above and compared once it has closed.
    program.answers().answerWith([&](QDialog &dialog) {
        auto &preview = static_cast<frmPrintPrev &>(dialog);
        // Emptied so that the text read back can only come from the preview's Copy. The test
        // selects nothing itself, yet the whole text is expected.
        QApplication::clipboard()->clear();
        clickTool(preview, u"Copy"_s);
        copied = QApplication::clipboard()->text();

        clickTool(preview, u"ModeText"_s);
        QTest::mouseClick(preview.txDruck().viewport(), Qt::RightButton, {}, QPoint(20, 20));
        menuShown = preview.ktxMenu().isVisible();
        // An open pop-up menu would catch the next mouse click, so it is hidden before the toolbar
        // is used again.
        preview.ktxMenu().hide();

        clickTool(preview, u"Ruler"_s);
        rulersAfterClick = preview.rulersShown();

        if (Global::OfficeInstalled()) {
            clickTool(preview, u"ToWord"_s);
            // LibreOffice writes the file, which can take a while, so up to 20 seconds are
            // allowed. The wait ends as soon as the opener has been handed a path.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !handed.isEmpty(); }, 20000));
        }

        // Queued from within the running answer, just before it is needed: the print dialog opens
        // on top of the preview and gets this action as the next answer.
        program.answers().answerWith([&](QDialog &print) {
            QPrinter &printer = *static_cast<QPrintDialog &>(print).printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            print.done(QDialog::Accepted);
        });
        clickTool(preview, u"Printing"_s);
        // Has to be the last click, since it ends the preview that all the earlier ones work on.
        clickTool(preview, u"Close"_s);
    });
    program.click(program.mainBars(), u"PrintPreview"_s);
    platform::shell::SetDocumentOpener({});

    EXPECT_EQ(copied, u"Grüße vom Drucker"_s);
    EXPECT_TRUE(menuShown);
    EXPECT_FALSE(rulersAfterClick);
    // The default given here is 1, so a 0 proves that the click on the ruler tool was stored.
    EXPECT_EQ(Global::ReadSetting(u"PrintLineal"_s, 1).toInt(), 0);
    EXPECT_EQ(Global::ReadSetting(u"PrintVMode"_s, 1).toInt(), int(frmPrintPrev::ModeText));
    EXPECT_EQ(test::pdfText(printed).trimmed(), u"Grüße vom Drucker"_s);
    if (Global::OfficeInstalled()) {
        ASSERT_EQ(handed.size(), 1);
        // Only in the private temp folder, under a name nobody can guess.
        EXPECT_EQ(QFileInfo(handed[0]).absolutePath() + u'/', Global::TempFolder);
        EXPECT_TRUE(handed[0].endsWith(u".dot"_s));
        // The mask keeps just the read rights of group and others, and both must be off: a folder
        // with mode 0700 passes, one with 0750 does not.
        EXPECT_EQ(QFileInfo(Global::TempFolder).permissions()
                          & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
    }

    // The main window still takes a second start's database after the preview closed.
    const QString other = dir.filePath(u"Zweite Notizen.qxr"_s);
    QFile::copy(test::binDir() + u"/res/mem.tpl"_s, other);
    // QFile::copy takes over the permissions of its source, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    // The second start hands its path to the running program and ends with 0. The count of two
    // shows the new database opened beside the first one, not in its place.
    EXPECT_EQ(program.secondStart({other}), 0);
    EXPECT_EQ(program.mainWindow().Documents->count(), 2);
}
