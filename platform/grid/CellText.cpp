/*
 * Converts between a cell's value and its texts, with the cell type choosing the helper in each
 * direction. Dates and times are held as plain numbers, whole days plus a fraction of a day, so
 * one number reads differently by type. Regional text goes out through display and editText and
 * comes back through parse; the locale-free form goes out through valueText and comes back through
 * parseValueText. When readNumber, readDate or readTime returns nothing, parse keeps the typed
 * text as a text value.
 */
#include "CellText.h"

#include "formula/FormulaEvaluator.h"
#include "formula/Rounding.h"

#include <platform/runtime/VBDates.h>

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

GridLocale GridLocale::system()
{
    const QLocale loc;
    GridLocale g;
    g.decimal = loc.decimalPoint().isEmpty() ? u'.' : loc.decimalPoint().at(0);
    g.group = loc.groupSeparator().isEmpty() ? u',' : loc.groupSeparator().at(0);
    g.currencySymbol = loc.currencySymbol();
    // Formatting 1.0 shows which side the symbol stands on. The empty check is needed because any
    // string starts with an empty one.
    g.currencyBefore = !g.currencySymbol.isEmpty()
                       && loc.toCurrencyString(1.0).startsWith(g.currencySymbol);
    // The first non-letter of the short date pattern becomes the separator: "dd.MM.yyyy" gives
    // ".". A pattern without one leaves the default "/".
    for (QChar c : loc.dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter()) {
            g.dateSeparator = c;
            break;
        }
    }
    if (!loc.amText().isEmpty())
        g.amText = loc.amText();
    if (!loc.pmText().isEmpty())
        g.pmText = loc.pmText();
    return g;
}

