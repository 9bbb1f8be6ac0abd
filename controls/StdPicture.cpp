/*
 * Converts a picture to bytes and back, with one type byte in front of the PNG data. A picture
 * without an image is the type byte alone.
 */
#include "StdPicture.h"

#include <QBuffer>

namespace qx {

QByteArray StdPicture::toBytes() const
{
    QByteArray bytes(1, char(m_type));
    if (!m_image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly | QIODevice::Append);
        m_image.save(&buffer, "PNG");
    }
    return bytes;
}

StdPicture StdPicture::fromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const auto type = Type(quint8(bytes.at(0)));
    if (type == Type::Empty)
        return empty();
    if (type != Type::Bitmap && type != Type::Icon)
        return {};
    QPixmap image;
    // Image data that cannot be read gives a picture that is set but shows nothing, while an
    // unknown type byte gives none.
    if (!image.loadFromData(bytes.mid(1)))
        return empty();
    return type == Type::Bitmap ? bitmap(image) : icon(image);
}

} // namespace qx
