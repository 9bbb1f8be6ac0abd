#include "CalcGridDrops.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "clsSpread.h"

#include <controls/SprSel.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <memosession/AttachmentLinks.h>
#include <memosession/MemoSession.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/Trap.h>

#include <QMimeData>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using Grid = G::SpreadGrid;

namespace {

enum : int { CtrlBit = 2, DragStateLeave = 1 };
// The frame around the cell under a dragged text.
constexpr int DropTargetColor = 0x79316A;

// The files of this computer that a drop brings, in its order; web addresses are none.
QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

std::pair<int, int> cellUnder(const Grid &grid, double x, double y)
{
    return grid.cellAt(std::trunc(x), std::trunc(y));
}

} // namespace

CalcGridDrops::CalcGridDrops(CalcMemoEditor &editor)
    : m_editor(editor)
{
    connect(editor.sprGrid, &Grid::OLEDragOver, this,
            [this](const QMimeData *data, int &effect, int, int shift, double x, double y,
                   int state) { sprGrid_OLEDragOver(data, effect, shift, x, y, state); });
    connect(editor.sprGrid, &Grid::OLEDragDrop, this,
            [this](const QMimeData *data, int &effect, int, int, double x, double y) {
                if (!Global::Trap(u"frmMemo.sprGrid_OLEDragDrop"_s,
                                  [&] { sprGrid_OLEDragDrop(data, effect, x, y); }))
                    effect = Grid::DropNone;
            });
}

bool CalcGridDrops::mayEdit() const
{
    return m_editor.sprGrid->operationMode() == Grid::OperationNormal
           && m_editor.host().session().rEdit;
}

void CalcGridDrops::sprGrid_OLEDragOver(
        const QMimeData *Data, int &Effect, int Shift, double X, double Y, int State)
{
    if (!mayEdit()) {
        Effect = Grid::DropNone;
        return;
    }
    if (State == DragStateLeave) {
        // Leaving takes away only the drop frame, not the frame of a copied block.
        platform::IgnoreErrors([&] {
            if (m_editor.SprSel->isVisible() && m_editor.SprSel->Color() == DropTargetColor)
                m_editor.GridSelBorder(-1);
        });
        return;
    }
    if (!droppedFiles(Data).isEmpty()) {
        DropCopy = true;
        Effect = Grid::DropCopy;
        return;
    }
    platform::IgnoreErrors([&] {
        Grid &grid = *m_editor.sprGrid;
        const auto [col, row] = cellUnder(grid, X, Y);
        if (col <= 0 || row <= 0) {
            m_editor.GridSelBorder(-1);
        } else {
            grid.pointer().col = col;
            grid.pointer().row = row;
            m_editor.GridSelBorder(DropTargetColor);
        }
    });
    DropCopy = (Shift & CtrlBit) != 0;
    Effect = DropCopy ? Grid::DropCopy : Grid::DropMove;
}

void CalcGridDrops::sprGrid_OLEDragDrop(const QMimeData *Data, int &Effect, double X, double Y)
{
    // A drop may come without the drag-over that refused it: the right is checked again.
    if (!mayEdit()) {
        Effect = Grid::DropNone;
        return;
    }
    const QStringList files = droppedFiles(Data);
    if (!files.isEmpty())
        dropFiles(Data, files, Effect);
    else
        dropText(Data, Effect, X, Y);
}

void CalcGridDrops::dropFiles(const QMimeData *Data, const QStringList &files, int &Effect)
{
    // Only the first file is looked at: a memo database among others is attached like them.
    if (files.first().toUpper().endsWith(u".QXR"_s)) {
        m_editor.host().OpenDroppedMemoDatabase(Data, Effect);
        // The file stays where it is: a move would let the file manager remove it.
        if (Effect != Grid::DropNone)
            Effect = Grid::DropCopy;
        return;
    }
    Effect = Grid::DropNone;
    MemoSession &session = m_editor.host().session();
    if (session.IsSQLDB) {
        // The check-ins (and their questions) come after the drop, so that the dragging program
        // is not kept waiting; the files stay where they are.
        QMetaObject::invokeMethod(
                this,
                [this, files] {
                    for (const QString &file : files)
                        m_editor.host().archAdd(file);
                },
                Qt::QueuedConnection);
        Effect = Grid::DropCopy;
        return;
    }
    AttachmentLinks::AddFileLinks(session, session.aktNode.DataKey, files);
    Effect = Grid::DropCopy;
    m_editor.host().ViewFolder();
}

void CalcGridDrops::dropText(const QMimeData *Data, int &Effect, double X, double Y)
{
    Grid &grid = *m_editor.sprGrid;
    clsSpread &spread = m_editor.spread();
    Effect = Grid::DropNone;
    const auto [col, row] = cellUnder(grid, X, Y);
    const QString text = Data && Data->hasText() ? Data->text() : QString();
    // Text dropped on a header has no cell to go to: it would land at the old active cell.
    if (col >= 1 && row >= 1) {
        spread.GoToCell(col, row);
        if (!text.isEmpty()) {
            // Straight from the drop: the user's clipboard (pictures, formats) stays as it was.
            spread.AddUndoBeforeTextInsert(text);
            grid.pasteText(text);
            grid.sheet().recalculate();
            spread.SetUndoRedoStatus();
            Effect = DropCopy ? Grid::DropCopy : Grid::DropMove;
        }
    }
    m_editor.GridSelBorder(-1);
}

} // namespace qx
