// The command "MwStCalc": the tax calculator over what the current memo window has selected.
#pragma once

#include <editors/calc/frmMwStCalc.h>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class frmMemo;

namespace VatCalculatorCommand {

// The sum of the numeric cells selected in a calculation memo, or the number selected in the
// focused input field or the text editor of any other element.
frmMwStCalc::Selection SelectionOf(frmMemo &memo);

// Opens the calculator modally over the memo's selection; without a memo window nothing.
void Run(frmMemo *memo, QWidget *parent);

} // namespace VatCalculatorCommand
} // namespace qx
