// Tables in the layout pass: row by row as their records come, measured in a first pass and
// painted with their backgrounds and vertical alignment in a second.
#include "HtmlLayout.h"

#include <platform/runtime/VBConvert.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::html {

namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint32 rounded(double value)
{
    return qint32(platform::vb::RoundHalfEven(value));
}

} // namespace

// False ends the layout pass; row and cell tags outside an open table cause that too. Tags of
// other kinds are accepted and ignored.
bool HtmlLayout::tableTag(tHtmlElement &rec, PenState &pen, bool secondPass)
{
    switch (rec.lngTagCode) {
    case Table:
        return openTable(rec, pen, secondPass);
    case TableEnd:
        return closeTable(pen, secondPass);
    case Row: {
        if (pen.TableDepth < 1)
            return false;
        tTableState &t = pen.table();
        pen.X = pen.LeftEdge + pen.ListIndent;
        rec.lngIndent = pen.X - pen.LeftEdge;
        // The starting height of the row, which closeCell raises as cells need more. A height of 1
        // or less, such as a percentage gives, is not used.
        t.RowHeight = rec.sngHeight > 1 ? rounded(rec.sngHeight) : t.Spacing;
        // Offsets count from the table's left side; closeCell moves this one on to the next cell.
        t.CellOffset = t.Border + t.Spacing;
        t.CellCount = 0;
        return true;
    }
    case RowEnd:
        if (pen.TableDepth < 1)
            return false;
        closeRow(rec, pen, secondPass);
        return true;
    case Cell:
        return openCell(rec, pen, secondPass);
    case CellEnd:
        return closeCell(rec, pen, secondPass);
    default:
        return true;
    }
}

bool HtmlLayout::openTable(tHtmlElement &rec, PenState &pen, bool secondPass)
{
    if (pen.TableDepth >= PenState::MaxTables)
        return false; // the 17th open table ends the pass
    const qint32 padding = m_settings.DefaultPadding;
    // 1. A top-level table starts on a line of its own.
    if (!pen.InTable
        && (pen.Y > padding || (pen.Y == padding && m_surface.CurrentX > pen.LeftEdge))) {
        lineBreak(pen);
        rec.lngTop = pen.Y;
    }
    // 2. and 3.
    pen.InTable = true;
    // The slot at TableDepth is not in use until the depth is raised near the end. It is reset
    // first because an earlier table at the same depth may have left its state there.
    tTableState &t = pen.atTables[size_t(pen.TableDepth)];
    t = tTableState{};
    // A width up to 1 is a share of the free space: 0.5 with a right edge of 610, a padding of 5
    // and a left edge of 5 gives 300 pixels.
    t.Width = rec.sngWidth > 1 ? rounded(rec.sngWidth)
                               : rounded(rec.sngWidth * (pen.RightEdge - padding - pen.LeftEdge));
    rec.lngWidthPx = t.Width;
    // 4.
    if (!mCalcColumnWidths(rec))
        return false;
    // 5. to 7.
    t.Top = pen.Y;
    t.RowTop = pen.Y + rec.intBorder + rec.intCellSpacing;
    t.RowHeight = 0;
    t.Border = rec.intBorder;
    // The background and the frame are painted before the rows, so the second pass needs the final
    // height, which closeTable stored in the first. The first pass starts from the given height or
    // the border, and closeRow adds to it.
    if (secondPass)
        t.Height = rec.lngMeasuredHeight;
    else
        t.Height = rec.sngHeight > 1 ? rounded(rec.sngHeight) : rec.intBorder;
    t.Spacing = rec.intCellSpacing;
    t.Padding = rec.intCellPadding;
    t.ElementIndex = rec.intIndex;
    // 8.
    const qint32 uncentred = pen.TableDepth == 0 ? pen.LeftEdge : pen.LeftEdge + t.Padding;
    t.Left = uncentred;
    if (rec.blnAlignCenter) {
        // A table of 400 between the edges 0 and 600 starts at 100. One wider than the space would
        // start left of the edge and is placed as if not centred.
        const qint32 centred = (pen.RightEdge - pen.LeftEdge - t.Width) / 2 + pen.LeftEdge;
        t.Left = centred < pen.LeftEdge ? uncentred : centred;
    }
    // 9.
    if (secondPass) {
        if (rec.blnHasBgColor)
            m_surface.FilledBox(t.Left,
                                t.Top,
                                t.Left + t.Width - 1,
                                t.Top + t.Height + t.Spacing - 1,
                                rec.lngBgColor);
        if (t.Border > 0)
            mDrawBevel(false, t.Left, t.Top, t.Left + t.Width + 1, t.Top + t.Height + t.Spacing - 1);
    }
    // 10. and 11.
    t.Center = pen.AlignCenter;
    pen.AlignCenter = false;
    ++pen.TableDepth;
    // The document's width for scrolling is collected while measuring, here and in openCell for
    // tables that their cells widen.
    if (!secondPass && m_settings.EnableScroll != 0 && mlngDocWidth < rec.lngWidthPx + padding)
        mlngDocWidth = rec.lngWidthPx + padding;
    return true;
}

