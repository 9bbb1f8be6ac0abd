#include "frmMemo.h"

#include <features/archive/clsCheckIO.h>

namespace qx {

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

} // namespace qx
