// clsSpread: a cell's editor opening and closing: the journal's step of the edit and the
// classification of the typed text into formula, date, time, number and link cells.
#include "clsSpread.h"

#include "CalcMemoEditor.h"
#include "LinkCell.h"
#include "CalcMemoHost.h"
#include "DateTexts.h"

#include <controls/SprSel.h>
#include <core/Global.h>
#include <core/LinkTexts.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/formula/FormulaDisplay.h>
#include <platform/runtime/VBDates.h>
#include <platform/runtime/VBFormat.h>

#include <QLocale>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using G::CellRange;
using G::CellType;
using G::FormatLayer;
using G::Value;

namespace {

// Fourteen nines on either side of zero. numberCell puts both limits on a cell that turns into a
// number, and classifyFormula puts them on a number cell that takes a formula. Whole numbers of
// this size still fit a double exactly.
constexpr double LowestNumber = -99999999999999.0;
constexpr double HighestNumber = 99999999999999.0;
constexpr G::OleColor LinkColor = LinkTexts::LinkColor;

QChar decimalChar()
{
    return Global::GridDecimalChar.isEmpty() ? QLocale().decimalPoint().at(0)
                                             : Global::GridDecimalChar.at(0);
}

QChar thousandsSeparator()
{
    return Global::GridThousandsSeparator.isEmpty() ? QLocale().groupSeparator().at(0)
                                                    : Global::GridThousandsSeparator.at(0);
}

FormatLayer numberCell(int decimals)
{
    return FormatLayer()
            .setType(CellType::Number)
            .setDecimals(decimals)
            .setThousandsSeparator(thousandsSeparator())
            .setShowSeparator(true)
            .setMinValue(LowestNumber)
            .setMaxValue(HighestNumber);
}

// The range runs from the year 1000 to the year 9000. Both optionals are dereferenced without a
// test, so the two texts must stay in a form that dayFromDateText can read.
FormatLayer dateRange(FormatLayer layer)
{
    return layer.setDateMin(*G::CellText::dayFromDateText(u"01011000"_s))
            .setDateMax(*G::CellText::dayFromDateText(u"01019000"_s));
}

// The decimals a typed number shows: the characters after its decimal sign. Where the decimal
// sign is not the comma the count goes by that sign, so that 12.5 keeps its digit.
quint8 typedDecimals(const QString &typed)
{
    // With a point as decimal sign and a comma as separator, 1,234.50 first loses its comma and
    // then becomes 1234,50, which gives 2 places. The separators must go first: DecimalPlaces
    // counts from the first comma, and 1,234,50 would give 6.
    QString text = typed;
    const QChar decimal = decimalChar();
    if (decimal != u',') {
        text.remove(thousandsSeparator());
        text.replace(decimal, u',');
    }
    quint8 places = 0;
    clsSpread::DecimalPlaces(text, places);
    return places;
}

// The prefix that makes a typed text a link target, or nothing for a text that is no link.
std::optional<QString> linkPrefix(const QString &t)
{
    if (!t.contains(u'.') || t.endsWith(u'.'))
        return std::nullopt;
    // A quote would end the link's text early: such a text stays a text.
    if (t.contains(u'"'))
        return std::nullopt;
    if (t.startsWith(u"www."))
        return u"http://"_s;
    // An empty prefix says that the text is a link as it stands, so the caller must test the
    // optional and not the string. The comparisons here heed upper and lower case.
    if (t.startsWith(u"http:") || t.startsWith(u"https:") || t.startsWith(u"ftp:"))
        return QString();
    if (t.left(40).indexOf(u'@') >= 1)
        return u"mailto:"_s;
    return std::nullopt;
}

} // namespace

