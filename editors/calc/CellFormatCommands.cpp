/*
 * Carries out the format commands of the toolbar on the selected block of the grid. DockClick
 * checks the edit right, resolves the selection to real rows and columns and lets run choose the
 * command by its key, with redrawing held back and errors trapped. Toggles and comparisons look at
 * the top-left cell alone, and its state decides for the whole block. Each command writes its undo
 * step before it touches the sheet, so the old state is still there to be recorded. Values such as
 * colours and fonts come from the tags of the toolbar's tools.
 */
#include "CellFormatCommands.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "clsSpread.h"

#include <controls/FontViewDLG.h>
#include <core/Global.h>
#include <core/MSubclass.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/CellFormat.h>
#include <platform/grid/GridMetrics.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/VBConvert.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using G::CellRange;
using G::FormatLayer;
using platform::CommandTool;

namespace {

constexpr int MaxDecimalPlaces = 9;
// Fourteen nines, a whole number that a double still holds exactly.
constexpr double Largest = 99999999999999.0;

// A size too large for a 16-bit integer counts as 0 here, whereas fontSize reports an overflow for
// the size the user enters.
int wholePoints(double size)
{
    return platform::vb::CInt(size).value_or(qint16(0));
}

} // namespace

CellFormatCommands::CellFormatCommands(CalcMemoEditor &editor)
    : m_editor(editor)
{}

G::Sheet &CellFormatCommands::sheet() const
{
    return m_editor.sprGrid->sheet();
}

// An invalid QVariant when the bar has no such tool; the callers then read it as an empty text or
// as 0.
QVariant CellFormatCommands::formatBarTag(const QString &key) const
{
    const CommandTool *tool = m_editor.host().DockFormat().tool(key);
    return tool ? tool->Tag() : QVariant();
}

void CellFormatCommands::DockClick(CommandTool &Command)
{
    if (!m_editor.host().session().rEdit)
        return;
    G::SpreadGrid &grid = *m_editor.sprGrid;
    {
        // The guard's block ends before the undo buttons are updated, so the grid is released for
        // drawing first.
        const G::RedrawGuard redraw(grid);
        const CellRange selection = grid.selection();
        // Must be read before the selection is resolved, because afterwards a whole row or column
        // looks like any other block. Only merging depends on it.
        const bool wholeBands = selection.col == G::All || selection.row == G::All;
        CellRange b = sheet().resolve(selection);
        if (!Global::Trap(u"Format Text"_s, [&] { run(Command.key(), Command, b, wholeBands); }))
            MSubclass::Hourglass(false);
        // Also reached after a trapped error, so the pointer is set back to the active cell
        // whether or not the command succeeded.
        grid.pointer() = {grid.activeCol(), grid.activeRow(), grid.activeCol(), grid.activeRow()};
    }
    m_editor.spread().SetUndoRedoStatus();
}

void CellFormatCommands::run(const QString &key, CommandTool &Command, CellRange &b, bool wholeBands)
{
    clsSpread &spread = m_editor.spread();
    // Read before any change. With B2 bold and C3 plain in the block B2:C3, Bold turns the whole
    // block plain, because B2 decides.
    const G::CellFormat first = sheet().format(b.col, b.row);
    if (key == u"FontSize") {
        fontSize(Command, b);
    } else if (key == u"FontName") {
        const QString name = formatBarTag(key).toString();
        // The name of the first cell's own font, or a text shorter than two characters, changes
        // nothing and writes no undo step.
        if (name != first.fontName && name.size() >= 2)
            SetFontWithUndo(key, name, b.row, b.col, b.row2, b.col2);
    } else if (key == u"Bold" || key == u"Italic" || key == u"Underline" || key == u"Strikeout") {
        const bool on = key == u"Bold"        ? first.bold
                        : key == u"Italic"    ? first.italic
                        : key == u"Underline" ? first.underline
                                              : first.strikeout;
        SetFontWithUndo(key, !on, b.row, b.col, b.row2, b.col2);
    } else if (key == u"Chars") {
        ChooseBlockFont(b);
    } else if (key == u"AlignLeft" || key == u"Center" || key == u"AlignRight") {
        align(key, b);
    } else if (key == u"CellSpan") {
        if (!wholeBands)
            span(b);
    } else if (key == u"Multiline") {
        multiline(b);
    } else if (key == u"FillColor" || key == u"FontColor") {
        colour(key, Command.Tag(), b);
    } else if (key == u"BorderColor") {
        borderColour(Command.Tag(), b);
    } else {
        // The split button repeats the border chosen last: border() stores that key in the
        // button's tag, and it is read back here.
        const QString borderKey = key == u"splBorder" ? Command.Tag().toString() : key;
        if (borderKey.startsWith(u"Brdr"_s)) {
            // The sides written on the neighbours of the block come back with Undo too.
            int r = std::max(1, b.row - 1), c = std::max(1, b.col - 1);
            // For rows 3 to 5 and columns 2 to 4 the step covers rows 2 to 6 and columns 1 to 5.
            // At the sheet's edge the range is clamped, so a block in row 1 starts its step in row
            // 1.
            int r2 = std::min(sheet().maxRows(), b.row2 + 1);
            int c2 = std::min(sheet().maxColumns(), b.col2 + 1);
            spread.AddUndoData(r, c, r2, c2, 1);
            border(borderKey, b);
        } else {
            // Separate variables go into the call, so that b remains the block that cellType works
            // on.
            int r = b.row, c = b.col, r2 = b.row2, c2 = b.col2;
            spread.AddUndoData(r, c, r2, c2, 1);
            cellType(key, b);
        }
        sheet().recalculate();
    }
}

