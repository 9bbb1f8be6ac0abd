// Printing, previewing and exporting the memos of a folder as a user reaches them: the folder
// selected in the tree, the command from the menus or toolbar, the folder content window
// worked with keys and clicks, and what comes out.
#include <core/GlobalExport.h>
#include <database/MemoSchema.h>
#include <features/exchange/frmPrintExpSel.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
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

// Sends a folder's memos through preview, print, PDF, mail and Word and checks the resulting text
// or file. Each test queues its dialog answers in the order the dialogs will appear, then triggers
// the command, which works through them before it returns. tickAllAndRun handles the folder
// content window, the first dialog in each test, and stores what it showed in the fixture for
// later checks. Files are read back from a temporary folder, with pdfText for their text and qpdf
// for encryption.
enum { AnswerYes = 6, AnswerNo = 7 };

// The exit code is read only after the process has ended, and callers that need just the printed
// output can leave it out.
QString qpdf(const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(u"qpdf"_s, arguments);
    process.waitForFinished();
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The path is captured by value because the dialog opens after this function has returned.
test::MsgBoxAnswers::Action saveAs(const QString &path)
{
    return [path](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        dialog.done(QDialog::Accepted);
    };
}

class FolderContentWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &text : {u"Erster Brief"_s, u"Zweiter Brief"_s}) {
            program.newTextMemo();
            program.typeText(text);
            program.click(program.memoBars(), u"Save"_s);
        }
        // The commands act on the selected node, and saving the memos has left another one
        // selected.
        program.clickNode(MemoSchema::RootID);
    }

    // Works the window as a user: every memo ticked with Space on the first node, options as
    // given, then the action button. What the window showed is kept.
    test::MsgBoxAnswers::Action tickAllAndRun(int contents = 0)
    {
        // Runs when the window opens, after tickAllAndRun has returned, so contents is copied.
        return [this, contents](QDialog &dialog) {
            auto &window = static_cast<frmPrintExpSel &>(dialog);
            window.show();
            caption = window.windowTitle();
            action = window.cmdAktion[0]->text();
            // Read while nothing is ticked yet: the button is expected to be disabled until a memo
            // is chosen.
            actionEnabledBefore = window.cmdAktion[0]->isEnabled();
            // The user drags the window as small as it goes.
            window.resize(50, 50);
            QApplication::processEvents();
            // A resize stops at the window's minimum size, so this holds that minimum rather than
            // 50 by 50.
            shrunkTo = window.size();
            window.cboVerzeichnis->setCurrentIndex(contents);
            window.treTree->setFocus();
            QTest::keyClick(window.treTree, Qt::Key_Space);
            // Follow-up dialogs open from this click and take the answers queued behind this one.
            window.cmdAktion[0]->click();
        };
    }

    test::RunningProgram program;
    QTemporaryDir dir;
    QString caption;
    QString action;
    // Starts as true so that the expected false can only come from the window itself.
    bool actionEnabledBefore = true;
    QSize shrunkTo;
};

} // namespace

TEST_F(FolderContentWindow, ThePreviewOfTheRootShowsItsTickedMemos)
{
    QString previewText;
    program.answers().answerWith(tickAllAndRun()).answerWith([&](QDialog &dialog) {
        // The text is copied out before the preview is closed. If the control isn't found,
        // previewText stays empty and the checks below fail.
        if (auto *shown = dialog.findChild<platform::TextControl *>(u"txDruck"_s))
            previewText = shown->text();
        dialog.reject();
    });
    program.click(program.mainBars(), u"PrintPreview"_s);
    EXPECT_EQ(caption, QChar(0x00A0) + u"Print Folder Content..."_s);
    EXPECT_EQ(action, u"Print Pre&view"_s);
    EXPECT_FALSE(actionEnabledBefore);
    // 6300 by 6000 twips at 15 twips a pixel.
    EXPECT_EQ(shrunkTo, QSize(420, 400));
    EXPECT_TRUE(previewText.contains(u"Erster Brief"_s)) << previewText.toStdString();
    EXPECT_TRUE(previewText.contains(u"Zweiter Brief"_s)) << previewText.toStdString();
}

