// What the mail import reaches of the memo window the mails were dropped on: the session, the
// window itself, its text editor and tree, the archive of its database, and the window's change
// prompt, save and attachment list. The memo window implements it; the import never sees the
// window itself.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

namespace platform {
class TextControl;
}

class MemoTree;
class clsCheckIO;
struct MemoSession;

class MailImportHost
{
public:
    virtual ~MailImportHost() = default;

    // Connection, memo table, dialect, the current element and the toolbar guard
    // (AllowUpdateToolbar).
    virtual MemoSession &session() = 0;
    // The memo window: it carries the mark of a running import and the progress bar.
    virtual QWidget &widget() = 0;
    // The text editor the mails are written into.
    virtual platform::TextControl &textEditor() = 0;
    // The window's tree, which makes the new memos.
    virtual MemoTree &memoTree() = 0;
    // The archive of the window's database, which takes the attachments.
    virtual clsCheckIO &checkIO() = 0;
    // frmMemo.MemoChange for the current element: saves or asks to save its changes; false when
    // the user cancelled or the save failed.
    virtual bool MemoChange() = 0;
    // frmMemo.MemoSave: the open memo saved; false when it failed (it said why).
    virtual bool MemoSave(bool ErzwingeInsert) = 0;
    // frmMemo.SaveButtonStatus: the open memo marked changed (true) or saved.
    virtual void SaveButtonStatus(bool bEnabled) = 0;
    // frmMemo.ViewFolder: the window's attachment list refilled.
    virtual void ViewFolder() = 0;
};

} // namespace qx
