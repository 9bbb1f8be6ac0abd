// The text memo's export commands on a real editor: the file types offered, the file written,
// the PDF protection question and the Word formats through a stand-in for LibreOffice.
#include <features/printing/TextPrintExport.h>

#include <editors/text/TextMemoFixture.h>

#include <core/GlobalTempFolder.h>
#include <features/exchange/frmPDFOptions.h>
#include <features/printing/frmPrintPrev.h>
#include <platform/shell/ShellExecute.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/ModalWait.h>

// qpdf's headers read this macro, so it has to be defined before the first of them is included.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <support/TestFiles.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// The values are the Windows message box results, and clickResult uses them to find the button to
// press.
enum { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Runs export commands without a user. A test sets fileName, answers and pdfOptions, calls run,
// and then reads what the dialogs recorded. Every modal dialog opened during run lands in answer,
// which fills in the prepared reply and closes it before the command goes on.
class TextExport : public test::TextMemoFixture
{
protected:
    void SetUp() override
    {
        // Comes first, because the editor used below belongs to the base fixture.
        TextMemoFixture::SetUp();
        Global::EnsureTempFolder();
        editor().setText(u"Grüße aus dem Export"_s);
        // From here on the answerer holds a pointer to this fixture, so TearDown has to take it
        // out again.
        platform::ModalWait::SetAnswerer([this](QDialog &dialog, const QString &kind) {
            answer(dialog, kind);
        });
    }
    void TearDown() override
    {
        // Removed before the base fixture is taken down, so that no later dialog calls into a dead
        // object.
        platform::ModalWait::SetAnswerer({});
        TextMemoFixture::TearDown();
    }

    // The save dialog gets fileName (none: cancelled); the message boxes get the answers in turn;
    // the PDF options dialog gets pdfOptions.
    void answer(QDialog &dialog, const QString &kind)
    {
        // The casts in this method are unchecked: the kind string alone decides the type, so each
        // kind must belong to exactly the dialog class it is cast to.
        if (kind == u"filedialog") {
            auto &files = static_cast<QFileDialog &>(dialog);
            // Recorded before the cancel check, so a test sees the offered types even when it
            // cancels. If this stays empty, no save dialog was opened.
            offered = files.nameFilters();
            // Only the part after the last slash is kept; without a selected file it is an empty
            // string.
            proposedName = files.selectedFiles().value(0).section(u'/', -1);
            if (fileName.isEmpty()) {
                dialog.reject();
                return;
            }
            files.selectFile(dir.filePath(fileName));
            dialog.done(QDialog::Accepted);
            return;
        }
        if (kind == u"printpreview") {
            auto &preview = static_cast<frmPrintPrev &>(dialog);
            // The order is colour, start, length, and the preview test compares the list as a
            // whole.
            previewed = {preview.paperColor(), preview.txDruck().selStart(),
                         preview.txDruck().selLength()};
            dialog.reject();
            return;
        }
        if (kind == u"frmPDFOptions") {
            ++optionsShown;
            // A handler has to close the dialog itself, for instance by clicking cmdOK. Without
            // one the dialog is cancelled.
            if (pdfOptions)
                pdfOptions(static_cast<frmPDFOptions &>(dialog));
            else
                dialog.reject();
            return;
        }
        prompts.append(dialog.property(test::ModalPromptProperty).toString());
        // With no answers left the box is closed with OK, so tests that expect only a notice need
        // not queue anything.
        test::MsgBoxAnswers::clickResult(dialog, answers.isEmpty() ? AnswerOk : answers.takeFirst());
    }

