// Lays out and draws the pictures of a text document, each decoded once at the size it is shown.
#pragma once

#include <QCache>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QTextObjectInterface>

QT_BEGIN_NAMESPACE
class QTextDocument;
class QTextImageFormat;
QT_END_NAMESPACE

namespace qx::platform {

// Qt's own picture handler decodes a picture's stored bytes on every paint and for every place
// it is shown at; a large picture shown many times then costs seconds per paint. This one
// reads a picture's size without decoding it and keeps each decoded picture by the device
// pixels it is drawn at, never more than MaxPictureSide a side.
class TextPictures final
    : public QObject
    , public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int MaxPictureSide = 4096;

    // Takes over the pictures of document; once per document, later calls change nothing.
    static void attach(QTextDocument &document);
    static void attach(QAbstractTextDocumentLayout &layout);

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter,
                    const QRectF &rect,
                    QTextDocument *document,
                    int position,
                    const QTextFormat &format) override;

    // How many pictures were decoded so far.
    int decodes() const { return m_decodes; }

private:
    explicit TextPictures(QObject *parent);

    // The picture's own size; empty when its resource is no picture.
    QSize pictureSize(QTextDocument &document, const QString &name);
    QPixmap decoded(QTextDocument &document, const QString &name, const QSize &devicePixels);

    QHash<QString, QSize> m_sizes;
    QCache<QString, QPixmap> m_pixmaps{64 * 1024 * 1024};
    int m_decodes = 0;
};

} // namespace qx::platform
