// Printing and previewing the code editor's text with its print settings and the page line
// below the text of every page.
#include "SyntaxEdit.h"

#include "QsciIncludes.h"

#include <platform/runtime/ModalWait.h>


#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// Divides the stored margins: 1440 becomes 72 points, which is one inch.
constexpr double TwipsPerPoint = 20.0;

// Prints the page line under the text area; counts the pages it formats.
class PagePrinter final : public QsciPrinter
{
public:
    // Keeps a reference, so the editor must outlive the printer; both users create the printer on
    // the stack of an editor method.
    explicit PagePrinter(const SyntaxEdit &editor)
        : m_editor(editor)
    {}

    int pagesFormatted() const { return m_pages; }
    void setPageCount(int pages) { m_pageCount = pages; }
    void resetCount() { m_pages = 0; }

    // QsciPrinter calls this before it lays out the text of a page, and the text gets whatever is
    // left of area. The area therefore shrinks even when drawing is false, or the page breaks
    // would differ between measured and drawn pages.
    void formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) override
    {
        m_pages = std::max(m_pages, pagenr);
        const QString line = m_editor.pageLine(pagenr, m_pageCount);
        if (line.isEmpty())
            return;
        QFont font = m_editor.codeFont();
        // One point below the code font but at least 6: 10 gives 9, and 5 gives 6.
        font.setPointSize(std::max(6, font.pointSize() - 1));
        painter.setFont(font);
        // Measured through the painter after its font is set, so the height is in the units of the
        // printing device.
        const int height = painter.fontMetrics().height();
        const QRect lineRect(area.left(), area.bottom() - height, area.width(), height);
        // Leaves half a line between text and page line. With an area bottom of 799 and a height
        // of 20 the line starts at 779 and the text ends at 769.
        area.setBottom(lineRect.top() - height / 2);
        if (drawing) {
            painter.setPen(Qt::black);
            painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignVCenter, line);
        }
    }

private:
    const SyntaxEdit &m_editor;
    int m_pages = 0;
    // Stays 0 in a dry run, where "&P" reads as 0. The height taken from the area depends on the
    // font alone, so the pages still break in the same places.
    int m_pageCount = 0;
};

// Runs before a dialog opens, so that the dialog starts from these values and the user's changes
// there win.
void applySettings(QPrinter &printer, const CodePrintSettings &s, const QString &documentName)
{
    printer.setDocName(documentName);
    printer.setPageOrientation(s.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(s.MarginLeft / TwipsPerPoint,
                                     s.MarginTop / TwipsPerPoint,
                                     s.MarginRight / TwipsPerPoint,
                                     s.MarginBottom / TwipsPerPoint),
                           QPageLayout::Point);
}

// The colour mode of the printout for the time of one print job.
class PrintColours final
{
public:
    PrintColours(SyntaxEdit &editor, bool noColor)
        : m_editor(editor)
    {
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                               noColor ? QsciScintillaBase::SC_PRINT_BLACKONWHITE
                                       : QsciScintillaBase::SC_PRINT_COLOURONWHITE);
    }
    // The mode is a state of the editor, not of the printer, so it is put back on every way out of
    // the scope.
    ~PrintColours()
    {
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                               QsciScintillaBase::SC_PRINT_NORMAL);
    }
    // A copy would reset the mode at its own end, while the print job still runs.
    PrintColours(const PrintColours &) = delete;
    PrintColours &operator=(const PrintColours &) = delete;

private:
    SyntaxEdit &m_editor;
};

} // namespace

void SyntaxEdit::printPages(QsciPrinter &target)
{
    // Relies on the callers: Print() and PrintPreview() both pass a PagePrinter.
    auto &printer = static_cast<PagePrinter &>(target);
    const PrintColours colours(*this, m_print.NoColorPrint);
    // "&P" needs the page count before the first page: a dry run into a throwaway file with the
    // same page layout counts them.
    int pages = 1;
    if (PageNumberLine.contains(u"&P"_s)) {
        // Declared before the counter and so destroyed after it: the printer has let go of its
        // file when the directory is removed.
        QTemporaryDir dir;
        PagePrinter counter(*this);
        // Orientation and margins decide how much text fits a page, including those the user
        // picked in the print dialog.
        counter.setPageLayout(printer.pageLayout());
        counter.setOutputFormat(QPrinter::PdfFormat);
        counter.setOutputFileName(dir.filePath(u"count.pdf"_s));
        counter.printRange(this);
        pages = std::max(1, counter.pagesFormatted());
    }
    printer.setPageCount(pages);
    // The preview hands in the same printer for each repaint, so the count must start again.
    printer.resetCount();
    printer.printRange(this);
}

bool SyntaxEdit::Print(bool showDialog)
{
    PagePrinter printer(*this);
    applySettings(printer, m_print, DocumentName);
    if (showDialog) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(u"Print"_s);
        if (ModalWait::Exec(dialog, u"printdialog"_s) != QDialog::Accepted)
            return false;
    }
    // Reached without a dialog or after it was accepted; a cancelled dialog has returned before
    // any page is counted or printed.
    printPages(printer);
    return true;
}

bool SyntaxEdit::PrintPreview(bool /*showDialog*/)
{
    PagePrinter printer(*this);
    applySettings(printer, m_print, DocumentName);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(u"PrintPreview"_s);
    preview.setWindowTitle(PreviewTitle);
    // The preview asks for its pages when it opens and again when the layout changes, and each
    // request counts the pages anew. The cast holds because the preview passes back the printer it
    // was built with.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        printPages(*static_cast<QsciPrinter *>(p));
    });
    return ModalWait::Exec(preview, u"printpreview"_s) == QDialog::Accepted;
}

} // namespace qx::platform
