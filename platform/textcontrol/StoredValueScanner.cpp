#include "StoredValueScanner.h"

#include "DocumentLimits.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QTextFormat>

#include <cmath>

namespace qx::platform {

namespace {

// Entries of a format's property map: more than Qt and the control together define is damage.
constexpr quint32 MaxProperties = 1024;
// The bytes of a QFont between its pixel size and its list of families: style hint and
// strategy, character set, weight, flag bits, stretch, extended bits, letter and word spacing,
// hinting preference, capitalisation and a reserved byte.
constexpr int FontFixedBytes = 19;
constexpr quint32 NullString = 0xFFFFFFFFu;

} // namespace

template<typename T>
bool StoredValueScanner::read(T &value)
{
    m_in >> value;
    return m_in.status() == QDataStream::Ok;
}

bool StoredValueScanner::skip(int bytes)
{
    return m_in.skipRawData(bytes) == bytes;
}

bool StoredValueScanner::count(quint32 max, int minBytes, quint32 &n)
{
    if (!read(n) || n > max)
        return false;
    return qint64(n) * minBytes <= m_in.device()->bytesAvailable();
}

bool StoredValueScanner::doubles(int count)
{
    for (int i = 0; i < count; ++i) {
        double value = 0;
        if (!read(value) || !std::isfinite(value))
            return false;
    }
    return true;
}

bool StoredValueScanner::string()
{
    quint32 bytes = 0;
    if (!read(bytes))
        return false;
    if (bytes == NullString)
        return true;
    return bytes % 2 == 0 && bytes <= m_in.device()->bytesAvailable() && skip(int(bytes));
}

bool StoredValueScanner::strings()
{
    quint32 n = 0;
    if (!count(DocumentLimits::MaxListedValues, 4, n))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        if (!string())
            return false;
    }
    return true;
}

bool StoredValueScanner::color()
{
    qint8 model = 0;
    // Invalid, Rgb, Hsv, Cmyk, Hsl, ExtendedRgb; then alpha, three components and padding.
    return read(model) && model >= 0 && model <= 5 && skip(5 * 2);
}

bool StoredValueScanner::brush()
{
    quint8 style = 0;
    // Plain and hatched brushes only: their colour and the transform follow.
    return read(style) && style <= Qt::DiagCrossPattern && color() && doubles(9);
}

bool StoredValueScanner::pen()
{
    quint16 style = 0;
    if (!read(style) || (style & 0x0F) > Qt::CustomDashLine || !doubles(1) || !brush()
        || !doubles(1))
        return false;
    quint32 dashes = 0;
    bool cosmetic = false;
    return count(DocumentLimits::MaxListedValues, 8, dashes) && doubles(int(dashes) + 1)
           && read(cosmetic);
}

bool StoredValueScanner::length()
{
    qint32 type = 0;
    return read(type) && type >= 0 && type <= 2 && doubles(1);
}

bool StoredValueScanner::variant(bool inList)
{
    quint32 type = 0;
    qint8 isNull = 0;
    if (!read(type) || !read(isNull) || (isNull != 0 && isNull != 1))
        return false;
    // keep-in-sync: stored-kinds (DocumentLimits::IsStoredKind). Inside a list only lengths.
    if (inList)
        return type == QMetaType::QTextLength && length();
    switch (type) {
    case QMetaType::Bool:
        return skip(1);
    case QMetaType::Int:
    case QMetaType::UInt:
        return skip(4);
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return skip(8);
    case QMetaType::Double:
        return doubles(1);
    case QMetaType::QString:
        return string();
    case QMetaType::QStringList:
        return strings();
    case QMetaType::QColor:
        return color();
    case QMetaType::QBrush:
        return brush();
    case QMetaType::QPen:
        return pen();
    case QMetaType::QTextLength:
        return length();
    case QMetaType::QVariantList: {
        quint32 n = 0;
        if (!count(DocumentLimits::MaxColumns, 5, n))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            if (!variant(/*inList*/ true))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

bool StoredValueScanner::format()
{
    qint32 type = 0;
    if (!read(type))
        return false;
    switch (type) {
    case QTextFormat::BlockFormat:
    case QTextFormat::CharFormat:
    case QTextFormat::ListFormat:
    case QTextFormat::FrameFormat:
        break;
    default:
        return false;
    }
    quint32 n = 0;
    if (!count(MaxProperties, 4 + 5, n))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        qint32 key = 0;
        if (!read(key) || !variant(/*inList*/ false))
            return false;
    }
    return true;
}

bool StoredValueScanner::font()
{
    double pointSize = 0;
    return string() && string() && read(pointSize) && std::isfinite(pointSize) && skip(4)
           && skip(FontFixedBytes) && strings();
}

} // namespace qx::platform
