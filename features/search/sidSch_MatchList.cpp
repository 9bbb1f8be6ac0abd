// The search panel's match list: the places of the search words in the open memo, and the
// jumps from an entry into the memo's editor.
#include "sidSch.h"

#include "MatchEditors.h"
#include "SearchPanelHost.h"

#include <core/Global.h>
#include <core/GlobalText.h>
#include <core/MSubclass.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBConvert.h>

#include <QLabel>
#include <QLocale>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace qx {

void sidSch::txtHit_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    BuildMatchList(m_host->session().aktNode.Picture);
    repHit->setFocus();
}

void sidSch::BuildMatchList(int elementType)
{
    MemoSession &memo = m_host->session();
    Global::Trap(u"Preparing Search"_s, [&] {
        MSubclass::Hourglass(true);
        clearMatchList(u"The match list will be updated..."_s);
        m_matchListNode = memo.aktNode;
        if (!txtHit->text().isEmpty()) {
            memo.AllowUpdateToolbar = false;
            addMatches(elementType);
        }
        repHit->setEmptyText(u"No word matches."_s);
        repHit->populate();
        if (repHit->recordCount() == 0) {
            lblHitTreffer->clear();
        } else {
            lblHitTreffer->setText(u"  "_s + QLocale().toString(repHit->recordCount()));
            repHit->setFocusedRow(repHit->row(0));
        }
        ArrangeMatchBox();
    });
    memo.AllowUpdateToolbar = true;
    MSubclass::Hourglass(false);
}

void sidSch::addMatches(int)
{
    // The builders of the text, code and calculation memos' entries come with the match list.
}

void sidSch::SelectCodeMatch()
{
    Global::Trap(u"Select reference for a Code Memo"_s, [&] {
        const platform::ReportRow focused = repHit->focusedRow();
        CodeMatchEditor *editor = m_host->codeEditor();
        if (!focused || !focused.record() || !editor)
            return;
        const QString place = focused.record()->item(0).tag().toString();
        const auto field = [&](int n) {
            const double value = platform::vb::Val(Global::GetField(place, n, u"|"_s));
            return int(platform::vb::CLng(value).value_or(0));
        };
        editor->select(field(1), field(2), field(3));
    });
}

} // namespace qx
