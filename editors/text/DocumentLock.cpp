#include "DocumentLock.h"
#include "TextMemoHost.h"
#include "TextTools.h"

#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::IgnoreErrors;
using platform::TextControl;

DocumentLock::DocumentLock(TextMemoHost &host)
    : m_host(host)
{}

void DocumentLock::SetDockLockMode(int iModi)
{
    m_currentInputField = 1;
    MemoSession &s = m_host.session();
    if (s.DokLockMode == iModi)
        return;
    s.DokLockMode = iModi;
    TextControl &editor = m_host.rtfText();
    // Every step on its own: a failing one leaves the others to run.
    IgnoreErrors([&] { editor.setEditMode(iModi); });
    IgnoreErrors([&] { editor.setBulkUpdate(true); });
    const bool unlock = iModi == Unlocked;
    IgnoreErrors([&] { editor.setBackColor(unlock ? UnlockedBackColor : LockedBackColor); });
    if (!unlock)
        IgnoreErrors([&] { m_host.setTableGridLines(false); });
    // Unlocked, the text around the fields is editable and the fields are not; locked, only
    // the fields are.
    for (TextControl *field : m_host.txIns()) {
        IgnoreErrors([&] {
            field->setBackColor(UnlockedBackColor);
            field->setEditMode(unlock ? TextControl::ReadOnly : TextControl::Editable);
            TextTools::setInputFieldSetting(*field, unlock ? UnlockedLook : LockedLook);
        });
    }
    IgnoreErrors([&] {
        if (platform::CommandTool *lock = TextTools::mainTool(m_host, u"DokLock"_s))
            lock->setChecked(iModi);
    });
    IgnoreErrors([&] { m_host.PaneResizeErzwingen(); });
    IgnoreErrors([&] { editor.setBulkUpdate(false); });
    IgnoreErrors([&] { m_host.EnableDisableIcons(true); });
}

} // namespace qx