// Narrows the pen's edges to the inside of the cell, so that the text layout breaks its lines
// there, and records the cell's outer sides for closeCell and the row's bevels.
bool HtmlLayout::openCell(tHtmlElement &cell, PenState &pen, bool secondPass)
{
    if (pen.TableDepth < 1)
        return false;
    tTableState &t = pen.table();
    if (t.CellCount >= tTableState::MaxCells)
        return false; // the 18th cell of a row ends the pass
    // 1. to 3.
    pen.AlignCenter = cell.blnAlignCenter;
    pen.AlignRight = cell.blnAlignRight;
    // With the table at 10, an offset of 3, border 1, padding 2 and a cell width of 100, the
    // content runs from 16 to 110 and the cell itself from 13 to 113.
    pen.LeftEdge = t.Left + t.CellOffset + t.Border + t.Padding;
    pen.RightEdge = cell.lngWidthPx + t.Left + t.CellOffset - t.Border - t.Padding;
    t.CellRight = pen.RightEdge;
    pen.X = pen.LeftEdge;
    // 4. and 5.
    auto &span = t.Cells[size_t(t.CellCount)];
    span.X1 = t.Left + t.CellOffset;
    span.X2 = pen.RightEdge + t.Padding + t.Border;
    // Cells may reach beyond the planned width; the table then grows to hold them.
    if (span.X2 - t.Left > t.Width)
        t.Width = span.X2 - t.Left;
    ++t.CellCount;
    if (!secondPass) {
        if (m_settings.EnableScroll != 0 && mlngDocWidth < t.Width)
            mlngDocWidth = t.Width;
        // 6. The content's top, until the closing tag makes it the content's height.
        pen.Y = t.RowTop + t.Border + t.Padding;
        cell.lngMeasuredHeight = pen.Y;
        return true;
    }
    // 7.
    tHtmlElement row;
    // The height closeRow stored in the first pass, less one pixel when there is no border. A cell
    // without a parent record falls back on the row's starting height.
    const qint32 h = m_engine.mblnGetParent(cell, row) ? row.lngRowHeight - (t.Border == 0 ? 1 : 0)
                                                       : t.RowHeight;
    // 8.
    if (cell.blnHasBgColor)
        m_surface.FilledBox(t.Left + t.CellOffset + t.Border,
                            t.RowTop + t.Border,
                            pen.RightEdge + t.Padding - (t.Border == 0 ? 1 : 0),
                            t.RowTop + h - t.Border,
                            cell.lngBgColor);
    // 9.
    const qint32 m = cell.lngMeasuredHeight;
    // Places the content by its measured height: in a row of 60 from 100 on, a content of 20
    // starts at 120 when centred, and at 137 at the bottom with spacing 2 and padding 2.
    if (cell.lngVAlign == 3)
        pen.Y = rounded(t.Spacing / 2.0 + t.RowTop + t.Padding);
    else if (cell.lngVAlign == 4)
        pen.Y = t.RowTop + (h - m) / 2;
    else
        pen.Y = rounded(t.RowTop + h - m - t.Spacing / 2.0 - t.Padding);
    return true;
}

