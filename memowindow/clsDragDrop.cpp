#include "clsDragDrop.h"

#include "EditorDragSwitch.h"
#include "frmMemo.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <features/exchange/DropKinds.h>
#include <features/exchange/DroppedData.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QDateTime>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int TwipsPerInch = 1440;
constexpr int FixedDpi = 96;

// The window takes file drags while the drop would be handled, as a window registered for file
// drops does: without it a drag of files alone never reaches the drop. One filter runs after the
// hook for the drags, so that the hook sees them first; one runs before it for the drop, whose
// handling the hook may end.
class FileDragAcceptor final : public QObject
{
public:
    enum Stage { Drags, Drop };

    FileDragAcceptor(QWidget *window, Stage stage, std::function<bool()> takes)
        : QObject(window)
        , m_stage(stage)
        , m_takes(std::move(takes))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool wanted = m_stage == Drags ? type == QEvent::DragEnter || type == QEvent::DragMove
                                             : type == QEvent::Drop;
        if (!wanted)
            return QObject::eventFilter(watched, event);
        auto *drag = static_cast<QDropEvent *>(event);
        if (!drag->mimeData() || !DroppedData::offersLocalFiles(*drag->mimeData()) || !m_takes())
            return QObject::eventFilter(watched, event);
        // The files stay where they are, whatever the keys propose: a move would let the file
        // manager remove them.
        drag->setDropAction(Qt::DropAction(DropKinds::FileDropEffect(int(drag->proposedAction()))));
        drag->accept();
        return m_stage == Drags;
    }

private:
    Stage m_stage;
    std::function<bool()> m_takes;
};

} // namespace

clsDragDrop::clsDragDrop(QObject *parent)
    : QObject(parent)
{
    connect(&m_subClass,
            &clsSubClass::NewMessage,
            this,
            &clsDragDrop::NewMessage,
            Qt::DirectConnection);
}

void clsDragDrop::Attach(frmMemo &frmForm, int lHwnd)
{
    m_form = &frmForm;
    QWidget *window = platform::WindowOf(lHwnd);
    if (!window)
        return;
    const auto takes = [this] {
        return takesDrop();
    };
    m_acceptors[0] = new FileDragAcceptor(window, FileDragAcceptor::Drags, takes);
    window->setAcceptDrops(true);
    m_subClass.SubClassHwnd(lHwnd, true);
    m_acceptors[1] = new FileDragAcceptor(window, FileDragAcceptor::Drop, takes);
    // After the hook, so that the switch knows of a drag before the hook sees it.
    delete m_switch.data();
    m_switch = new EditorDragSwitch(*frmForm.rtfText, this);
    m_switch->watchDrags(*window);
    m_switch->watchDrags(*frmForm.fraRTF);
}

void clsDragDrop::SwitchEditorOff()
{
    if (m_switch)
        m_switch->switchOff();
}

void clsDragDrop::SwitchEditorOn()
{
    if (m_switch)
        m_switch->switchOn();
}

void clsDragDrop::Detach(int lHwnd)
{
    for (QPointer<QObject> &acceptor : m_acceptors)
        delete acceptor.data();
    m_subClass.SubClassHwnd(lHwnd, false);
}

QPoint clsDragDrop::PixelsToTwips(const QPoint &pixels)
{
    return {pixels.x() * TwipsPerInch / FixedDpi, pixels.y() * TwipsPerInch / FixedDpi};
}

int clsDragDrop::DragDropClock()
{
    return int(QDateTime::currentMSecsSinceEpoch() & 0x7FFFFFFF);
}

QStringList clsDragDrop::DropList(const QStringList &paths)
{
    QStringList list = paths;
    list << QString();
    return list;
}

void clsDragDrop::NewMessage(int hWnd, int &uMsg, int &wParam, int & /*lParam*/, bool &Cancel)
{
    if (uMsg == platform::WM_DROPFILES) {
        if (takesDrop())
            dropFiles(hWnd, wParam, Cancel);
    } else if (uMsg == platform::WM_NCHITTEST && Global::MainWindowInactive && m_switch
               && m_switch->dragOver()) {
        // Only a drag: the pointer alone coming back over the editor (a dialog that closes
        // above it) must leave it taking the keys.
        switchOffInBackground();
    }
}

bool clsDragDrop::takesDrop() const
{
    // The right of the window that receives the drop, not of whichever window is current.
    if (!m_form || !m_form->rEdit)
        return false;
    const int age = (DragDropClock() - m_form->LastDragDrop) & 0x7FFFFFFF;
    return age > SameDropMs;
}

void clsDragDrop::dropFiles(int hWnd, int hDrop, bool &Cancel)
{
    // The drop ends the drag: the questions that follow come with the editor taking keys.
    SwitchEditorOn();
    const platform::DroppedFiles *drop = platform::DroppedFilesOf(hDrop);
    if (!drop)
        return;
    // Mails go to the editor's own drop handling, which hands them to the mail import.
    if (std::any_of(drop->Paths.begin(), drop->Paths.end(), [](const QString &path) {
            return path.endsWith(u".eml"_s, Qt::CaseInsensitive);
        }))
        return;
    const QPoint twips = PixelsToTwips(drop->Point);
    const QStringList files = DropList(drop->Paths);
    const int count = int(drop->Paths.size());
    Cancel = true;
    if (files.first().right(4).toUpper() == u".QXR"_s) {
        m_form->openDroppedMemoDatabase(files.first());
        return;
    }
    Q_EMIT FilesDropped(hWnd, files, count, twips);
}

void clsDragDrop::switchOffInBackground()
{
    platform::IgnoreErrors([this] {
        if (QApplication::activeWindow() || !m_form || !m_form->rtfText
            || !m_form->rtfText->isEnabled())
            return;
        Global::MainWindowInactive = false;
        SwitchEditorOff();
        Global::OleDragOverText = false;
    });
}

} // namespace qx
