// frmMemo: memo documents of the window's current memo and new memos from a content file.
#include "frmMemo.h"

#include <editors/calc/CalcMemoEditor.h>
#include <editors/code/CodeMemoSettings.h>
#include <features/archive/MemoDocument.h>
#include <features/archive/MemoDocumentIO.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoStorage.h>
#include <tree/MemoTree.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalWindows.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/BlockCodec.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/Trap.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

namespace MC = MemoContent;

constexpr int ExclamationOk = 48;
constexpr int White = 0xFFFFFF;
// Stands between the header and the text of a code memo's content; in UTF-8 it takes two bytes.
const QString CodeTextMarker = u"\u00AC"_s;

// Lets MemoDocumentIO work on the window through the MemoDocumentWindow interface. It holds
// nothing but a reference, so making one on the stack for a single export or import is enough.
class WindowOfDocuments final : public MemoDocumentWindow
{
public:
    explicit WindowOfDocuments(frmMemo &memo)
        : m_memo(memo)
    {}
    MemoSession &session() override { return m_memo; }
    QByteArray documentContent() override { return m_memo.MemoDocumentContent(); }
    bool hasUnsavedChanges() override { return m_memo.hasUnsavedChanges(); }
    bool saveOpenMemo() override
    {
        // MemoChange is not asked for a result: whether the save worked is read from the window,
        // which has no unsaved changes left if it did.
        m_memo.MemoChange(m_memo.aktNode);
        return !m_memo.hasUnsavedChanges();
    }
    QString selectExisting(const QString &elementId) override
    {
        m_memo.memoTree().Jump2TreeNode(elementId);
        m_memo.treMemo->Tag.clear();
        // The question comes with the memo in view: its window in front and active.
        Global::SetCurrentMemoWindow(&m_memo);
        if (QWidget *top = m_memo.window()) {
            if (top->isMinimized())
                top->showNormal();
            Global::SetTopmost(top, 1, true);
        }
        // Read after the jump, so the text is that of the node now selected; with no selection the
        // caller gets an empty string.
        const platform::TreeNode node = m_memo.treMemo->selectedNode();
        return node ? node.text() : QString();
    }
    bool newMemoFromContent(int type,
                            const QByteArray &content,
                            const QString &title,
                            const QString &elementId) override
    {
        return m_memo.NewMemoFromContent(type, content, title, elementId);
    }

private:
    frmMemo &m_memo;
};

} // namespace

// For text, calculation and code memos the content comes from the live editor, so edits not yet
// saved are part of it. Other kinds are read from storage by the current node's key, and a failed
// read gives an empty array.
QByteArray frmMemo::MemoDocumentContent()
{
    if (aktNode.Picture == MC::TextMemo)
        return rtfText->saveToMemory(platform::TextControl::FormatStorageUnicode);
    if (aktNode.Picture == MC::CalcMemo)
        return calc().contentRows().Content.toByteArray();
    // The order is fixed: header bytes, marker, then the text as UTF-8.
    if (aktNode.Picture == MC::CodeMemo)
        return codeMemoHeaderBytes() + CodeTextMarker.toUtf8() + synText->text().toUtf8();
    return MemoStorage::ReadContent(*this, aktNode.DataKey).value_or(QByteArray());
}

bool frmMemo::ExportMemoDocument(const QString &path)
{
    WindowOfDocuments window(*this);
    return MemoDocumentIO::MemoFileSave(window, path);
}

bool frmMemo::ImportMemoDocument(const QString &path)
{
    WindowOfDocuments window(*this);
    return MemoDocumentIO::MemoFileOpen(window, path);
}

bool frmMemo::NewMemoFromFile(int iTyp,
                              const QString &sFileName,
                              const QString &sTitel,
                              const QString &sNewGUID)
{
    // The size limit is that of a memo document's content. A file that cannot be read stops here,
    // before any element exists in the tree.
    platform::OutsideRead read = platform::ReadOutsideFile(sFileName, MemoDocument::MaxContentBytes);
    // A missing code file gives an empty code memo.
    const bool missingCode = !read.ok() && iTyp == MC::CodeMemo
                             && !QFileInfo(sFileName).isSymLink() && !QFileInfo::exists(sFileName);
    // Only a code file that does not exist is let through. One that exists but fails to read, or a
    // symbolic link whose target is gone, is reported like any other failure.
    if (!read.ok() && !missingCode) {
        Global::ShowMsg(u"The file could not become a memo:\r"_s + read.Error,
                        ExclamationOk,
                        u"New Memo from File"_s);
        return false;
    }
    const QByteArray content = std::move(read.Bytes);
    return NewMemoFromContent(iTyp, content, sTitel, sNewGUID);
}