bool HtmlLayout::closeCell(tHtmlElement &closer, PenState &pen, bool secondPass)
{
    if (pen.TableDepth < 1)
        return false;
    tTableState &t = pen.table();
    if (t.CellCount < 1)
        return false; // no cell of the row was opened
    QList<tHtmlElement> &records = m_engine.mElements();
    // The closing tag's parent is the opening cell. Index 0 counts as no parent.
    const bool hasCell = closer.intParent > 0 && closer.intParent < records.size();
    // 1.
    if (!secondPass && hasCell) {
        // Until now the field held the content's top. The pen stands at the top of the last line,
        // so that line's height is added: from 50 to 80 with a line height of 18 and a spacing of
        // 2 gives 46.
        tHtmlElement &cell = records[closer.intParent];
        cell.lngMeasuredHeight = pen.Y - cell.lngMeasuredHeight + pen.LineHeight
                                 - m_settings.DefaultSpacing;
    }
    // 2.
    if (rounded(m_surface.TextHeight(u"X"_s) + m_settings.DefaultSpacing) == pen.LineHeight) {
        // Moves the drawing position below the last line, because the row height in step 3 is
        // taken from it.
        if (m_surface.CurrentY < pen.Y + pen.LineHeight)
            m_surface.CurrentY = pen.Y + pen.LineHeight;
        resetLineHeight(pen);
    }
    // 3.
    if (secondPass) {
        // In the second pass the height of the whole row is known; in the first, the row grows to
        // its tallest cell so far.
        tHtmlElement row;
        if (hasCell && m_engine.mblnGetParent(records[closer.intParent], row))
            t.RowHeight = row.lngRowHeight;
    } else if (m_surface.CurrentY - t.RowTop > t.RowHeight) {
        t.RowHeight = rounded(m_surface.CurrentY - t.RowTop);
    }
    // 4.
    t.CellOffset = t.Cells[size_t(t.CellCount - 1)].X2 + t.Spacing + t.Border - t.Left;
    // 5.
    pen.AlignCenter = false;
    pen.AlignRight = false;
    tHtmlElement block;
    tHtmlElement outerCell;
    // The cell's own alignment ends here and that of the surroundings returns: an enclosing DIV
    // comes first, then an outer cell, then a CENTER.
    if (m_engine.mblnFindAncestor(closer, block, Div)) {
        pen.AlignRight = block.blnAlignRight;
        pen.AlignCenter = block.blnAlignCenter;
    } else if (hasCell && m_engine.mblnFindAncestor(records[closer.intParent], outerCell, Cell)) {
        pen.AlignRight = outerCell.blnAlignRight;
        pen.AlignCenter = outerCell.blnAlignCenter;
    } else if (m_engine.mblnFindAncestor(closer, block, Center)) {
        pen.AlignCenter = true;
    }
    return true;
}

// Has no depth check of its own; tableTag makes sure a table is open before calling.
void HtmlLayout::closeRow(tHtmlElement &closer, PenState &pen, bool secondPass)
{
    tTableState &t = pen.table();
    // 1. and 2.
    if (pen.Y <= t.RowTop)
        pen.Y += pen.LineHeight;
    pen.X = pen.LeftEdge + pen.ListIndent;
    // 3.
    if (!secondPass && t.Height + t.RowHeight + t.Spacing + t.Border > t.Height)
        t.Height = t.Height + t.RowHeight + t.Spacing + t.Border;
    // 4.
    if (t.Border > 0) {
        for (int k = 0; k < t.CellCount; ++k)
            mDrawBevel(true,
                       t.Cells[size_t(k)].X1,
                       t.RowTop,
                       t.Cells[size_t(k)].X2,
                       t.RowTop + t.RowHeight);
    }
    // 5.
    QList<tHtmlElement> &records = m_engine.mElements();
    // Kept in the row's record for the second pass, where openCell needs it for backgrounds and
    // vertical alignment before the cells are drawn.
    if (!secondPass && closer.intParent > 0 && closer.intParent < records.size())
        records[closer.intParent].lngRowHeight = t.RowHeight;
    // 6.
    t.RowTop = t.RowTop + t.RowHeight + t.Spacing + t.Border;
}

bool HtmlLayout::closeTable(PenState &pen, bool secondPass)
{
    if (pen.TableDepth < 1)
        return false;
    tTableState &t = pen.table();
    QList<tHtmlElement> &records = m_engine.mElements();
    // 1. and 2.
    tHtmlElement &table = records[t.ElementIndex];
    table.lngBottom = t.Top + t.Height - 1 + pen.LineHeight + m_settings.DefaultSpacing;
    // openTable reads this in the second pass.
    if (!secondPass)
        table.lngMeasuredHeight = t.Height;
    // 3. The break is replaced by step 6.
    --pen.TableDepth;
    // t still refers to the closed table's slot after the depth is lowered, and step 6 uses it.
    if (pen.TableDepth == 0) {
        // 4.
        pen.LeftEdge = m_settings.DefaultPadding;
        pen.X = pen.LeftEdge;
        pen.RightEdge = m_surface.ScaleWidth();
        pen.InTable = false;
    } else {
        // 5.
        const tTableState &outer = pen.table();
        // Back into the outer cell, whose offset stays as it is until its own closing tag.
        pen.LeftEdge = outer.Left + outer.CellOffset + outer.Padding;
        pen.X = pen.LeftEdge + pen.ListIndent;
        pen.AlignCenter = outer.Center;
    }
    // 6.
    pen.Y = t.Top + t.Height - t.Spacing / 2;
    resetLineHeight(pen);
    return true;
}

} // namespace qx::html
