/*
 * Lets the user pick a table size with the mouse on a grid that drops down in a pop-up window.
 * Open shows the grid; presses, moves and the release on the picture then redraw it through draw,
 * which also returns the size under the pointer. Only the release inserts a table, and only when
 * it lies in the grid.
 */
#include "TableSizeChooser.h"
#include "TableGridPicture.h"
#include "mTableChooser.h"

#include <core/Global.h>
#include <platform/runtime/Twips.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

int pixels(int twips)
{
    return twips / platform::TwipsPerPixel;
}

} // namespace

// The picture belongs to the form, so it may outlive this object or be deleted before it;
// m_picture turns null in the second case.
TableSizeChooser::TableSizeChooser(QWidget &form, InsertTable insertTable)
    : m_form(&form)
    , m_picture(new TableGridPicture(&form))
    , m_insertTable(std::move(insertTable))
{
    m_picture->setObjectName(u"picTableGrid"_s);
    m_window.Create(m_picture);
    QObject::connect(m_picture, &TableGridPicture::MouseDown, m_picture,
                     [this](int b, int s, int x, int y) { picTableGrid_MouseDown(b, s, x, y); });
    QObject::connect(m_picture, &TableGridPicture::MouseMove, m_picture,
                     [this](int b, int s, int x, int y) { picTableGrid_MouseMove(b, s, x, y); });
    QObject::connect(m_picture, &TableGridPicture::MouseUp, m_picture,
                     [this](int b, int s, int x, int y) { picTableGrid_MouseUp(b, s, x, y); });
}

TableSizeChooser::~TableSizeChooser()
{
    m_window.Destroy();
    // The handlers capture this, so a picture that lives on must not call them any more.
    if (m_picture)
        QObject::disconnect(m_picture, nullptr, m_picture, nullptr);
}

void TableSizeChooser::Open(int X, int Y)
{
    if (!m_picture)
        return;
    mTableChooser::ResetTableGrid(*m_picture);
    m_window.Show(X, Y);
    // The results are dropped: opening the grid chooses nothing yet.
    bool inGrid = false;
    int columns = 0;
    int rows = 0;
    mTableChooser::DrawTableGrid(m_window, 0, 0, 0, inGrid, columns, rows);
}

// The mouse handlers pass twips, while the grid is drawn in pixels.
TableSizeChooser::Drawn TableSizeChooser::draw(int Button, int X, int Y)
{
    Drawn drawn;
    mTableChooser::DrawTableGrid(m_window, pixels(X), pixels(Y), Button, drawn.inGrid,
                                 drawn.columns, drawn.rows);
    return drawn;
}

void TableSizeChooser::picTableGrid_MouseDown(int Button, int, int X, int Y)
{
    if (!m_window.IsShown())
        return;
    // A press outside the grid window cancels without inserting.
    if (!m_window.InRect(X, Y)) {
        m_window.Hide();
        return;
    }
    draw(Button, X, Y);
}

void TableSizeChooser::picTableGrid_MouseMove(int Button, int, int X, int Y)
{
    if (m_window.IsShown())
        draw(Button, X, Y);
}

void TableSizeChooser::picTableGrid_MouseUp(int Button, int, int X, int Y)
{
    if (!m_window.IsShown())
        return;
    const Drawn drawn = draw(Button, X, Y);
    // Hidden first: a failing insertion leaves no pop-up behind.
    m_window.Hide();
    // The callback takes rows first: 3 columns by 2 rows calls it with (2, 3).
    if (drawn.inGrid && m_insertTable)
        Global::Trap(u"TableInsert"_s, [&] { m_insertTable(drawn.rows, drawn.columns); });
}

} // namespace qx
