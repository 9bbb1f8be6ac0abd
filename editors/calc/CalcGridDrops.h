// What other programs drop on a calculation memo's grid (blocks dragged inside the grid are
// the grid's own): a memo database file opens that database, other files become attachment
// links of the current memo, and text is pasted into the cell under the mouse.
#pragma once

#include <QObject>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace qx {

class CalcMemoEditor;

class CalcGridDrops final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CalcGridDrops)

public:
    // Takes the drag events of the editor's grid.
    explicit CalcGridDrops(CalcMemoEditor &editor);

    // The last drag over the grid would copy (files, or the Ctrl key held); the drop of a text
    // reports copy or move by it.
    bool DropCopy = false;

private:
    void sprGrid_OLEDragOver(const QMimeData *Data, int &Effect, int Shift, double X, double Y,
                             int State);
    void sprGrid_OLEDragDrop(const QMimeData *Data, int &Effect, double X, double Y);
    void dropFiles(const QMimeData *Data, const QStringList &files, int &Effect);
    void dropText(const QMimeData *Data, int &Effect, double X, double Y);
    // The grid takes input and the user holds the edit right.
    bool mayEdit() const;

    CalcMemoEditor &m_editor;
};

} // namespace qx
