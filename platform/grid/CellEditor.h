// The editor that opens over a cell: a line edit in the cell's font and alignment that takes
// only the characters its cell type can read, and reports the keys that end editing.
#pragma once

#include "CellFormat.h"
#include "CellText.h"

#include <QLineEdit>

#include <functional>

namespace qx::platform::grid {

class CellEditor final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(CellEditor)

public:
    struct Hooks
    {
        // Both return true when the handler swallowed the key.
        std::function<bool(QKeyEvent *)> keyDown;
        std::function<bool(QKeyEvent *)> keyPress;
        std::function<void(QKeyEvent *)> keyUp;
        // Enter, Tab, Backtab, Up or Down: the text goes into the cell and the cursor moves.
        std::function<void(int key, Qt::KeyboardModifiers modifiers)> finish;
        std::function<void()> cancel; // Escape
        std::function<void()> focusLost;
    };

    CellEditor(const CellFormat &format, const GridLocale &locale, Hooks hooks, QWidget *parent);

    // Whether a cell of the format can be edited in an editor at all (check boxes toggle,
    // static texts and pictures are not edited).
    static bool isEditable(CellType type);
    // The characters an editor of the format takes.
    static bool accepts(QChar c, const CellFormat &format, const GridLocale &locale);
    // Date cells: F4 or Alt+Down opens a calendar (English names, "OK" and "Cancel") that
    // writes the chosen date into the editor.
    QWidget *calendar() const { return m_calendar; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void openCalendar();

    CellFormat m_format;
    GridLocale m_locale;
    Hooks m_hooks;
    QWidget *m_calendar = nullptr;
};

} // namespace qx::platform::grid
