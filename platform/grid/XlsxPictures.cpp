#include "XlsxPictures.h"

#include "GridPainter.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cmath>

namespace qx::platform::grid {

namespace {

constexpr double ScreenDpi = 96;

struct Dpi
{
    double x = ScreenDpi;
    double y = ScreenDpi;
};

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

// A PNG's resolution from its pHYs chunk, where it counts pixels per metre.
Dpi pngDpi(const QByteArray &png)
{
    Dpi dpi;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const quint32 length = bigEndian32(png, at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND" || length > quint32(png.size() - at - 8))
            break;
        if (type == "pHYs" && length >= 9 && png.at(at + 16) == 1) {
            dpi.x = bigEndian32(png, at + 8) * 0.0254;
            dpi.y = bigEndian32(png, at + 12) * 0.0254;
        }
        at += 12 + qsizetype(length);
    }
    return dpi;
}

// A JPEG's resolution from its JFIF segment: units 1 dots per inch, 2 per centimetre.
Dpi jpegDpi(const QByteArray &jpeg)
{
    Dpi dpi;
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        const quint16 marker = bigEndian16(jpeg, at);
        const quint16 length = bigEndian16(jpeg, at + 2);
        if (marker == 0xFFDA || (marker & 0xFF00) != 0xFF00)
            break;
        if (marker == 0xFFE0 && length >= 14 && at + 16 <= jpeg.size()) {
            const char units = jpeg.at(at + 11);
            const double per = units == 1 ? 1 : units == 2 ? 2.54 : 0;
            if (per > 0) {
                dpi.x = bigEndian16(jpeg, at + 12) * per;
                dpi.y = bigEndian16(jpeg, at + 14) * per;
            }
        }
        at += 2 + length;
    }
    return dpi;
}

// The resolution the library reads from the file: it draws a picture at its pixel size times
// 96 / dpi. GIF and BMP count as 96 dpi.
Dpi libraryDpi(const QByteArray &file, const QByteArray &format)
{
    Dpi dpi = format == "png" ? pngDpi(file) : format == "jpeg" ? jpegDpi(file) : Dpi();
    if (dpi.x <= 0)
        dpi.x = ScreenDpi;
    if (dpi.y <= 0)
        dpi.y = ScreenDpi;
    return dpi;
}

// The formats the library reads, by the signs it checks at the start of the file.
bool libraryReads(const QByteArray &file, const QByteArray &format)
{
    if (format == "png")
        return file.startsWith("\x89PNG");
    if (format == "jpeg")
        return file.startsWith("\xFF\xD8");
    if (format == "gif")
        return file.startsWith("GIF8");
    if (format == "bmp")
        return file.startsWith("BM");
    return false;
}

QByteArray formatOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).format();
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

std::optional<XlsxPicture> xlsxPicture(const QByteArray &bytes,
                                       const QSizeF &gridCell,
                                       const QSizeF &workbookCell,
                                       quint8 hAlign,
                                       XlsxPictureFile file)
{
    const QImage shown = PictureCache::decode(bytes);
    if (shown.isNull())
        return std::nullopt;
    XlsxPicture picture;
    QByteArray format = formatOf(bytes);
    QSize filePixels = PictureCache::pictureSize(bytes);
    if (file == XlsxPictureFile::Png || !libraryReads(bytes, format)) {
        picture.file = pngOf(shown);
        format = "png";
        filePixels = shown.size();
    } else {
        picture.file = bytes;
    }
    if (picture.file.isEmpty())
        return std::nullopt;

    // Shown as in the grid, and within the workbook's cell where that is the smaller one.
    const QSizeF box(std::min(gridCell.width(), workbookCell.width()),
                     std::min(gridCell.height(), workbookCell.height()));
    const QRectF inBox = PictureCache::placed(QSizeF(shown.size()), QRectF(QPointF(), box), hAlign);
    const QRectF target
            = PictureCache::placed(inBox.size(), QRectF(QPointF(), workbookCell), hAlign);
    const Dpi dpi = libraryDpi(picture.file, format);
    picture.xScale = target.width() / (filePixels.width() * ScreenDpi / dpi.x);
    picture.yScale = target.height() / (filePixels.height() * ScreenDpi / dpi.y);
    picture.xOffset = int(std::lround(target.left()));
    picture.yOffset = int(std::lround(target.top()));
    return picture;
}

double workbookColumnPixels(double width)
{
    // Seven pixels a character and five of padding; narrower than a character, twelve a
    // character.
    if (width <= 0)
        return 0;
    return width < 1 ? std::floor(width * 12 + 0.5) : std::floor(width * 7 + 0.5) + 5;
}

double workbookRowPixels(double height)
{
    return height <= 0 ? 0 : std::floor(height * 4 / 3);
}

} // namespace qx::platform::grid