    TextCommandEnd run(const QString &key)
    {
        // The key must exist in the host's dock, because the result is dereferenced unchecked.
        platform::CommandTool &tool = *host.dock.tool(key);
        return TextPrintExport::Run(host, tool);
    }
    // Goes by the current fileName, so read the file before setting the name for the next run.
    QByteArray written() const { return test::readFile(dir.filePath(fileName)); }
    // A stand-in for LibreOffice that writes a Word 2007 file and records its arguments.
    void fakeOffice()
    {
        const QString path = dir.filePath(u"bin/soffice"_s);
        // The script writes one argument per line to args.txt and overwrites it, so only the last
        // run can be inspected. It then takes the word after --outdir as its target and puts both
        // a docx and a doc there, whichever was asked for. Each consists only of the leading bytes
        // of its format.
        test::writeFile(path,
                        "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.filePath(u"args.txt"_s).toUtf8()
                                + "'\nout=''; prev=''\nfor a in \"$@\"; do [ \"$prev\" = --outdir ] "
                                  "&& out=$a; prev=$a; done\n"
                                  "printf 'PK\\003\\004' > \"$out/document.docx\"\n"
                                  "printf '\\320\\317\\021\\340\\241\\261\\032\\341' > \"$out/document.doc\"\n"
                                  "echo 'convert a -> b'\n");
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        Global::WriteSetting(u"LibreOfficePath"_s, path);
    }
    QString officeArguments() const
    {
        return QString::fromUtf8(test::readFile(dir.filePath(u"args.txt"_s)));
    }

    QTemporaryDir dir;
    QString fileName;
    QStringList offered;
    QString proposedName;
    // Used up from the front, one for each message box.
    QList<int> answers;
    QStringList prompts;
    int optionsShown = 0;
    QList<int> previewed; // paper colour, selection start and length
    std::function<void(frmPDFOptions &)> pdfOptions;
};

const QString ProtectionQuestion =
        u"Would you like to protect the PDF document with an access protection?"_s;

} // namespace

TEST_F(TextExport, EachKindOffersItsFileTypesAndWritesItsFormat)
{
    const struct
    {
        QString key;
        QString fileName;
        QStringList offered;
        // Empty for the txw file, and every array starts with an empty one. That case is therefore
        // checked here only for having content, and by reading it back after the loop.
        QByteArray startsWith;
    } cases[] = {
            {u"ExportRTF"_s, u"brief.rtf"_s, {u"Rich Text Format (*.rtf)"_s}, "{\\rtf1"},
            {u"ExportWeb"_s, u"brief.htm"_s, {u"HTML Documents (*.htm)"_s}, "<!DOCTYPE"},
            {u"ExportTxt"_s, u"brief.txt"_s, {u"Plain Text (*.txt)"_s}, "Grüße aus dem Export"},
            {u"ExportPDF"_s, u"brief.pdf"_s, {u"Acrobat Reader Format (*.pdf)"_s}, "%PDF-"},
            {u"DevExport"_s, u"brief.txw"_s, {u"txdev (*.txw)"_s}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        fileName = c.fileName;
        // Meant for the PDF's protection question. It is set anew in each pass, so that no unused
        // answer piles up for the next case.
        answers = {AnswerNo};
        EXPECT_EQ(run(c.key), TextCommandEnd::Common);
        EXPECT_EQ(offered, c.offered);
        // The proposed name carries no extension, whatever the command.
        EXPECT_EQ(proposedName, u"Memo"_s);
        const QByteArray bytes = written();
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.startsWith(c.startsWith)) << bytes.left(40).toStdString();
    }
    // The own format reads back as the document.
    TextControl reread;
    reread.loadFromMemory(test::readFile(dir.filePath(u"brief.txw"_s)), TextControl::FormatOwn);
    EXPECT_EQ(reread.text(), editor().text());
}

