/*
 * Copies character formatting from one place in a text memo to another by way of a
 * FormatPainterCell. Pick switches the painter and, when it comes on, stores what PickUp reads in
 * Global::FormatPainterData; Apply writes such a record to the current selection. Reading and
 * writing both go through the editor's selection and switches, which are put back afterwards.
 */
#include "TextFormatPainter.h"
#include "TextMemoHost.h"

#include <core/Global.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/textcontrol/TextControl.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::TextFormatPainter {

using platform::TextControl;

// Cutting the selection to one character keeps mixed formatting out of the record. A bare caret or
// a single character is read as it stands, so nothing needs restoring then.
FormatPainterCell PickUp(TextControl &editor)
{
    const int start = editor.selStart();
    const int length = editor.selLength();
    // The first character stands for the selection.
    if (length > 1)
        editor.setSelLength(1);
    FormatPainterCell cell;
    cell.FontName = editor.fontName();
    // The record holds whole sizes, so 10.5 is picked up as 11.
    cell.FontSize = int(std::lround(editor.fontSize()));
    cell.FontBold = editor.fontBold() == TextControl::AttributeOn;
    cell.FontItalic = editor.fontItalic() == TextControl::AttributeOn;
    cell.FontStrikethru = editor.fontStrikeout() == TextControl::AttributeOn;
    cell.FontUnderline = editor.fontUnderline() == TextControl::AttributeOn;
    cell.ForeColor = editor.foreColor();
    cell.BackColor = editor.textBackColor();
    cell.BorderStyle[0] = 0;
    cell.BorderColor[0] = 0;
    // Here the field holds no number of decimals but the mark that the record comes from a text
    // memo.
    cell.DecimalPlaces = FormatPainterCell::FromTextMemo;
    if (length > 1) {
        editor.setSelStart(start);
        editor.setSelLength(length);
    }
    return cell;
}

void Apply(TextControl &editor, const FormatPainterCell &cell)
{
    editor.beginUndoGroup();
    editor.setBulkUpdate(true);
    // The editor's own setting is remembered and put back at the end, since formatSelection is
    // forced on just for this change.
    const bool wholeSelection = editor.formatSelection();
    editor.setFormatSelection(true);
    // An empty name or a size of 0 leaves the text's own font or size. The attributes and colours
    // have no such empty value: a false FontBold removes bold from the selection.
    if (!cell.FontName.isEmpty())
        editor.setFontName(cell.FontName);
    if (cell.FontSize > 0)
        editor.setFontSize(cell.FontSize);
    editor.setFontBold(cell.FontBold);
    editor.setFontItalic(cell.FontItalic);
    editor.setFontStrikeout(cell.FontStrikethru);
    editor.setFontUnderline(cell.FontUnderline);
    editor.setForeColor(cell.ForeColor);
    editor.setTextBackColor(cell.BackColor);
    editor.setFormatSelection(wholeSelection);
    editor.setBulkUpdate(false);
    editor.endUndoGroup();
}

void Pick(TextMemoHost &host)
{
    // False means that the click switched the painter off, so the stored format is left alone.
    if (!FormatPainter::Toggle())
        return;
    MemoSession &s = host.session();
    // PickUp may shorten the selection for a moment, and the toolbar must not follow that.
    s.AllowUpdateToolbar = false;
    TextControl &editor = host.rtfText();
    editor.setFocus();
    Global::FormatPainterData = {{PickUp(editor)}};
    s.AllowUpdateToolbar = true;
}

} // namespace qx::TextFormatPainter
