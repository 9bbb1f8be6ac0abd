// The text print preview and its printing: the pages of the stored document, the page range and
// the selection chosen in the print dialog, on a printer that writes a PDF file.
#include <features/printing/frmPrintPrev.h>

#include <core/FakeMainWindow.h>
#include <core/Global.h>
#include <platform/print/PreviewPane.h>
#include <platform/runtime/ModalWait.h>
#include <platform/textcontrol/TextControl.h>

#include "PdfPages.h"

#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

class TextPrintPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Global::StorageFormat = TextControl::FormatStorageUnicode;
        QString text;
        for (int line = 1; line <= 300; ++line)
            text += u"Zeile %1\n"_s.arg(line);
        source.setText(text + u"Ende"_s);
        bytes = source.saveToMemory(TextControl::FormatStorageUnicode);
    }

    // Answers the print dialog as a user who prints the range (0: all pages, -1: the
    // selection) into a PDF file.
    void printInto(int first, int last)
    {
        answers.answerWith([=, this](QDialog &dialog) {
            QPrinter &printer = *static_cast<QPrintDialog &>(dialog).printer();
            offeredSelection = static_cast<QPrintDialog &>(dialog).testOption(
                    QAbstractPrintDialog::PrintSelection);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath());
            if (first < 0) {
                printer.setPrintRange(QPrinter::Selection);
            } else if (first > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(first, last);
            }
            dialog.done(QDialog::Accepted);
        });
    }
    QString pdfPath() const { return dir.filePath(u"printed.pdf"_s); }

    test::FakeMainWindow mainWindow;
    test::ProgramSettings settings;
    test::MsgBoxAnswers answers;
    QTemporaryDir dir;
    TextControl source;
    QByteArray bytes;
    bool offeredSelection = false;
};

} // namespace

TEST_F(TextPrintPreview, PrintingAtOncePrintsAllPagesOrTheRangeChosen)
{
    const int pages = [&] {
        frmPrintPrev form;
        form.load(bytes, 0xFFFFFF, 0, 0);
        return form.txDruck().printedPageCount();
    }();
    ASSERT_GE(pages, 4);
    const struct
    {
        const char *name;
        int first, last, expectedPages;
        const char16_t *firstLine;
    } cases[] = {
            {"all pages", 0, 0, pages, u"Zeile 1\n"},
            {"pages 2 and 3", 2, 3, 2, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdfPath());
        printInto(c.first, c.last);
        frmPrintPrev::TXPrintOrPreview(bytes, true, 0xFFFFFF, 0, 0);
        ASSERT_TRUE(QFile::exists(pdfPath()));
        EXPECT_EQ(test::pdfPageCount(pdfPath()), c.expectedPages);
        EXPECT_FALSE(offeredSelection);
        const QString text = test::pdfText(pdfPath());
        EXPECT_EQ(text.contains(u"Zeile 1\n"_s), c.first == 0) << text.left(80).toStdString();
        EXPECT_EQ(text.contains(u"Ende"_s), c.first == 0);
    }
}

TEST_F(TextPrintPreview, ThePrintOfTheSelectionPrintsTheCallersSelection)
{
    const QString all = source.text();
    const int start = int(all.indexOf(u"Zeile 42"_s));
    printInto(-1, 0);
    frmPrintPrev::TXPrintOrPreview(bytes, true, 0xFFFFFF, start, 8);
    EXPECT_TRUE(offeredSelection);
    EXPECT_EQ(test::pdfPageCount(pdfPath()), 1);
    EXPECT_EQ(test::pdfText(pdfPath()).trimmed(), u"Zeile 42"_s);
}

TEST_F(TextPrintPreview, ThePreviewShowsThePagesOfTheStoredDocumentReadOnly)
{
    answers.answerWith([&](QDialog &dialog) {
        auto &form = static_cast<frmPrintPrev &>(dialog);
        EXPECT_EQ(form.windowTitle(), u"Print Preview"_s);
        EXPECT_EQ(form.txDruck().text(), source.text());
        EXPECT_EQ(form.txDruck().editMode(), TextControl::ReadOnly);
        EXPECT_EQ(form.txDruck().selStart(), 5);
        EXPECT_EQ(form.txDruck().selLength(), 3);
        EXPECT_EQ(form.pane().view().pageCount(), form.txDruck().printedPageCount());
        EXPECT_EQ(form.pane().pageText(),
                  u"Page 1 of %1"_s.arg(form.txDruck().printedPageCount()));
        dialog.reject();
    });
    frmPrintPrev::TXPrintOrPreview(bytes, false, 0xE5F1F3, 5, 3);
    EXPECT_EQ(answers.shown().size(), 1);
}
