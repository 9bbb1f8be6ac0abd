// The calculation print preview and its printing: the grid's pages printed at once or from the
// preview into a PDF file, the page status and paging, the zoom and the pointer tools, the print
// switches that change the memo's own print settings, and the copy of the sheet.
#include <features/printing/frmPrintPrevSpr.h>

#include <core/FakeMainWindow.h>
#include <core/GlobalSettings.h>
#include <platform/grid/GridPrinter.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/print/PreviewPane.h>

#include "PdfPages.h"

#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// Counts the pages apart from the preview, as the reference the tests compare with. The sheet's
// page setup goes to the printer first, because the count depends on the paper and margins the
// printer has.
int gridPages(const G::Sheet &sheet)
{
    QPrinter printer(QPrinter::HighResolution);
    const G::GridPrinter pages(sheet);
    pages.applyPageSetup(printer);
    return pages.pageCount(printer);
}

// Each test starts with a grid of 150 rows. Dialogs are answered by callbacks queued in advance,
// because a modal dialog blocks the test until it is closed; an answer therefore has to be queued
// before the call that opens its dialog.
class CalcPrintPreview : public ::testing::Test
{
protected:
    void SetUp() override { fill(150); }

    // Writes rows 1 to the given number: a label padded to three digits in column 1 and seven
    // times the row number in column 2. Row 17 reads "Posten 017" and 119. Cells beyond the last
    // row are not emptied, so a test that wants a shorter grid clears the old range first.
    void fill(int rows)
    {
        grid.sheet().setMaxRows(std::max(rows, 10));
        for (int row = 1; row <= rows; ++row) {
            grid.sheet().setText(1, row, u"Posten %1"_s.arg(row, 3, 10, QChar(u'0')));
            grid.sheet().setText(2, row, QString::number(row * 7));
        }
    }

    // Answers the print dialog as a user who prints the pages first to last (0: all) into a
    // PDF file.
    void printInto(int first = 0, int last = 0)
    {
        // The range is captured by value, because the callback runs after printInto has returned.
        // The object is captured for the path of the PDF file.
        answers.answerWith([=, this](QDialog &dialog) {
            QPrinter &printer = *static_cast<QPrintDialog &>(dialog).printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath());
            // With 0 the print range stays as the dialog offers it, and just the output format and
            // the file name are set.
            if (first > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(first, last);
            }
            dialog.done(QDialog::Accepted);
        });
    }
    // Answers the preview with what the user does in it, then closes it as its "Close" does.
    void inPreview(const std::function<void(frmPrintPrevSpr &form)> &action,
                   const std::function<void()> &toSpreadsheet = {})
    {
        // The action runs while the preview is open, so it can queue answers for further dialogs.
        // "Close" is clicked after it in every case, even when an ASSERT has left the action
        // early.
        answers.answerWith([=](QDialog &dialog) {
            auto &form = static_cast<frmPrintPrevSpr &>(dialog);
            action(form);
            click(form, u"Close"_s);
        });
        // Opens the preview and returns once it is closed, so a test can check the grid and the
        // settings right after inPreview.
        frmPrintPrevSpr::PrintOrPreview(grid, false, toSpreadsheet);
    }
    // An ASSERT needs a void function and leaves just that function. For a missing command the
    // failure is recorded and the caller goes on.
    static void click(const frmPrintPrevSpr &form, const QString &key)
    {
        QAction *tool = form.pane().command(key);
        ASSERT_NE(tool, nullptr) << key.toStdString();
        tool->trigger();
    }
    // The command must exist, since the pointer is used unchecked. A test for a missing command
    // asks command() itself and compares with nullptr.
    static bool enabled(const frmPrintPrevSpr &form, const QString &key)
    {
        return form.pane().command(key)->isEnabled();
    }
    static bool checked(const frmPrintPrevSpr &form, const QString &key)
    {
        return form.pane().command(key)->isChecked();
    }
    QString pdfPath() const { return dir.filePath(u"printed.pdf"_s); }

    test::FakeMainWindow mainWindow;
    test::ProgramSettings settings;
    test::MsgBoxAnswers answers;
    QTemporaryDir dir;
    G::SpreadGrid grid;
};

} // namespace

