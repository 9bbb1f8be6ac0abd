// The data of a drop on a memo window, read once from the dragged data in the formats that the
// drop handlers test: plain text, rich text, pictures, files, a memo database file and mails.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace qx {

struct DroppedData
{
    bool hasText = false;
    QString text;
    bool hasRichText = false;
    QByteArray richText; // the RTF document itself
    bool hasBitmap = false;
    bool hasMetafile = false;
    QStringList files; // local paths, in the order of the drop, mail files left out
    // Local files were offered (mail files among them): then the drop is a file drop, and the
    // plain text that repeats their names is not taken.
    bool hasFiles = false;
    // Whole RFC 822 messages (dropped ".eml" files or message/rfc822 data), in drop order.
    QList<QByteArray> mails;
    // The keys held at the drop: 1 Shift, 2 Ctrl, 4 Alt.
    int shift = 0;

    // A mail file larger than this stays an ordinary file; mail files past the total are too.
    static constexpr qint64 MaxMailBytes = qint64(32) * 1024 * 1024;
    static constexpr qint64 MaxMailsBytes = qint64(128) * 1024 * 1024;

    static DroppedData read(const QMimeData &mime, int shift = 0);
    // Cheap enough for every drag move: whether the data names a file of this computer.
    static bool offersLocalFiles(const QMimeData &mime);
    // The first file when it is named as a memo database (".qxr", any case); empty otherwise.
    QString memoDatabase() const;
};

} // namespace qx
