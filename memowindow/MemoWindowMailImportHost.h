// The memo window as the import of dropped mails sees it.
#pragma once

#include <features/exchange/MailImportHost.h>

namespace qx {

class frmMemo;

class MemoWindowMailImportHost final : public MailImportHost
{
public:
    explicit MemoWindowMailImportHost(frmMemo &window)
        : m_window(window)
    {}

    MemoSession &session() override;
    QWidget &widget() override;
    platform::TextControl &textEditor() override;
    MemoTree &memoTree() override;
    clsCheckIO &checkIO() override;
    bool MemoChange() override;
    bool MemoSave(bool ErzwingeInsert) override;
    void SaveButtonStatus(bool bEnabled) override;
    void ViewFolder() override;

private:
    frmMemo &m_window;
};

} // namespace qx
