/*
 * Finds the amount the tax calculator opens with. Run passes on what SelectionOf returns: for a
 * calculation memo the sum over the grid's selected cells, marked fromGrid, otherwise the one
 * number read from selected text. Nothing is kept between calls, so each run reads the selection
 * afresh.
 */
#include "VatCalculatorCommand.h"

#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/VatCalculation.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace qx::VatCalculatorCommand {

namespace {

// The selected text of the input field that has the focus, or of the text editor.
QString selectedText(frmMemo &memo)
{
    if (memo.activeControlName() == u"txIns") {
        const QWidget *focus = QApplication::focusWidget();
        for (const auto &field : memo.txIns) {
            // The focus may sit on a child widget inside a field, so ancestors count too. With no
            // focus widget or no match, the editor's selection is used instead.
            if (field && focus && (field == focus || field->isAncestorOf(focus)))
                return field->selText();
        }
    }
    return memo.rtfText ? memo.rtfText->selText() : QString();
}

} // namespace

frmMwStCalc::Selection SelectionOf(frmMemo &memo)
{
    const QLocale locale;
    frmMwStCalc::Selection selection;
    if (memo.aktNode.Picture == MemoContent::CalcMemo) {
        selection.fromGrid = true;
        const platform::grid::SpreadGrid &grid = *memo.calc().sprGrid;
        selection.amount = VatCalculation::SumOfNumericCells(grid.sheet(), grid.selection(), locale);
        return selection;
    }
    selection.amount = VatCalculation::NumberOf(selectedText(memo), locale);
    return selection;
}

void Run(frmMemo *memo, QWidget *parent)
{
    if (!memo)
        return;
    frmMwStCalc::Run(SelectionOf(*memo), parent);
}

} // namespace qx::VatCalculatorCommand
