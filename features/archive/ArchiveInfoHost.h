// What the archive entry window reaches of the memo window it is shown for: the window's caption
// and current element for its header lines, and the refill of the window's attachment list after
// the entry's comment changed. The memo window implements it; the entry window never sees the
// window itself.
#pragma once

#include <QString>

namespace qx {

class ArchiveInfoHost
{
public:
    virtual ~ArchiveInfoHost() = default;

    // The memo window's caption, which names its database.
    virtual QString windowTitle() const = 0;
    // The title of the window's current element.
    virtual QString elementText() const = 0;
    // frmMemo.ViewFolder: the window's attachment list refilled.
    virtual void ViewFolder() = 0;
};

} // namespace qx