// Widening comes first, so that the undo step, the format and the caller's later calls all use the
// same real range. The layer carries just the one attribute named by key and leaves the others of
// each cell as they are.
void CellFormatCommands::SetFontWithUndo(
        const QString &key, const QVariant &value, int &row, int &col, int &row2, int &col2)
{
    G::Sheet &s = sheet();
    if (row == G::All) {
        row = 1;
        row2 = s.maxRows();
    }
    if (col == G::All) {
        col = 1;
        col2 = s.maxColumns();
    }
    int r = row, c = col, r2 = row2, c2 = col2;
    // Without an undo step the font stays unchanged.
    if (!m_editor.spread().AddUndoData(r, c, r2, c2, 7))
        return;
    FormatLayer layer;
    if (key == u"FontSize")
        layer.setFontSize(value.toDouble());
    else if (key == u"Bold")
        layer.setBold(value.toBool());
    else if (key == u"Italic")
        layer.setItalic(value.toBool());
    else if (key == u"Underline")
        layer.setUnderline(value.toBool());
    else if (key == u"Strikeout")
        layer.setStrikeout(value.toBool());
    else if (key == u"FontName")
        layer.setFontName(value.toString());
    else
        return;
    s.applyFormat({col, row, col2, row2}, layer);
}

// Takes the size from the tool's tag as text, reads its leading number and rounds it to whole
// points. Text without a number gives 0 and is ignored. A first cell of 10.2 points counts as 10,
// so entering 10 does nothing.
void CellFormatCommands::fontSize(CommandTool &Command, CellRange &b)
{
    const QString text = formatBarTag(Command.key()).toString();
    const double value = platform::vb::Val(text);
    const G::CellFormat first = sheet().format(b.col, b.row);
    if (!(value > 0))
        return;
    const std::optional<qint16> points = platform::vb::CInt(value);
    // A size such as 40000 does not fit into 16 bits. The error leaves through run and ends in the
    // trap of DockClick.
    if (!points)
        throw platform::ComError(6, u"Overflow"_s, u"FontSize"_s);
    if (*points == wholePoints(first.fontSize))
        return;
    SetFontWithUndo(Command.key(), double(*points), b.row, b.col, b.row2, b.col2);
    // A wrapped block wraps on with rows fitted to the new size.
    if (first.wordWrap) {
        // multiline() toggles by the first cell. Unwrapping that one cell makes the toggle go to
        // "wrapped" for the whole block, which also refits the row heights. Without this line the
        // call would unwrap the block.
        sheet().applyFormat({b.col, b.row, b.col, b.row}, FormatLayer().setWordWrap(false));
        multiline(b);
    }
}

void CellFormatCommands::ChooseBlockFont(CellRange &b)
{
    const G::CellFormat first = sheet().format(b.col, b.row);
    FontViewDLG dialog;
    dialog.setOwner(0);
    dialog.sethDC(m_editor.sprGrid->window());
    dialog.setFontName(first.fontName);
    // At least 1, since wholePoints can return 0.
    dialog.setFontSize(std::max(1, wholePoints(first.fontSize)));
    dialog.setBold(first.bold);
    dialog.setItalic(first.italic);
    dialog.setUnderline(first.underline);
    dialog.setStrikeOut(first.strikeout);
    // Cancelling leaves before the undo step is written.
    if (!dialog.Show())
        return;
    // "Chars" names no single attribute, so this call writes the undo record, widens the block if
    // needed and returns without formatting. The six attributes of the dialog then follow in one
    // layer.
    SetFontWithUndo(u"Chars"_s, 0, b.row, b.col, b.row2, b.col2);
    sheet().applyFormat(b,
                        FormatLayer()
                                .setFontName(dialog.FontName())
                                .setFontSize(dialog.FontSize())
                                .setBold(dialog.Bold())
                                .setItalic(dialog.Italic())
                                .setUnderline(dialog.Underline())
                                .setStrikeout(dialog.StrikeOut()));
}

