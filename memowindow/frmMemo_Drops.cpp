// Drops from other programs on the memo window's editors: the text editor's drop marker and
// effect, the drop routine of both editors, and the files dropped on a memo.
#include "frmMemo.h"

#include "MemoWindowHooks.h"
#include "MemoWindowMailImportHost.h"
#include "clsDragDrop.h"

#include <core/DOSOutputs.h>
#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/clsTaskMsgBox.h>
#include <features/exchange/DocumentEmbedding.h>
#include <features/exchange/DropKinds.h>
#include <features/exchange/MailImport.h>
#include <memosession/AttachmentLinks.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;
using namespace DropKinds;

namespace {

constexpr int ExclamationOk = 48;
constexpr int DragLeave = 1;
constexpr int MarkerWidthTwips = 30;
constexpr int UpwardStepTwips = 15;
// Task dialog answers.
constexpr int EmbedAnswer = 30;
constexpr int KeepAnswer = 20;
constexpr int SkipBelow = 11;

// The text area's frame takes the drags that its text editor cannot: while the editor is
// switched off (the program in the background), a drag over it reaches the frame instead.
// The points are passed on in the editor's own coordinates.
class FrameDrops final : public QObject
{
public:
    FrameDrops(QFrame &frame, platform::TextControl &editor)
        : QObject(&frame)
        , m_editor(editor)
    {
        frame.setAcceptDrops(true);
        frame.installEventFilter(this);
    }

    std::function<void(const QMimeData *, int &, int, double, double, int)> dragOver;
    std::function<void(const QMimeData *, int &, int, double, double)> drop;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::DragLeave) {
            int effect = EffectNone;
            dragOver(nullptr, effect, 0, 0, 0, DragLeave);
            return true;
        }
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        auto &drag = *static_cast<QDropEvent *>(event);
        const QPoint at = m_editor.viewport()->mapFrom(static_cast<QWidget *>(watched),
                                                       drag.position().toPoint());
        const double x = platform::pixelsToTwips(at.x());
        const double y = platform::pixelsToTwips(at.y());
        const int shift = platform::VirtualKeys::shiftState(drag.modifiers());
        int effect = int(type == QEvent::Drop ? drag.dropAction() : drag.possibleActions())
                     & (EffectCopy | EffectMove | EffectLink);
        if (type == QEvent::Drop)
            drop(drag.mimeData(), effect, shift, x, y);
        else
            dragOver(drag.mimeData(), effect, shift, x, y, type == QEvent::DragEnter ? 0 : 2);
        if (effect == EffectNone) {
            drag.setDropAction(Qt::IgnoreAction);
            drag.ignore();
        } else {
            drag.setDropAction(Qt::DropAction(effect));
            drag.accept();
        }
        return true;
    }

private:
    platform::TextControl &m_editor;
};

} // namespace

void frmMemo::createTextDrops()
{
    auto *frame = new FrameDrops(*fraRTF, *rtfText);
    frame->dragOver =
            [this](const QMimeData *data, int &effect, int shift, double x, double y, int state) {
                fraRTF_OLEDragOver(data, effect, shift, x, y, state);
            };
    frame->drop = [this](const QMimeData *data, int &effect, int shift, double x, double y) {
        fraRTF_OLEDragDrop(data, effect, shift, x, y);
    };
    rtfText->setOLEDropMode(1);
    shapeTextFrame = new QFrame(rtfText->viewport());
    shapeTextFrame->setObjectName(u"shapeTextFrame"_s);
    shapeTextFrame->setStyleSheet(u"border: 1px solid #FF0000; background: transparent;"_s);
    shapeTextFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    shapeTextFrame->hide();
    connect(rtfText,
            &platform::TextControl::OLEDragOver,
            this,
            &frmMemo::fraRTF_OLEDragOver,
            Qt::DirectConnection);
    connect(
            rtfText,
            &platform::TextControl::OLEDragDrop,
            this,
            [this](const QMimeData *data, int &effect, int shift, double x, double y) {
                fraRTF_OLEDragDrop(data, effect, shift, x, y);
            },
            Qt::DirectConnection);
}

bool frmMemo::textTakesDrops() const
{
    // The edit right and the document lock first: a drop never changes a memo the user may
    // not change.
    return rEdit && DokLockMode != 1 && aktNode.Picture == MC::TextMemo
           && rtfText->editMode() == platform::TextControl::Editable;
}

void frmMemo::fraRTF_OLEDragOver(
        const QMimeData *Data, int &Effect, int Shift, double X, double Y, int State)
{
    if (State == DragLeave || !Data) {
        shapeTextFrame->hide();
        return;
    }
    const bool offered = Data->hasText() || Data->hasFormat(u"text/rtf"_s)
                         || Data->hasFormat(u"application/rtf"_s) || Data->hasUrls()
                         || Data->hasFormat(u"message/rfc822"_s);
    if (!textTakesDrops() || !offered) {
        Global::OleDragOverText = false;
        Effect = EffectNone;
        shapeTextFrame->hide();
        return;
    }
    Global::OleDragOverText = true;
    Effect = EditorDragOverEffect(Shift, Effect);
    if (DroppedData::offersLocalFiles(*Data))
        Effect = FileDropEffect(Effect);
    platform::IgnoreErrors([&] { showDropMarker(int(X), int(Y)); });
}

