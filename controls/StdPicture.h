// A picture property's value: none, an empty picture (set, but showing nothing), a bitmap or
// an icon. Sizes are pixels of the image.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace qx {

class StdPicture final
{
public:
    enum class Type { None, Empty, Bitmap, Icon };

    StdPicture() = default;
    static StdPicture empty() { return StdPicture(Type::Empty, {}); }
    static StdPicture bitmap(const QPixmap &image) { return StdPicture(Type::Bitmap, image); }
    static StdPicture icon(const QPixmap &image) { return StdPicture(Type::Icon, image); }

    Type type() const { return m_type; }
    bool isSet() const { return m_type != Type::None; }
    bool isIcon() const { return m_type == Type::Icon; }
    bool isBitmap() const { return m_type == Type::Bitmap; }
    const QPixmap &image() const { return m_image; }
    QSize size() const { return m_image.size(); }

    // The picture as bag bytes: its type in the first byte, then the image as PNG; bytes that
    // hold no picture give none.
    QByteArray toBytes() const;
    static StdPicture fromBytes(const QByteArray &bytes);

    friend bool operator==(const StdPicture &a, const StdPicture &b)
    {
        return a.m_type == b.m_type && a.m_image.cacheKey() == b.m_image.cacheKey();
    }

private:
    StdPicture(Type type, const QPixmap &image)
        : m_type(type)
        , m_image(image)
    {}

    Type m_type = Type::None;
    QPixmap m_image;
};

} // namespace qx
