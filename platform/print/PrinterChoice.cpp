/*
 * Asks for the printer and the pages with Qt's print dialog and offers the last accepted settings
 * again. ChoosePrinter puts the kept choice into the printer, runs the dialog, then keeps the
 * printer's new settings and fills in the PrintChoice. The kept choice is one static object shared
 * by all calls and lives in memory only.
 */
#include "PrinterChoice.h"

#include <platform/runtime/ModalWait.h>

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::print {

namespace {

// The choices of the print dialog that stay for the later prints of the run.
struct KeptChoice
{
    bool Chosen = false;
    QString PrinterName;
    QString OutputFile;
    int Copies = 1;
    QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;
};

KeptChoice &keptChoice()
{
    static KeptChoice kept;
    return kept;
}

void presetKept(QPrinter &printer)
{
    const KeptChoice &kept = keptChoice();
    // Until a dialog has been accepted, the printer keeps the settings it came with.
    if (!kept.Chosen)
        return;
    if (kept.OutputFile.isEmpty())
        printer.setPrinterName(kept.PrinterName);
    printer.setOutputFileName(kept.OutputFile);
    printer.setCopyCount(kept.Copies);
    printer.setDuplex(kept.Duplex);
}

void keep(const QPrinter &printer)
{
    keptChoice() = KeptChoice{true,
                              printer.printerName(),
                              printer.outputFileName(),
                              printer.copyCount(),
                              printer.duplex()};
}

} // namespace

bool ChoosePrinter(
        QPrinter &printer, int pages, bool offerSelection, PrintChoice &choice, QWidget *parent)
{
    // The lower bound of 1 keeps the page range and the clamps below valid for a count of 0.
    pages = std::max(1, pages);
    presetKept(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(u"comDlgPrint"_s);
    dialog.setWindowTitle(u"Print"_s);
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, offerSelection);
    dialog.setPrintRange(offerSelection ? QAbstractPrintDialog::Selection
                                        : QAbstractPrintDialog::AllPages);
    // Cancelling leaves choice and the kept settings alone, but the printer already carries the
    // presets.
    if (ModalWait::Exec(dialog, u"printdialog"_s) != QDialog::Accepted)
        return false;

    // The dialog leaves its choices in the printer.
    keep(printer);
    choice = PrintChoice{1, pages, false};
    switch (printer.printRange()) {
    case QPrinter::Selection:
        choice.Selection = offerSelection;
        break;
    case QPrinter::PageRange:
        choice.First = std::clamp(printer.fromPage(), 1, pages);
        // Last is held at or above First: of 5 pages, 4 to 9 becomes 4 to 5, and 4 to 2 becomes 4
        // to 4.
        choice.Last = std::clamp(printer.toPage(), choice.First, pages);
        break;
    default:
        break;
    }
    return true;
}

} // namespace qx::platform::print
