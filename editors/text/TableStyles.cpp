/*
 * Keeps two fixed tables, one of colour styles and one of label sequences, and uses them to dress
 * the first row and first column of a table in the editor. The dialog's lists and the look-ups
 * read the same tables, so a name offered is a name found. ApplyTableStyle looks up the colours,
 * fills the backgrounds, and then writes each label with Label and formats it with formatLabel.
 */
#include "TableStyles.h"

#include <core/Global.h>
#include <platform/runtime/VBFormat.h>
#include <platform/textcontrol/OleColor.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QLocale>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace qx::TableStyles {

namespace {

using platform::TextTables;

struct NamedStyle
{
    const char16_t *name;
    StyleColors colors;
};

// The values are positional and follow the field order of StyleColors. In "Blue", 0x815544 is both
// the header row's background and the row labels' text colour. The order of entries is the order
// of the list, and the first entry is also the fallback.
const NamedStyle Styles[] = {
        {u"Simple", {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}},
        {u"Blue", {0x815544, 0xFFFFFF, 0xF8EDE5, 0x815544, 0xFFFFFF}},
        {u"Business", {0xE3BEA4, 0x732828, 0x1980FF, 0x545454, 0xFFFFFF}},
        {u"Elegant", {0x998877, 0x00FFFF, 0xE0FFFF, 0x545454, 0xFFFFFF}},
        {u"Gray", {0xCCCCCC, 0x000000, 0xF2F2F2, 0x000000, 0xCCCCCC}},
        {u"Classic", {0xEED6C9, 0x000000, 0xEEEFEE, 0x000000, 0xFFFFFF}},
        {u"Modern", {0x7D4C33, 0x8CFFFF, 0xC98867, 0xFFFFFF, 0xFFFFFF}},
        {u"Professional", {0xEDF7EF, 0x545454, 0xBFDFFF, 0x545454, 0xFFFFFF}},
        {u"Black and White", {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF}},
};

struct NamedLabeling
{
    const char16_t *name;
    Labeling labeling;
};

using K = LabelKind;
// The first kind goes down column 1, the second along row 1: "Months and Days" puts months in the
// row headers and days in the column headers.
const NamedLabeling Labelings[] = {
        {u"Without Labeling", {K::Empty, K::Empty}},
        {u"Letters and Letters", {K::Letters, K::Letters}},
        {u"Letters and Numbers", {K::Letters, K::Numbers}},
        {u"Months and Days", {K::Months, K::Days}},
        {u"Days and Months", {K::Days, K::Months}},
        {u"Numbers and Letters", {K::Numbers, K::Letters}},
        {u"Numbers and Numbers", {K::Numbers, K::Numbers}},
        {u"Only Row Headers: Letters", {K::Letters, K::Empty}},
        {u"Only Row Headers: Date", {K::Dates, K::Empty}},
        {u"Only Row Headers: Months", {K::Months, K::Empty}},
        {u"Only Row Headers: Time", {K::Hours, K::Empty}},
        {u"Only Row Headers: Weekdays", {K::Weekdays, K::Empty}},
        {u"Only Row Headers: Numbers", {K::Numbers, K::Empty}},
        {u"Only Column Headers: Letters", {K::Empty, K::Letters}},
        {u"Only Column Headers: Months", {K::Empty, K::Months}},
        {u"Only Column Headers: Weekdays", {K::Empty, K::Weekdays}},
        {u"Only Column Headers: Numbers", {K::Empty, K::Numbers}},
};

template<class Named, std::size_t N>
QStringList namesOf(const Named (&table)[N])
{
    QStringList names;
    for (const Named &entry : table)
        names.append(QString::fromUtf16(entry.name));
    return names;
}

// The value named exactly so; the fallback for any other name.
template<class Named, std::size_t N, class Value>
Value valueOf(const Named (&table)[N], const QString &name, Value Named::*member, const Value &fallback)
{
    for (const Named &entry : table)
        if (name == QStringView(entry.name))
            return entry.*member;
    return fallback;
}

// Text and weight of a label cell, also for text typed into an empty one later.
void formatLabel(platform::TextControl &editor, int tableId, int row, int column, int color, bool bold)
{
    // The range stops before the cell's end mark: a cell starting at 11 with length 3 covers
    // positions 10 to 13.
    const TextTables &tables = editor.tables();
    const int start = tables.cellStart(tableId, row, column) - 1;
    QTextCharFormat format;
    format.setForeground(platform::colorFromOle(color));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    QTextCursor cell(editor.document());
    cell.setPosition(start);
    cell.setPosition(start + tables.cellLength(tableId, row, column), QTextCursor::KeepAnchor);
    cell.mergeCharFormat(format);
    // An empty cell has no characters for the merge above to change, so the block's own format has
    // to carry the look.
    cell.mergeBlockCharFormat(format);
}

} // namespace

