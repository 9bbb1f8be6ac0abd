/*
 * Reads one drag's QMimeData by clipboard format number. MimeTypeOf turns a number into the MIME
 * type the source offers, and GetFormat and GetData both rest on it, while GetFormats goes the
 * other way and lists the numbers. The two directions have to agree, so both walk the source's
 * formats in the same order and count the unnamed ones from CF_FIRSTREGISTERED. The source is held
 * weakly: once it is deleted, no format counts as offered.
 */
#include "DataObject.h"

#include <platform/runtime/ComError.h>

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx::dragdrop {

using namespace platform::com;

namespace {

struct FormatOfMime
{
    int format;
    QStringView mime;
};

// The formats with a number of their own; text/plain serves both text formats.
constexpr FormatOfMime NamedFormats[] = {
        {CF_TEXT, u"text/plain"},
        {CF_UNICODETEXT, u"text/plain"},
        {CF_BITMAP, u"application/x-qt-image"},
        {CF_DIB, u"image/bmp"},
        {CF_METAFILEPICT, u"image/x-wmf"},
        {CF_ENHMETAFILE, u"image/x-emf"},
        {CF_HDROP, u"text/uri-list"},
};

bool isNamed(const QString &mime)
{
    for (const FormatOfMime &entry : NamedFormats)
        if (entry.mime == mime)
            return true;
    return false;
}

// DV_E_FORMATETC: the source does not offer the format.
constexpr int ErrFormatNotOffered = int(0x80040064u);

} // namespace

QString TextUpToZero(const QByteArray &bytes)
{
    // Without a zero byte the whole array is decoded as UTF-8.
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

QString TextUpToZero(const QString &text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

DataObjectFiles::DataObjectFiles(QStringList FileCollection)
    : m_names(std::move(FileCollection))
{}

QString DataObjectFiles::Item(int Index) const
{
    // Index counts from 1, so Item(1) is m_names[0]; 0, a negative number or one past Count gives
    // an empty string.
    return Index >= 1 && Index <= m_names.size() ? m_names[Index - 1] : QString();
}

int DataObjectFiles::Count() const
{
    return int(m_names.size());
}

DataObject::DataObject(const QMimeData *source)
    : m_source(source)
{}

QString DataObject::MimeTypeOf(int format) const
{
    if (!m_source)
        return {};
    // A number found in the table is settled here, so a named format the source lacks gives "" and
    // never reaches the counting below.
    for (const FormatOfMime &entry : NamedFormats)
        if (entry.format == format)
            return m_source->hasFormat(entry.mime.toString()) ? entry.mime.toString() : QString();
    // Formats without a number of their own, in the source's order.
    int next = CF_FIRSTREGISTERED;
    // For a source offering text/plain, a/x and a/y, a/x is CF_FIRSTREGISTERED and a/y the number
    // after it; text/plain uses up no number. GetFormats must skip the same types, or its numbers
    // would fetch the wrong data.
    for (const QString &mime : m_source->formats()) {
        if (isNamed(mime))
            continue;
        if (next++ == format)
            return mime;
    }
    return {};
}

bool DataObject::GetFormat(int format) const
{
    return !MimeTypeOf(format).isEmpty();
}

QVariant DataObject::GetData(int format) const
{
    const QString mime = MimeTypeOf(format);
    // A source that is already gone ends here too, so the reads below need no null check.
    if (mime.isEmpty())
        throw Error(ErrFormatNotOffered, u"Invalid FORMATETC structure"_s, u"DataObject"_s);
    switch (format) {
    case CF_TEXT:
        return TextUpToZero(m_source->data(mime));
    case CF_UNICODETEXT:
        return TextUpToZero(m_source->text());
    case CF_BITMAP:
        return m_source->imageData();
    case CF_DIB:
    case CF_METAFILEPICT:
    case CF_ENHMETAFILE:
        // A picture that no reader here knows is no picture (a metafile among them).
        return QImage::fromData(m_source->data(mime));
    default:
        return m_source->data(mime);
    }
}

QList<int> DataObject::GetFormats() const
{
    QList<int> formats;
    if (!m_source)
        return formats;
    int next = CF_FIRSTREGISTERED;
    for (const QString &mime : m_source->formats()) {
        if (!isNamed(mime)) {
            formats << next++;
            continue;
        }
        // The loop runs on after a match because text/plain has to yield both CF_TEXT and
        // CF_UNICODETEXT.
        for (const FormatOfMime &entry : NamedFormats)
            if (entry.mime == mime)
                formats << entry.format;
    }
    return formats;
}

const _DataObjectFiles &DataObject::Files() const
{
    // The list is built once and kept, so later calls return the same names even after the source
    // is gone. The reference lives only as long as this object.
    if (!m_files) {
        // Full names as the file system spells them, whatever their characters or length.
        QStringList names;
        if (m_source)
            for (const QUrl &url : m_source->urls())
                if (url.isLocalFile())
                    names << url.toLocalFile();
        m_files.emplace(names);
    }
    return *m_files;
}

} // namespace qx::dragdrop
