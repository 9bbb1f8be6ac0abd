// Parameter values converted once into what both backends bind, and the shared text forms of
// GUIDs and dates (internal).
#pragma once

#include "AdoError.h"
#include "Command.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringView>

namespace qx::platform::ado {

struct BoundValue
{
    enum Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // UTF-8 for Text, raw for Blob
};

// Raises DatabaseError (BadValue) when the value does not fit the parameter's type or size.
BoundValue bindValue(const Parameter &parameter, int index);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case; empty when text is no GUID.
QByteArray canonicalGuid(QStringView text);
// "yyyy-MM-dd HH:mm:ss" in local time, the stored form of dates in both backends.
QByteArray dateText(const QDateTime &value);
// Reads the stored form back (also accepts "T" as separator, fractions and a bare date);
// an invalid QDateTime when it is no date.
QDateTime parseDateText(QByteArrayView text);

} // namespace qx::platform::ado