QStringList StyleNames()
{
    return namesOf(Styles);
}

// The fallback is the entry at index 0, so "Simple" must stay first.
StyleColors ColorsOf(const QString &style)
{
    return valueOf(Styles, style, &NamedStyle::colors, Styles[0].colors);
}

QStringList LabelingChoices()
{
    return namesOf(Labelings);
}

Labeling LabelingOf(const QString &choice)
{
    return valueOf(Labelings, choice, &NamedLabeling::labeling, Labeling{});
}

// Sequences with a fixed length start over at their end, so a table may have more rows or columns
// than there are labels: letter 27 is A again, day 31 is 1, month 13 is January and weekday 8 is
// Monday. Numbers and dates run on.
QString Label(LabelKind kind, int k, const QDate &today)
{
    const QLocale locale;
    switch (kind) {
    case LabelKind::Empty:
        return {};
    case LabelKind::Letters:
        return QString(QChar(u'A' + (k - 1) % 26));
    case LabelKind::Numbers:
        // The blank stands where a sign would.
        return u" "_s + QString::number(k);
    case LabelKind::Days:
        return QString::number((k - 1) % 30 + 1);
    case LabelKind::Months:
        return locale.monthName((k - 1) % 12 + 1, QLocale::LongFormat);
    case LabelKind::Weekdays:
        return locale.dayName((k - 1) % 7 + 1, QLocale::LongFormat);
    case LabelKind::Dates:
        // A two-digit year: the first eight characters of the regional pattern.
        return platform::vb::Format(QDateTime(today.addDays(k - 1), QTime()),
                                    Global::DateFormat.left(8));
    case LabelKind::Hours:
        // Hours start at midnight and have two digits: k = 1 gives 00:00, k = 10 gives 09:00 and k
        // = 25 gives 00:00 again.
        return u"%1:00"_s.arg((k - 1) % 24, 2, 10, QChar(u'0'));
    }
    return {};
}

void ApplyTableStyle(platform::TextControl &editor,
                     int tableId,
                     int rows,
                     int cols,
                     const QString &style,
                     const Labeling &labeling,
                     const QDate &today,
                     const std::function<void(int done)> &progress)
{
    TextTables &tables = editor.tables();
    const StyleColors colors = ColorsOf(style);
    tables.setCellAttribute(tableId, 1, 0, TextTables::CellBackColor, colors.headerRowBack);
    tables.setCellAttribute(tableId, 0, 1, TextTables::CellBackColor, colors.headerColumnBack);
    // The corner comes last because the row and the column fill both cover it and would paint over
    // its colour.
    tables.setCellAttribute(tableId, 1, 1, TextTables::CellBackColor, colors.cornerBack);
    // The corner counts as done already, so the first report is 2. With 4 rows and 3 columns the
    // reports run from 2 to 6, which is 4 + 3 - 1.
    int done = 1;
    for (int c = 2; c <= cols; ++c) {
        // The text goes in before the formatting, since formatLabel measures the cell to find the
        // range it formats. Column 2 takes label 1, as column 1 is the header column.
        tables.setCellText(tableId, 1, c, Label(labeling.columns, c - 1, today));
        formatLabel(editor, tableId, 1, c, colors.columnLabelText, true);
        if (progress)
            progress(++done);
    }
    for (int r = 2; r <= rows; ++r) {
        tables.setCellText(tableId, r, 1, Label(labeling.rows, r - 1, today));
        formatLabel(editor, tableId, r, 1, colors.rowLabelText, false);
        if (progress)
            progress(++done);
    }
}

} // namespace qx::TableStyles
