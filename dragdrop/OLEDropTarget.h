// A drop target that any window of the host registers on: drags over the registered windows
// become the events OLEDragOver (enter 0, over 2, leave 1, on the data object of the entry)
// and OLEDragDrop (on a data object of its own).
#pragma once

#include <platform/com/DragDropTypes.h>

#include <QObject>
#include <QSet>

QT_BEGIN_NAMESPACE
class QDropEvent;
QT_END_NAMESPACE

namespace qx::dragdrop {

class OLEDropTarget final
    : public QObject
    , public platform::com::_OLEDropTarget
{
    Q_OBJECT
    Q_INTERFACES(qx::platform::com::_OLEDropTarget)

public:
    using QObject::QObject;
    ~OLEDropTarget() override;

    void RegisterDropTarget(QWidget *hWnd) override;
    void RevokeDropTarget(QWidget *hWnd) override;
    void setEvents(platform::com::__OLEDropTarget *events) override { m_events = events; }

    // The data object of the drag in progress (none between drags).
    const std::shared_ptr<platform::com::_DataObject> &current() const { return m_current; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dragOver(QWidget &window, QDropEvent &event, int state);
    void drop(QWidget &window, QDropEvent &event);

    platform::com::__OLEDropTarget *m_events = nullptr;
    std::shared_ptr<platform::com::_DataObject> m_current;
    QSet<QObject *> m_windows;
};

// The mouse buttons and keys of a drag as the events' bits.
int ButtonBits(Qt::MouseButtons buttons);
int ShiftBits(Qt::KeyboardModifiers modifiers);

} // namespace qx::dragdrop
