/*
 * Takes the place of Qt's image handler in a text layout. The layout asks intrinsicSize() for the
 * room to leave and drawObject() to paint; both use pictureSize(), which reads the size of an
 * encoded picture without decoding it, and drawObject() gets its pixels from decoded(). Sizes are
 * remembered by name and pixmaps by name and device size, so a picture painted at two zooms is
 * decoded for each. A layout uses all this only after attach().
 */
#include "TextPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFormat>

#include <algorithm>
#include <cmath>

namespace qx::platform {

namespace {

QVariant resourceOf(QTextDocument &document, const QString &name)
{
    return document.resource(QTextDocument::ImageResource, QUrl(name));
}

// Keeps the proportions: a picture four times as wide as the limit and just as high as the limit
// comes out at the limit by a quarter of it. expandedTo() keeps a very thin strip from rounding to
// a side of 0.
QSize capped(const QSize &size)
{
    constexpr int Max = TextPictures::MaxPictureSide;
    if (size.width() <= Max && size.height() <= Max)
        return size;
    return size.scaled(Max, Max, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage decodeScaled(const QByteArray &bytes, const QSize &target)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isEmpty())
        return {};
    // Scaling in the reader lets a format that supports it skip the full-size bitmap; scaled()
    // below is for a reader that returns another size.
    if (size != target)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (!image.isNull() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

TextPictures::TextPictures(QObject *parent)
    : QObject(parent)
{}

void TextPictures::attach(QTextDocument &document)
{
    attach(*document.documentLayout());
}

// A second call finds the handler among the layout's children and does nothing. The layout owns
// the handler, so its caches go with it, and a document given a new layout needs attach() again.
void TextPictures::attach(QAbstractTextDocumentLayout &layout)
{
    if (layout.findChild<TextPictures *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    layout.registerHandler(QTextFormat::ImageObject, new TextPictures(&layout));
}

QSize TextPictures::pictureSize(QTextDocument &document, const QString &name)
{
    const auto known = m_sizes.constFind(name);
    if (known != m_sizes.cend())
        return *known;
    const QVariant resource = resourceOf(document, name);
    QSize size;
    if (resource.userType() == QMetaType::QByteArray) {
        QBuffer buffer;
        buffer.setData(resource.toByteArray());
        buffer.open(QIODevice::ReadOnly);
        size = QImageReader(&buffer).size();
    } else if (resource.userType() == QMetaType::QImage) {
        size = resource.value<QImage>().size();
    } else if (resource.userType() == QMetaType::QPixmap) {
        size = resource.value<QPixmap>().size();
    }
    if (!size.isValid())
        size = QSize();
    // An unreadable picture is stored as QSize() too, so it is not read again at each layout.
    m_sizes.insert(name, size);
    return size;
}

QSizeF TextPictures::intrinsicSize(QTextDocument *document, int position, const QTextFormat &format)
{
    Q_UNUSED(position);
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    QSizeF size(std::round(image.width()), std::round(image.height()));
    const QSize own = pictureSize(*document, image.name());
    // As Qt's handler does: a missing side follows the picture's own proportions.
    if (!hasWidth || !hasHeight) {
        // With an own size of 800 by 400 and only a width of 200 given, the height becomes 200 *
        // 400 / 800 = 100. With neither side given the own size is taken.
        const double ownWidth = own.width();
        const double ownHeight = own.height();
        if (!hasWidth)
            size.setWidth(hasHeight
                                  ? std::round(size.height() * ownWidth / std::max(1.0, ownHeight))
                                  : ownWidth);
        if (!hasHeight)
            size.setHeight(hasWidth ? std::round(size.width() * ownHeight / std::max(1.0, ownWidth))
                                    : ownHeight);
    }
    // Sizes are meant for 96 dots per inch: on a device with 192, a size of 200 by 100 becomes 400
    // by 200.
    if (const QPaintDevice *device = document->documentLayout()->paintDevice();
        device && !own.isEmpty())
        size *= double(device->logicalDpiY()) / 96.0;
    return size;
}

QPixmap TextPictures::decoded(QTextDocument &document,
                              const QString &name,
                              const QSize &devicePixels)
{
    const QString key = name + QLatin1Char('@') + QString::number(devicePixels.width())
                        + QLatin1Char('x') + QString::number(devicePixels.height());
    if (const QPixmap *cached = m_pixmaps.object(key))
        return *cached;
    const QVariant resource = resourceOf(document, name);
    QImage image;
    if (resource.userType() == QMetaType::QByteArray)
        image = decodeScaled(resource.toByteArray(), devicePixels);
    else if (resource.userType() == QMetaType::QImage || resource.userType() == QMetaType::QPixmap)
        image = qvariant_cast<QImage>(resource).scaled(devicePixels,
                                                       Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation);
    ++m_decodes;
    // A picture that cannot be decoded is remembered too: it is not tried again on every paint.
    auto *pixmap = new QPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    // Counted in bytes at 4 per pixel, so 200 by 100 costs 80000. A null pixmap counts as 1, not
    // as free.
    const qint64 cost = std::max<qint64>(1, qint64(pixmap->width()) * pixmap->height() * 4);
    // Copied before insert(), because the cache takes the pointer over and deletes it at once if
    // the cost is above its limit.
    const QPixmap result = *pixmap;
    m_pixmaps.insert(key, pixmap, cost);
    return result;
}

void TextPictures::drawObject(QPainter *painter,
                              const QRectF &rect,
                              QTextDocument *document,
                              int position,
                              const QTextFormat &format)
{
    Q_UNUSED(position);
    const QString name = format.toImageFormat().name();
    if (rect.isEmpty() || pictureSize(*document, name).isEmpty())
        return;
    const QTransform &transform = painter->deviceTransform();
    // hypot() gives the scale even under rotation: turned by 90 degrees at double size, m11 is 0
    // and m12 is 2, so the result is 2 and a rect 100 wide needs 200 device pixels.
    const double scaleX = std::hypot(transform.m11(), transform.m12());
    const double scaleY = std::hypot(transform.m21(), transform.m22());
    const QSize devicePixels = capped(QSize(std::max(1, int(std::ceil(rect.width() * scaleX))),
                                            std::max(1, int(std::ceil(rect.height() * scaleY)))));
    const QPixmap pixmap = decoded(*document, name, devicePixels);
    if (!pixmap.isNull())
        painter->drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
}

} // namespace qx::platform
