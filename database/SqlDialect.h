// The SQL constructs that differ between memo files (SQLite) and server databases
// (PostgreSQL), one helper each, and the date literal of Global.
#pragma once

#include <QDateTime>
#include <QString>

namespace qx::Global {

// An SQL date/time literal of d for the memo window's dialect (isSQL: server database);
// empty (after an error report "Date2Str") when d is no valid date.
QString Date2Str(const QDateTime &d, bool isSQL);

} // namespace qx::Global

namespace qx::SqlDialect {

// Compares the last-edit stamp with a loaded value, passed as one adDate parameter. Both
// backends keep whole seconds, so the stamp compares as it was read. A NULL stamp (a row that
// another program wrote) equals a NULL parameter.
QString LastEditEquals(bool isSQL);
// The same for the last editor's id, passed as one adVarChar parameter: the text as it was
// read, whatever another program wrote there.
QString LastUsrEquals(bool isSQL);

// Column K: 1 when the element of the row (of table) has children, else NULL.
QString HasChildrenColumn(const QString &table, bool isSQL);

// A statement with one column: today's day number (OLE: 0 = 30 Dec 1899) on the database's
// clock. A file database has no clock of its own: the workstation's date.
QString TodayDayNumberQuery(bool isSQL);

// Appended to a SELECT to keep its first n rows (TOP n).
QString FirstRows(int n, bool isSQL);

// Appended to an INSERT to read back the identity column it filled; the statement then returns
// one row with that column.
QString ReturningIdentity(const QString &column, bool isSQL);

// "column LIKE ?" without regard to case, Unicode letters included, with "\" as escape
// character (see LikeContains).
QString LikeIgnoringCase(const QString &column, bool isSQL);

// A LIKE pattern that finds text anywhere: typed "%", "_" and "\" match themselves.
QString LikeContains(const QString &text);
// A LIKE pattern that matches text exactly (apart from case): "%", "_" and "\" escaped.
QString LikeLiteral(const QString &text);

// The day number (OLE: 0 = 30 Dec 1899) of a date/time column, the time of day cut off, so that
// "= day" holds for the whole day. NULL for NULL.
QString DayNumberOf(const QString &column, bool isSQL);

// The date of a date/time column without its time of day; read it with QVariant::toDate()
// (a date on the server, "yyyy-MM-dd" text in a file).
QString DateWithoutTime(const QString &column, bool isSQL);

// UPDATE target SET assignments taking values from a join with from (table list) on condition.
QString JoinedUpdate(const QString &target,
                     const QString &assignments,
                     const QString &from,
                     const QString &condition,
                     bool isSQL);

// DELETE the rows of target whose key is among the rows of selectKeys (a SELECT of one column).
QString JoinedDelete(const QString &target,
                     const QString &key,
                     const QString &selectKeys,
                     bool isSQL);

} // namespace qx::SqlDialect
