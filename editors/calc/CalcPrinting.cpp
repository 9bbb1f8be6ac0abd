#include "CalcPrinting.h"

#include "CalcExport.h"
#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "clsSpread.h"

#include <core/GlobalMessages.h>
#include <memosession/MemoSession.h>
#include <platform/grid/SpreadGrid.h>

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace qx::CalcPrinting {

namespace {

// The marks are no part of the printout; they come back also when the print failed.
class MarksHidden final
{
public:
    explicit MarksHidden(clsSpread &spread)
        : m_spread(spread)
    {
        m_spread.ZeigePageBreakLinie(false);
    }
    ~MarksHidden() { m_spread.ZeigePageBreakLinie(true); }
    MarksHidden(const MarksHidden &) = delete;
    MarksHidden &operator=(const MarksHidden &) = delete;

private:
    clsSpread &m_spread;
};

} // namespace

void Run(CalcMemoEditor &editor, bool DoPrint)
{
    if (!editor.host().session().rExp)
        return;
    if (!PrintOrPreview) {
        Global::ReportUnsetHook(DoPrint ? u"Print"_s : u"Print Preview"_s);
        return;
    }
    platform::grid::SpreadGrid &grid = *editor.sprGrid;
    {
        const MarksHidden hidden(editor.spread());
        // The memo paints behind the preview and its dialogs.
        grid.pointer().blockMode = false;
        grid.setRedraw(true);
        PrintOrPreview(grid, DoPrint, [&editor] {
            CalcExport::SpreadExport(editor, u"ExcelDirekt"_s);
        });
    }
    QCoreApplication::processEvents();
}

} // namespace qx::CalcPrinting
