// Drops from other programs on the memo window's editors: the text editor's drop marker and
// effect, the drop routine of both editors, and the files dropped on a memo.
#include "frmMemo.h"

#include "MemoTextDrops.h"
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
#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/Trap.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;
using namespace DropKinds;

namespace {

constexpr int ExclamationOk = 48;
// Task dialog answers.
constexpr int EmbedAnswer = 30;
constexpr int KeepAnswer = 20;
constexpr int SkipBelow = 11;

} // namespace

void frmMemo::createTextDrops()
{
    MemoTextDrops::Hooks hooks;
    hooks.takesDrops = [this] {
        return textTakesDrops();
    };
    hooks.drop = [this](const DroppedData &data, int effect, int shift, float x, float y) {
        return OLEDragDropAllround(data, effect, shift, x, y);
    };
    m_textDrags = new MemoTextDrops(*fraRTF, *rtfText, std::move(hooks));
}

bool frmMemo::textTakesDrops() const
{
    // The edit right and the document lock first: a drop never changes a memo the user may
    // not change.
    return rEdit && DokLockMode != 1 && aktNode.Picture == MC::TextMemo
           && rtfText->editMode() == platform::TextControl::Editable;
}

int frmMemo::OLEDragDropAllround(const DroppedData &data, int Effect, int Shift, float X, float Y)
{
    Global::OleDragOverText = false;
    if (m_textDrags)
        m_textDrags->hideMarker();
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
        const int at = m_textDrags->textInsertionPoint(int(X), int(Y));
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
            Global::ShowMsg(!converter.refusal().isEmpty()
                                    ? converter.refusal()
                                    : u"This document is not a valid PDF file or contains "
                                      "protected or no text information:\r\n\r\n>> '"_s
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
        // A FIFO or a device is refused before the question: its contents could never come in.
        if (const QString refusal = platform::NotARegularFile(path); !refusal.isEmpty()) {
            Global::ShowMsg(refusal, ExclamationOk, u"Document Import"_s);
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
