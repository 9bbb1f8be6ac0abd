// Calculation memos in the memo window: the grid editor, its load and what the window's other
// routines do for it.
#include "frmMemo.h"

#include "MemoWindowCalcHost.h"
#include "MemoWindowHooks.h"

#include <editors/calc/CalcMemoEditor.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoStorage.h>

#include <core/Global.h>
#include <core/MainWindowServices.h>
#include <core/cTooltips.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>

#include <QApplication>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;

// The grid editor reaches the memo window through a host object that forwards its calls to the
// frmMemo it was built with. Host and editor are created together the first time calc() is asked
// for, so a window that never touches a grid never builds one. Loading reads the content by the
// node's DataKey, hands it to the editor and then looks in MemoPosList for the place last viewed;
// rememberGridPosition fills the same entries when the memo is left.
MemoSession &MemoWindowCalcHost::session()
{
    return m_window;
}

platform::CommandBars &MemoWindowCalcHost::DockFormat()
{
    return *m_window.DockFormat;
}

platform::CommandBars *MemoWindowCalcHost::mainDock()
{
    return MemoWindowHooks::mainCommandBars();
}

void MemoWindowCalcHost::SaveButtonStatus(bool bEnabled)
{
    m_window.SaveButtonStatus(bEnabled);
}

platform::grid::Workbook *MemoWindowCalcHost::SprGU()
{
    // Without the hook the result is null, so callers have to check it.
    return MemoWindowHooks::GlobalCopyGrid ? MemoWindowHooks::GlobalCopyGrid() : nullptr;
}

void MemoWindowCalcHost::SetRechte(bool Erzwingen)
{
    m_window.SetRechte(Erzwingen);
}

QString MemoWindowCalcHost::activeControlName() const
{
    const QWidget *focus = QApplication::focusWidget();
    // Focus outside this window gives an empty name. The walk below also stops before the window
    // itself, so the window's own name is never returned.
    if (!focus || !m_window.isAncestorOf(focus))
        return {};
    // Controls are made of inner widgets: the named control is the nearest named ancestor.
    for (const QWidget *w = focus; w && w != &m_window; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
            return w->objectName();
    }
    return {};
}

bool MemoWindowCalcHost::MemoChange()
{
    return m_window.MemoChange(m_window.aktNode);
}

void MemoWindowCalcHost::OpenDroppedMemoDatabase(const QMimeData *data, int &effect)
{
    m_window.dropMemoDatabase(data, effect);
}

void MemoWindowCalcHost::ViewFolder()
{
    m_window.ViewFolder();
}

void MemoWindowCalcHost::archAdd(const QString &sFile)
{
    m_window.archAdd(sFile);
}

void frmMemo::createGridEditor() const
{
    // calc() is const because const routines such as rememberGridPosition use it, yet host and
    // editor need a window they can change.
    auto &window = const_cast<frmMemo &>(*this);
    // The host comes first: the editor takes a reference to it and needs it for as long as it
    // lives.
    m_calcHost = std::make_unique<MemoWindowCalcHost>(window);
    m_calc = std::make_unique<CalcMemoEditor>(*m_calcHost, m_editorStack);
    m_editorStack->addWidget(m_calc->page());
    if (cTooltips *tips = Global::MainWindowTooltips())
        tips->AddTool4Spread(m_calc->sprGrid, &window, 0, {});
}

CalcMemoEditor &frmMemo::calc() const
{
    if (!m_calc)
        createGridEditor();
    return *m_calc;
}

void frmMemo::EditGRD(platform::CommandTool &Command)
{
    calc().EditGRD(Command);
}

void frmMemo::LoadCalcMemo(const MemoNode &node, bool memoVisible)
{
    const std::optional<QByteArray> content = MemoStorage::ReadContent(*this, node.DataKey);
    if (!content)
        SetStatusMemoText(u"<New Calculation Memo>"_s);
    // The grid shows at once; a content the grid cannot read is reported by the opening's trap
    // and leaves the memo empty and read-only.
    showPage(calc().page());
    calc().LoadCalcMemo(content, memoVisible, PageSizeGrdList);
    if (Global::MScrBarPosSpr) {
        // Searched from the end, so the latest entry for a key wins; entry 0 is never matched.
        // With three entries, 2 and then 1 are tried.
        for (int i = int(MemoPosList.size()) - 1; i >= 1; --i) {
            const MemoPosEntry &e = MemoPosList.at(i);
            if (e.Key.compare(node.DataKey, Qt::CaseInsensitive) != 0)
                continue;
            // Makes rememberViewPosition update this entry on leaving instead of appending another
            // one for the same memo.
            MemoPosCurrent = i;
            calc().restoreViewPosition({e.Sheet, e.Col, e.Row, e.Col2, e.Row2, e.Top, e.LeftCol},
                                       Global::MSelSpr != 0);
            break;
        }
    }
}

void frmMemo::rememberGridPosition(MemoPosEntry &entry) const
{
    // Text memos use Top, Col2 and Row2 of the same entry for scroll value, selection start and
    // selection length, so an entry can be read only together with its memo's kind.
    const GridViewPosition p = calc().viewPosition();
    entry.Sheet = qint16(p.Sheet);
    entry.Col = p.Col;
    entry.Col2 = p.Col2;
    entry.Row = p.Row;
    entry.Row2 = p.Row2;
    entry.Top = p.Top;
    entry.LeftCol = p.LeftCol;
}

} // namespace qx
