// The drop target and data objects of the drag-and-drop module, as their clients call them.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::platform::com {

inline constexpr const char *OLEDropTargetProgId = "DragDrop.OLEDropTarget";

// Clipboard format numbers of the data objects.
enum ClipboardFormat : int {
    CF_TEXT = 1,
    CF_BITMAP = 2,
    CF_METAFILEPICT = 3,
    CF_DIB = 8,
    CF_UNICODETEXT = 13,
    CF_ENHMETAFILE = 14,
    CF_HDROP = 15,
    // Formats without a number of their own count from here in the order the source lists them.
    CF_FIRSTREGISTERED = 0xC000,
};

// Drag states of OLEDragOver, and the mouse buttons and keys of the events as bits.
enum DragState : int { DragEnter = 0, DragLeave = 1, DragOver = 2 };
enum DropButton : int { DropButtonLeft = 1, DropButtonRight = 2, DropButtonMiddle = 4 };
enum DropKey : int { DropKeyShift = 1, DropKeyCtrl = 2, DropKeyAlt = 4 };

// Error number of a window that has a drop target already.
inline constexpr int ErrAlreadyRegistered = int(0x80040101u);

// The dropped file names, counted from 1.
class _DataObjectFiles
{
public:
    virtual ~_DataObjectFiles() = default;
    virtual QString Item(int Index) const = 0; // empty outside 1 to Count
    virtual int Count() const = 0;
    QStringList::const_iterator begin() const { return names().begin(); }
    QStringList::const_iterator end() const { return names().end(); }

protected:
    virtual const QStringList &names() const = 0;
};

// The data of one drag, valid as long as its source's data is.
class _DataObject
{
public:
    virtual ~_DataObject() = default;
    // Text for CF_TEXT and CF_UNICODETEXT, a QImage for the pictures, the bytes otherwise.
    // Throws ComError for a format the source does not offer.
    virtual QVariant GetData(int format) const = 0;
    virtual bool GetFormat(int format) const = 0;
    virtual const _DataObjectFiles &Files() const = 0;
    virtual QList<int> GetFormats() const = 0;
};

// The events of a drop target: Effect holds the allowed effects (copy 1, move 2, link 4) on
// entry and the answer on return. X and Y are screen pixels.
class __OLEDropTarget
{
public:
    virtual ~__OLEDropTarget() = default;
    virtual void OLEDragDrop(const std::shared_ptr<_DataObject> &Data,
                             int &Effect,
                             int Button,
                             int Shift,
                             float X,
                             float Y)
            = 0;
    virtual void OLEDragOver(const std::shared_ptr<_DataObject> &Data,
                             int &Effect,
                             int Button,
                             int Shift,
                             float X,
                             float Y,
                             int State)
            = 0;
};

class _OLEDropTarget
{
public:
    virtual ~_OLEDropTarget() = default;
    // Throws ComError ErrAlreadyRegistered for a window with a drop target.
    virtual void RegisterDropTarget(QWidget *hWnd) = 0;
    virtual void RevokeDropTarget(QWidget *hWnd) = 0;
    // Where the events go (not owned; nullptr: nowhere).
    virtual void setEvents(__OLEDropTarget *events) = 0;
};

} // namespace qx::platform::com

Q_DECLARE_INTERFACE(qx::platform::com::_OLEDropTarget, "DragDrop._OLEDropTarget/1")