TEST_F(TextExport, AWordNameOnAnyExportGivesTheWordFormatThroughLibreOffice)
{
    fakeOffice();
    const struct
    {
        // The extension of the chosen name outranks the command and its case does not matter:
        // brief.DOCX turns the RTF export into a Word export. A dotx goes through the same output
        // filter as a docx.
        QString key;
        QString fileName;
        QString filter; // LibreOffice's output
    } cases[] = {
            {u"ExportRTF"_s, u"brief.DOCX"_s, u"docx:MS Word 2007 XML"_s},
            {u"ExportWord"_s, u"brief.doc"_s, u"doc:MS Word 97"_s},
            {u"ExportWord"_s, u"vorlage.dotx"_s, u"docx:MS Word 2007 XML"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        fileName = c.fileName;
        run(c.key);
        EXPECT_TRUE(officeArguments().contains(c.filter)) << officeArguments().toStdString();
        EXPECT_FALSE(written().isEmpty());
    }
    fileName = u"brief.doc"_s;
    run(u"ExportWord"_s);
    EXPECT_EQ(offered,
              (QStringList{u"Word 97-2003 Document (*.doc)"_s, u"Word Document (*.docx)"_s,
                           u"Word 97-2003 Template (*.dot)"_s, u"Word Template (*.dotx)"_s}));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join(u'\n').toStdString();
    // The first argument is the format used when the name does not ask for a Word one. Only the
    // last extension counts, so a.docx.rtf stays RTF.
    EXPECT_EQ(TextPrintExport::FormatForPath(TextControl::FormatRtf, u"a.DotX"_s),
              int(TextControl::FormatDocx));
    EXPECT_EQ(TextPrintExport::FormatForPath(TextControl::FormatRtf, u"a.docx.rtf"_s),
              int(TextControl::FormatRtf));
}

TEST_F(TextExport, WithoutLibreOfficeTheWordExportSaysSoBeforeAnyFileIsNamed)
{
    // Points to a file that does not exist, which counts as LibreOffice not being installed.
    Global::WriteSetting(u"LibreOfficePath"_s, dir.filePath(u"no-office"_s));
    fileName = u"brief.doc"_s;
    run(u"ExportWord"_s);
    // The notice came before the save dialog, so nothing was offered.
    EXPECT_TRUE(offered.isEmpty());
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts.first().contains(u"LibreOffice"_s));
    EXPECT_FALSE(QFile::exists(dir.filePath(fileName)));
    EXPECT_EQ(TextPrintExport::WordCommandCaption(u"Save as Word Document"_s, false),
              u"Save as Word Document (LibreOffice not installed)"_s);
    // A Word name on another export fails in words and leaves no file.
    prompts.clear();
    fileName = u"brief.docx"_s;
    // Here the need for LibreOffice shows only once the name has been chosen, so the failure is
    // reported after the save dialog and not before it.
    run(u"ExportRTF"_s);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts.first(), u"The memo could not be exported."_s);
    EXPECT_FALSE(QFile::exists(dir.filePath(fileName)));
}

TEST_F(TextExport, NoToProtectionClearsAnEarlierProtectionAndCancelEndsWithoutExporting)
{
    // An earlier protection is left on the editor, so that No has something to clear.
    editor().setPdfSecurity({u"alt"_s, u"älter"_s, 64});
    fileName = u"offen.pdf"_s;
    answers = {AnswerCancel};
    // Direct is the end of a command the user broke off, Common that of one which ran through.
    // Cancelling the question stops before the save dialog.
    EXPECT_EQ(run(u"ExportPDF"_s), TextCommandEnd::Direct);
    EXPECT_EQ(prompts, QStringList{ProtectionQuestion});
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(fileName)));

    answers = {AnswerNo};
    EXPECT_EQ(run(u"ExportPDF"_s), TextCommandEnd::Common);
    QPDF pdf;
    const QByteArray bytes = written();
    ASSERT_NO_THROW(pdf.processMemoryFile("offen", bytes.constData(), size_t(bytes.size())));
    EXPECT_FALSE(pdf.isEncrypted());
    // Back from the 64 set above: No wipes the editor's earlier protection and does not merely
    // skip the options dialog.
    EXPECT_EQ(editor().pdfSecurity().Permissions, 0);
    EXPECT_EQ(optionsShown, 0);
}

TEST_F(TextExport, YesProtectsThePdfWithThePasswordsOfThisExportOnly)
{
    fileName = u"geheim.pdf"_s;
    answers = {AnswerYes};
    pdfOptions = [](frmPDFOptions &options) {
        // The box is ticked before the password is entered, and the click on OK then closes the
        // dialog with both in place.
        options.chkUserPassword->click();
        options.txtUserPassword->setText(u"Sesam"_s);
        options.cmdOK->click();
    };
    EXPECT_EQ(run(u"ExportPDF"_s), TextCommandEnd::Common);
    const QByteArray bytes = written();
    QPDF locked;
    locked.setSuppressWarnings(true);
    // The same bytes are opened twice. Without a password this has to fail, with Sesam it has to
    // work, which shows that the file is encrypted with exactly this password.
    EXPECT_ANY_THROW(locked.processMemoryFile("geheim", bytes.constData(), size_t(bytes.size())));
    QPDF opened;
    ASSERT_NO_THROW(opened.processMemoryFile("geheim", bytes.constData(), size_t(bytes.size()),
                                             "Sesam"));
    EXPECT_TRUE(opened.isEncrypted());
    // The passwords end with the export.
    EXPECT_FALSE(editor().pdfSecurity().isProtected());

    // Cancelling the options ends the command straight away.
    answers = {AnswerYes};
    // With no handler, answer rejects the options dialog.
    pdfOptions = {};
    fileName = u"nie.pdf"_s;
    EXPECT_EQ(run(u"ExportPDF"_s), TextCommandEnd::Direct);
    EXPECT_FALSE(QFile::exists(dir.filePath(fileName)));
}

