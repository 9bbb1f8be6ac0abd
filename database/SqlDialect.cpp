/*
 * Builds SQL text for the two backends, PostgreSQL when isSQL is true and SQLite otherwise.
 * Nothing here runs a statement: callers join the text into their own and bind the values for its
 * "?" marks. Helpers that leave the isSQL parameter unnamed return text that both backends accept.
 */
#include "SqlDialect.h"

#include <core/GlobalMessages.h>
#include <platform/runtime/ComError.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

QString Date2Str(const QDateTime &d, bool isSQL)
{
    // Reported as error 13 through the shared Err() object, which is cleared afterwards so that
    // the number does not linger.
    if (!d.isValid()) {
        platform::Err().Number = 13;
        platform::Err().Description = u"Type mismatch"_s;
        ErrorReport(u"Date2Str"_s);
        platform::Err().Clear();
        return {};
    }
    // Both backends store dates as local "yyyy-MM-dd HH:mm:ss"; the server reads it as timestamp.
    const QString text = d.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    return isSQL ? u"TIMESTAMP '"_s + text + u"'"_s : u"'"_s + text + u"'"_s;
}

} // namespace qx::Global

namespace qx::SqlDialect {

QString LastEditEquals(bool isSQL)
{
    // A plain "=" yields NULL when either side is NULL, so a row without a stamp would not match.
    return isSQL ? u"LastEdit IS NOT DISTINCT FROM ?"_s : u"LastEdit IS ?"_s;
}

QString LastUsrEquals(bool isSQL)
{
    return isSQL ? u"LastUsr IS NOT DISTINCT FROM ?"_s : u"LastUsr IS ?"_s;
}

QString HasChildrenColumn(const QString &table, bool)
{
    // The alias T keeps the inner rows apart from %1.ID, which belongs to the outer row being
    // tested.
    return u"CASE WHEN EXISTS(SELECT 1 FROM %1 AS T WHERE T.Parent=%1.ID) THEN 1 END AS K"_s.arg(
            table);
}

QString TodayDayNumberQuery(bool isSQL)
{
    if (isSQL)
        return u"SELECT CURRENT_DATE - DATE '1899-12-30' AS Heute"_s;
    // Both Julian days fall on midnight, so the difference is whole and the CAST loses nothing.
    return u"SELECT CAST(julianday('now','localtime','start of day') - julianday('1899-12-30') AS INTEGER) AS Heute"_s;
}

QString FirstRows(int n, bool)
{
    // SQLite reads a negative LIMIT as no limit at all, hence the clamp to 0.
    return u" LIMIT %1"_s.arg(qMax(0, n));
}

QString ReturningIdentity(const QString &column, bool)
{
    return u" RETURNING "_s + column;
}

QString LikeIgnoringCase(const QString &column, bool isSQL)
{
    // The file backend's LIKE folds case itself (Unicode-aware); the server's needs ILIKE.
    return column + (isSQL ? u" ILIKE ? ESCAPE '\\'"_s : u" LIKE ? ESCAPE '\\'"_s);
}

QString LikeContains(const QString &text)
{
    return u"%"_s + LikeLiteral(text) + u"%"_s;
}

QString LikeLiteral(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        // For example, 5%_ becomes 5\%\_.
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString DayNumberOf(const QString &column, bool isSQL)
{
    // The time of day is dropped, so that a day number compares with the whole day.
    if (isSQL)
        return u"(CAST("_s + column + u" AS date) - DATE '1899-12-30')"_s;
    // Noon on 31 Dec 1899 is 2415020.0; the difference 1.5 is cut to day 1.
    return u"CAST(julianday("_s + column + u") - 2415018.5 AS INTEGER)"_s; // 2415018.5: 1899-12-30
}

QString DateWithoutTime(const QString &column, bool isSQL)
{
    return isSQL ? u"CAST("_s + column + u" AS date)"_s : u"date("_s + column + u")"_s;
}

QString JoinedUpdate(const QString &target,
                     const QString &assignments,
                     const QString &from,
                     const QString &condition,
                     bool)
{
    // UPDATE ... FROM: PostgreSQL, and SQLite since 3.33.
    return u"UPDATE %1 SET %2 FROM %3 WHERE %4"_s.arg(target, assignments, from, condition);
}

QString JoinedDelete(const QString &target, const QString &key, const QString &selectKeys, bool)
{
    return u"DELETE FROM %1 WHERE %2 IN (%3)"_s.arg(target, key, selectKeys);
}

} // namespace qx::SqlDialect
