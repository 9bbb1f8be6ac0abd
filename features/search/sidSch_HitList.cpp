// The search panel's hit list: opening a hit or a group, the path tooltip, the mouse and keys.
#include "sidSch.h"

#include "HitList.h"
#include "SearchPanelHost.h"

#include <core/MSubclass.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VirtualKeys.h>

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::ReportRow;
namespace VK = platform::VirtualKeys;

namespace {

// The "Search in:" entries whose hits open without a match list: "Element Title" and
// "Entry Forms" (their words are not in the memo's text as the editor shows it).
bool opensWithoutMatchList(int scopePosition)
{
    return scopePosition == int(SearchIn::ElementTitle) + 1
           || scopePosition == int(SearchIn::EntryForms) + 1;
}

} // namespace

void sidSch::rctRep_SelectionChanged()
{
    if (m_fillingHits)
        return;
    const ReportRow focused = rctRep->focusedRow();
    if (!focused)
        return;
    bool stay = false;
    platform::IgnoreErrors([&] {
        if (!m_host->hasUnsavedChanges())
            return;
        if (focused.index() == m_openedRow) {
            stay = true;
            return;
        }
        if (!m_host->MemoChange()) {
            // Cancelled, or the save failed: the memo stays open, and so does its hit.
            stay = true;
            if (m_openedRow >= 0 && m_openedRow < rctRep->rowCount())
                rctRep->setFocusedRow(rctRep->row(m_openedRow));
        }
    });
    if (stay)
        return;
    MSubclass::Hourglass(true);
    bool opened = false;
    platform::IgnoreErrors([&] { m_host->beginOpeningHit(); });
    {
        // Whatever happens while the element opens, the editors and bars come back.
        const auto restore = qScopeGuard([&] {
            platform::IgnoreErrors([&] { m_host->endOpeningHit(opened); });
        });
        m_openedRow = focused.index();
        if (focused.isGroupRow()) {
            openGroup(focused);
            opened = true;
        } else {
            openHit(focused);
            opened = m_host->session().aktNode.DataKey
                     == focused.record()->item(HitList::ColID).value().toString();
        }
    }
    platform::IgnoreErrors([&] { rctRep->setFocus(); });
    MSubclass::Hourglass(false);
}

void sidSch::openGroup(const ReportRow &group)
{
    platform::IgnoreErrors([&] {
        lblHitTreffer->clear();
        ArrangeMatchBox();
        repHit->clearRecords();
        repHit->populate();
        EnableMatchBox(false);
    });
    QString ids;
    platform::IgnoreErrors([&] { ids = HitList::GroupIds(group); });
    platform::IgnoreErrors([&] { m_host->ShowElementsInRecordControlGroup(ids); });
}

void sidSch::openHit(const ReportRow &hit)
{
    const platform::ReportRecord &record = *hit.record();
    platform::IgnoreErrors([&] { clearMatchList(u"Searching word matches..."_s); });
    platform::IgnoreErrors([&] {
        const platform::CommandTool *highlight = Dock->tool(u"SHighlight"_s);
        m_host->setResultToolbarVisible(record.item(HitList::ColTitle).icon()
                                                != MemoContent::FolderType
                                        && highlight && highlight->Checked());
    });
    platform::IgnoreErrors(
            [&] { m_host->Jump2TreeNode(record.item(HitList::ColID).value().toString()); });
    platform::IgnoreErrors([&] { m_host->ShowTreePathStatus(); });
    platform::IgnoreErrors([&] { EnableMatchBox(true); });
    platform::IgnoreErrors([&] {
        if (opensWithoutMatchList(scopePosition())) {
            txtHit->clear();
            lblHitTreffer->setText(u"  0"_s);
            ArrangeMatchBox();
            clearMatchList(u"No word matches."_s);
        } else {
            txtHit->setText(MatchListMarker());
            BuildMatchList(m_host->session().aktNode.Picture);
        }
    });
}

void sidSch::clearMatchList(const QString &emptyText)
{
    repHit->clearRecords();
    repHit->setEmptyText(emptyText);
    repHit->populate();
    repHit->redraw();
}

void sidSch::rctRep_MouseMove(int, int, const QPoint &Position)
{
    platform::IgnoreErrors([&] {
        const ReportRow row = rctRep->hitTest(Position).row;
        if (!row || row.isGroupRow())
            return;
        platform::ReportItem &title = row.record()->item(HitList::ColTitle);
        if (!title.toolTip().isEmpty())
            return;
        // A blank while the path is read: a second move over the row does not read it again.
        title.setToolTip(u" "_s);
        title.setToolTip(HitList::PathOf(m_host->rootNodeText(),
                                         row.record()->item(HitList::ColID).value().toString(),
                                         [this](QString &id) { return GetParentAndTitle(id); }));
    });
}

void sidSch::rctRep_RowDblClick(const ReportRow &Row, int)
{
    rctRep->Tag = Row.isGroupRow() ? QString() : u"/"_s;
}

void sidSch::rctRep_MouseUp(int, int, const QPoint &)
{
    if (rctRep->Tag == u"/")
        m_host->ShowTreeTab();
    rctRep->Tag.clear();
}

void sidSch::rctRep_KeyDown(int &KeyCode, int)
{
    platform::IgnoreErrors([&] {
        // The key after a search from the memo window's search box is not meant for the list.
        if (rctRep->Tag == u" ") {
            rctRep->Tag.clear();
            return;
        }
        if (KeyCode == VK::KeyReturn || KeyCode == VK::KeyEscape)
            m_host->ShowTreeTab();
    });
}

void sidSch::rctRep_PreviewKeyDown(int &KeyCode, int Shift, bool &Handled)
{
    if ((KeyCode == VK::KeyUp || KeyCode == VK::KeyDown) && Shift == VK::AltBit) {
        Handled = true;
        repHit->setFocus();
    }
}

void sidSch::repHit_PreviewKeyDown(int &KeyCode, int Shift, bool &Handled)
{
    if ((KeyCode == VK::KeyUp || KeyCode == VK::KeyDown) && Shift == VK::AltBit) {
        Handled = true;
        rctRep->setFocus();
    }
}

} // namespace qx