void frmMemo::showDropMarker(int X, int Y)
{
    const int p = rtfText->positionOnLineAt(X, Y);
    if (p < 1) {
        shapeTextFrame->hide();
        return;
    }
    QTextCursor at(rtfText->document());
    at.setPosition(p);
    const QRect caret = rtfText->cursorRect(at);
    const int width = platform::twipsToPixels(MarkerWidthTwips);
    shapeTextFrame->setGeometry(caret.left() - 1, caret.top(), width, caret.height());
    shapeTextFrame->raise();
    shapeTextFrame->show();
}

void frmMemo::fraRTF_OLEDragDrop(const QMimeData *Data, int &Effect, int Shift, double X, double Y)
{
    if (!Data) {
        Effect = EffectNone;
        return;
    }
    Effect = OLEDragDropAllround(DroppedData::read(*Data, Shift), Effect, Shift, float(X), float(Y));
}

int frmMemo::textInsertionPoint(int X, int Y) const
{
    const int p = rtfText->positionOnLineAt(X, Y);
    if (p >= 0)
        return p;
    QTextCursor end(rtfText->document());
    end.movePosition(QTextCursor::End);
    const int endTop = platform::pixelsToTwips(rtfText->cursorRect(end).top());
    if (Y >= endTop)
        return rtfText->textLength();
    for (int y = Y - UpwardStepTwips; y >= 0; y -= UpwardStepTwips) {
        if (const int found = rtfText->positionOnLineAt(X, y); found >= 0)
            return found;
    }
    return -1;
}

int frmMemo::OLEDragDropAllround(const DroppedData &data, int Effect, int Shift, float X, float Y)
{
    Global::OleDragOverText = false;
    if (shapeTextFrame)
        shapeTextFrame->hide();
    // The drop ends the drag, whatever becomes of it: the editor takes the keys again.
    if (m_textDrops)
        m_textDrops->SwitchEditorOn();
    rtfText->setEnabled(true);
    // Pictures or rich text alone go nowhere: reported as taken, a move would let the source
    // delete them.
    if (!data.hasText && data.files.isEmpty() && data.mails.isEmpty())
        return EffectNone;
    const bool textMemo = aktNode.Picture == MC::TextMemo;
    // Only a memo the user may change takes a drop; the code editor is checked as the text
    // editor is.
    const bool takes = textMemo ? textTakesDrops()
                                : aktNode.Picture == MC::CodeMemo && rEdit && DokLockMode != 1
                                          && !synText->isReadOnly();
    if (!takes)
        return EffectNone;
    const int taken = data.hasFiles ? FileDropEffect(Effect) : Effect;
    if (!data.mails.isEmpty()) {
        ImportOutlookMails(data.mails, X, Y, true);
        return taken;
    }
    if (const QString database = data.memoDatabase(); !database.isEmpty())
        return openDroppedMemoDatabase(database) ? taken : EffectNone;
    Effect = EditorDropEffect(Shift, Effect);
    if (textMemo) {
        const int at = textInsertionPoint(int(X), int(Y));
        // Nothing goes in: a move reported would let the source delete its data.
        if (at < 0)
            return EffectNone;
        rtfText->setSelStart(at);
    }
    bool inserted = false;
    if (data.hasRichText) {
        if (textMemo) {
            // Rich text comes in as the document it is; when it cannot be read, its plain text.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            const DocumentEmbedding::Loaded rtf = DocumentEmbedding::FromRtf(data.richText);
            QGuiApplication::restoreOverrideCursor();
            inserted = DocumentEmbedding::InsertAtCaret(*rtfText, rtf);
            if (inserted)
                SaveButtonStatus(true);
        } else if (data.hasText) {
            synText->append(data.text);
            inserted = true;
        }
    }
    if (!inserted) {
        if (data.hasBitmap) {
            Effect = EffectNone;
        } else if (data.hasText) {
            if (textMemo)
                rtfText->setSelText(data.text);
            else
                synText->setSelText(data.text);
        } else if (!data.files.isEmpty()) {
            // The files stay where they are: the source must not delete them.
            Effect = FileDropEffect(Effect);
            OnDropFiles(0, clsDragDrop::DropList(data.files), int(data.files.size()), int(X), int(Y));
        } else if (data.hasMetafile) {
            Effect = EffectNone;
        }
    }
    LastDragDrop = clsDragDrop::DragDropClock();
    if (textMemo)
        rtfText->setFocus(Qt::OtherFocusReason);
    else
        synText->setFocus(Qt::OtherFocusReason);
    return Effect;
}

// ---- files dropped on a memo ----

