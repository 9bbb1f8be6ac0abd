// Drags over the text editor (rtfText) and its frame (fraRTF): the effect a drag is offered
// while it goes over the text, the red drop marker at the character under it, and the place on
// the text where a drop goes in. What a drop brings is the window's to take.
#pragma once

#include <QObject>

#include <functional>

QT_BEGIN_NAMESPACE
class QFrame;
class QMimeData;
QT_END_NAMESPACE

namespace qx::platform {
class TextControl;
} // namespace qx::platform

namespace qx {

class DroppedData;

class MemoTextDrops final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MemoTextDrops)

public:
    struct Hooks
    {
        // The memo shown takes drops on its text (the edit right, the document lock, an
        // editable text memo).
        std::function<bool()> takesDrops;
        // A drop at (X, Y), twips of the editor: the drop effect the window's drop routine
        // returns.
        std::function<int(const DroppedData &data, int Effect, int Shift, float X, float Y)> drop;
    };

    // The editor's frame takes the drags that the editor cannot: while the editor is switched
    // off (the program in the background), a drag over it reaches the frame instead.
    MemoTextDrops(QFrame &frame, platform::TextControl &editor, Hooks hooks);

    // The drop marker: a red outline at the character under a drag ("shapeTextFrame").
    QFrame *marker() const { return shapeTextFrame; }
    void hideMarker();
    // Where a drop at (X, Y) goes in: the position on the line there, the end of the text
    // below the last line, else the first position straight above; -1 when none is.
    int textInsertionPoint(int X, int Y) const;

    // State 1 is the drag leaving; Effect is offered and answered (0 none, 1 copy, 2 move,
    // 4 link).
    void fraRTF_OLEDragOver(
            const QMimeData *Data, int &Effect, int Shift, double X, double Y, int State);
    void fraRTF_OLEDragDrop(const QMimeData *Data, int &Effect, int Shift, double X, double Y);

private:
    void showDropMarker(int X, int Y);

    platform::TextControl &rtfText;
    Hooks m_hooks;
    QFrame *shapeTextFrame = nullptr;
};

} // namespace qx
