/*
 * Turns a parameter's variant into a value that a database call can take directly: null, 64-bit
 * integer, double, UTF-8 text or raw bytes. bindValue picks the conversion by the declared ADO
 * type, not by what the variant happens to hold, and the helpers check range, length and spelling
 * before anything reaches a server. A value that does not fit leaves through raiseBadValue as a
 * DatabaseError. GUIDs and dates are bound as text in one fixed spelling, and parseDateText reads
 * back what dateText writes.
 */
#include "BoundValue.h"

#include <QUuid>

#include <array>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ado {

namespace {

// Unnamed parameters are reported by position counted from 1, so index 0 without a name reads
// "Parameter 1: ...".
[[noreturn]] void raiseBadValue(const Parameter &p, int index, const QString &why)
{
    const QString name = p.Name.isEmpty() ? QString::number(index + 1) : p.Name;
    // keep-in-sync: parameter-error-source (core/GlobalMessages.cpp)
    throw DatabaseError(AdoError{DB_E_ERRORSOCCURRED,
                                 u"Parameter %1: %2"_s.arg(name, why),
                                 u"22000"_s,
                                 u"ADODB.Parameter"_s,
                                 ErrorKind::BadValue});
}

// What each of the 38 positions of the canonical GUID text holds: '{', '}', '-' or 'h' (an
// upper-case hexadecimal digit).
constexpr char kGuidShape[] = "{hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh}";

constexpr std::array<bool, 128> upperHexTable()
{
    std::array<bool, 128> t{};
    for (char c = '0'; c <= '9'; ++c)
        t[size_t(c)] = true;
    for (char c = 'A'; c <= 'F'; ++c)
        t[size_t(c)] = true;
    return t;
}
constexpr std::array<bool, 128> kUpperHex = upperHexTable();

// Reads 38 code units from c without looking for an end, so the caller checks the length first.
bool isCanonicalGuid(const char16_t *c)
{
    for (int i = 0; i < 38; ++i) {
        const char16_t ch = c[i];
        const char shape = kGuidShape[i];
        // The test against 128 has to come before the table lookup, which would otherwise be
        // indexed past its end by a non-ASCII character.
        if (shape == 'h' ? (ch >= 128 || !kUpperHex[ch]) : ch != char16_t(shape))
            return false;
    }
    return true;
}

// Accepts integers, booleans, floating-point numbers and numeric text, then applies the bounds of
// the declared type. The value is held in 64 bits until the range check, so 70000 for adSmallInt
// is refused rather than cut off.
BoundValue integerValue(const Parameter &p, int index, qint64 low, qint64 high)
{
    bool ok = false;
    qint64 v = 0;
    switch (p.Value.typeId()) {
    case QMetaType::Int:
        v = *static_cast<const int *>(p.Value.constData());
        ok = true;
        break;
    case QMetaType::LongLong:
        v = *static_cast<const qlonglong *>(p.Value.constData());
        ok = true;
        break;
    case QMetaType::Bool:
        v = p.Value.toBool() ? 1 : 0;
        ok = true;
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = p.Value.toDouble();
        // The limit lies just below 2^63 (about 9.223e18). Beyond that, or for NaN and infinity,
        // the cast to qint64 would be undefined. With the usual rounding mode 2.5 becomes 2 and
        // 3.5 becomes 4.
        ok = std::isfinite(d) && std::abs(d) < 9.2e18;
        // Half to even, as the runtime rounds when it stores a number in an integer.
        v = ok ? qint64(std::nearbyint(d)) : 0;
        break;
    }
    default:
        v = p.Value.toLongLong(&ok);
        if (!ok)
            v = p.Value.toString().trimmed().toLongLong(&ok);
    }
    if (!ok)
        raiseBadValue(p, index, u"\"%1\" is no whole number."_s.arg(p.Value.toString()));
    if (v < low || v > high)
        raiseBadValue(p, index, u"%1 is out of range."_s.arg(v));
    BoundValue b;
    b.kind = BoundValue::Integer;
    b.integer = v;
    return b;
}

// Size is compared with the number of UTF-16 units, not with the UTF-8 bytes that are bound: "ä"
// counts as 1 though it takes 2 bytes, and a character outside the basic plane counts as 2.
BoundValue textValue(const Parameter &p, int index)
{
    BoundValue b;
    b.kind = BoundValue::Text;
    qsizetype length = 0;
    // A QString is read in place through a reference; other types need a converted copy first.
    // Byte arrays are taken as UTF-8.
    if (p.Value.typeId() == QMetaType::QString) {
        const QString &text = *static_cast<const QString *>(p.Value.constData());
        length = text.size();
        b.bytes = text.toUtf8();
    } else {
        const QString text = p.Value.typeId() == QMetaType::QByteArray
                                     ? QString::fromUtf8(p.Value.toByteArray())
                                     : p.Value.toString();
        length = text.size();
        b.bytes = text.toUtf8();
    }
    if (p.Size > 0 && length > p.Size)
        raiseBadValue(p, index, u"the text is longer than %1 characters."_s.arg(p.Size));
    return b;
}

} // namespace

QByteArray canonicalGuid(QStringView text)
{
    // The form the program itself writes is taken as it is: the common case.
    if (text.size() == 38 && isCanonicalGuid(text.utf16()))
        return text.toLatin1();
    // QUuid reports unreadable text as a null UUID. Other accepted spellings, such as lower case
    // or missing braces, come out upper case with braces, so equal GUIDs also compare equal as
    // text.
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != u"{00000000-0000-0000-0000-000000000000}"_s)
        return {};
    return uuid.toString(QUuid::WithBraces).toUpper().toLatin1();
}

