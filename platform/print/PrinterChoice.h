// The print dialog: printer, page range, copies and whether only the selection is printed.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QPrinter;
class QWidget;
QT_END_NAMESPACE

namespace qx::platform::print {

struct PrintChoice
{
    int First = 1; // pages counted from 1
    int Last = 1;
    bool Selection = false; // print the selection, not the pages
};

// Shows the print dialog for a document of pages pages as a modal wait ("printdialog"); the
// printer keeps what the user set in it (printer, copies, orientation). The printer, print file,
// copies and duplex chosen last in this run come preset, since the program shares one printer.
// offerSelection enables and preselects the choice of the selection. False when the user
// cancelled.
bool ChoosePrinter(QPrinter &printer,
                   int pages,
                   bool offerSelection,
                   PrintChoice &choice,
                   QWidget *parent = nullptr);

} // namespace qx::platform::print
