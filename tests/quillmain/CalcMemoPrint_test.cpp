// Printing a calculation memo as a user reaches it: Print Preview on the toolbar and Print in
// the File menu, through the router to the grid's command handler; the pages in the preview,
// the printout in a PDF file, and the blue page-break marks, which stay off the paper and come
// back on screen afterwards.
#include <editors/calc/PageBreakLines.h>
#include <features/printing/frmPrintPrevSpr.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/GridPrinter.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/print/PreviewPane.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

constexpr int BreakRow = 20;
constexpr int BreakColumn = 2;

// The strongly blue pixels on the printed pages, drawn at 60 dots per inch.
int bluePixels(const QString &pdf)
{
    QTemporaryDir pictures;
    QProcess::execute(u"pdftoppm"_s, {u"-r"_s, u"60"_s, u"-png"_s, pdf, pictures.filePath(u"page"_s)});
    int blue = 0;
    const QStringList pages = QDir(pictures.path()).entryList({u"*.png"_s});
    EXPECT_FALSE(pages.isEmpty());
    for (const QString &page : pages) {
        const QImage image(pictures.filePath(page));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                blue += c.blue() > 180 && c.red() < 120 && c.green() < 120 ? 1 : 0;
            }
    }
    return blue;
}

class CalcMemoPrint : public testing::Test
{
protected:
    void SetUp() override
    {
        program.newCalcMemo(u"Inventur"_s);
        program.typeIntoCell(1, 1, u"Regal"_s);
        program.typeIntoCell(2, 1, u"Stück"_s);
        // The rest as if typed: a few dozen rows.
        G::Sheet &sheet = program.grid().sheet();
        for (int row = 2; row <= 60; ++row) {
            sheet.setText(1, row, u"Fach %1"_s.arg(row));
            sheet.setText(2, row, QString::number(row * 3));
        }
        sheet.setRowPageBreak(BreakRow, true);
        PageBreakLines::showRowLine(sheet, BreakRow, true);
        sheet.setColumnPageBreak(BreakColumn, true);
        PageBreakLines::showColumnLine(sheet, BreakColumn, true);
        program.click(program.memoBars(), u"Save"_s);
        ASSERT_FALSE(program.saveEnabled());
    }

    bool marksShown() const
    {
        const G::Sheet &sheet = program.grid().sheet();
        return PageBreakLines::isShownMark(sheet.border(0, BreakRow, G::SideTop))
               && PageBreakLines::isShownMark(sheet.border(BreakColumn, 0, G::SideLeft))
               && sheet.border(1, BreakRow, G::SideTop).color == PageBreakLines::LineColor;
    }
    bool marksHidden() const
    {
        const G::Sheet &sheet = program.grid().sheet();
        return PageBreakLines::isHiddenMark(sheet.border(0, BreakRow, G::SideTop))
               && PageBreakLines::isHiddenMark(sheet.border(BreakColumn, 0, G::SideLeft))
               && sheet.border(1, BreakRow, G::SideTop).color == PageBreakLines::NoLineColor;
    }
    // The print dialog answered as a user who prints all pages into the PDF file; the marks
    // are looked at while it is open.
    void printInto(const QString &pdf)
    {
        program.answers().answerWith([this, pdf](QDialog &dialog) {
            marksHiddenWhilePrinting = marksHidden();
            QPrinter &printer = *static_cast<QPrintDialog &>(dialog).printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            dialog.done(QDialog::Accepted);
        });
    }
    int pagesOfTheMemo() const
    {
        QPrinter printer(QPrinter::HighResolution);
        const G::GridPrinter pages(program.grid().sheet());
        pages.applyPageSetup(printer);
        return pages.pageCount(printer);
    }

    test::RunningProgram program;
    QTemporaryDir dir;
    bool marksHiddenWhilePrinting = false;
};

} // namespace