TEST_F(CalcPrintPreview, PrintingAtOncePrintsTheGridsPagesWithItsOwnPrintJob)
{
    // The reference points into the sheet, so the values can be read back after printing. Each one
    // is set to the opposite of what the print job is expected to leave, which shows that the job
    // writes all of them.
    G::PrintSettings &job = grid.sheet().printSettings();
    job.border = true;
    job.shadows = true;
    job.color = false;
    job.pagesToPrint = 2;
    const int pages = gridPages(grid.sheet());
    // With three pages or more, page 2 is neither the first nor the last. That is why its text may
    // hold neither row 1 nor row 150.
    ASSERT_GE(pages, 3);
    const struct
    {
        const char *name;
        int first, last, expectedPages;
        bool firstRowPrinted, lastRowPrinted;
    } cases[] = {
            {"all pages", 0, 0, pages, true, true},
            {"page 2 alone", 2, 2, 1, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the case before is removed, so the file found afterwards comes from this
        // print.
        QFile::remove(pdfPath());
        printInto(c.first, c.last);
        frmPrintPrevSpr::PrintOrPreview(grid, true);
        ASSERT_TRUE(QFile::exists(pdfPath()));
        EXPECT_EQ(test::pdfPageCount(pdfPath()), c.expectedPages);
        const QString text = test::pdfText(pdfPath());
        EXPECT_EQ(text.contains(u"Posten 001"_s), c.firstRowPrinted);
        EXPECT_EQ(text.contains(u"Posten 150"_s), c.lastRowPrinted);
        EXPECT_EQ(text.contains(u"1050"_s), c.lastRowPrinted); // 150 x 7
    }
    EXPECT_EQ(job.jobName, u"Print Spreadsheet"_s);
    EXPECT_FALSE(job.border);
    EXPECT_FALSE(job.shadows);
    EXPECT_TRUE(job.color);
    // The limit of 2 pages set above is back to 0, and the first case has printed all pages in
    // spite of it.
    EXPECT_EQ(job.pagesToPrint, 0);
}

TEST_F(CalcPrintPreview, ACancelledPrintDialogPrintsNothing)
{
    answers.answerWith([](QDialog &dialog) { dialog.done(QDialog::Rejected); });
    frmPrintPrevSpr::PrintOrPreview(grid, true);
    // One dialog was shown. Without this check the missing file would also fit a call that opened
    // no dialog at all.
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(CalcPrintPreview, ThePreviewShowsTheGridsPagesWithItsToolsInOrderAndPagesThrough)
{
    const int pages = gridPages(grid.sheet());
    inPreview([&](frmPrintPrevSpr &form) {
        EXPECT_EQ(form.windowTitle(), u"Print Preview"_s);
        // Actions without an object name are left out, so the list holds the named commands in the
        // order of the bar.
        QStringList keys;
        for (QAction *action : form.pane().toolBar().actions())
            if (!action->objectName().isEmpty())
                keys << action->objectName();
        EXPECT_EQ(keys.join(u' '),
                  u"Printing Copy ToExcel ModeLupe ModeHand ZoomOut ZoomIn PrintGrid PrintCols "
                  u"PrintRows Backw Forw Close"_s);
        EXPECT_EQ(form.PageCount(), pages);
        EXPECT_EQ(form.pane().view().pageCount(), pages);
        EXPECT_EQ(form.pane().pageText(), u"Page 1 of %1"_s.arg(pages));
        EXPECT_FALSE(enabled(form, u"Backw"_s));
        EXPECT_TRUE(enabled(form, u"Forw"_s));
        click(form, u"Forw"_s);
        EXPECT_EQ(form.pane().pageText(), u"Page 2 of %1"_s.arg(pages));
        EXPECT_TRUE(enabled(form, u"Backw"_s));
        // The preview is on page 2 here, so pages - 2 clicks lead to the last one; with 5 pages
        // these are 3 clicks.
        for (int page = 2; page < pages; ++page)
            click(form, u"Forw"_s);
        // arg replaces every occurrence of %1, so a single argument fills both numbers.
        EXPECT_EQ(form.pane().pageText(), u"Page %1 of %1"_s.arg(pages));
        EXPECT_FALSE(enabled(form, u"Forw"_s));
        click(form, u"Backw"_s);
        EXPECT_EQ(form.pane().view().currentPage(), pages - 1);
    }, [] {});
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().kind, u"printpreview"_s);
}

// No transfer function is handed to inPreview here, so the preview gets an empty one and its bar
// has no "ToExcel" command.
TEST_F(CalcPrintPreview, AOnePageGridCannotBePagedAndOffersNoTransferWithoutASpreadsheetProgram)
{
    // All 150 rows of SetUp are cleared before three are written, as fill would leave the other
    // 147 in place.
    grid.sheet().clearRange({1, 1, 2, 150}, G::ClearMode::All);
    fill(3);
    inPreview([](frmPrintPrevSpr &form) {
        EXPECT_EQ(form.pane().pageText(), u"Page 1 of 1"_s);
        EXPECT_FALSE(enabled(form, u"Backw"_s));
        EXPECT_FALSE(enabled(form, u"Forw"_s));
        EXPECT_EQ(form.pane().command(u"ToExcel"_s), nullptr);
    });
}

TEST_F(CalcPrintPreview, PrintingFromThePreviewPrintsThePagesShown)
{
    const int pages = gridPages(grid.sheet());
    inPreview([&](frmPrintPrevSpr &form) {
        // Queued inside the action, while the preview is open and its own answer already in use.
        // This answer thus goes to the print dialog that the next click opens.
        printInto();
        click(form, u"Printing"_s);
    });
    // The preview and the print dialog make two, in that order.
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().last().kind, u"printdialog"_s);
    EXPECT_EQ(test::pdfPageCount(pdfPath()), pages);
    EXPECT_TRUE(test::pdfText(pdfPath()).contains(u"Posten 042"_s));
}