TEST_F(FolderContentWindow, PrintingTheRootPrintsEachMemoOnAPageWithItsNumber)
{
    const QString printed = dir.filePath(u"Ordner gedruckt.pdf"_s);
    program.answers().answerWith(tickAllAndRun()).answerWith([&](QDialog &dialog) {
        // Turns the dialog's printer into a PDF writer, so the test needs no real printer. It is
        // the caller's own printer object, which is why the settings still hold after the dialog
        // closes.
        QPrinter &printer = *static_cast<QPrintDialog &>(dialog).printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        dialog.done(QDialog::Accepted);
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"Printing"_s);
    const QString text = test::pdfText(printed);
    EXPECT_TRUE(text.contains(u"Erster Brief"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Zweiter Brief"_s)) << text.toStdString();
    // Two memos give two pages, so each memo starts on a page of its own.
    EXPECT_TRUE(text.contains(u"Page 1 of 2"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Page 2 of 2"_s)) << text.toStdString();
}

TEST_F(FolderContentWindow, AnEncryptedFolderExportKeepsItsPermissionsAndTheNextIsOpen)
{
    const QString secret = dir.filePath(u"geheim.pdf"_s);
    // Four dialogs follow one another here: the folder window, the question, the password options
    // that Yes leads to, and the file dialog.
    program.answers()
            .answerWith(tickAllAndRun())
            .answer(AnswerYes)
            .answerWith([](QDialog &dialog) {
                dialog.findChild<QCheckBox *>(u"chkUserPassword"_s)->click();
                dialog.findChild<QLineEdit *>(u"txtUserPassword"_s)->setText(u"Sesam"_s);
                dialog.findChild<QCheckBox *>(u"chkMasterPassword"_s)->click();
                dialog.findChild<QLineEdit *>(u"txtMasterPassword"_s)->setText(u"Meister"_s);
                // This choice has to show up below as high resolution printing allowed; changes
                // are left untouched and must be reported as not allowed.
                dialog.findChild<QComboBox *>(u"cboPrinting"_s)->setCurrentIndex(2);
                dialog.findChild<QPushButton *>(u"cmdOK"_s)->click();
            })
            .answerWith(saveAs(secret));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportPDF"_s);
    EXPECT_EQ(caption, QChar(0x00A0) + u"Export Folder Contents..."_s);
    ASSERT_TRUE(QFile::exists(secret));
    int code = -1;
    qpdf({u"--requires-password"_s, secret}, &code);
    // qpdf exits with 0 here when the file can't be opened without a password; starting from -1
    // keeps a run that set nothing from passing.
    EXPECT_EQ(code, 0);
    const QString encryption = qpdf({u"--password=Sesam"_s, u"--show-encryption"_s, secret});
    EXPECT_TRUE(encryption.contains(u"print high resolution: allowed"_s))
            << encryption.toStdString();
    EXPECT_TRUE(encryption.contains(u"modify other: not allowed"_s)) << encryption.toStdString();

    const QString open = dir.filePath(u"offen.pdf"_s);
    // The second export runs in the same program session, to show that passwords from the first
    // aren't carried over. Starting from true means only unticked boxes in the dialog can make the
    // check pass.
    bool startedProtected = true;
    program.answers()
            .answerWith(tickAllAndRun())
            .answer(AnswerYes)
            .answerWith([&](QDialog &dialog) {
                startedProtected = dialog.findChild<QCheckBox *>(u"chkUserPassword"_s)->isChecked()
                                   || dialog.findChild<QCheckBox *>(u"chkMasterPassword"_s)
                                              ->isChecked();
                // Confirming the options with neither box ticked must write an open file, even
                // though the question was answered with Yes.
                dialog.findChild<QPushButton *>(u"cmdOK"_s)->click();
            })
            .answerWith(saveAs(open));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportPDF"_s);
    EXPECT_FALSE(startedProtected);
    qpdf({u"--requires-password"_s, open}, &code);
    EXPECT_EQ(code, 2); // not encrypted
    const QString text = test::pdfText(open);
    EXPECT_TRUE(text.contains(u"Erster Brief"_s)) << text.toStdString();
}

// A paragraph pasted in one piece wraps over pages: what a reader copies or searches in the
// PDF holds each of its lines once.
TEST_F(FolderContentWindow, APdfsTextHoldsEachLineOfAParagraphThatCrossesPagesOnce)
{
    const QStringList words = test::numberedWords(1200);
    program.newTextMemo(u"Langer Brief"_s);
    program.typeText(u"Anfang "_s);
    QApplication::clipboard()->setText(words.join(u' '));
    program.pressKey(QKeySequence::Paste);
    program.click(program.memoBars(), u"Save"_s);
    program.clickNode(MemoSchema::RootID);

    const QString file = dir.filePath(u"Ordner.pdf"_s);
    // No skips the password options, so the file dialog comes directly after the question.
    program.answers().answerWith(tickAllAndRun()).answer(AnswerNo).answerWith(saveAs(file));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportPDF"_s);
    const QString text = test::pdfText(file);
    EXPECT_EQ(test::wordsNotOnce(text, words), QStringList());
    EXPECT_TRUE(text.contains(u"Erster Brief"_s)) << text.toStdString();
}

TEST_F(FolderContentWindow, AFormalContentsPutsTheMemosBehindIt)
{
    const QString file = dir.filePath(u"Inhalt.pdf"_s);
    // Index 1 picks the Formal table of contents, which fills a page ahead of the two memos.
    program.answers().answerWith(tickAllAndRun(1)).answer(AnswerNo).answerWith(saveAs(file));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportPDF"_s);
    const QString text = test::pdfText(file);
    // The contents page has no number; the memos' pages are 2 and 3 of 3.
    EXPECT_FALSE(text.contains(u"Page 1 of 3"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Page 2 of 3"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Page 3 of 3"_s)) << text.toStdString();
}

TEST_F(FolderContentWindow, TheMailMenuOnAFolderSendsItsMemosAsOneDocument)
{
    QString format;
    QString sent;
    // The hook takes the place of the real sending and copies the text while the document is still
    // at hand. It captures locals by reference, so it has to be emptied again before this test
    // ends.
    FolderContentHooks::SendAsMail = [&](platform::TextControl &document, const QString &f) {
        format = f;
        sent = document.text();
        return true;
    };
    bool optionsHidden = false;
    program.answers().answerWith([&](QDialog &dialog) {
        auto &window = static_cast<frmPrintExpSel &>(dialog);
        // Asked before the window is shown. isHidden() is true only for controls hidden on
        // purpose, whereas isVisible() would be false for every control of a window not yet open.
        optionsHidden = window.chkPageNo->isHidden() && window.cboVerzeichnis->isHidden();
        // Builds the usual callback and runs it at once on the same dialog, so the rest goes as in
        // the other tests.
        tickAllAndRun()(dialog);
    });
    program.clickMenuItem(program.mainBars(), u"SendMemoAsMailMSG"_s, u"SendMemoAsMailTXT"_s);
    FolderContentHooks::SendAsMail = {};
    EXPECT_EQ(caption, QChar(0x00A0) + u"Send Folder Contents..."_s);
    EXPECT_EQ(action, u"&Send"_s);
    EXPECT_TRUE(optionsHidden);
    EXPECT_EQ(format, u"TXT"_s);
    EXPECT_TRUE(sent.contains(u"Erster Brief"_s)) << sent.toStdString();
    EXPECT_TRUE(sent.contains(u"Zweiter Brief"_s)) << sent.toStdString();
}

TEST_F(FolderContentWindow, AWordExportNamedInCapitalDocxWritesTheNewerWordFormat)
{
    // No fake office is set up here, so the test can only run where a real one is installed.
    if (!Global::OfficeInstalled())
        GTEST_SKIP() << "the Word formats are written by LibreOffice";
    const QString file = dir.filePath(u"Bericht.DOCX"_s);
    // Unlike the PDF export, this one asks no question between the folder window and the file
    // dialog.
    program.answers().answerWith(tickAllAndRun()).answerWith(saveAs(file));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportWord"_s);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(2), QByteArray("PK")); // a zip package, not the older compound file
}
