// The byte level of the grid's stored form (BlockCodec.h): the writer, the reader that checks
// every count and range against the bytes left, and the header each stored form starts with.
#pragma once

#include <QByteArray>
#include <QString>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace qx::platform::grid::blockcodec {

using namespace Qt::Literals::StringLiterals;

// Limits of stored values: what the grid itself makes, with room for nothing else.
// Texts the grid takes without limit are only bounded by the bytes left.
constexpr qsizetype Unbounded = std::numeric_limits<qsizetype>::max();
constexpr double MaxNumberLimit = std::numeric_limits<double>::max();

class Writer final
{
public:
    // The bytes written so far.
    QByteArray bytes() const { return QByteArray(m_buf.data(), qsizetype(m_size)); }
    void append(const Writer &other) { raw(other.m_buf.data(), qsizetype(other.m_size)); }

    void raw(const void *p, qsizetype n)
    {
        if (m_size + size_t(n) > m_buf.size())
            m_buf.resize(std::max(m_buf.size() * 2, m_size + size_t(n) + 4096));
        std::memcpy(m_buf.data() + m_size, p, size_t(n));
        m_size += size_t(n);
    }
    template<typename T>
    void number(T v)
    {
        const T le = qToLittleEndian(v);
        raw(&le, sizeof le);
    }
    void u8(quint8 v) { raw(&v, 1); }
    void u16(quint16 v) { number(v); }
    void u32(quint32 v) { number(v); }
    void i32(qint32 v) { number(v); }
    void u64(quint64 v) { number(v); }
    void f64(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        number(bits);
    }
    void flag(bool v) { u8(v ? 1 : 0); }
    void text(const QString &t)
    {
        u32(quint32(t.size()));
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            raw(t.constData(), t.size() * 2);
        } else {
            for (QChar c : t)
                u16(c.unicode());
        }
    }
    void bytes(const QByteArray &b)
    {
        u32(quint32(b.size()));
        raw(b.constData(), b.size());
    }

private:
    std::vector<char> m_buf;
    size_t m_size = 0;
};

// Raises GridError::InvalidBlock: the bytes are not what the grid writes.
[[noreturn]] void invalid(const QString &detail);

class Reader final
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_p(bytes.constData())
        , m_left(bytes.size())
    {}

    qsizetype remaining() const { return m_left; }

    const char *take(qsizetype n)
    {
        if (n < 0 || n > m_left)
            invalid(u"it ends too early"_s);
        const char *p = m_p;
        m_p += n;
        m_left -= n;
        return p;
    }
    template<typename T>
    T number()
    {
        T v;
        std::memcpy(&v, take(sizeof v), sizeof v);
        return qFromLittleEndian(v);
    }
    quint8 u8() { return quint8(*take(1)); }
    quint16 u16() { return number<quint16>(); }
    quint32 u32() { return number<quint32>(); }
    qint32 i32() { return number<qint32>(); }
    quint64 u64() { return number<quint64>(); }
    double f64(double lo, double hi, const char *what)
    {
        const quint64 bits = number<quint64>();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v) || v < lo || v > hi)
            invalid(u"%1 out of range"_s.arg(QLatin1StringView(what)));
        return v;
    }
    qint32 i32(qint64 lo, qint64 hi, const char *what)
    {
        const qint32 v = i32();
        if (v < lo || v > hi)
            invalid(u"%1 out of range"_s.arg(QLatin1StringView(what)));
        return v;
    }
    quint8 u8(quint8 hi, const char *what)
    {
        const quint8 v = u8();
        if (v > hi)
            invalid(u"%1 out of range"_s.arg(QLatin1StringView(what)));
        return v;
    }
    bool flag()
    {
        const quint8 v = u8();
        if (v > 1)
            invalid(u"a flag is neither 0 nor 1"_s);
        return v == 1;
    }
    // A count of entries that take at least minBytes each: never more than the bytes left.
    quint32 count(qsizetype minBytes, qsizetype limit, const char *what)
    {
        const quint32 n = u32();
        if (qsizetype(n) > limit || qsizetype(n) > m_left / minBytes)
            invalid(u"too many %1"_s.arg(QLatin1StringView(what)));
        return n;
    }
    QString text(qsizetype maxLength)
    {
        const quint32 n = u32();
        if (qsizetype(n) > maxLength || qsizetype(n) > m_left / 2)
            invalid(u"a text is too long"_s);
        const char *p = take(qsizetype(n) * 2);
        QString t(qsizetype(n), Qt::Uninitialized);
        std::memcpy(t.data(), p, size_t(n) * 2);
        if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            for (QChar &c : t)
                c = QChar(qFromLittleEndian(c.unicode()));
        }
        return t;
    }
    QByteArray bytes(qsizetype maxLength)
    {
        const quint32 n = u32();
        if (qsizetype(n) > maxLength || qsizetype(n) > m_left)
            invalid(u"a picture is too large"_s);
        return QByteArray(take(qsizetype(n)), qsizetype(n));
    }

private:
    const char *m_p;
    qsizetype m_left;
};

// The magic, the format version and a reserved word; a newer version raises
// GridError::NewerBlock.
void checkMagic(Reader &r, const char (&magic)[4]);
void writeMagic(Writer &w, const char (&magic)[4]);

} // namespace qx::platform::grid::blockcodec