QByteArray dateText(const QDateTime &value)
{
    // Conversion to local time comes first, so a UTC value is stored with the local clock reading.
    // Milliseconds are dropped.
    return value.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s).toLatin1();
}

QDateTime parseDateText(QByteArrayView text)
{
    // Reads exactly count decimal digits at a fixed position and does its own bounds check; out is
    // left alone on failure.
    auto digits = [&](qsizetype at, int count, int &out) {
        if (at + count > text.size())
            return false;
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text[at + i];
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The size test stands before text[4] and text[7] are read. The three fields then need the 10
    // characters of "2024-03-05".
    if (!digits(0, 4, y) || text.size() < 10 || text[4] != '-' || !digits(5, 2, mo)
        || text[7] != '-' || !digits(8, 2, d))
        return {};
    // Whatever follows the 19th character is ignored: "2024-03-05 14:30:00.25+01" gives 14:30:00.
    // A bare date keeps the zeros set above and means midnight.
    if (text.size() >= 19 && (text[10] == ' ' || text[10] == 'T')) {
        if (!digits(11, 2, h) || text[13] != ':' || !digits(14, 2, mi) || text[16] != ':'
            || !digits(17, 2, s))
            return {};
    }
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The index serves error messages alone. A null variant becomes Null whatever the declared type,
// so NULL passes through no range or format check.
BoundValue bindValue(const Parameter &p, int index)
{
    if (p.Value.isNull())
        return {};
    switch (p.Type) {
    case adGUID: {
        BoundValue b;
        b.kind = BoundValue::Text;
        if (p.Value.typeId() == QMetaType::QUuid)
            b.bytes = p.Value.toUuid().toString(QUuid::WithBraces).toUpper().toLatin1();
        else if (p.Value.typeId() == QMetaType::QString)
            b.bytes = canonicalGuid(*static_cast<const QString *>(p.Value.constData()));
        else
            b.bytes = canonicalGuid(p.Value.toString());
        // canonicalGuid returns empty bytes for text it cannot read, which is the failure signal
        // here; an empty string is therefore refused, not bound as NULL.
        if (b.bytes.isEmpty())
            raiseBadValue(p, index, u"\"%1\" is no GUID."_s.arg(p.Value.toString()));
        return b;
    }
    case adTinyInt:
        return integerValue(p, index, 0, 255);
    case adSmallInt:
        return integerValue(p,
                            index,
                            std::numeric_limits<qint16>::min(),
                            std::numeric_limits<qint16>::max());
    case adInteger:
        return integerValue(p,
                            index,
                            std::numeric_limits<qint32>::min(),
                            std::numeric_limits<qint32>::max());
    case adBigInt:
        return integerValue(p,
                            index,
                            std::numeric_limits<qint64>::min(),
                            std::numeric_limits<qint64>::max());
    // Text may be "true" or "false" in any case, or a whole number, where nonzero means true: "-1"
    // binds 1, "yes" is refused.
    case adBoolean: {
        BoundValue b;
        b.kind = BoundValue::Integer;
        bool ok = true;
        if (p.Value.typeId() == QMetaType::QString) {
            const QString t = p.Value.toString().trimmed();
            if (t.compare(u"true"_s, Qt::CaseInsensitive) == 0)
                b.integer = 1;
            else if (t.compare(u"false"_s, Qt::CaseInsensitive) == 0)
                b.integer = 0;
            else
                b.integer = t.toLongLong(&ok) != 0;
        } else {
            b.integer = p.Value.toBool() ? 1 : 0;
        }
        if (!ok)
            raiseBadValue(p, index, u"\"%1\" is no truth value."_s.arg(p.Value.toString()));
        return b;
    }
    case adDouble: {
        bool ok = false;
        BoundValue b;
        b.kind = BoundValue::Real;
        b.real = p.Value.toDouble(&ok);
        if (!ok)
            raiseBadValue(p, index, u"\"%1\" is no number."_s.arg(p.Value.toString()));
        return b;
    }
    // Text is parsed and written out again, so "2024-03-05T14:30:00" is bound as "2024-03-05
    // 14:30:00" and stored dates keep one sortable form.
    case adDate: {
        QDateTime when;
        if (p.Value.typeId() == QMetaType::QDate)
            when = p.Value.toDate().startOfDay();
        else if (p.Value.typeId() == QMetaType::QDateTime)
            when = p.Value.toDateTime();
        else
            when = parseDateText(p.Value.toString().toLatin1());
        if (!when.isValid())
            raiseBadValue(p, index, u"\"%1\" is no date."_s.arg(p.Value.toString()));
        BoundValue b;
        b.kind = BoundValue::Text;
        b.bytes = dateText(when);
        return b;
    }
    case adVarBinary:
    case adLongVarBinary: {
        BoundValue b;
        b.kind = BoundValue::Blob;
        // A Part that writes text into a binary column reads it back as the same text.
        b.bytes = p.Value.typeId() == QMetaType::QByteArray ? p.Value.toByteArray()
                                                            : p.Value.toString().toUtf8();
        // Here Size counts bytes, after text has been turned into UTF-8, unlike the character
        // count in textValue.
        if (p.Size > 0 && b.bytes.size() > p.Size)
            raiseBadValue(p, index, u"the value is longer than %1 bytes."_s.arg(p.Size));
        return b;
    }
    case adVarChar:
    case adVarWChar:
    case adLongVarWChar:
    case adEmpty:
        return textValue(p, index);
    }
    // Types without a case of their own are bound as text.
    return textValue(p, index);
}

} // namespace qx::platform::ado