// Mode 1 opens an editor and mode 0 closes it. Opening copies the cell to the journal's work sheet
// and remembers its type, text and formula; closing turns that copy into an undo step if something
// was changed, and then gives the cell the type that fits the typed text.
void clsSpread::Spr_EditMode(int Col, int Row, int Mode, bool ChangeMade)
{
    G::Sheet &sheet = Spr->sheet();
    // A check box toggles itself here, with its step in the journal; the cell is the event's.
    if (Mode == 1 && sheet.cellType(Col, Row) == CellType::CheckBox) {
        // AddUndoData takes its bounds by reference, hence the four variables. It runs before the
        // value changes, since the record must hold the old state.
        int row = Row, col = Col, row2 = Row, col2 = Col;
        AddUndoData(row, col, row2, col2, 1);
        const bool on = sheet.text(Col, Row) == u"1" || sheet.value(Col, Row).asNumber() != 0;
        sheet.setValue(Col, Row, Value::number(on ? 0 : 1));
        Spr->setEditMode(false);
    } else {
        Spr->pointer().col = Col;
        Spr->pointer().row = Row;
        if (Mode == 1 && !Spr->isEditing()) {
            // The copy is taken before the formula text and the plain type go into the cell below;
            // taken later, Undo would bring back the formula as a text. An opening event that
            // comes while the grid already edits is passed over, so it cannot replace this copy.
            SaveBlockToWorkSheet(Row, Col, Row, Col, 1);
            if (m_window.SprSel->isVisible()) {
                if (m_selMode)
                    setSelMode(false);
                m_window.GridSelBorder(-1);
            }
            takeEditSnapshot(Col, Row);
            m_editOnFormula = !EditFormula.isEmpty();
            if (m_editOnFormula) {
                const QString f = G::FormulaDisplay::toRegional(EditFormula, decimalChar());
                sheet.applyFormat(CellRange::cell(Col, Row),
                                  FormatLayer().setShowSeparator(false).setType(CellType::Edit));
                // CellFormelDeuEngl drops the first character of what it gets, so the sign is put
                // on for the call and again for the cell: SUM(A1:A3) goes in as =SUM(A1:A3), comes
                // back without the sign and is shown with it.
                sheet.setValue(Col, Row, Value::text(u"="_s + CellFormelDeuEngl(u"="_s + f, false)));
            }
        } else if (Mode == 0) {
            if (ChangeMade)
                AddUndoGemerkteCell();
            // This runs without a change too: a formula cell was made a plain cell with the
            // formula as its text when the editor opened, and classifyFormula is what gives it
            // back its type and its formula.
            classifyTypedText(Col, Row);
        }
    }
    SetUndoRedoStatus();
    m_window.UpdateGridTB(true);
}

// --- the grid's other input events ---------------------------------------------------------

void clsSpread::Spr_KeyPress(int &KeyAscii)
{
    CursorToActiveCell();
    // Only plain cells take letters and "=": digits, signs, separators and ":" pass elsewhere.
    if (Spr->sheet().cellType(Spr->pointer().col, Spr->pointer().row) != CellType::Edit
        && KeyAscii > 60)
        KeyAscii = 0;
}

void clsSpread::setSortCommandsEnabled(bool enabled)
{
    if (platform::CommandBars *dock = m_window.host().mainDock())
        for (const auto &key : {u"TSortUp"_s, u"TSortDown"_s})
            if (platform::CommandTool *tool = dock->tool(key))
                tool->setEnabled(enabled);
}

void clsSpread::setStatusMessage(const QString &text)
{
    if (platform::CommandBars *dock = m_window.host().mainDock())
        if (platform::CommandTool *pane = dock->tool(u"StatMsg"_s))
            pane->setText(text);
}

void clsSpread::Spr_BlockSelected(int BlockCol, int BlockRow, int BlockCol2, int BlockRow2)
{
    // Sorting needs more than one row: rows 3 to 7 or a whole column switch the commands on if the
    // memo can be edited, a single row does not. The test reads the bounds as they came, before
    // All is replaced by real numbers below.
    const bool rows = BlockRow < BlockRow2 || BlockRow == G::All;
    setSortCommandsEnabled(rows && m_window.host().session().rEdit);
    const G::Sheet &sheet = Spr->sheet();
    CellRange block{BlockCol, BlockRow, BlockCol2, BlockRow2};
    if (block.row == G::All) {
        block.row = 1;
        block.row2 = sheet.maxRows();
    }
    if (block.col == G::All) {
        block.col = 1;
        block.col2 = sheet.maxColumns();
    }
    setStatusMessage(StatisticsText(sheet, block));
}