int frmMemo::askForDroppedFile(const QString &path, const QString &kindName)
{
    if (!Global::TaskMsgBox)
        return 0;
    clsTaskMsgBox &box = *Global::TaskMsgBox;
    box.WindowTitle = u"Please select..."_s;
    box.MainInstructionText = u"You have a"_s + kindName
                              + u" on the text field of the Memo pulled."_s + u"\r\r"_s
                              + u"How do you want to continue?"_s;
    box.ExpandedControlText = u"File: "_s + FileHandling::FilenameFromPath(path);
    box.ExpandedInformationText = path;
    box.AddButtonText(EmbedAnswer, u"Open File and embed the Contents"_s, {}, false);
    box.AddButtonText(KeepAnswer,
                      IsSQLDB ? u"Add File into Archive"_s : u"Add File as Attachment"_s,
                      {},
                      true);
    box.AddButtonText(10, u"Abort process"_s, {}, false);
    return box.Show();
}

bool frmMemo::keepDroppedFile(const QString &path)
{
    if (IsSQLDB) {
        archAdd(path);
        return true;
    }
    // A row that cannot be written is said, not passed over.
    return Global::Trap(u"frmMemo.OnDropFiles"_s,
                        [&] { AttachmentLinks::AddFileLinks(*this, aktNode.Key, {path}); });
}

void frmMemo::embedDroppedFile(QString path, const EmbeddableKind &kind)
{
    int format = kind.LoadFormat;
    if (kind.Pdf) {
        DOSOutputs converter;
        if (!converter.KonvertierePDF(path)) {
            // The user's own Cancel needs no message.
            if (converter.lastEnd() == DOSOutputs::RunEnd::Cancelled)
                return;
            Global::ShowMsg(u"This document is not a valid PDF file or contains protected or no "
                            "text information:\r\n\r\n>> '"_s
                                    + path + u"'"_s,
                            ExclamationOk,
                            u"PDF import is not possible."_s);
            return;
        }
        format = platform::TextControl::FormatText;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const DocumentEmbedding::Loaded document = DocumentEmbedding::Read(path, format);
    QGuiApplication::restoreOverrideCursor();
    if (!document.Error.isEmpty()) {
        Global::ShowMsg(document.Error, ExclamationOk, u"Document Import"_s);
        return;
    }
    if (DocumentEmbedding::InsertAtCaret(*rtfText, document))
        SaveButtonStatus(true);
    else
        Global::ShowMsg(u"The document could not be inserted:\r"_s + path,
                        ExclamationOk,
                        u"Document Import"_s);
}

void frmMemo::OnDropFiles(int /*hWnd*/, const QStringList &files, int count, int x, int y)
{
    // The edit right and the lock of the window that received the drop, whoever calls.
    const bool textMemo = aktNode.Picture == MC::TextMemo;
    if (!aktNode || !rEdit || DokLockMode == 1 || (!textMemo && aktNode.Picture != MC::CodeMemo))
        return;
    if (textMemo
        && !platform::Attempt([&] { rtfText->setSelStart(rtfText->positionAtPoint(x, y)); }))
        return;
    const bool pdf = DOSOutputs::PdfExtractorPresent();
    bool kept = false;
    const int n = std::min(count, int(files.size()));
    for (int i = 0; i < n; ++i) {
        const QString &path = files.at(i);
        if (path.isEmpty())
            continue;
        const std::optional<EmbeddableKind> kind = textMemo ? EditorKind(path, pdf) : std::nullopt;
        if (!kind) {
            kept = keepDroppedFile(path) || kept;
            continue;
        }
        const int answer = askForDroppedFile(path, kind->KindName);
        if (answer < SkipBelow)
            continue;
        if (answer == KeepAnswer)
            kept = keepDroppedFile(path) || kept;
        else if (answer == EmbedAnswer)
            embedDroppedFile(path, *kind);
    }
    if (kept) {
        QCoreApplication::processEvents();
        ViewFolder();
    }
}

void frmMemo::dropMemoDatabase(const QMimeData *Data, int &Effect)
{
    Effect = openDroppedMemoDatabase(MemoFolderList::droppedMemoDatabase(Data)) ? EffectMove
                                                                                : EffectNone;
}

bool frmMemo::openDroppedMemoDatabase(const QString &path)
{
    // Only a regular file is opened as a memo database, no device or folder named ".qxr".
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    platform::CommandBars *main = MemoWindowHooks::mainCommandBars();
    platform::CommandTool *open = main ? main->tool(u"OpenDBFromDragDrop"_s) : nullptr;
    if (!open || !MemoWindowHooks::MainCommandClick)
        return false;
    // The database opens after the drop has ended, not inside the drag's own events.
    QMetaObject::invokeMethod(
            this,
            [open = QPointer<platform::CommandTool>(open), path] {
                if (open && MemoWindowHooks::MainCommandClick) {
                    open->setParameter(path);
                    MemoWindowHooks::MainCommandClick(open);
                }
            },
            Qt::QueuedConnection);
    return true;
}

void frmMemo::ImportOutlookMails(const QList<QByteArray> &mails,
                                 float X,
                                 float Y,
                                 bool InsertAtPoint)
{
    MemoWindowMailImportHost host(*this);
    MailImport::ImportOutlookMails(host, mails, X, Y, InsertAtPoint);
}

} // namespace qx
