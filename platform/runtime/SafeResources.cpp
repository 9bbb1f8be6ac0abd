#include "SafeResources.h"

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// A refused picture shows as Qt shows a missing one.
QImage missingPicture()
{
    static const QImage sign = [] {
        QImage image(u":/qt-project.org/styles/commonstyle/images/file-16.png"_s);
        // A build without this Qt style icon gets one transparent pixel, so callers never receive
        // a null image.
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        return image;
    }();
    return sign;
}

QVariant dataPayload(const QUrl &url)
{
    // The split at the comma comes before percent decoding, so an escaped "%2C" in the header is
    // not taken for the separator. "data:image/png;base64,AAAA" gives the header
    // "image/png;base64" and the payload "AAAA".
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    const qsizetype comma = path.indexOf(',');
    if (comma < 0)
        return {};
    const QByteArray header = path.left(comma);
    const QByteArray payload = QByteArray::fromPercentEncoding(path.mid(comma + 1));
    if (header.endsWith(";base64"))
        return QByteArray::fromBase64(payload);
    return payload;
}

QString programResource(const QUrl &url)
{
    // "qrc:/a/b.png" becomes ":/a/b.png", the form QFile opens.
    if (url.scheme().compare(u"qrc"_s, Qt::CaseInsensitive) == 0)
        return u':' + url.path();
    if (url.scheme().isEmpty() && url.path().startsWith(u":/"_s))
        return url.path();
    return {};
}

} // namespace

QVariant safeResource(const QUrl &url)
{
    if (url.scheme().compare(u"data"_s, Qt::CaseInsensitive) == 0) {
        const QVariant payload = dataPayload(url);
        // Invalid means the address had no comma; an empty payload is still a valid answer.
        if (payload.isValid())
            return payload;
    } else if (const QString name = programResource(url); !name.isEmpty()) {
        QFile resource(name);
        if (resource.open(QIODevice::ReadOnly))
            return resource.readAll();
    }
    return missingPicture();
}

QVariant SafeTextDocument::loadResource(int, const QUrl &name)
{
    return safeResource(name);
}

void refuseOtherPictures(QTextDocument &document, const QStringList &held)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            // Stored under the URL built from the picture's own name, the key by which layout
            // looks it up.
            if (!held.contains(name))
                document.addResource(QTextDocument::ImageResource, QUrl(name), missingPicture());
        }
    }
}

} // namespace qx::platform
