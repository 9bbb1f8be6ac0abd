/*
 * Chooses the page setup dialog by the kind in the request and stores a new page standard under an
 * error trap.
 */
#include "PageDialogs.h"

#include "frmPageDlg.h"
#include "frmPrintOptionsDlg.h"

#include <core/Global.h>
#include <memosession/UserSettingsRow.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::PageDialogs {

MemoPageSetup::PageResult Run(MemoSession &session, const MemoPageSetup::PageRequest &request)
{
    // Any kind other than Text falls through to frmPrintOptionsDlg, including one added later.
    if (request.dialog == MemoPageSetup::PageDialog::Text)
        return frmPageDlg::Run(session, request);
    return frmPrintOptionsDlg::Run(session, request);
}

bool StoreStandard(MemoSession &session, MemoPageSetup::PageDialog kind, const QString &value)
{
    return Global::Trap(u"Printer Setup"_s,
                        [&] { UserSettingsRow::StorePageStandard(session, kind, value); });
}

} // namespace qx::PageDialogs
