// Cell editing: the editor's opening and closing with their events, check boxes.
#include "SpreadGrid.h"

#include "CellEditor.h"
#include "GridUnits.h"
#include "SheetTableModel.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

void SpreadGrid::setEditMode(bool on)
{
    if (on)
        beginEdit(nullptr, 0);
    else
        endEdit(/*keep*/ true);
}

// Returns true when the request was dealt with, which includes a check box that toggled without
// opening an editor. A null typed opens the editor on the cell's own text, while an empty string
// opens it empty.
bool SpreadGrid::beginEdit(const QString *typed, int userAction)
{
    if (m_editor || m_operationMode != OperationNormal)
        return false;
    const int col = activeCol(), row = activeRow();
    if (col < 1 || row < 1)
        return false;
    if (sheet().cellType(col, row) == CellType::CheckBox) {
        toggleCheckBox(col, row);
        return true;
    }
    if (!CellEditor::isEditable(sheet().cellType(col, row)))
        return false;
    int cursorPos = 0;
    QVariant cancel = false;
    Q_EMIT BeforeEditMode(col, row, userAction, cursorPos, cancel);
    if (cancel.toBool())
        return false;
    // No editor exists yet while this event runs, so a handler that calls setEditMode(false)
    // reaches endEdit with m_editor null. The two flags let endEdit tell that case from a plain
    // call without an editor.
    m_editRefused = false;
    m_inEditStart = true;
    Q_EMIT EditMode(col, row, 1, false);
    m_inEditStart = false;
    if (m_editRefused)
        return false;

    // The handler may have changed the cell for editing: the editor opens on what it left.
    const CellFormat format = sheet().format(col, row);
    m_editStartText = sheet().editText(col, row);
    m_editCol = col;
    m_editRow = row;
    CellEditor::Hooks hooks;
    hooks.keyDown = [this](QKeyEvent *e) {
        return raiseKeyDown(e);
    };
    hooks.keyPress = [this](QKeyEvent *e) {
        return raiseKeyPress(e);
    };
    hooks.keyUp = [this](QKeyEvent *e) {
        raiseKeyUp(e);
    };
    hooks.finish = [this](int key, Qt::KeyboardModifiers m) {
        finishEdit(key, m);
    };
    hooks.cancel = [this] {
        endEdit(/*keep*/ false);
    };
    // Focus that moves to a child of the grid keeps the edit open; elsewhere it ends the edit and
    // keeps the text.
    hooks.focusLost = [this] {
        if (!holdsWidget(QApplication::focusWidget()))
            endEdit(/*keep*/ true);
    };
    auto *editor = new CellEditor(format, sheet().locale(), std::move(hooks), this);
    // The start text stays the cell's own even when a key replaces it: typing 5 over 12 opens on 5
    // and closes as changed, since 5 is compared with 12.
    editor->setText(typed ? *typed : m_editStartText);
    editor->end(false);
    m_editor = editor;
    placeEditor();
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void SpreadGrid::endEdit(bool keep)
{
    if (m_destroying)
        return;
    if (!m_editor) {
        // Switched off while the editor is about to open: it does not open.
        if (m_inEditStart)
            m_editRefused = true;
        return;
    }
    CellEditor *editor = m_editor;
    // Cleared before hiding and before the events, so a nested endEdit from a lost focus or a
    // handler finds no editor and does not store the text twice.
    m_editor = nullptr;
    const QString text = editor->text();
    // Read before hide(), because a hidden widget gives up its focus.
    const bool changed = keep && text != m_editStartText;
    // When the focus left for another widget, it stays there.
    const bool refocus = editor->hasFocus();
    editor->hide();
    // The call may come from one of the editor's own hooks, so the editor must outlive this
    // function.
    editor->deleteLater();
    const int col = m_editCol, row = m_editRow;
    {
        RedrawGuard guard(*this);
        if (changed)
            sheet().setText(col, row, text);
        // The text is already in the cell, so a handler can read or replace it; the cell is looked
        // up afterwards to see what the handler left.
        Q_EMIT EditMode(col, row, 0, changed);
        // Without an owner that reads the text, a text beginning with "=" is a formula.
        const Cell *cell = sheet().cellAt(col, row);
        // "=A1+B1" becomes the formula A1+B1, while a lone "=" stays text.
        if (changed && m_userFormulas && cell && !cell->formula && cell->value.isText()
            && cell->value.asText().startsWith(u'=') && cell->value.asText().size() > 1)
            sheet().setFormula(col, row, cell->value.asText().mid(1));
    }
    if (refocus && isVisible())
        mainView()->setFocus(Qt::OtherFocusReason);
}

void SpreadGrid::finishEdit(int key, Qt::KeyboardModifiers modifiers)
{
    // The edit closes first and the active cell is read after it, because handlers of the closing
    // events may have moved it.
    endEdit(/*keep*/ true);
    const int col = activeCol(), row = activeRow();
    const bool back = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Tab:
        moveActive(col + 1, row, false);
        break;
    case Qt::Key_Backtab:
        moveActive(col - 1, row, false);
        break;
    case Qt::Key_Up:
        moveActive(col, row - 1, false);
        break;
    case Qt::Key_Down:
        moveActive(col, row + 1, false);
        break;
    default: // Enter
        moveByEnter(back);
    }
}

void SpreadGrid::toggleCheckBox(int col, int row)
{
    if (m_operationMode != OperationNormal)
        return;
    // The owner may toggle the box itself and switch edit mode off.
    m_editRefused = false;
    m_inEditStart = true;
    Q_EMIT EditMode(col, row, 1, false);
    m_inEditStart = false;
    if (m_editRefused)
        return;
    // Any number other than 0 counts as checked and turns to 0; 0 turns to 1.
    const bool on = sheet().value(col, row).asNumber() != 0;
    sheet().setValue(col, row, Value::number(on ? 0 : 1));
    Q_EMIT EditMode(col, row, 0, true);
}

void SpreadGrid::placeEditor()
{
    if (!m_editor)
        return;
    const auto rect = cellRect(m_editCol, m_editRow);
    // A cell out of view has no rectangle. While the edit goes on, a later call with the cell back
    // in view shows the editor again.
    if (!rect) {
        m_editor->hide();
        return;
    }
    m_editor->setGeometry(pixelRect(*rect).adjusted(1, 1, -1, -1));
    m_editor->show();
    m_editor->raise();
}

} // namespace qx::platform::grid
