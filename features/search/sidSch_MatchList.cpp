// The search panel's match list: the places of the search words in the open memo, and the
// jumps from an entry into the memo's editor.
#include "sidSch.h"

#include "MatchEditors.h"
#include "MatchList.h"
#include "SearchPanelHost.h"

#include <memosession/MemoContent.h>

#include <core/Global.h>
#include <core/GlobalText.h>
#include <core/MSubclass.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBConvert.h>

#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace qx {

// Enter rebuilds the list from the words now in the box and moves the focus there, so that the
// arrow keys go through the places at once.
void sidSch::txtHit_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    BuildMatchList(m_host->session().aktNode.Picture);
    repHit->setFocus();
}

// Fills the match list for the open memo; elementType decides which editor is read. A value other
// than the three memo kinds adds no entries, and the list then ends with its "No word matches."
// text.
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
            lblHitTreffer->setText(MatchList::CountText(repHit->recordCount()));
            repHit->setFocusedRow(repHit->row(0));
        }
        ArrangeMatchBox();
    });
    // Stands outside the trap, so that an error while the places are collected cannot leave
    // toolbar updates off or the hourglass on. The flag becomes true whatever it was before the
    // call.
    memo.AllowUpdateToolbar = true;
    MSubclass::Hourglass(false);
}

// Makes one record for each place: the sort key is the item's value, the snippet its caption, and
// the place its tag. The Select methods read value and tag back in the same form, so both sides
// have to change together. When the host has no editor for the type, no records are added.
void sidSch::addMatches(int elementType)
{
    // The box holds either the marker set by openHit or words typed by the user, so SearchWords
    // gets the marker and the words of the last compiled query along with the text.
    const QStringList words = MatchList::SearchWords(txtHit->text(), MatchListMarker(), m_hitWords);
    std::vector<MatchEntry> entries;
    // Stays null for a text memo, whose entries use textTag(). Grid and code memos carry a text
    // tag with fields separated by "|".
    QString (MatchEntry::*tagOf)() const = nullptr;
    switch (elementType) {
    case MemoContent::TextMemo:
        // A text memo in a document lock shows no places.
        if (const TextMatchEditor *editor = m_host->textEditor();
            editor && m_host->session().DokLockMode == 0)
            entries = MatchList::InText(editor->plainText(), words);
        break;
    case MemoContent::CalcMemo:
        if (GridMatchEditor *grid = m_host->gridEditor())
            entries = MatchList::InGrid(*grid, words);
        tagOf = &MatchEntry::gridTag;
        break;
    case MemoContent::CodeMemo:
        if (const CodeMatchEditor *editor = m_host->codeEditor())
            entries = MatchList::InCode(*editor, words);
        tagOf = &MatchEntry::codeTag;
        break;
    default:
        break;
    }
    repHit->reserveRecords(int(entries.size()));
    for (const MatchEntry &e : entries) {
        platform::ReportItem &item = repHit->addRecord().addItem(e.sortKey);
        item.setCaption(e.snippet);
        item.setTag(tagOf ? QVariant((e.*tagOf)()) : e.textTag());
    }
}

// Goes by the type of the current element, which has to be the one the tags were made for, since
// each kind of memo reads its tag in its own way.
void sidSch::repHit_SelectionChanged()
{
    Global::Trap(u"Select Reference"_s, [&] {
        switch (m_host->session().aktNode.Picture) {
        case MemoContent::TextMemo:
            SelectTextMatch();
            break;
        case MemoContent::CalcMemo:
            SelectCalcMatch();
            break;
        case MemoContent::CodeMemo:
            SelectCodeMatch();
            break;
        default:
            break;
        }
    });
}

// Null when no row has the focus or the focused row has no record, so callers test the result
// before they use it.
const platform::ReportItem *sidSch::focusedMatch() const
{
    const platform::ReportRow focused = repHit->focusedRow();
    return focused && focused.record() ? &focused.record()->item(0) : nullptr;
}

// For text the sort key is itself part of the place: it goes to the editor as a number together
// with the tag, so it cannot become a mere ordering value.
void sidSch::SelectTextMatch()
{
    Global::Trap(u"Select a reference to a Text Memo"_s, [&] {
        const platform::ReportItem *match = focusedMatch();
        if (TextMatchEditor *editor = m_host->textEditor(); match && editor)
            editor->select(match->value().toInt(), match->tag().toInt());
    });
}

void sidSch::SelectCalcMatch()
{
    Global::Trap(u"Select a reference to a Calculation Memo"_s, [&] {
        const platform::ReportItem *match = focusedMatch();
        GridMatchEditor *grid = m_host->gridEditor();
        if (!match || !grid)
            return;
        // The two fields go in swapped: a tag "3|7" leads to activateCell(7, 3).
        const QString cell = match->tag().toString();
        grid->activateCell(Global::GetField(cell, 2, u"|"_s).toInt(),
                           Global::GetField(cell, 1, u"|"_s).toInt());
    });
}

void sidSch::SelectCodeMatch()
{
    Global::Trap(u"Select reference for a Code Memo"_s, [&] {
        const platform::ReportItem *match = focusedMatch();
        CodeMatchEditor *editor = m_host->codeEditor();
        if (!match || !editor)
            return;
        const QString place = match->tag().toString();
        // Val reads the number at the start of the field. When CLng gives no value for it, the
        // field counts as 0 instead of ending the jump with an error.
        const auto field = [&](int n) {
            const double value = platform::vb::Val(Global::GetField(place, n, u"|"_s));
            return int(platform::vb::CLng(value).value_or(0));
        };
        editor->select(field(1), field(2), field(3));
    });
}

} // namespace qx