namespace CellText {

namespace {

constexpr int SecondsPerDay = 86400;

// Digits with the decimals given, grouped by group when it is not null.
QString fixed(double x, int decimals, QChar decimal, QChar group)
{
    // The sign is taken from the rounded number, so -0.001 at two decimals prints "0.00" and not
    // "-0.00".
    const double rounded = fn::roundDigits(x, decimals, 0);
    QString t = QString::number(std::fabs(rounded), 'f', decimals);
    const qsizetype point = t.indexOf(u'.');
    qsizetype intEnd = point < 0 ? t.size() : point;
    if (point >= 0)
        t[point] = decimal;
    if (!group.isNull()) {
        // Inserting from right to left keeps the remaining positions valid: "1234567.50" gets
        // signs at 4 and then 1, giving "1,234,567.50". Stopping above 0 keeps "123" free of a
        // leading sign.
        for (qsizetype i = intEnd - 3; i > 0; i -= 3)
            t.insert(i, group);
    }
    if (rounded < 0)
        t.prepend(u'-');
    return t;
}

int secondsOfDay(double serial)
{
    // floor keeps the fraction positive below zero: -1.25 leaves 0.75, which is 18:00. The
    // remainder turns 86400, reached by rounding up just before midnight, into 0, so the hour
    // stays within 0 to 23.
    const double fraction = serial - std::floor(serial);
    return int(std::lround(fraction * SecondsPerDay)) % SecondsPerDay;
}

QString dateText(double serial, const CellFormat &f, const GridLocale &loc)
{
    const QDate d = vb::FromOleDayNumber(int(std::floor(serial)));
    // A number that has no calendar date is shown as a plain number.
    if (!d.isValid())
        return QString::number(serial);
    const QString year = f.dateYear4 ? QString::number(d.year()).rightJustified(4, u'0')
                                     : QString::number(d.year() % 100).rightJustified(2, u'0');
    const QString day = QString::number(d.day()).rightJustified(2, u'0');
    const QString month = QString::number(d.month()).rightJustified(2, u'0');
    const QChar s = loc.dateSeparator;
    switch (f.dateOrder) {
    case DateDayMonthName:
        return day + s + QLocale().standaloneMonthName(d.month(), QLocale::ShortFormat) + s + year;
    case DateMonthDayYear:
        return month + s + day + s + year;
    case DateYearMonthDay:
        return year + s + month + s + day;
    default:
        return day + s + month + s + year;
    }
}

QString timeText(double serial, const CellFormat &f, const GridLocale &loc)
{
    const int secs = secondsOfDay(serial);
    int h = secs / 3600;
    const int m = secs / 60 % 60, s = secs % 60;
    QString suffix;
    if (!f.time24Hour) {
        // The suffix needs the 24-hour value, so it is chosen before h is folded: 0 becomes 12
        // with amText, 13 becomes 1 with pmText.
        suffix = u' ' + (h < 12 ? loc.amText : loc.pmText);
        h = h % 12 == 0 ? 12 : h % 12;
    }
    QString t = QString::number(h).rightJustified(f.time24Hour ? 2 : 1, u'0') + u':'
                + QString::number(m).rightJustified(2, u'0');
    if (f.timeSeconds)
        t += u':' + QString::number(s).rightJustified(2, u'0');
    return t + suffix;
}

// Uses two decimals whatever f.decimals holds, and groups with the locale's sign, not the cell's
// thousandsSeparator. The minus belongs to the digits, so a leading "$" gives "$-5.00".
QString currencyText(double x, const CellFormat &f, const GridLocale &loc)
{
    const QString digits = fixed(x, 2, loc.decimal, f.currencyShowSeparator ? loc.group : QChar());
    if (loc.currencySymbol.isEmpty())
        return digits;
    return loc.currencyBefore ? loc.currencySymbol + digits : digits + u' ' + loc.currencySymbol;
}

QString numberText(double x, const CellFormat &f, const GridLocale &loc)
{
    switch (f.type) {
    case CellType::Number:
    case CellType::Float:
        return fixed(x, f.decimals, loc.decimal, f.showSeparator ? f.thousandsSeparator : QChar());
    case CellType::Currency:
        return currencyText(x, f, loc);
    case CellType::Percent:
        return fixed(x * 100, f.decimals, loc.decimal, QChar()) + u'%';
    case CellType::Date:
        return dateText(x, f, loc);
    case CellType::Time:
        return timeText(x, f, loc);
    case CellType::Picture:
        return {};
    default:
        return Coerce::numberText(x, loc.decimal);
    }
}

// Regional number text: grouping, currency sign, blanks and a "%" are allowed around it.
std::optional<double> readNumber(QString t, const CellFormat &f, const GridLocale &loc)
{
    t = t.trimmed();
    // The symbol goes first, while it is still whole; the removals below could take a blank or a
    // group sign out of it and it would no longer match.
    if (!loc.currencySymbol.isEmpty())
        t.remove(loc.currencySymbol);
    t.remove(u'%');
    t.remove(u' ');
    t.remove(QChar(0xA0));
    // Group signs must go before the decimal sign becomes ".": with group "." and decimal ",",
    // "1.234,5" turns into "1234,5" and then "1234.5". A group sign equal to the decimal sign
    // stays, or the decimals would join the whole part.
    if (loc.group != loc.decimal)
        t.remove(loc.group);
    if (f.thousandsSeparator != loc.decimal && !f.thousandsSeparator.isNull())
        t.remove(f.thousandsSeparator);
    if (loc.decimal != u'.')
        t.replace(loc.decimal, u'.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double n = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

// Returns 1 to 12, or 0 when nothing matches. The user's language is tried before the C locale's
// English names, and both the standalone and the in-date forms count, as some languages spell them
// differently.
int monthOfName(const QString &name)
{
    const QLocale locales[] = {QLocale(), QLocale::c()};
    for (const QLocale &loc : locales) {
        for (int m = 1; m <= 12; ++m) {
            for (auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
                if (name.compare(loc.standaloneMonthName(m, format), Qt::CaseInsensitive) == 0
                    || name.compare(loc.monthName(m, format), Qt::CaseInsensitive) == 0)
                    return m;
            }
        }
    }
    return 0;
}

std::optional<double> readDate(const QString &text, const CellFormat &f)
{
    static const QRegularExpression separators(u"[\\s./,-]+"_s);
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    bool okA = false, okB = false, okC = false;
    int a = parts[0].toInt(&okA), b = parts[1].toInt(&okB);
    const int c = parts[2].toInt(&okC);
    if (!okB && okA && okC) {
        b = monthOfName(parts[1]);
        okB = b > 0;
    }
    if (!okA || !okB || !okC)
        return std::nullopt;
    int day = a, month = b, year = c;
    int yearDigits = int(parts[2].size());
    // A first part of four characters is taken as the year whatever the cell's order, so
    // "2024-3-5" is 5 March 2024 in a day-first cell too.
    if (parts[0].size() == 4 || f.dateOrder == DateYearMonthDay) {
        year = a;
        month = b;
        day = c;
        yearDigits = int(parts[0].size());
    } else if (f.dateOrder == DateMonthDayYear) {
        month = a;
        day = b;
    }
    // 29 becomes 2029 and 30 becomes 1930. The length of the typed part decides, so "0029" stays
    // the year 29.
    if (yearDigits <= 2)
        year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    const int serial = vb::OleDayNumber(date);
    // Both limits are themselves accepted.
    if (serial < f.dateMin || serial > f.dateMax)
        return std::nullopt;
    return double(serial);
}

std::optional<double> readTime(const QString &text, const GridLocale &loc)
{
    static const QRegularExpression pattern(
            u"^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*(\\S+)?\\s*$"_s);
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString suffix = m.captured(4);
    if (!suffix.isEmpty()) {
        const bool am = suffix.compare(loc.amText, Qt::CaseInsensitive) == 0
                        || suffix.compare(u"AM"_s, Qt::CaseInsensitive) == 0;
        const bool pm = suffix.compare(loc.pmText, Qt::CaseInsensitive) == 0
                        || suffix.compare(u"PM"_s, Qt::CaseInsensitive) == 0;
        if ((!am && !pm) || h < 1 || h > 12)
            return std::nullopt;
        // Folding 12 to 0 first makes 12 AM hour 0 and 12 PM hour 12; 7 PM becomes 19.
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return double(h * 3600 + minutes * 60 + seconds) / SecondsPerDay;
}

} // namespace

QString display(const Value &value, const CellFormat &format, const GridLocale &locale)
{
    switch (value.kind()) {
    case Value::Empty:
        return {};
    case Value::Number:
        return numberText(value.asNumber(), format, locale);
    case Value::Boolean:
        if (format.type == CellType::CheckBox)
            return value.asBoolean() ? u"1"_s : u"0"_s;
        return value.asBoolean() ? u"TRUE"_s : u"FALSE"_s;
    case Value::Text:
        return format.type == CellType::Picture ? QString() : value.asText();
    case Value::Error:
        return errorText(value.asError());
    }
    return {};
}

QString editText(const Value &value, const CellFormat &format, const GridLocale &locale)
{
    if (!value.isNumber())
        return display(value, format, locale);
    // The editor gets the number unrounded: 1.23456 shown as 1.23 opens as 1.23456, so the hidden
    // decimals are not lost by editing.
    switch (format.type) {
    case CellType::Number:
    case CellType::Float:
    case CellType::Currency:
        return Coerce::numberText(value.asNumber(), locale.decimal);
    case CellType::Percent:
        return Coerce::numberText(value.asNumber() * 100, locale.decimal) + u'%';
    default:
        return display(value, format, locale);
    }
}

Value parse(const QString &text, const CellFormat &format, const GridLocale &locale)
{
    if (text.isEmpty())
        return {};
    switch (format.type) {
    case CellType::Number:
    case CellType::Float:
    case CellType::Currency:
        if (const auto n = readNumber(text, format, locale))
            return Value::number(*n);
        break;
    case CellType::Percent:
        // readNumber drops a "%" without scaling, so "10" and "10%" both arrive as 10 and become
        // 0.1 here.
        if (const auto n = readNumber(text, format, locale))
            return Value::number(*n / 100);
        break;
    case CellType::Date:
        if (const auto d = readDate(text, format))
            return Value::number(*d);
        break;
    case CellType::Time:
        if (const auto t = readTime(text, locale))
            return Value::number(*t);
        break;
    case CellType::CheckBox:
        // Typed check box states become the numbers 0 and 1, not booleans.
        if (text == u"0"_s || text.compare(u"FALSE"_s, Qt::CaseInsensitive) == 0)
            return Value::number(0);
        if (text == u"1"_s || text.compare(u"TRUE"_s, Qt::CaseInsensitive) == 0)
            return Value::number(1);
        break;
    default:
        break;
    }
    return Value::text(text);
}

QString valueText(const Value &value, const CellFormat &format)
{
    // Default signs are enough here, because display uses the locale for numbers only.
    if (!value.isNumber())
        return display(value, format, GridLocale());
    const double x = value.asNumber();
    switch (format.type) {
    case CellType::Date:
        return dateTextFromDay(int(std::floor(x)));
    case CellType::Time: {
        // 0.75 gives 64800 seconds and so "180000".
        const int secs = secondsOfDay(x);
        return QString::number(secs / 3600).rightJustified(2, u'0')
               + QString::number(secs / 60 % 60).rightJustified(2, u'0')
               + QString::number(secs % 60).rightJustified(2, u'0');
    }
    case CellType::CheckBox:
        return x != 0 ? u"1"_s : u"0"_s;
    default:
        return Coerce::numberText(x, u'.');
    }
}

Value parseValueText(const QString &text, const CellFormat &format)
{
    if (text.isEmpty())
        return {};
    bool ok = false;
    // Text that fails as a date or time goes on to the plain number reading below: "0.75" in a
    // time cell has four characters, but "0." is no integer, so it ends as the number 0.75.
    if (format.type == CellType::Date) {
        if (const auto day = dayFromDateText(text))
            return Value::number(*day);
    } else if (format.type == CellType::Time && (text.size() == 6 || text.size() == 4)) {
        const int h = text.first(2).toInt(&ok);
        // Each toInt overwrites ok, so a later part is read only while the earlier ones succeeded.
        const int m = ok ? text.sliced(2, 2).toInt(&ok) : 0;
        const int s = ok && text.size() == 6 ? text.sliced(4, 2).toInt(&ok) : 0;
        if (ok && h < 24 && m < 60 && s < 60)
            return Value::number(double(h * 3600 + m * 60 + s) / SecondsPerDay);
    }
    // This has to precede the number reading, so that "007" in an edit cell stays a text.
    if (format.type == CellType::Edit || format.type == CellType::StaticText)
        return Value::text(text);
    const double n = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(n))
        return Value::number(n);
    return Value::text(text);
}

std::optional<int> dayFromDateText(const QString &mmddyyyy)
{
    if (mmddyyyy.size() != 8)
        return std::nullopt;
    // toInt alone would let signs and blanks through, such as "+1".
    for (QChar c : mmddyyyy) {
        if (!c.isDigit())
            return std::nullopt;
    }
    const QDate d(mmddyyyy.sliced(4, 4).toInt(),
                  mmddyyyy.first(2).toInt(),
                  mmddyyyy.sliced(2, 2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return vb::OleDayNumber(d);
}

QString dateTextFromDay(int day)
{
    // An invalid date has 0 for each part and gives "00000000", which dayFromDateText refuses.
    const QDate d = vb::FromOleDayNumber(day);
    return QString::number(d.month()).rightJustified(2, u'0')
           + QString::number(d.day()).rightJustified(2, u'0')
           + QString::number(d.year()).rightJustified(4, u'0');
}

} // namespace CellText

} // namespace qx::platform::grid
