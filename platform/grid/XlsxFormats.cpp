/*
 * Translates grid cell settings into what a workbook file expects, as independent functions
 * without shared state. Number formats are put together from small code pieces by cell type, with
 * the locale supplying the date separator and currency symbol. Dates, colours and sheet names are
 * each converted by a function of their own.
 */
#include "XlsxFormats.h"

#include "GridUnits.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid::XlsxFormats {

namespace {

constexpr qsizetype MaxSheetName = 31;
constexpr int FirstDayOf1900 = 2;   // 1 January 1900 as a grid day number
constexpr int FirstDayOfMarch = 61; // 1 March 1900: from here on both count alike

QString digits(int decimals, bool grouped)
{
    QString code = grouped ? u"#,##0"_s : u"0"_s;
    if (decimals > 0)
        code += u'.' + QString(decimals, u'0');
    return code;
}

// A separator shown as it is, whatever the reading program's regional settings.
QString literal(QChar c)
{
    return u'\\' + QString(c);
}

QString dateFormat(const CellFormat &f, const GridLocale &locale)
{
    const QString s = literal(locale.dateSeparator);
    const QString year = f.dateYear4 ? u"yyyy"_s : u"yy"_s;
    switch (f.dateOrder) {
    case DateDayMonthName:
        return u"dd"_s + s + u"mmm"_s + s + year;
    case DateMonthDayYear:
        return u"mm"_s + s + u"dd"_s + s + year;
    case DateYearMonthDay:
        return year + s + u"mm"_s + s + u"dd"_s;
    // Any other order value falls back to day, month, year.
    default:
        return u"dd"_s + s + u"mm"_s + s + year;
    }
}

QString timeFormat(const CellFormat &f)
{
    // In a format code mm means minutes right after the hour, but months in dateFormat().
    QString code = f.time24Hour ? u"hh:mm"_s : u"h:mm"_s;
    if (f.timeSeconds)
        code += u":ss"_s;
    return f.time24Hour ? code : code + u" AM/PM"_s;
}

QString currencyFormat(const CellFormat &f, const GridLocale &locale)
{
    // Currency has two decimals whatever format.decimals says.
    const QString number = digits(2, f.currencyShowSeparator);
    if (locale.currencySymbol.isEmpty())
        return number;
    // Quoting makes the symbol literal text; a quote inside it would end that text early, so it is
    // removed.
    const QString symbol = u'"' + QString(locale.currencySymbol).remove(u'"') + u'"';
    return locale.currencyBefore ? symbol + number : number + u' ' + symbol;
}

} // namespace

QString numberFormat(const CellFormat &format, const GridLocale &locale)
{
    switch (format.type) {
    case CellType::Float:
    case CellType::Number:
        return digits(format.decimals, format.showSeparator);
    case CellType::Currency:
        return currencyFormat(format, locale);
    case CellType::Percent:
        // The percent code itself shows the value times 100, so 0.25 reads as 25%.
        return digits(format.decimals, false) + u'%';
    case CellType::Date:
        return dateFormat(format, locale);
    case CellType::Time:
        return timeFormat(format);
    default:
        return u"General"_s;
    }
}

std::optional<double> workbookDate(double daySerial)
{
    if (daySerial < FirstDayOf1900)
        return std::nullopt;
    // Day 2 becomes 1 and day 60, 28 February, becomes 59, while 61 stays 61. A time of day in the
    // fraction is kept.
    return daySerial < FirstDayOfMarch ? daySerial - 1 : daySerial;
}

quint32 rgbOf(OleColor color)
{
    const auto value = quint32(color);
    // The top bit marks a system colour, which has to be looked up; the mask then drops the alpha
    // byte of rgb().
    if (value & 0x80000000u)
        return colorOf(color).rgb() & 0xFFFFFFu;
    // 0x00BBGGRR
    return (value & 0xFFu) << 16 | (value & 0xFF00u) | (value >> 16 & 0xFFu);
}

// Returns one name for each name given, in the same order, so callers can match them by index.
QStringList sheetNames(const QStringList &names)
{
    static const QString forbidden = u"[]:*?/\\"_s;
    QStringList out;
    QSet<QString> taken;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString name = names[i];
        for (QChar &c : name)
            if (forbidden.contains(c) || c.unicode() < 0x20)
                c = u'_';
        while (name.startsWith(u'\''))
            name.remove(0, 1);
        // The cut comes before trailing apostrophes are removed, because it can leave a new one at
        // the end.
        name = name.left(MaxSheetName);
        while (name.endsWith(u'\''))
            name.chop(1);
        // The substitute name uses the place in the list: an empty third name becomes Sheet3.
        if (name.trimmed().isEmpty())
            name = u"Sheet"_s + QString::number(i + 1);
        const QString stem = name;
        for (int n = 2; taken.contains(name.toLower()); ++n) {
            const QString suffix = u" ("_s + QString::number(n) + u')';
            // Built from the stem each time, so suffixes don't pile up, and shortened to keep the
            // limit: a 31-character name keeps 27 before " (2)". After "Data", "data" becomes
            // "data (2)".
            name = stem.left(MaxSheetName - suffix.size()) + suffix;
        }
        taken.insert(name.toLower());
        out.push_back(name);
    }
    return out;
}

} // namespace qx::platform::grid::XlsxFormats