// Everything that can refuse the request comes before NeuesItem: unsaved changes, an unsupported
// kind, unreadable content. After that call an element exists, so later trouble with the content
// is reported but the memo is kept.
bool frmMemo::NewMemoFromContent(int iTyp,
                                 const QByteArray &content,
                                 const QString &sTitel,
                                 const QString &sNewGUID)
{
    // The editors are about to be filled with the new content, so changes in the open memo must be
    // settled first. Without AutoSave the user has to do it; with it MemoChange is called for the
    // current node.
    if (hasUnsavedChanges()) {
        if (!Global::AutoSave) {
            Global::ShowMsg(u"Save the open Memo first, then try again."_s,
                            ExclamationOk,
                            u"Please save your changes."_s);
            return false;
        }
        MemoChange(aktNode);
    }
    const QString wasNeu = iTyp == MC::TextMemo   ? u"NeuMemo"_s
                           : iTyp == MC::CalcMemo ? u"Grid"_s
                           : iTyp == MC::CodeMemo ? u"Code"_s
                                                  : QString();
    // Other kinds (PDF templates among them) make nothing and store nothing.
    if (wasNeu.isEmpty())
        return false;
    // Content that cannot be read makes no memo at all: it is tried before the element is made.
    if (!content.isEmpty() && !platform::Attempt([&] {
            // Trial loads whose results are dropped; only an error matters. Code content has no
            // trial, and empty content skips the whole step.
            if (iTyp == MC::TextMemo)
                platform::DocumentContainer::load(content);
            else if (iTyp == MC::CalcMemo)
                platform::grid::BlockCodec::loadWorkbook(content);
        })) {
        Global::ShowMsg(u"The content of the memo could not be read; no memo was made:\r"_s
                                + platform::Err().Description,
                        ExclamationOk,
                        sTitel);
        return false;
    }
    // The tree is on the tab with index 0, and the new element is made there.
    if (tabNav && tabNav->currentIndex() != 0)
        ShowTreeTab();
    QString id = sNewGUID;
    if (!memoTree().NeuesItem(wasNeu, sTitel, id, true, true, 0))
        return false;

    AllowUpdateToolbar = false;
    // Whatever fails below, the editor shows again and the toolbar follows the window.
    const auto restore = qScopeGuard([this] {
        rtfText->setBulkUpdate(false);
        AllowUpdateToolbar = true;
    });
    // A failed load does not return at once, so the focus, the save and the toolbar are still
    // dealt with; the message follows at the end.
    bool loaded = true;
    if (iTyp == MC::TextMemo) {
        rtfText->setUndoRecording(false);
        rtfText->setUndoRecording(true);
        rtfText->setBulkUpdate(true);
        loaded = platform::Attempt([&] {
            rtfText->loadFromMemory(content, platform::TextControl::FormatStorageUnicode);
        });
        const std::optional<int> color = rtfText->pageColor();
        // Accepts colours from 0 to 0xFFFFFE. No colour, a negative value or one above that range
        // becomes White, while 0, which is black, is kept.
        rtfText->setBackColor(color && *color >= 0 && *color <= 0xFFFFFE ? *color : White);
    } else if (iTyp == MC::CalcMemo) {
        calc().LoadCalcMemo(content, true, PageSizeGrdList);
        calc().GridSuchergebnis(1, 1, false);
    } else {
        // Splits the content into the code text and a header that may be absent; without a header
        // no settings are applied.
        const MC::CodeContentFile file = MC::ReadCodeContentFile(content);
        synText->setText(file.Code);
        // Fields the file lacks stay as a new code memo has them.
        if (file.Header)
            CodeMemoSettings::Apply(*m_codeHost, *file.Header);
    }
    // Switched on before the save instead of leaving it to the guard, so that MemoSave already
    // runs with toolbar updates allowed. The guard sets it again on leaving, which changes
    // nothing.
    AllowUpdateToolbar = true;
    const bool saved = MemoSave(false);
    treMemo->setFocus();
    if (!loaded)
        Global::ShowMsg(u"The content of the new memo could not be read; the memo stays empty."_s,
                        ExclamationOk,
                        aktNode.Text);
    // Tells whether the save worked, not whether the content loaded: a memo left empty after a
    // failed load still returns true once it is saved.
    return saved;
}

} // namespace qx