QString clsSpread::StatisticsText(const G::Sheet &sheet, const CellRange &block)
{
    double sum = 0;
    int count = 0;
    // Cells hold data in far fewer places than a whole column has rows: only those are read.
    sheet.forEachCell(block, [&](int c, int r, const G::Cell &) {
        // The shown text is read, not the cell's value, so a plain cell whose text reads as a
        // number counts too. Cells whose text is no number are left out of both the sum and the
        // count.
        if (const auto n = DateTexts::number(sheet.text(c, r))) {
            sum += *n;
            ++count;
        }
    });
    if (count == 0)
        return u"Press <F1> for help."_s;
    // Decimals are shown when the number has any in the regional writing.
    const QString decimal = QLocale().decimalPoint();
    const auto format = [&](double value) {
        const bool fraction = QLocale().toString(value, 'g', 15).contains(decimal);
        return platform::vb::Format(value, fraction ? u"#,###.#######"_s : u"#,###"_s);
    };
    const double mean = sum / count;
    return u"Mean: "_s + format(mean) + u"      Number: "_s
           + platform::vb::Format(double(count), u"#,###"_s) + u"      Total: "_s + format(sum);
}

void clsSpread::Spr_LeaveCell()
{
    setStatusMessage(u"Press <F1> for help."_s);
    setSortCommandsEnabled(false);
}

void clsSpread::Spr_BeforeEditMode(QVariant &cancel)
{
    // While the function bar builds a formula from selected cells, no cell opens an editor.
    if (m_selMode)
        cancel = true;
}

G::FormatLayer clsSpread::startNumberFormat() const
{
    // EditStartDecimals is set by takeEditSnapshot for number cells alone; otherwise it keeps the
    // figure of an earlier cell. So this format may be used only where EditStartType is Number, as
    // both callers check.
    return FormatLayer()
            .setDecimals(EditStartDecimals)
            .setThousandsSeparator(EditStartThousandsSep.isEmpty() ? u','
                                                                   : EditStartThousandsSep.at(0))
            .setShowSeparator(EditStartShowSep);
}

void clsSpread::takeEditSnapshot(int col, int row)
{
    const G::Sheet &sheet = Spr->sheet();
    const G::CellFormat f = sheet.format(col, row);
    EditStartType = int(f.type);
    EditStartThousandsSep = QString(f.thousandsSeparator);
    EditStartShowSep = f.showSeparator;
    EditFormula = sheet.formula(col, row);
    EditStartText = sheet.text(col, row);
    if (f.type == CellType::Number)
        EditStartDecimals = f.decimals;
}

void clsSpread::classifyTypedText(int col, int row)
{
    const QString typed = Spr->sheet().text(col, row);
    const bool onFormula = std::exchange(m_editOnFormula, false);
    if (typed.startsWith(u'=')) {
        classifyFormula(col, row, typed);
        return;
    }
    if (onFormula)
        restoreTypeOfFormulaCell(col, row, typed);
    // The last character decides first: 12.5 and 09:30 end in a digit and may be numbers, while
    // 12% goes to classifyText. isDigit also accepts the digits of other scripts, which the limit
    // of 128 shuts out.
    if (!typed.isEmpty() && typed.back().isDigit() && typed.back().unicode() < 128
        && (DateTexts::isNumeric(typed) || IsTimeText(typed)))
        classifyNumberLike(col, row, typed);
    else
        classifyText(col, row, typed);
}

void clsSpread::restoreTypeOfFormulaCell(int col, int row, const QString &typed)
{
    // A formula cell becomes a plain cell while its formula is edited. What replaces the
    // formula goes back into the cell's own type: a number typed over a sum stays a number.
    G::Sheet &sheet = Spr->sheet();
    sheet.applyFormat(CellRange::cell(col, row),
                      FormatLayer()
                              .setType(CellType(EditStartType))
                              .setShowSeparator(EditStartShowSep));
    sheet.setText(col, row, typed);
}

