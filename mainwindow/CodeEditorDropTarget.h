// The main window's one drop target for the code editors of the memo windows: it decides the
// drop effect of a drag over a registered editor and hands a drop to the editor's memo window.
#pragma once

#include <platform/com/DragDropTypes.h>
#include <platform/runtime/VirtualKeys.h>

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

QT_BEGIN_NAMESPACE
class QDropEvent;
class QMimeData;
class QWidget;
QT_END_NAMESPACE

namespace qx {

class IMemoWindow;

// Drop effects as bits; Qt's copy, move and link actions have the same values.
enum DropEffect { DropEffectNone = 0, DropEffectCopy = 1, DropEffectMove = 2, DropEffectLink = 4 };
// Modifier keys as bits: the shift state of the key handlers.
enum DropShift {
    DropShiftShift = platform::VirtualKeys::ShiftBit,
    DropShiftCtrl = platform::VirtualKeys::CtrlBit,
    DropShiftAlt = platform::VirtualKeys::AltBit,
};

struct DragOverInput
{
    bool textMemoCurrent = false; // the memo window's current element is a text memo
    bool readOnly = false;        // the code editor is read-only
    bool hasText = false;
    bool hasRichText = false;
    bool hasFiles = false;
    int shift = 0;   // DropShift bits
    int offered = 0; // DropEffect bits the source allows
};

struct DragOverDecision
{
    int effect = DropEffectNone;
    bool disableTextEditor = false;
    bool caretFollowsMouse = false; // text drags move the editor's caret to the mouse

    friend bool operator==(const DragOverDecision &, const DragOverDecision &) = default;
};

DragOverDecision DecideDragOver(const DragOverInput &input);

// The formats of dragged data as the drop routine tests them.
bool hasRichText(const QMimeData &data);
bool hasFileList(const QMimeData &data);

// The drop-target object of the drag-and-drop module ("DragDrop.OLEDropTarget") from the
// program folder; null when it cannot be created (Err() holds why).
std::unique_ptr<QObject> CreateOLEDropTarget(const QString &programFolder);

// With the module's drop-target object the registered editors' drags run through its events;
// without it the editors' drag events are read directly.
class CodeEditorDropTarget final
    : public QObject
    , private platform::com::__OLEDropTarget
{
    Q_OBJECT

public:
    explicit CodeEditorDropTarget(QObject *parent = nullptr);
    CodeEditorDropTarget(std::unique_ptr<QObject> library, QObject *parent);
    ~CodeEditorDropTarget() override;
    bool runsThroughTheLibrary() const { return m_library != nullptr; }

    // A memo window registers its code editor at set-up and revokes it when it closes; drops go
    // to the window that registered the editor.
    void RegUnregDragDrop(QWidget *editor, IMemoWindow *owner, bool bRegister);
    bool isRegistered(const QWidget *editor) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OLEDragOver(QWidget &editor, IMemoWindow &owner, QDropEvent &event);
    void OLEDragDrop(const std::shared_ptr<platform::com::_DataObject> &Data,
                     int &Effect,
                     int Button,
                     int Shift,
                     float X,
                     float Y) override;
    void OLEDragOver(const std::shared_ptr<platform::com::_DataObject> &Data,
                     int &Effect,
                     int Button,
                     int Shift,
                     float X,
                     float Y,
                     int State) override;

    // The editor event that the module's events of this moment stand for.
    struct PendingEvent
    {
        QWidget *editor = nullptr;
        IMemoWindow *owner = nullptr;
        QDropEvent *event = nullptr;
    };

    QHash<const QObject *, IMemoWindow *> m_owners;
    std::unique_ptr<QObject> m_libraryObject;
    platform::com::_OLEDropTarget *m_library = nullptr;
    PendingEvent m_pending;
};

} // namespace qx
