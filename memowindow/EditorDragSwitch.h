// While the program is in the background, a memo window's text editor is switched off for a
// drag from another program over it, so that the frame around it takes the drag. This switches
// it on again on every road out of that drag: the drop, the drag leaving or cancelled, and any
// window of the program taking the focus (a dialog or a capture that closes, the window
// activated again). An editor left off would swallow every key typed next.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qx {

class EditorDragSwitch final : public QObject
{
public:
    // The switch watches the drags over each of the areas it is given.
    EditorDragSwitch(QWidget &editor, QObject *parent = nullptr);

    void watchDrags(QWidget &area);
    // Whether a drag is over one of the watched areas right now.
    bool dragOver() const { return m_dragOver; }

    // For the drag that is over a watched area now: its end switches the editor on again.
    void switchOff();
    // On again when this switched it off, with the focus back when it had it; an editor switched
    // off for other reasons stays so.
    void switchOn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_focusBefore; // the editor's own, when it had the focus
    bool m_dragOver = false;
    bool m_off = false;
};

} // namespace qx
