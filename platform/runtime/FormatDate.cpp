/*
 * Walks the pattern once from left to right and appends to the output whatever each token stands
 * for in the given date and time. Quoted text, backslash escapes and AM/PM markers are taken out
 * first; after them the letter at the current place and the length of its run choose the token.
 * Two facts reach beyond a single token: whether the pattern has an AM/PM marker anywhere, which
 * is found before the walk, and whether the last letter token was an hour, which turns a following
 * "m" from month into minute.
 */
#include "FormatDate.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// The first character of the locale's short date format that is neither a letter nor a quote:
// "dd.MM.yyyy" gives ".". A format without such a character falls back to "/".
QChar dateSeparator(const QLocale &locale)
{
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter() && c != u'\'')
            return c;
    }
    return u'/';
}

// Length of the run of ch (case-insensitive) starting at i.
qsizetype runLength(const QString &p, qsizetype i, QChar ch)
{
    qsizetype n = 0;
    // The text is lowered before it is compared, so ch has to be lower case already or nothing
    // matches.
    while (i + n < p.size() && p[i + n].toLower() == ch)
        ++n;
    return n;
}

bool startsAt(const QString &p, qsizetype i, QStringView what, Qt::CaseSensitivity cs)
{
    return QStringView(p).mid(i).startsWith(what, cs);
}

struct AmPmMarker
{
    qsizetype length = 0;
    QString am, pm;
};

// The marker that starts at i, with the texts for the two halves of the day. The slashed forms are
// matched by exact case because their case is also that of the output; AMPM matches in any case
// and takes its texts from the locale. Length 0 means there is no marker here.
AmPmMarker amPmAt(const QString &p, qsizetype i, const QLocale &locale)
{
    if (startsAt(p, i, u"AM/PM", Qt::CaseSensitive))
        return {5, u"AM"_s, u"PM"_s};
    if (startsAt(p, i, u"am/pm", Qt::CaseSensitive))
        return {5, u"am"_s, u"pm"_s};
    if (startsAt(p, i, u"A/P", Qt::CaseSensitive))
        return {3, u"A"_s, u"P"_s};
    if (startsAt(p, i, u"a/p", Qt::CaseSensitive))
        return {3, u"a"_s, u"p"_s};
    if (startsAt(p, i, u"AMPM", Qt::CaseInsensitive))
        return {4, locale.amText(), locale.pmText()};
    return {};
}

// The hour usually stands before its marker, as in "h:nn AM/PM", so the whole pattern is searched
// before the first token is written.
bool hasAmPm(const QString &p, const QLocale &locale)
{
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (amPmAt(p, i, locale).length)
            return true;
    }
    return false;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

// Day of the week 1 (Sunday) to 7, as the runtime numbers them by default.
int weekdaySundayFirst(const QDate &d)
{
    // Qt counts Monday as 1 and Sunday as 7: Sunday gives 7 % 7 + 1 = 1, Saturday 6 + 1 = 7.
    return d.dayOfWeek() % 7 + 1;
}

// Week of the year with weeks starting on Sunday and week 1 holding January 1.
int weekOfYearSundayFirst(const QDate &d)
{
    const QDate jan1(d.year(), 1, 1);
    // The days of the first week that precede January 1 are added before dividing. In 2024 January
    // 1 is a Monday (2), so January 7, a Sunday, gives (0 + 1 + 6) / 7 + 1 = 2, while January 6 is
    // still in week 1.
    return (jan1.dayOfYear() - 1 + weekdaySundayFirst(jan1) - 1 + d.dayOfYear() - 1) / 7 + 1;
}

} // namespace

QString FormatDate(const QDateTime &value, const QString &p, const QLocale &locale)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const bool twelveHour = hasAmPm(p, locale);
    // On the 12-hour clock 0 and 12 both read 12, and 13 reads 1.
    const int hour = twelveHour ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
    QString out;
    bool afterHour = false; // an "m" right after an hour token means minutes
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text; i then
            // lies past the end and the loop stops.
            const qsizetype stop = end < 0 ? p.size() : end;
            out += p.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\') {
            // A backslash at the very end has nothing to escape and writes nothing.
            if (i + 1 < p.size())
                out += p[i + 1];
            i += 2;
            continue;
        }
        // Has to come before the letter tokens, or the "m" of "am/pm" would be read as a month.
        if (const AmPmMarker m = amPmAt(p, i, locale); m.length) {
            out += time.hour() < 12 ? m.am : m.pm;
            i += m.length;
            continue;
        }
        const qsizetype n = runLength(p, i, lc);
        bool wasHour = false;
        switch (lc.unicode()) {
        case u'c':
            out += locale.toString(date, QLocale::ShortFormat);
            // Midnight counts as a date without a time, so only the date is written.
            if (time != QTime(0, 0))
                out += u' ' + locale.toString(time, QLocale::LongFormat);
            i += 1;
            break;
        case u'd':
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else if (n == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += locale.toString(date, QLocale::ShortFormat);
            else
                out += locale.toString(date, QLocale::LongFormat);
            // No token is longer than six letters: of seven, six give the long date and the last
            // one starts a new token, the day number.
            i += qMin<qsizetype>(n, 6);
            break;
        case u'w':
            out += QString::number(n >= 2 ? weekOfYearSundayFirst(date) : weekdaySundayFirst(date));
            i += qMin<qsizetype>(n, 2);
            break;
        case u'm':
            // Three or more letters are a month name even after an hour. In "hh:mm mm" the first
            // "mm" is the minute; being a letter token it ends the hour's effect, so the second is
            // the month.
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            } else if (n == 1) {
                out += QString::number(date.month());
            } else if (n == 2) {
                out += twoDigits(date.month());
            } else if (n == 3) {
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            } else {
                out += locale.monthName(date.month(), QLocale::LongFormat);
            }
            i += qMin<qsizetype>(n, 4);
            break;
        case u'q':
            out += QString::number((date.month() - 1) / 3 + 1);
            i += 1;
            break;
        case u'y':
            if (n >= 4) {
                out += QString::number(date.year()).rightJustified(4, u'0');
                i += 4;
            } else if (n >= 2) {
                // Takes two letters even of a run of three: "yyy" gives the two-digit year and
                // then, from the last "y", the day of the year.
                out += twoDigits(date.year() % 100);
                i += 2;
            } else {
                out += QString::number(date.dayOfYear());
                i += 1;
            }
            break;
        case u'h':
            out += n >= 2 ? twoDigits(hour) : QString::number(hour);
            i += qMin<qsizetype>(n, 2);
            wasHour = true;
            break;
        case u'n':
            out += n >= 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            i += qMin<qsizetype>(n, 2);
            break;
        case u's':
            out += n >= 2 ? twoDigits(time.second()) : QString::number(time.second());
            i += qMin<qsizetype>(n, 2);
            break;
        case u't':
            if (n >= 5) {
                out += locale.toString(time, QLocale::LongFormat);
                i += 5;
            } else {
                // Fewer than five are plain text, copied one at a time in their own case.
                out += c;
                i += 1;
            }
            break;
        case u'/':
            out += dateSeparator(locale);
            i += 1;
            break;
        default:
            out += c;
            i += 1;
            break;
        }
        // Literal characters between the hour and the "m" keep the minute reading ("hh:mm").
        if (wasHour)
            afterHour = true;
        else if (lc.isLetter())
            afterHour = false;
    }
    return out;
}

} // namespace qx::platform
