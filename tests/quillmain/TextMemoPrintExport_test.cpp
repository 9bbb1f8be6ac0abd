// Printing and exporting a docked text memo as a user reaches them: the File menu, its Export
// menu and the toolbar, through the router to the text command handler, and the files written.
#include <core/GlobalExport.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/shell/ShellExecute.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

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

test::MsgBoxAnswers::Action saveAs(const QString &path)
{
    return [path](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        dialog.done(QDialog::Accepted);
    };
}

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
    program.answers().answer(AnswerNo).answerWith(saveAs(open));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportPDF"_s);
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().first().title, u"Would you like to create a secure PDF?"_s);
    EXPECT_EQ(test::pdfText(open).trimmed(), u"Grüße vom Drucker"_s);
    EXPECT_EQ(qpdfRequiresPassword(open), 2); // "not encrypted"

    const QString secret = dir.filePath(u"geheim.pdf"_s);
    program.answers()
            .answer(AnswerYes)
            .answerWith([](QDialog &dialog) {
                dialog.findChild<QCheckBox *>(u"chkUserPassword"_s)->click();
                dialog.findChild<QLineEdit *>(u"txtUserPassword"_s)->setText(u"Sesam"_s);
                dialog.findChild<QPushButton *>(u"cmdOK"_s)->click();
            })
            .answerWith(saveAs(secret));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportPDF"_s);
    ASSERT_TRUE(QFile::exists(secret));
    EXPECT_EQ(qpdfRequiresPassword(secret), 0);
    EXPECT_TRUE(test::pdfText(secret).isEmpty());
    // The next export starts without the password.
    EXPECT_FALSE(program.editor().pdfSecurity().isProtected());
}

TEST_F(TextMemoPrintExport, ThePreviewOnTheToolbarAndPrintInTheFileMenuShowAndPrintTheMemo)
{
    QString previewTitle;
    QString previewText;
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
        EXPECT_EQ(tool->Caption().endsWith(u"(LibreOffice not installed)"_s), !installed);
    }
}

TEST_F(TextMemoPrintExport, TheTransferToWordSaysWhenTheDesktopCannotOpenTheFile)
{
    if (!Global::OfficeInstalled())
        GTEST_SKIP() << "the Word format is written by LibreOffice";
    QStringList handed;
    platform::shell::SetDocumentOpener([&](const QUrl &url) {
        handed << url.toLocalFile();
        return false;
    });
    program.answers().answer(1); // OK
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"WordDirekt"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program.answers().shown().isEmpty(); }, 2000));
    platform::shell::SetDocumentOpener({});
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed[0].endsWith(u".dot"_s));
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown()[0].title, u"Error during file access"_s);
    EXPECT_TRUE(program.answers().shown()[0].prompt.startsWith(
            u"The file is not associated with any application."_s));
    EXPECT_FALSE(QFile::exists(handed[0])); // the temporary file does not stay behind
}
