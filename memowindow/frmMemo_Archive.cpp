#include "frmMemo.h"

#include "MemoAttachmentPane.h"

#include <core/MSubclass.h>
#include <features/archive/ArchiveInfoHost.h>
#include <features/archive/clsCheckIO.h>
#include <features/archive/sidAnhang.h>

namespace qx {

namespace {

std::optional<ArchiveRecord> selectedEntry(const frmMemo &window)
{
    const sidAnhang *pane = window.IsSQLDB ? AttachmentPane::Of(window) : nullptr;
    return pane ? pane->SelectedArchiveRecord() : std::nullopt;
}

class MemoWindowArchiveInfoHost final : public ArchiveInfoHost
{
public:
    explicit MemoWindowArchiveInfoHost(frmMemo &window)
        : m_window(window)
    {}

    QString windowTitle() const override { return m_window.windowTitle(); }
    QString elementText() const override { return m_window.aktNode.Text; }
    void ViewFolder() override { m_window.ViewFolder(); }

private:
    frmMemo &m_window;
};

} // namespace

clsCheckIO &frmMemo::checkIO()
{
    if (!m_checkIO) {
        m_checkIO = std::make_unique<clsCheckIO>();
        m_checkIO->Init(*this);
    }
    return *m_checkIO;
}

void frmMemo::archAdd(const QString &sFile)
{
    // The menu is disabled without the right; a drop or a caller outside the menu is checked too.
    if (!IsSQLDB || !aktNode || !rEditTestObOK)
        return;
    if (checkIO().archCheckIn(aktNode.Key, nullptr, sFile))
        ViewFolder();
}

void frmMemo::archOpen()
{
    if (const std::optional<ArchiveRecord> entry = selectedEntry(*this)) {
        MSubclass::Hourglass(true);
        checkIO().archOpen(false, *entry, false);
        MSubclass::Hourglass(false);
    }
}

void frmMemo::archSave()
{
    if (const std::optional<ArchiveRecord> entry = selectedEntry(*this))
        checkIO().archOpen(true, *entry, false);
}

void frmMemo::archCheckIn()
{
    if (!rEditTestObOK)
        return;
    if (const std::optional<ArchiveRecord> entry = selectedEntry(*this))
        if (checkIO().archCheckIn({}, &*entry, {}))
            ViewFolder();
}

void frmMemo::archCheckOut()
{
    if (const std::optional<ArchiveRecord> entry = selectedEntry(*this))
        if (checkIO().archCheckOut(*entry))
            ViewFolder();
}

void frmMemo::archCheckCancel()
{
    if (const std::optional<ArchiveRecord> entry = selectedEntry(*this)) {
        checkIO().archCheckCancel(*entry);
        ViewFolder();
    }
}

void frmMemo::archDel()
{
    if (const std::optional<ArchiveRecord> entry = selectedEntry(*this)) {
        checkIO().archDel(*entry);
        ViewFolder();
    }
}

void frmMemo::archInfo()
{
    if (const std::optional<ArchiveRecord> entry = selectedEntry(*this)) {
        MemoWindowArchiveInfoHost window(*this);
        checkIO().archInfo(*entry, &window);
    }
}

void frmMemo::archSendMail()
{
    if (const std::optional<ArchiveRecord> entry = selectedEntry(*this))
        checkIO().archSendMail(*entry);
}

} // namespace qx