TEST_F(CalcPrintPreview, TheZoomToolStepsAFittedZoomAndTheZoomStopsAtItsLimits)
{
    inPreview([](frmPrintPrevSpr &form) {
        platform::print::PreviewPane &pane = form.pane();
        // A fitted zoom is not a step of the zoom list, and both zoom commands are off while it is
        // active. A click with the zoom tool still works and leads to 100%.
        pane.applyZoom(u"Page Width"_s);
        EXPECT_FALSE(enabled(form, u"ZoomIn"_s));
        EXPECT_FALSE(enabled(form, u"ZoomOut"_s));
        // The clicks below zoom just with this tool; a press with the hand leaves the zoom as it
        // is.
        ASSERT_EQ(form.ToolMode(), frmPrintPrevSpr::ModeLupe);
        // A QGraphicsView gets its mouse events through its viewport, so the clicks are sent
        // there.
        QWidget *pages = pane.view().findChild<QGraphicsView *>()->viewport();
        QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(40, 40));
        EXPECT_EQ(pane.zoomEntry(), u"100%"_s);
        EXPECT_EQ(pane.zoomPercent(), 100);
        QTest::mouseClick(pages, Qt::RightButton, {}, QPoint(40, 40));
        EXPECT_EQ(pane.zoomEntry(), u"75%"_s);

        pane.applyZoom(u"200%"_s);
        EXPECT_FALSE(enabled(form, u"ZoomIn"_s));
        // zoomStep is called directly, since the command is disabled at the limit. The step itself
        // must also stop at 200, and below at 25.
        pane.zoomStep(true);
        EXPECT_EQ(pane.zoomPercent(), 200);
        pane.applyZoom(u"25%"_s);
        EXPECT_FALSE(enabled(form, u"ZoomOut"_s));
        pane.zoomStep(false);
        EXPECT_EQ(pane.zoomPercent(), 25);
        click(form, u"ZoomIn"_s);
        EXPECT_EQ(pane.zoomEntry(), u"50%"_s);
    });
}

TEST_F(CalcPrintPreview, ThePrintSwitchesChangeTheMemosPrintSettingsAndRedrawThePages)
{
    // The reference stays valid through the preview, because the switches write to the settings of
    // this very sheet.
    G::PrintSettings &print = grid.sheet().printSettings();
    print.gridLines = true;
    print.rowHeaders = false;
    print.columnHeaders = false;
    inPreview([&](frmPrintPrevSpr &form) {
        EXPECT_TRUE(checked(form, u"PrintGrid"_s));
        EXPECT_FALSE(checked(form, u"PrintRows"_s));
        int repaints = 0;
        // The count covers just the clicks on the three switches, as the connection is made once
        // the preview is already open.
        QObject::connect(&form.pane(), &platform::print::PreviewPane::PaintRequested, &form,
                         [&] { ++repaints; });
        click(form, u"PrintGrid"_s);
        click(form, u"PrintRows"_s);
        click(form, u"PrintCols"_s);
        EXPECT_FALSE(checked(form, u"PrintGrid"_s));
        EXPECT_TRUE(checked(form, u"PrintRows"_s));
        EXPECT_TRUE(checked(form, u"PrintCols"_s));
        // Three switches ask for at least one repaint each; more are allowed.
        EXPECT_GE(repaints, 3);
        printInto();
        click(form, u"Printing"_s);
    });
    // Closing the preview keeps them in the memo's grid.
    EXPECT_FALSE(print.gridLines);
    EXPECT_TRUE(print.rowHeaders);
    EXPECT_TRUE(print.columnHeaders);
    // Letters over the columns and numbers beside the rows now.
    const QString text = test::pdfText(pdfPath());
    // The column letters come first on the page, ahead of the first row.
    EXPECT_TRUE(text.startsWith(u"A\nB\n"_s)) << text.left(40).toStdString();
    // The row number 17 stands before the two cells of its row, and 17 x 7 = 119.
    EXPECT_TRUE(text.contains(u"\n17 Posten 017 119\n"_s));
}

