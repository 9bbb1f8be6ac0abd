/*
 * Keeps named values in writing order and converts them to and from one byte array. The entries
 * live in a list, and a hash from case-folded name to list position finds them; WriteProperty is
 * the one place that adds to both. Contents runs the entries through Writer, and setContents takes
 * the bytes apart through Reader, in the same field order, so a change to one side needs the same
 * change on the other. Damage found at any step is thrown as a ComError.
 */
#include "PropertyBag.h"

#include "ComError.h"

#include <QtEndian>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

constexpr char Magic[] = {'Q', 'X', 'P', 'B'};
constexpr quint8 Version = 1;
// The smallest entry: a one-byte key with its length, the kind and a 2-byte value.
constexpr qsizetype SmallestEntry = 2 + 1 + 1 + 2;

[[noreturn]] void raiseDamaged(const char *what)
{
    throw ComError(13, u"Type mismatch: the property bag is damaged (%1)."_s.arg(QLatin1StringView(what)),
                   u"PropertyBag"_s);
}

class Writer
{
public:
    template<typename T>
    void number(T value)
    {
        // Converted before its memory is copied, so the bytes come out in the same order on every
        // machine.
        const T le = qToLittleEndian(value);
        m_bytes.append(reinterpret_cast<const char *>(&le), sizeof le);
    }
    void raw(const QByteArray &bytes) { m_bytes.append(bytes); }
    void sized(const QByteArray &bytes)
    {
        number(quint32(bytes.size()));
        raw(bytes);
    }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// Reads what the bytes hold, checking each length against what is left before using it.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {}
    qsizetype left() const { return m_bytes.size() - m_at; }
    const char *take(qsizetype n)
    {
        // Every read passes through this check, so no pointer is handed out for bytes that are not
        // there.
        if (n < 0 || n > left())
            raiseDamaged("cut short");
        const char *at = m_bytes.constData() + m_at;
        m_at += n;
        return at;
    }
    template<typename T>
    T number()
    {
        T value;
        std::memcpy(&value, take(sizeof value), sizeof value);
        return qFromLittleEndian(value);
    }
    QByteArray sized()
    {
        const quint32 n = number<quint32>();
        // The length is compared while still unsigned, before it becomes a qsizetype. Narrowing
        // left() loses nothing, because setContents has refused input above 64 MiB.
        if (n > quint32(left()))
            raiseDamaged("length beyond the end");
        return QByteArray(take(qsizetype(n)), qsizetype(n));
    }

private:
    // A reference, not a copy: the array must outlive the reader and stay unchanged while it is
    // used.
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

// Used both when storing and when writing out, so the two agree on the kind. QString shares the
// default with every type not listed.
PropertyBag::Kind kindOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
        return PropertyBag::Kind::Int16;
    case QMetaType::Int:
        return PropertyBag::Kind::Int32;
    case QMetaType::Double:
        return PropertyBag::Kind::Double;
    case QMetaType::QByteArray:
        return PropertyBag::Kind::Bytes;
    default:
        return PropertyBag::Kind::String;
    }
}

} // namespace

qsizetype PropertyBag::indexOf(const QString &name) const
{
    return m_index.value(name.toCaseFolded(), -1);
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value)
{
    QVariant stored = value;
    // Converted now rather than in Contents, so a value reads the same before and after a round
    // trip: a bool true is held as the text "true" from the start.
    if (kindOf(value) == Kind::String)
        stored = value.toString();
    if (const qsizetype at = indexOf(name); at >= 0) {
        // Only the value changes: the entry keeps its position and the spelling of the name it was
        // first written with.
        m_entries[at].value = stored;
        return;
    }
    // The size before appending is the new entry's position, so this must come before the append.
    // Entries are never removed singly, which keeps stored positions valid.
    m_index.insert(name.toCaseFolded(), m_entries.size());
    m_entries.append({name, stored});
}

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    const qsizetype at = indexOf(name);
    return at >= 0 ? m_entries.at(at).value : defaultValue;
}

bool PropertyBag::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

QStringList PropertyBag::keys() const
{
    QStringList names;
    names.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        names.append(e.name);
    return names;
}

QByteArray PropertyBag::Contents() const
{
    Writer w;
    w.raw(QByteArray(Magic, sizeof Magic));
    w.number(Version);
    w.number(quint32(m_entries.size()));
    for (const Entry &e : m_entries) {
        const QByteArray key = e.name.toUtf8().left(MaxKeyBytes);
        w.number(quint16(key.size()));
        w.raw(key);
        const Kind kind = kindOf(e.value);
        w.number(quint8(kind));
        switch (kind) {
        case Kind::Int16:
            w.number(qint16(e.value.toInt()));
            break;
        case Kind::Int32:
            w.number(qint32(e.value.toInt()));
            break;
        case Kind::Double: {
            const double d = e.value.toDouble();
            // The double's bits travel as an integer, so that number() puts them in little-endian
            // order like the rest.
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            w.number(bits);
            break;
        }
        case Kind::String:
            w.sized(e.value.toString().toUtf8());
            break;
        case Kind::Bytes:
            w.sized(e.value.toByteArray());
            break;
        }
    }
    return w.take();
}

void PropertyBag::setContents(const QByteArray &bytes)
{
    if (bytes.size() > MaxContentsBytes)
        raiseDamaged("too large");
    Reader r(bytes);
    if (std::memcmp(r.take(sizeof Magic), Magic, sizeof Magic) != 0)
        raiseDamaged("no property bag");
    if (r.number<quint8>() != Version)
        raiseDamaged("unknown version");
    // The header takes 4 + 1 + 4 = 9 bytes. Of 21 bytes 12 are left, and 12 / 6 allows a count of
    // at most 2.
    const quint32 count = r.number<quint32>();
    // Each entry takes some bytes: a count the rest cannot hold is damage, not a reason to
    // reserve memory for it.
    if (count > quint64(r.left() / SmallestEntry))
        raiseDamaged("more entries than bytes");
    // Filled on the side and moved into this bag only after the last check, so an error thrown
    // halfway changes nothing here.
    PropertyBag read;
    for (quint32 i = 0; i < count; ++i) {
        const quint16 keyLength = r.number<quint16>();
        if (keyLength == 0 || keyLength > MaxKeyBytes)
            raiseDamaged("key length");
        const QString name = QString::fromUtf8(r.take(keyLength), keyLength);
        // The lookup ignores case, so "Tag" after "TAG" is refused. Without this test
        // WriteProperty would silently replace the earlier value.
        if (read.contains(name))
            raiseDamaged("repeated key");
        QVariant value;
        // The byte may hold any number; one that matches no Kind ends in the default branch.
        switch (Kind(r.number<quint8>())) {
        case Kind::Int16:
            // Keeps the short type in the variant; as a plain int the value would be written back
            // as Int32.
            value = QVariant::fromValue(r.number<qint16>());
            break;
        case Kind::Int32:
            value = QVariant::fromValue(r.number<qint32>());
            break;
        case Kind::Double: {
            const quint64 bits = r.number<quint64>();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            value = d;
            break;
        }
        case Kind::String:
            value = QString::fromUtf8(r.sized());
            break;
        case Kind::Bytes:
            value = r.sized();
            break;
        default:
            raiseDamaged("unknown kind");
        }
        read.WriteProperty(name, value);
    }
    if (r.left() != 0)
        raiseDamaged("bytes after the last entry");
    *this = std::move(read);
}

} // namespace qx::platform
