/*
 * Reads a drop's mime data into one DroppedData value that later code can use without the mime
 * object. The order inside read matters: a mail offered as data takes its share of the room before
 * the mail files do, and the text is dropped only after the URLs have shown whether there are
 * local files. offersLocalFiles looks at the URLs alone and reads no file, while memoDatabase
 * works on a value already filled.
 */
#include "DroppedData.h"

#include <platform/runtime/OutsideFile.h>

#include <QFile>
#include <QFileInfo>

#include <QMimeData>
#include <QUrl>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The order is a preference: read takes the first of these that the source offers and ignores the
// others.
const QStringList RichTextFormats{u"text/rtf"_s, u"application/rtf"_s, u"text/richtext"_s};
const QStringList MetafileFormats{u"image/x-wmf"_s,
                                  u"image/wmf"_s,
                                  u"image/x-emf"_s,
                                  u"image/emf"_s,
                                  u"application/x-msmetafile"_s};
const QString MailFormat = u"message/rfc822"_s;

bool hasAny(const QMimeData &mime, const QStringList &formats)
{
    return std::any_of(formats.begin(), formats.end(), [&](const QString &f) {
        return mime.hasFormat(f);
    });
}

bool offersBitmap(const QMimeData &mime)
{
    if (mime.hasImage())
        return true;
    const QStringList formats = mime.formats();
    return std::any_of(formats.begin(), formats.end(), [](const QString &f) {
        // A metafile format does not count as a bitmap here: image/png does, image/x-emf does not.
        return f.startsWith(u"image/"_s) && !MetafileFormats.contains(f);
    });
}

// The whole message, or nothing when the file is no regular file, cannot be read or passes
// the bound.
std::optional<QByteArray> mailFile(const QString &path, qint64 room)
{
    // The smaller bound wins: room is what the mails before this one have left of the total.
    platform::OutsideRead read = platform::ReadOutsideFile(path,
                                                          std::min(DroppedData::MaxMailBytes, room));
    if (!read.ok())
        return std::nullopt;
    return std::move(read.Bytes);
}

} // namespace

DroppedData DroppedData::read(const QMimeData &mime, int shift)
{
    DroppedData data;
    data.shift = shift;
    // Qt counts a file list as text too; here text is what the source offers as text.
    const QStringList formats = mime.formats();
    // The prefix also accepts a type with parameters, such as text/plain;charset=utf-8.
    data.hasText = std::any_of(formats.begin(), formats.end(), [](const QString &f) {
        return f.startsWith(u"text/plain"_s);
    });
    if (data.hasText)
        data.text = mime.text();
    for (const QString &format : RichTextFormats) {
        if (mime.hasFormat(format)) {
            data.hasRichText = true;
            data.richText = mime.data(format);
            break;
        }
    }
    data.hasMetafile = hasAny(mime, MetafileFormats);
    data.hasBitmap = offersBitmap(mime);
    qint64 room = MaxMailsBytes;
    if (mime.hasFormat(MailFormat)) {
        const QByteArray mail = mime.data(MailFormat);
        // An empty or oversized message is left out without a notice and uses no room.
        if (!mail.isEmpty() && mail.size() <= MaxMailBytes) {
            data.mails.append(mail);
            room -= mail.size();
        }
    }
    for (const QUrl &url : mime.urls()) {
        if (!url.isLocalFile())
            continue;
        // Set before the mail test, so a drop of a single readable .eml file has hasFiles true and
        // files empty. Check files itself before taking an entry.
        data.hasFiles = true;
        const QString path = url.toLocalFile();
        if (path.endsWith(u".eml"_s, Qt::CaseInsensitive)) {
            // A mail that cannot be read or no longer fits the room falls through and is kept as
            // an ordinary file path.
            if (const std::optional<QByteArray> mail = mailFile(path, room)) {
                data.mails.append(*mail);
                room -= mail->size();
                continue;
            }
        }
        data.files.append(path);
    }
    // Between programs a file drag repeats its URLs as plain text: the files are what is dropped.
    if (data.hasFiles) {
        data.hasText = false;
        data.text.clear();
    }
    return data;
}

bool DroppedData::offersLocalFiles(const QMimeData &mime)
{
    if (!mime.hasUrls())
        return false;
    const QList<QUrl> urls = mime.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
}

QString DroppedData::memoDatabase() const
{
    // Only the first entry counts, and mails that were read are not entries: after a.eml and b.qxr
    // the result is b.qxr, but after a.txt and b.qxr it is empty.
    if (files.isEmpty() || !files.first().toUpper().endsWith(u".QXR"_s))
        return {};
    return files.first();
}

} // namespace qx