void clsSpread::classifyFormula(int col, int row, const QString &typed)
{
    G::Sheet &sheet = Spr->sheet();
    const CellRange cell = CellRange::cell(col, row);
    const QString f = CellFormelDeuEngl(typed, true);
    EditFormula = f;
    if (f.isEmpty()) {
        sheet.setFormula(col, row, QString());
        return;
    }
    // The order of the tests matters. IF(A1>TODAY(),1,2) begins with IF and keeps its type, though
    // it also contains TODAY(; A1+TODAY() gets past this test and becomes a date.
    if (IsTextFormula(f)) {
        // A text result: the cell keeps the type it had before its editor opened.
        sheet.applyFormat(cell, FormatLayer().setType(CellType(EditStartType)));
    } else if (IsThisFormula(f, u"TODAY"_s)) {
        sheet.applyFormat(cell,
                          dateRange(FormatLayer().setType(CellType::Date).setHAlign(G::AlignRight)));
    } else if (EditStartType == int(CellType::Edit)) {
        sheet.applyFormat(cell, numberCell(0));
    } else {
        sheet.applyFormat(cell, FormatLayer().setType(CellType(EditStartType)));
        if (EditStartType == int(CellType::Number))
            sheet.applyFormat(cell,
                              startNumberFormat()
                                      .setMinValue(LowestNumber)
                                      .setMaxValue(HighestNumber));
        else if (EditStartType == int(CellType::Currency))
            sheet.applyFormat(cell, FormatLayer().setCurrencyShowSeparator(true));
    }
    // The cell still holds the typed text at this point; it is emptied before the formula goes in.
    // toEnglish is the way back from toRegional at the opening and gets the formula without its
    // equals sign.
    sheet.setValue(col, row, Value());
    sheet.setFormula(col, row, G::FormulaDisplay::toEnglish(f, decimalChar()));
    if (sheet.cellType(col, row) == CellType::Number)
        sheet.applyFormat(cell, FormatLayer().setHAlign(G::AlignRight));
}

void clsSpread::classifyNumberLike(int col, int row, const QString &typed)
{
    G::Sheet &sheet = Spr->sheet();
    const CellRange cell = CellRange::cell(col, row);
    // A cell that already showed something keeps its format: 7.25 typed over 12 changes nothing
    // here. A date cell gets its value set again, as a day number.
    if (!EditStartText.isEmpty()) {
        if (EditStartType == int(CellType::Date))
            if (const auto date = DateTexts::parse(typed))
                sheet.setValue(col, row, Value::number(platform::vb::OleDayNumber(date->date())));
        return;
    }
    sheet.applyFormat(cell, FormatLayer().setType(CellType(EditStartType)));
    const bool t = IsTimeText(typed);
    QString shortDate = typed;
    // IsDateText rewrites the text it accepts, so it gets a copy; typed is still needed as it was
    // entered.
    const bool d = IsDateText(shortDate);
    const CellType type = sheet.cellType(col, row);
    if (!t && !d) {
        if (EditStartType == int(CellType::Number))
            sheet.applyFormat(cell, startNumberFormat());
        if (type == CellType::Edit) {
            sheet.applyFormat(cell, numberCell(typedDecimals(typed)).setHAlign(G::AlignRight));
            sheet.setText(col, row, typed); // read again as the number it is
        }
        return;
    }
    // From here on the text is a time or a date. A plain cell takes either, a date cell takes a
    // date but no time, and cells of other types keep their format and the text as entered.
    if (type != CellType::Edit && !(type == CellType::Date && !t))
        return;
    if (t) {
        sheet.applyFormat(cell, FormatLayer().setType(CellType::Time).setHAlign(G::AlignRight));
        if (const auto time = DateTexts::parse(typed))
            sheet.setValue(col, row, Value::number(platform::vb::ToOleDate(*time)));
    } else {
        sheet.applyFormat(cell,
                          dateRange(FormatLayer().setType(CellType::Date).setHAlign(G::AlignRight)));
        if (const auto date = DateTexts::parse(shortDate))
            sheet.setValue(col, row, Value::number(platform::vb::OleDayNumber(date->date())));
    }
}

void clsSpread::classifyText(int col, int row, const QString &typed)
{
    G::Sheet &sheet = Spr->sheet();
    const CellRange cell = CellRange::cell(col, row);
    // A formula left from before, such as that of a link, would otherwise stay behind the new
    // text.
    sheet.setFormula(col, row, QString());
    if (EditStartType == int(CellType::Number))
        sheet.applyFormat(cell, FormatLayer().setHAlign(G::AlignLeft));
    const std::optional<QString> prefix = linkPrefix(typed);
    if (!prefix)
        return;
    sheet.applyFormat(cell,
                      FormatLayer()
                              .setType(CellType::StaticText)
                              .setUnderline(true)
                              .setForeColor(LinkColor));
    // The prefix goes into the target alone; the cell shows what was typed.
    sheet.setFormula(col, row, LinkCell::Formula(*prefix + typed, typed));
}

} // namespace qx
