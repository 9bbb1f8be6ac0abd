// The table-size chooser of the main window: the picture box picTableGrid, the pop-up window
// it becomes, and the mouse handlers that draw the grid and insert the chosen table.
#pragma once

#include "cDropDownToolWindow.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qx {

class TableSizeChooser final
{
public:
    // Inserts a table of rows x columns at the caret of the active text memo.
    using InsertTable = std::function<void(int rows, int columns)>;

    // The picture box becomes a child of form, bound to the pop-up window.
    TableSizeChooser(QWidget &form, InsertTable insertTable);
    ~TableSizeChooser();
    TableSizeChooser(const TableSizeChooser &) = delete;
    TableSizeChooser &operator=(const TableSizeChooser &) = delete;

    // Drops the grid down with its top-left corner at X, Y (twips of the form's client area),
    // showing 1 x 1 Table.
    void Open(int X, int Y);

    TableGridPicture *picTableGrid() const { return m_picture.data(); }
    // The form whose client area Open's coordinates are in.
    QWidget *form() const { return m_form.data(); }
    cDropDownToolWindow &window() { return m_window; }

private:
    // What a drawing of the grid at the pointer gives: whether it selects a size, and which.
    struct Drawn
    {
        bool inGrid = false;
        int columns = 0;
        int rows = 0;
    };
    Drawn draw(int Button, int X, int Y);
    void picTableGrid_MouseDown(int Button, int Shift, int X, int Y);
    void picTableGrid_MouseMove(int Button, int Shift, int X, int Y);
    void picTableGrid_MouseUp(int Button, int Shift, int X, int Y);

    QPointer<QWidget> m_form;
    QPointer<TableGridPicture> m_picture;
    cDropDownToolWindow m_window;
    InsertTable m_insertTable;
};

} // namespace qx