TEST_F(CalcMemoPrint, PrintInTheFileMenuPrintsThePagesWithoutTheMarksAndShowsThemAgain)
{
    ASSERT_TRUE(marksShown());
    // The marks would be on paper: the look at the pages below can see them.
    const QString withMarks = dir.filePath(u"mitLinien.pdf"_s);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(withMarks);
        ASSERT_TRUE(G::GridPrinter(program.grid().sheet()).print(printer));
    }
    ASSERT_GT(bluePixels(withMarks), 20);

    program.clickCell(2, 3);
    const QString caretPanes = program.statusPane(u"StatZe"_s) + program.statusPane(u"StatSp"_s);
    const QString pdf = dir.filePath(u"inventur.pdf"_s);
    printInto(pdf);
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"Printing"_s);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().kind, u"printdialog"_s);
    EXPECT_TRUE(marksHiddenWhilePrinting);
    EXPECT_TRUE(marksShown());
    EXPECT_EQ(program.grid().activeCol(), 2);
    EXPECT_EQ(program.grid().activeRow(), 3);
    EXPECT_EQ(program.statusPane(u"StatZe"_s) + program.statusPane(u"StatSp"_s), caretPanes);
    // Rows 1 to 19 and 20 to 60, column A and column B: four pages.
    EXPECT_EQ(pagesOfTheMemo(), 4);
    EXPECT_EQ(test::pdfText(pdf).count(u"Fach"_s), 59);
    EXPECT_TRUE(test::pdfText(pdf).contains(u"Stück"_s));
    EXPECT_EQ(bluePixels(pdf), 0);
    // Printing changes nothing the memo would have to save.
    EXPECT_FALSE(program.saveEnabled());
    EXPECT_EQ(program.grid().sheet().printSettings().jobName, u"Print Spreadsheet"_s);
}

TEST_F(CalcMemoPrint, ThePreviewOnTheToolbarShowsTheMemosPagesAndPrintsFromThere)
{
    const int pages = pagesOfTheMemo();
    ASSERT_EQ(pages, 4);
    const QString pdf = dir.filePath(u"vorschau.pdf"_s);
    bool hiddenInPreview = false;
    QStringList pageTexts;
    program.answers().answerWith([&](QDialog &dialog) {
        auto &form = static_cast<frmPrintPrevSpr &>(dialog);
        hiddenInPreview = marksHidden();
        platform::print::PreviewPane &pane = form.pane();
        EXPECT_EQ(pane.view().pageCount(), pages);
        pageTexts << pane.pageText();
        pane.command(u"Forw"_s)->trigger();
        pane.command(u"Forw"_s)->trigger();
        pageTexts << pane.pageText();
        pane.command(u"Backw"_s)->trigger();
        pageTexts << pane.pageText();
        pane.command(u"ZoomIn"_s)->trigger();
        EXPECT_EQ(pane.zoomPercent(), 150);
        pane.applyZoom(u"Page Height"_s);
        EXPECT_FALSE(pane.command(u"ZoomIn"_s)->isEnabled());
        printInto(pdf);
        pane.command(u"Printing"_s)->trigger();
        pane.command(u"Close"_s)->trigger();
    });
    program.click(program.mainBars(), u"PrintPreview"_s);
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().first().kind, u"printpreview"_s);
    EXPECT_EQ(program.answers().shown().first().title, u"Print Preview"_s);
    EXPECT_TRUE(hiddenInPreview);
    EXPECT_TRUE(marksHiddenWhilePrinting);
    EXPECT_EQ(pageTexts,
              (QStringList{u"Page 1 of 4"_s, u"Page 3 of 4"_s, u"Page 2 of 4"_s}));
    EXPECT_TRUE(marksShown());
    EXPECT_EQ(test::pdfText(pdf).count(u"Fach"_s), 59);
    EXPECT_EQ(bluePixels(pdf), 0);
    EXPECT_FALSE(program.saveEnabled());
}
