/*
 * Forwards the mail import's calls to one memo window, which is held by reference and must outlive
 * this object.
 */
#include "MemoWindowMailImportHost.h"

#include "frmMemo.h"

namespace qx {

MemoSession &MemoWindowMailImportHost::session()
{
    return m_window;
}

QWidget &MemoWindowMailImportHost::widget()
{
    return m_window;
}

platform::TextControl &MemoWindowMailImportHost::textEditor()
{
    // The editor is dereferenced without a test, so it must exist before the import asks for it.
    return *m_window.rtfText;
}

MemoTree &MemoWindowMailImportHost::memoTree()
{
    return m_window.memoTree();
}

clsCheckIO &MemoWindowMailImportHost::checkIO()
{
    return m_window.checkIO();
}

bool MemoWindowMailImportHost::MemoChange()
{
    // The caller names no element; the window's aktNode at the time of the call is used.
    return m_window.MemoChange(m_window.aktNode);
}

bool MemoWindowMailImportHost::MemoSave(bool ErzwingeInsert)
{
    return m_window.MemoSave(ErzwingeInsert);
}

void MemoWindowMailImportHost::SaveButtonStatus(bool bEnabled)
{
    m_window.SaveButtonStatus(bEnabled);
}

void MemoWindowMailImportHost::ViewFolder()
{
    m_window.ViewFolder();
}

} // namespace qx
