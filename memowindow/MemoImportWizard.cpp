/*
 * Lets the import wizard work on a memo window by wrapping the window in a small host object whose
 * methods pass the wizard's requests on to it.
 */
#include "MemoImportWizard.h"

#include "frmMemo.h"

#include <features/exchange/ImportWizardHost.h>
#include <features/exchange/wizImport.h>

namespace qx {

namespace {

class MemoWindowImportHost final : public ImportWizardHost
{
public:
    explicit MemoWindowImportHost(frmMemo &window)
        : m_window(window)
    {}

    // The window is itself the session, so the wizard works on its live state, not on a copy.
    MemoSession &session() override { return m_window; }
    MemoTree &memoTree() override { return m_window.memoTree(); }
    void MyNodeClick(MemoNode &node, bool memoVisible) override
    {
        m_window.MyNodeClick(node, memoVisible);
    }
    bool MemoChange() override { return m_window.MemoChange(m_window.aktNode); }
    QWidget &window() override { return m_window; }

private:
    frmMemo &m_window;
};

} // namespace

namespace MemoImportWizard {

void StartImportAssistent(frmMemo &window)
{
    // The host lives on the stack, which is enough because the wizard is modal.
    MemoWindowImportHost host(window);
    qx::StartImportAssistent(host);
}

} // namespace MemoImportWizard
} // namespace qx