TEST_F(TextExport, AFolderIsAskedNothingAndWithoutTheExportRightNothingHappens)
{
    // A node with this picture is treated as a folder, so the export takes the folder's path and
    // asks neither the protection question nor for a file name.
    host.session().aktNode.Picture = 1;
    fileName = u"ordner.pdf"_s;
    run(u"ExportPDF"_s);
    // The folder content window comes first; this folder offers it nothing.
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts.first(), u"The folder contains no Memo elements that can be exported."_s);
    EXPECT_TRUE(offered.isEmpty());

    prompts.clear();
    host.session().aktNode.Picture = 10;
    // Without the right the command ends silently: no notice, no save dialog, no file.
    host.session().rExp = false;
    run(u"ExportTxt"_s);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(fileName)));
}

TEST_F(TextExport, AFoldersMailKeysOpenTheFolderWindowOnlyWithTheExportRight)
{
    // Another picture value that counts as a folder, as the folder message in the second run
    // shows.
    host.session().aktNode.Picture = 2;
    host.session().rExp = false;
    run(u"SendMemoAsMailPDF"_s);
    EXPECT_TRUE(prompts.isEmpty());

    // The same key and node again, with only the right changed, so the message can come from
    // nothing else. Its wording speaks of sending, where the export command speaks of exporting.
    host.session().rExp = true;
    run(u"SendMemoAsMailPDF"_s);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts.first(), u"The folder contains no Memo elements that can be sent."_s);
}

TEST_F(TextExport, ThePreviewGetsTheSelectionAndALockedDocumentsPaperIsWhite)
{
    editor().setBackColor(0xE5F1F3);
    // Selects aus in the fixture's text: Grüße and the blank take positions 0 to 5, so the word
    // starts at 6 and is 3 long.
    editor().setSelStart(6);
    editor().setSelLength(3);
    const struct
    {
        const char *name;
        int lockMode;
        int paper;
    } cases[] = {{"unlocked", 0, 0xE5F1F3}, {"locked", 1, 0xFFFFFF}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.session().DokLockMode = c.lockMode;
        run(u"PrintPreview"_s);
        // The expected papers differ, so values left over from the first preview could not pass
        // for the second one.
        EXPECT_EQ(previewed, (QList<int>{c.paper, 6, 3}));
    }
}

TEST_F(TextExport, DirectTransferHandsAWordFileOfThePrivateTempFolderToTheDesktop)
{
    fakeOffice();
    QStringList opened;
    QList<bool> wordFiles; // read as the desktop reads them, when they are handed over
    platform::shell::SetDocumentOpener([&](const QUrl &url) {
        opened.append(url.toLocalFile());
        wordFiles.append(test::readFile(url.toLocalFile()).startsWith("\xD0\xCF\x11\xE0"));
        return true;
    });
    run(u"WordDirekt"_s);
    run(u"WordDirekt"_s);
    // The opener refers to local variables of this test. It is removed before the first ASSERT,
    // which could leave the function early.
    platform::shell::SetDocumentOpener({});
    ASSERT_EQ(opened.size(), 2);
    // Names nobody can guess, so that two transfers never meet in one file.
    EXPECT_NE(opened.first(), opened.last());
    for (const QString &file : opened) {
        EXPECT_TRUE(file.startsWith(Global::TempFolder));
        // The file is handed over as a template, although the converter is asked for the plain doc
        // format.
        EXPECT_TRUE(file.endsWith(u".dot"_s));
    }
    EXPECT_EQ(wordFiles, (QList<bool>{true, true}));
    EXPECT_TRUE(officeArguments().contains(u"doc:MS Word 97"_s));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join(u'\n').toStdString();
}