TEST_F(CalcPrintPreview, TheChosenToolIsKeptForTheNextPreview)
{
    inPreview([](frmPrintPrevSpr &form) {
        EXPECT_TRUE(checked(form, u"ModeLupe"_s));
        click(form, u"ModeHand"_s);
        EXPECT_TRUE(checked(form, u"ModeHand"_s));
        EXPECT_FALSE(checked(form, u"ModeLupe"_s));
    });
    // The default of 0 differs from the expected 1, so a setting that was not written fails here.
    EXPECT_EQ(Global::ReadSetting(u"PrintVModeXL"_s, 0).toInt(), 1);
    inPreview([](frmPrintPrevSpr &form) {
        EXPECT_EQ(form.ToolMode(), frmPrintPrevSpr::ModeHand);
        EXPECT_TRUE(checked(form, u"ModeHand"_s));
        EXPECT_EQ(form.pane().pointerTool(), platform::print::PreviewPane::PointerTool::Hand);
    });
}

TEST_F(CalcPrintPreview, TheHandToolMovesThePagesOnlyOnceThePointerWentAStep)
{
    // The stored 1 makes the preview open with the hand tool, so the test need not click it.
    Global::WriteSetting(u"PrintVModeXL"_s, u"1"_s, true);
    inPreview([](frmPrintPrevSpr &form) {
        // The window is shown and exposed first, so that the view has its size and its scroll bar
        // a range.
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.pane().applyZoom(u"150%"_s);
        auto *view = form.pane().view().findChild<QGraphicsView *>();
        QWidget *pages = view->viewport();
        QScrollBar *vertical = view->verticalScrollBar();
        // From the middle of the range the pages can move both ways; at either end one of the two
        // drags would have no effect.
        vertical->setValue(vertical->maximum() / 2);
        const int start = vertical->value();
        // Builds each event by hand, so that the moves carry the held button and exact positions.
        // sendEvent delivers at once and does not take ownership, which allows the event to live
        // on the stack.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, at, pages->mapToGlobal(at), Qt::LeftButton, held, {});
            QApplication::sendEvent(pages, &event);
        };
        const QPoint anchor(100, 100);
        send(QEvent::MouseButtonPress, anchor, Qt::LeftButton);
        // One step at 150 percent is 33 pixels.
        send(QEvent::MouseMove, anchor + QPoint(0, 30), Qt::LeftButton);
        // 30 pixels stay below the step of 33, so the scroll bar has not moved yet. The next move,
        // 40 pixels from the anchor, passes it.
        EXPECT_EQ(vertical->value(), start);
        send(QEvent::MouseMove, anchor + QPoint(0, 40), Qt::LeftButton);
        EXPECT_LT(vertical->value(), start); // the page follows the hand down
        const int down = vertical->value();
        // Going back to the anchor is a way of 40 pixels up, again more than a step, and the pages
        // follow in the other direction.
        send(QEvent::MouseMove, anchor + QPoint(0, 0), Qt::LeftButton);
        EXPECT_GT(vertical->value(), down);
        send(QEvent::MouseButtonRelease, anchor, Qt::NoButton);
        EXPECT_EQ(form.pane().zoomPercent(), 150); // a press of the hand does not zoom
    });
}

TEST_F(CalcPrintPreview, CopySelectsTheWholeSheetAndPutsItsTextOnTheClipboard)
{
    grid.sheet().clearRange({1, 1, 2, 150}, G::ClearMode::All);
    fill(2);
    int transfers = 0;
    inPreview(
            [](frmPrintPrevSpr &form) {
                click(form, u"Copy"_s);
                click(form, u"ToExcel"_s);
            },
            [&] { ++transfers; });
    // The grid has 10 rows, but the text ends after the two filled ones. Columns are parted by a
    // tab, and each row ends with a line break, the last one too.
    EXPECT_EQ(QApplication::clipboard()->text(), u"Posten 001\t7\r\nPosten 002\t14\r\n"_s);
    // The selection is read from the memo's own grid after the preview has closed, so the copy
    // leaves it there.
    EXPECT_TRUE(grid.selection().allColumns());
    EXPECT_TRUE(grid.selection().allRows());
    // Both tools were clicked once, so a count of 1 shows that copying alone does not start the
    // transfer.
    EXPECT_EQ(transfers, 1);
}
