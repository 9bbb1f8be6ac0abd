/*
 * Rewrites the column widths of the table at the caret. Run prepares the editor, works out the
 * width available and hands both to a Fitting, whose methods read and write cell widths in the
 * memo's editor itself. Only fitting to content needs the second, off-screen editor, which
 * measures one cell at a time. A refused write becomes an exception that ends the fitting and
 * comes back to Run, which reports it and then closes the undo group and the bulk update.
 */
#include "TableAutosize.h"
#include "TextMemoHost.h"

#include <core/GlobalMessages.h>
#include <core/MainWindowHook.h>
#include <memosession/MemoSession.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QWidget>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::TableAutosize {

namespace {

using platform::TextControl;
using platform::TextTables;

constexpr int InvalidCall = 5;
// Wide enough that a cell's content never wraps while it is measured.
constexpr int MeasuringSize = 18000;
// Given to a column without any content, which would otherwise be set to width 0.
constexpr double EmptyColumnWidth = 90;

// Turns a refused change into an exception, so that no further widths are written after it; Run
// catches it with Attempt.
void require(bool done)
{
    if (!done)
        throw platform::ComError(InvalidCall, u"The table at the caret could not be changed."_s);
}

double widthOf(const TextTables &tables, int id, int row, int column)
{
    return tables.cellAttribute(id, row, column, TextTables::CellWidth).toDouble();
}

int intAttribute(const TextTables &tables, int id, int row, int column, int attribute)
{
    return tables.cellAttribute(id, row, column, attribute).toInt();
}

// An editor of the same kind that lays a cell's content out as the memo's editor does, off
// the screen and without undo steps.
class MeasuringEditor final
{
public:
    MeasuringEditor()
    {
        m_editor.setUndoRecording(false);
        m_editor.setAttribute(Qt::WA_DontShowOnScreen);
        m_editor.move(0, 0);
        m_editor.resize(platform::twipsToPixels(MeasuringSize), platform::twipsToPixels(MeasuringSize));
        m_editor.show();
    }
    // Runs also while an exception from a failed width change unwinds content(), when a second
    // exception leaving the destructor would end the program; hence the guard.
    ~MeasuringEditor()
    {
        platform::IgnoreErrors([&] {
            m_editor.setText({});
            m_editor.setUndoRecording(true);
        });
    }

    int contentWidth(const QByteArray &content)
    {
        m_editor.loadFromMemory(content, TextControl::FormatOwn);
        return m_editor.contentWidth();
    }

private:
    TextControl m_editor;
};

class Fitting final
{
public:
    Fitting(TextControl &editor, int id, int available)
        : m_editor(editor)
        , m_tables(editor.tables())
        , m_id(id)
        , m_columns(m_tables.columns(id))
        , m_rows(m_tables.rows(id))
        , m_available(available)
    {}

    // Sets each column to its widest cell and then shrinks the rows if the sum exceeds the
    // available width; a table that is narrower stays narrower. Cells are copied through the
    // editor's selection, so the caret moves from cell to cell as it runs.
    void content()
    {
        MeasuringEditor measuring;
        const int spacing = m_tables.cellSpacing(1) + m_tables.cellSpacing(2);
        for (int c = 1; c <= m_columns; ++c) {
            double columnMaximum = 0;
            for (int r = 1; r <= m_rows; ++r) {
                // cellStart counts from 1, the selection start from 0.
                m_editor.setSelStart(m_tables.cellStart(m_id, r, c) - 1);
                const int length = m_tables.cellLength(m_id, r, c);
                m_editor.setSelLength(length);
                if (length <= 0)
                    continue;
                const int measured = measuring.contentWidth(
                        m_editor.saveToMemory(TextControl::FormatOwn, /*selectionOnly*/ true));
                // A content of 1200 with text distances of 100 on both sides, a spacing of 30 and
                // 15 twips per pixel gives 1200 + 200 + 30 + 15 = 1445.
                const int cellWidth
                        = measured
                          + intAttribute(m_tables, m_id, r, c, TextTables::CellTextDistanceLeft)
                          + intAttribute(m_tables, m_id, r, c, TextTables::CellTextDistanceRight)
                          + spacing + platform::TwipsPerPixel;
                columnMaximum = std::max(columnMaximum, double(cellWidth));
            }
            if (columnMaximum == 0)
                columnMaximum = EmptyColumnWidth;
            // Row 0 addresses the whole column, so all its cells get the same width.
            require(m_tables.setCellAttribute(m_id, 0, c, TextTables::CellWidth, columnMaximum));
        }
        if (total() > m_available)
            paperWidth();
    }