// Center and AlignRight act as switches: pressed on a block whose first cell already has that
// alignment, they go back to left. AlignLeft gives left in either case.
void CellFormatCommands::align(const QString &key, const CellRange &b)
{
    const int current = sheet().format(b.col, b.row).hAlign;
    m_editor.spread().AddUndoAlign(b.row, b.col, b.row2, b.col2);
    int to = G::AlignLeft;
    if (key == u"Center")
        to = current == G::AlignCenter ? G::AlignLeft : G::AlignCenter;
    else if (key == u"AlignRight")
        to = current == G::AlignRight ? G::AlignLeft : G::AlignRight;
    sheet().applyFormat(b, FormatLayer().setHAlign(to));
}

void CellFormatCommands::span(const CellRange &b)
{
    m_editor.spread().AddUndoCellSpan(b.row, b.col, b.row2, b.col2);
    // A span at the top-left cell decides between splitting and merging. Alignment goes along with
    // it, centred when merged and left when split; the alignment the cells had before is not kept.
    if (sheet().spanAt(b.col, b.row)) {
        sheet().removeSpan(b.col, b.row);
        sheet().applyFormat(b, FormatLayer().setHAlign(G::AlignLeft));
    } else {
        // The span is given as counts, not end positions: columns 2 to 4 give 4 - 2 + 1 = 3
        // columns.
        sheet().addSpan(b.col, b.row, b.col2 - b.col + 1, b.row2 - b.row + 1);
        sheet().applyFormat(b, FormatLayer().setHAlign(G::AlignCenter));
    }
}

// Works as a toggle on the first cell's wrapping, which fontSize relies on. Row heights are fitted
// after the format is applied, because the needed height depends on the wrapping.
void CellFormatCommands::multiline(const CellRange &b)
{
    m_editor.spread().AddUndoMultiline(b.row, b.col, b.row2, b.col2);
    const bool wrap = !sheet().format(b.col, b.row).wordWrap;
    sheet().applyFormat(b, FormatLayer().setWordWrap(wrap));
    // The tallest text of the whole row, also outside the block.
    for (int r = b.row; r <= b.row2; ++r) {
        const double need = G::GridMetrics::rowHeightNeeded(sheet(), r);
        // A row that reports no needed height keeps the one it has.
        if (need > 0)
            sheet().setRowHeight(r, need);
    }
}

void CellFormatCommands::colour(const QString &key, const QVariant &tag, const CellRange &b)
{
    m_editor.spread().AddUndoCellColor(b.row, b.col, b.row2, b.col2);
    // A tag that is no number gives the colour value 0.
    const int value = tag.toInt();
    sheet().applyFormat(b,
                        key == u"FillColor" ? FormatLayer().setBackColor(value)
                                            : FormatLayer().setForeColor(value));
}

// Goes cell by cell and side by side because each side has its own style, which has to be read and
// written back together with the new colour.
void CellFormatCommands::borderColour(const QVariant &tag, CellRange &b)
{
    int r = b.row, c = b.col, r2 = b.row2, c2 = b.col2;
    m_editor.spread().AddUndoData(r, c, r2, c2, 1);
    const int value = tag.toInt();
    G::Sheet &s = sheet();
    // Lines change colour; sides without a line stay without one.
    for (int col = b.col; col <= b.col2; ++col)
        for (int row = b.row; row <= b.row2; ++row)
            for (int side : {G::SideLeft, G::SideRight, G::SideTop, G::SideBottom})
                s.setBorder({col, row, col, row}, side, value, s.border(col, row, side).style);
}

