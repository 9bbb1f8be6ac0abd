/*
 * Keeps named values in a map and turns that map into bytes and back. The byte form starts with a
 * magic number and a version, which fromBytes checks before it reads the map.
 */
#include "PropertyBag.h"

#include <QDataStream>
#include <QIODevice>

namespace qx {

namespace {
constexpr quint32 BagMagic = 0x51584247; // "QXBG"
constexpr quint16 BagVersion = 1;
} // namespace

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    return m_values.value(name, defaultValue);
}

void PropertyBag::WriteProperty(const QString &name,
                                const QVariant &value,
                                const QVariant &defaultValue)
{
    // Only values of one type can equal; a picture never equals a missing default.
    if (value.metaType() == defaultValue.metaType() && value == defaultValue)
        m_values.remove(name);
    else
        m_values.insert(name, value);
}

QByteArray PropertyBag::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Writer and reader must set the same stream version, or the map's encoding could differ
    // between Qt releases.
    out.setVersion(QDataStream::Qt_6_4);
    out << BagMagic << BagVersion << m_values;
    return bytes;
}

std::optional<PropertyBag> PropertyBag::fromBytes(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    PropertyBag bag;
    in >> magic >> version;
    // Input too short for the header leaves zeros here, which match neither constant.
    if (magic != BagMagic || version != BagVersion)
        return std::nullopt;
    in >> bag.m_values;
    // Bytes left over after the map are refused just like a broken map.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return bag;
}

} // namespace qx