    // Row by row, so that rows whose cells differ keep their own proportions.
    void paperWidth()
    {
        for (int r = 1; r <= m_rows; ++r) {
            double rowSum = 0;
            for (int c = 1; c <= m_columns; ++c)
                rowSum += widthOf(m_tables, m_id, r, c);
            // Cells of 3000 and 1000 with 6000 available give the factor 1.5 and widths of 4500
            // and 1500. The sum is taken before the row is changed; a row of width 0 keeps its
            // widths instead of dividing by zero.
            const double factor = rowSum != 0 ? m_available / rowSum : 1.0;
            for (int c = 1; c <= m_columns; ++c)
                require(m_tables.setCellAttribute(m_id, r, c, TextTables::CellWidth,
                                                  widthOf(m_tables, m_id, r, c) * factor));
        }
    }

    void columnsToPaperWidth()
    {
        // Row 0 and column 0 address every cell at once. The cast keeps the fraction: 10000 over 3
        // columns is 3333.33, not 3333.
        require(m_tables.setCellAttribute(m_id, 0, 0, TextTables::CellWidth,
                                          double(m_available) / m_columns));
    }

    void evenColumns()
    {
        require(m_tables.setCellAttribute(m_id, 0, 0, TextTables::CellWidth,
                                          double(total()) / m_columns));
    }

private:
    // Rounds to whole twips, so a sum of 4000.4 against 4000 available does not count as too wide.
    int total() const
    {
        double sum = 0;
        for (int c = 1; c <= m_columns; ++c)
            sum += widthOf(m_tables, m_id, 0, c);
        return int(std::nearbyint(sum));
    }

    TextControl &m_editor;
    TextTables &m_tables;
    int m_id;
    int m_columns;
    int m_rows;
    int m_available;
};

} // namespace

// For a page of 12000, margins of 1000 each, a first cell at 100 and 15 twips per pixel: 12000 +
// 30 - 2000 - 100 = 9930.
int AvailableWidth(int pageWidth, int marginLeft, int marginRight, int firstCellPosition)
{
    return pageWidth + 2 * platform::TwipsPerPixel - marginLeft - marginRight - firstCellPosition;
}

void Run(TextMemoHost &host, const QString &sAktion)
{
    MemoSession &session = host.session();
    TextControl &editor = host.rtfText();
    // A locked form or a memo opened read-only keeps its tables as they are, without a report.
    if (editor.editMode() != TextControl::Editable)
        return;
    session.AllowUpdateToolbar = false;
    editor.setFocus();
    const int id = editor.tables().atInputPos();
    editor.setBulkUpdate(true);
    editor.beginUndoGroup();
    // Returning or throwing in here leaves only the lambda, so the clean-up below is reached
    // without a table at the caret and after a failure too.
    const bool ok = platform::Attempt([&] {
        if (id == 0)
            return;
        const platform::PageSettings &page = editor.pageSettings();
        const int available = AvailableWidth(page.PageWidth, page.MarginLeft, page.MarginRight,
                                             intAttribute(editor.tables(), id, 1, 1,
                                                          TextTables::CellPosition));
        Fitting fitting(editor, id, available);
        if (sAktion == u"AutoSizeContent")
            fitting.content();
        else if (sAktion == u"AutoSizePaperWidth")
            fitting.paperWidth();
        else if (sAktion == u"AutoSizeColPaperWidth")
            fitting.columnsToPaperWidth();
        else if (sAktion == u"AutoSizeColumns")
            fitting.evenColumns();
    });
    if (!ok) {
        // Widths already written stay written.
        const QWidget *mainWindow = Global::MainWindow();
        Global::ErrorReport(mainWindow ? mainWindow->windowTitle() : QString());
    }
    // Guarded apart from the next step, so that a failure here does not leave the undo group open
    // and the bulk update on.
    platform::IgnoreErrors([&] { session.AllowUpdateToolbar = true; });
    platform::IgnoreErrors([&] {
        editor.endUndoGroup();
        editor.setBulkUpdate(false);
    });
    editor.setFocus();
}

} // namespace qx::TableAutosize
