// clsSpread: a cell's editor opening and closing: the journal's step of the edit and the
// classification of the typed text into formula, date, time, number and link cells.
#include "clsSpread.h"

#include "CalcMemoEditor.h"
#include "DateTexts.h"
#include "SelectionFrame.h"

#include <core/Global.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/formula/FormulaDisplay.h>
#include <platform/runtime/VBDates.h>

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using G::CellRange;
using G::CellType;
using G::FormatLayer;
using G::Value;

namespace {

constexpr double LowestNumber = -99999999999999.0;
constexpr double HighestNumber = 99999999999999.0;
constexpr G::OleColor LinkColor = 0xFF0123;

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

FormatLayer dateRange(FormatLayer layer)
{
    return layer.setDateMin(*G::CellText::dayFromDateText(u"01011000"_s))
            .setDateMax(*G::CellText::dayFromDateText(u"01019000"_s));
}

// The decimals a typed number shows: the characters after its decimal sign. Where the decimal
// sign is not the comma the count goes by that sign, so that 12.5 keeps its digit.
quint8 typedDecimals(const QString &typed)
{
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
    if (t.startsWith(u"http:") || t.startsWith(u"https:") || t.startsWith(u"ftp:"))
        return QString();
    if (t.left(40).indexOf(u'@') >= 1)
        return u"mailto:"_s;
    return std::nullopt;
}

} // namespace

void clsSpread::Spr_EditMode(int Col, int Row, int Mode, bool ChangeMade)
{
    G::Sheet &sheet = Spr->sheet();
    // A check box toggles itself here, with its step in the journal; the cell is the event's.
    if (Mode == 1 && sheet.cellType(Col, Row) == CellType::CheckBox) {
        int row = Row, col = Col, row2 = Row, col2 = Col;
        AddUndoData(row, col, row2, col2, 1);
        const bool on = sheet.text(Col, Row) == u"1" || sheet.value(Col, Row).asNumber() != 0;
        sheet.setValue(Col, Row, Value::number(on ? 0 : 1));
        Spr->setEditMode(false);
    } else {
        Spr->pointer().col = Col;
        Spr->pointer().row = Row;
        if (Mode == 1 && !Spr->isEditing()) {
            SaveBlockToWorkSheet(Row, Col, Row, Col, 1);
            if (m_window.SprSel->isVisible()) {
                if (m_selMode)
                    setSelMode(false);
                m_window.GridSelBorder(-1);
            }
            takeEditSnapshot(Col, Row);
            if (!EditFormula.isEmpty()) {
                const QString f = G::FormulaDisplay::toRegional(EditFormula, decimalChar());
                sheet.applyFormat(CellRange::cell(Col, Row),
                                  FormatLayer().setShowSeparator(false).setType(CellType::Edit));
                sheet.setValue(Col, Row, Value::text(u"="_s + CellFormelDeuEngl(u"="_s + f, false)));
            }
        } else if (Mode == 0) {
            if (ChangeMade)
                AddUndoGemerkteCell();
            classifyTypedText(Col, Row);
        }
    }
    SetUndoRedoStatus();
    m_window.UpdateGridTB(true);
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
    if (typed.startsWith(u'='))
        classifyFormula(col, row, typed);
    else if (!typed.isEmpty() && typed.back().isDigit() && typed.back().unicode() < 128
             && (DateTexts::isNumeric(typed) || IsTimeText(typed)))
        classifyNumberLike(col, row, typed);
    else
        classifyText(col, row, typed);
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
    const auto restoreNumberFormat = [&] {
        sheet.applyFormat(cell,
                          FormatLayer()
                                  .setDecimals(EditStartDecimals)
                                  .setThousandsSeparator(EditStartThousandsSep.isEmpty()
                                                                 ? u','
                                                                 : EditStartThousandsSep.at(0))
                                  .setShowSeparator(EditStartShowSep)
                                  .setMinValue(LowestNumber)
                                  .setMaxValue(HighestNumber));
    };
    if (IsTextFormula(f)) {
        // a text result: the cell keeps its type
    } else if (IsThisFormula(f, u"TODAY"_s)) {
        sheet.applyFormat(cell,
                          dateRange(FormatLayer().setType(CellType::Date).setHAlign(G::AlignRight)));
    } else if (EditStartType == int(CellType::Edit)) {
        sheet.applyFormat(cell, numberCell(0));
    } else {
        sheet.applyFormat(cell, FormatLayer().setType(CellType(EditStartType)));
        if (EditStartType == int(CellType::Number))
            restoreNumberFormat();
        else if (EditStartType == int(CellType::Currency))
            sheet.applyFormat(cell, FormatLayer().setCurrencyShowSeparator(true));
    }
    sheet.setValue(col, row, Value());
    sheet.setFormula(col, row, G::FormulaDisplay::toEnglish(f, decimalChar()));
    if (sheet.cellType(col, row) == CellType::Number)
        sheet.applyFormat(cell, FormatLayer().setHAlign(G::AlignRight));
}

void clsSpread::classifyNumberLike(int col, int row, const QString &typed)
{
    G::Sheet &sheet = Spr->sheet();
    const CellRange cell = CellRange::cell(col, row);
    if (!EditStartText.isEmpty()) {
        if (EditStartType == int(CellType::Date))
            if (const auto date = DateTexts::parse(typed))
                sheet.setValue(col, row, Value::number(platform::vb::OleDayNumber(date->date())));
        return;
    }
    sheet.applyFormat(cell, FormatLayer().setType(CellType(EditStartType)));
    const bool t = IsTimeText(typed);
    QString shortDate = typed;
    const bool d = IsDateText(shortDate);
    const CellType type = sheet.cellType(col, row);
    if (!t && !d) {
        if (EditStartType == int(CellType::Number))
            sheet.applyFormat(cell,
                              FormatLayer()
                                      .setDecimals(EditStartDecimals)
                                      .setThousandsSeparator(EditStartThousandsSep.isEmpty()
                                                                     ? u','
                                                                     : EditStartThousandsSep.at(0))
                                      .setShowSeparator(EditStartShowSep));
        if (type == CellType::Edit) {
            sheet.applyFormat(cell, numberCell(typedDecimals(typed)).setHAlign(G::AlignRight));
            sheet.setText(col, row, typed); // read again as the number it is
        }
        return;
    }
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
    sheet.setFormula(col, row, u"url(\""_s + *prefix + typed + u"\",\""_s + typed + u"\")"_s);
}

} // namespace qx