// Builds a layer for the chosen type and applies it to the whole block at the end, so a key that
// returns early leaves the cells untouched. Attributes a branch does not set stay as they were.
void CellFormatCommands::cellType(const QString &key, const CellRange &b)
{
    const G::CellFormat first = sheet().format(b.col, b.row);
    FormatLayer f;
    const auto number = [&f] {
        f.setMinValue(-Largest).setMaxValue(Largest).setDecimals(0);
    };
    if (key == u"fUni") {
        f.setType(G::CellType::Edit).setHAlign(G::AlignLeft);
    } else if (key == u"fDez0") {
        f.setType(G::CellType::Number).setHAlign(G::AlignRight).setShowSeparator(false);
        number();
    } else if (key == u"fDezTPunkt") {
        const QString sep = Global::GridThousandsSeparator;
        f.setType(G::CellType::Number).setHAlign(G::AlignRight).setShowSeparator(true);
        // The separator is a single character: the first one of the setting, or a comma when the
        // setting is empty.
        f.setThousandsSeparator(sep.isEmpty() ? QChar(u',') : sep.at(0));
        number();
    } else if (key == u"fGeld") {
        f.setType(G::CellType::Currency)
                .setHAlign(G::AlignRight)
                .setCurrencyShowSeparator(true)
                .setCurrencyMin(-Largest)
                .setCurrencyMax(Largest);
    } else if (key == u"fProz") {
        f.setType(G::CellType::Percent).setHAlign(G::AlignRight);
    } else if (key == u"fDat") {
        // The limits of a default format are written explicitly, so that narrower date limits left
        // in a cell do not survive the change.
        const G::CellFormat defaults;
        f.setType(G::CellType::Date)
                .setHAlign(G::AlignRight)
                .setDateMin(defaults.dateMin)
                .setDateMax(defaults.dateMax);
    } else if (key == u"fZeit") {
        f.setType(G::CellType::Time).setHAlign(G::AlignRight);
    } else if (key == u"fURL" || key == u"fStatic") {
        f.setType(G::CellType::StaticText).setHAlign(G::AlignLeft);
    } else if (key == u"fChk") {
        f.setType(G::CellType::CheckBox).setHAlign(G::AlignLeft);
    } else if (key == u"fAddDez" || key == u"fDelDez") {
        // The first cell alone must be a number cell, and its decimals count for the block: if it
        // has 2 and another cell has 4, fAddDez gives both 3. A step below 0 or above 9 is
        // dropped.
        if (first.type != G::CellType::Number)
            return;
        const int places = first.decimals + (key == u"fAddDez" ? 1 : -1);
        if (places < 0 || places > MaxDecimalPlaces)
            return;
        f.setDecimals(places);
    } else {
        return;
    }
    sheet().applyFormat(b, f);
}

void CellFormatCommands::border(const QString &key, const CellRange &b)
{
    platform::CommandBars &bar = m_editor.host().DockFormat();
    if (CommandTool *split = bar.tool(u"splBorder"_s)) {
        // The split button takes over the picture of the chosen border. The comparison keeps it
        // from copying its own picture onto itself.
        if (const CommandTool *chosen = bar.tool(key); chosen && chosen != split)
            split->setPicture(chosen->PictureName(), chosen->Picture());
        split->setTag(key);
    }
    G::Sheet &s = sheet();
    const int colour = formatBarTag(u"BorderColor"_s).toInt();
    const int maxCol = s.maxColumns(), maxRow = s.maxRows();
    // Sides of a neighbouring band, where the sheet has one.
    const auto columnSide = [&](int col, int side, int color, int style) {
        // For a block starting in column 1 the left neighbour would be column 0, which this test
        // skips. The block's own edge columns pass through here as well.
        if (col >= 1 && col <= maxCol)
            s.setBorder({col, b.row, col, b.row2}, side, color, style);
    };
    const auto rowSide = [&](int row, int side, int color, int style) {
        if (row >= 1 && row <= maxRow)
            s.setBorder({b.col, row, b.col2, row}, side, color, style);
    };
    // For the keys that bring a fixed colour of their own instead of the one on the BorderColor
    // tool. Style 0 goes to the facing sides of the neighbours on the right and below before the
    // outline is drawn.
    const auto coloured = [&](int color) {
        columnSide(b.col2 + 1, G::SideLeft, color, 0);
        rowSide(b.row2 + 1, G::SideTop, color, 0);
        s.setBorder(b, G::Outline, color, 1);
    };
    // The digits after the four letters of the prefix: "Brdr12" gives 12. A key without a number
    // gives 0 and draws nothing.
    const int number = key.mid(4).toInt();
    switch (number) {
    case 1:
        s.setBorder(b, 15, colour, 0);
        // The facing sides of the neighbours in all four directions get style 0 too, not just the
        // block's own sides.
        columnSide(b.col - 1, G::SideRight, colour, 0);
        rowSide(b.row - 1, G::SideBottom, colour, 0);
        columnSide(b.col2 + 1, G::SideLeft, colour, 0);
        rowSide(b.row2 + 1, G::SideTop, colour, 0);
        break;
    case 2:
        s.setBorder(b, 15, colour, 1);
        break;
    case 3:
        s.setBorder(b, G::Outline, colour, 1);
        break;
    case 4:
        columnSide(b.col, G::SideLeft, colour, 1);
        break;
    case 5:
        columnSide(b.col2, G::SideRight, colour, 1);
        break;
    case 6:
        rowSide(b.row2, G::SideBottom, colour, 1);
        break;
    case 7:
        s.setBorder(b, G::SideLeft | G::SideRight, colour, 1);
        break;
    case 8:
        s.setBorder(b, G::SideTop | G::SideBottom, colour, 1);
        break;
    case 9:
        coloured(255);
        break;
    case 10:
        rowSide(b.row, G::SideTop, colour, 1);
        break;
    case 11:
        coloured(32768);
        break;
    case 12:
        coloured(16711680);
        break;
    default:
        break;
    }
}

} // namespace qx
