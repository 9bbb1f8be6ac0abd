#include "PrinterChoice.h"

#include <platform/runtime/ModalWait.h>

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::print {

bool ChoosePrinter(QPrinter &printer,
                   int pages,
                   bool offerSelection,
                   PrintChoice &choice,
                   QWidget *parent)
{
    pages = std::max(1, pages);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(u"comDlgPrint"_s);
    dialog.setWindowTitle(u"Print"_s);
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, offerSelection);
    dialog.setPrintRange(offerSelection ? QAbstractPrintDialog::Selection
                                        : QAbstractPrintDialog::AllPages);
    if (ModalWait::Exec(dialog, u"printdialog"_s) != QDialog::Accepted)
        return false;

    // The dialog leaves its choices in the printer.
    choice = PrintChoice{1, pages, false};
    switch (printer.printRange()) {
    case QPrinter::Selection:
        choice.Selection = offerSelection;
        break;
    case QPrinter::PageRange:
        choice.First = std::clamp(printer.fromPage(), 1, pages);
        choice.Last = std::clamp(printer.toPage(), choice.First, pages);
        break;
    default:
        break;
    }
    return true;
}

} // namespace qx::platform::print
