/*
 * Runs one print dialog from preset fields and writes the user's choice back into the same fields.
 * Show first checks the numbers, then sets up a new printer, opens the dialog on it and reads the
 * results from the printer. The fields other than the cancel flag change only after the user has
 * confirmed.
 */
#include "PrintViewDLG.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/WindowHandle.h>

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// Accepts -32768 to 32767 and returns the value unchanged; 40000 raises the overflow error.
int sixteenBits(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw platform::ComError(6, u"Overflow"_s);
    return value;
}

// The device names of printer settings hold 32 characters.
constexpr int MaxPrinterName = 32;

} // namespace

PrintViewDLG::PrintViewDLG() = default;
PrintViewDLG::~PrintViewDLG() = default;

bool PrintViewDLG::Show()
{
    // These checks come before any field changes, so an overflow leaves even the cancel flag as it
    // was.
    const int fromPage = sixteenBits(m_fromPage);
    const int toPage = sixteenBits(m_toPage);
    const int maxPage = sixteenBits(m_maxPage);
    const int copies = sixteenBits(m_copies);

    m_printCancel = true;
    const auto inRange = [&](int page) {
        return page >= 0 && page <= maxPage;
    };
    if (!inRange(fromPage) || !inRange(toPage))
        return false;

    // The printer stays local until the end, so a cancelled dialog leaves the one from an earlier
    // Show in place.
    auto printer = std::make_unique<QPrinter>();
    // The field starts at 0, so anything below 1 is raised to one copy.
    printer->setCopyCount(std::max(1, copies));
    printer->setCollateCopies(m_sort);
    if (m_printToFile && !m_disablePntToFile && !m_hidePntToFile)
        printer->setOutputFormat(QPrinter::PdfFormat);

    QPrintDialog dialog(printer.get(), platform::WindowOf(m_owner));
    dialog.setObjectName(u"PrintViewDLG"_s);
    // Setting the page bounds offers a page range again: the options come after them.
    dialog.setMinMax(0, maxPage);
    // A reversed range, such as 5 to 3, passes the bounds check but is not preset.
    if (fromPage <= toPage)
        dialog.setFromTo(fromPage, toPage);
    // Hiding and disabling the print-to-file choice both take it out of this dialog.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, !m_disablePntToFile && !m_hidePntToFile);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !m_disableSelection);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, !m_noPageNums);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setPrintRange(m_pageNums ? QAbstractPrintDialog::PageRange
                                    : QAbstractPrintDialog::AllPages);

    if (platform::ModalWait::Exec(dialog, u"printdialog"_s) != QDialog::Accepted)
        return false;

    m_printToFile = printer->outputFormat() == QPrinter::PdfFormat
                    || !printer->outputFileName().isEmpty();
    m_sort = printer->collateCopies();
    switch (printer->printRange()) {
    case QPrinter::PageRange:
        m_fromPage = printer->fromPage();
        m_toPage = printer->toPage();
        m_printAll = false;
        break;
    // A selection leaves the page fields as they were, since only a page range carries numbers to
    // read back.
    case QPrinter::Selection:
        m_printAll = true;
        m_disableSelection = true;
        break;
    default:
        m_printAll = true;
        break;
    }
    m_printCancel = false;
    m_printerName = printer->printerName().left(MaxPrinterName);
    m_printColors = printer->colorMode() == QPrinter::Color;
    m_copies = printer->copyCount();
    m_maxPage = dialog.maxPage();
    // This destroys the printer of an earlier confirmed Show, so a pointer taken from PrinthDC
    // before then is no longer valid.
    m_printer = std::move(printer);
    return true;
}

} // namespace qx
