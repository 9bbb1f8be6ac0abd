// The memo window's link routines: the Create Link dialog's insertion, and removing and copying
// a link, in the text of a text memo or in the active cell of a calculation memo.
#include "frmMemo.h"

#include <editors/calc/CalcLinkCommands.h>
#include <editors/text/TextLinks.h>
#include <editors/text/TextMemoEditor.h>
#include <memosession/MemoContent.h>

namespace qx {

namespace MC = MemoContent;

bool frmMemo::LinkInsert(const QString &sTyp, const QString &sLink, const QString &sBez, bool IsMemoLink)
{
    if (aktNode.Picture == MC::CalcMemo)
        return CalcLinkCommands::LinkInsert(calc(), sTyp, sLink, sBez, IsMemoLink);
    m_text->links().LinkInsert(sTyp, sLink, sBez, IsMemoLink);
    return true;
}

void frmMemo::LinkDelete(bool IsDialogAufruf)
{
    if (aktNode.Picture == MC::CalcMemo)
        CalcLinkCommands::LinkDelete(calc(), IsDialogAufruf);
    else if (aktNode.Picture == MC::TextMemo)
        m_text->links().LinkDelete(IsDialogAufruf);
}

void frmMemo::LinkCopy()
{
    if (aktNode.Picture == MC::CalcMemo)
        CalcLinkCommands::LinkCopy(calc());
    else if (aktNode.Picture == MC::TextMemo)
        m_text->links().LinkCopy();
}

} // namespace qx
