// DocumentContainer: the container's header, its compressed body and the body's parts around
// the sections (page settings, pictures, input fields, text frames, styles, distances).
#include "DocumentContainer.h"

#include "ContainerBudget.h"
#include "ContainerSectionReader.h"
#include "ContainerSectionWriter.h"
#include "ContainerStream.h"
#include "DocumentCompression.h"
#include "DocumentLimits.h"
#include "TextControlError.h"

#include <platform/runtime/ComError.h>

#include <QBuffer>
#include <QDataStream>
#include <QTextDocument>

#include <QtEndian>

#include <algorithm>
#include <optional>
#include <cstring>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

using namespace Container;

namespace {

// Clamped first, because readPage refuses settings outside the limits. readPage fills PageSettings
// by position, so the order written here must stay the order it reads.
void writePage(QDataStream &out, const PageSettings &stored)
{
    const PageSettings page = DocumentLimits::Clamped(stored);
    out << qint32(page.MarginTop) << qint32(page.MarginBottom) << qint32(page.MarginLeft)
        << qint32(page.MarginRight) << qint32(page.PageWidth) << qint32(page.PageHeight)
        << qint32(page.Orientation);
}

PageSettings readPage(QDataStream &in)
{
    qint32 v[7] = {};
    for (qint32 &value : v)
        in >> value;
    const PageSettings page{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    // After a short read the values mean nothing, so the limits are not applied to them; readBody
    // tests the stream's status once it has the picture count and raises the error there.
    if (in.status() == QDataStream::Ok) {
        if (const QString outside = DocumentLimits::Check(page); !outside.isEmpty())
            raiseInvalid(outside);
    }
    return page;
}

// A QTextDocument looks up pictures among its own resources, so each part gets the whole table.
// Null stands for an optional part the container does not have.
void addImages(QTextDocument *document, const QHash<QString, QByteArray> &images)
{
    if (!document)
        return;
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        document->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
}

// Reads a count, then an id and a section for each input field. The count is tested before the
// loop, and the budget is the one the earlier sections have already drawn on.
void readEmbedded(QDataStream &in, bool utf16, LayoutBudget &budget, DocumentContent &content)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(DocumentLimits::MaxEmbeddedObjects))
        raiseInvalid(u"the input fields are damaged"_s);
    for (quint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        in >> id;
        // Ids run from 1 to MaxFieldId and occur once; without the duplicate test a second section
        // would silently replace the first.
        if (in.status() != QDataStream::Ok || id < 1 || id > DocumentLimits::MaxFieldId
            || content.Embedded.count(id))
            raiseInvalid(u"an input field is damaged"_s);
        content.Embedded[id] = readSection(in, utf16, budget);
    }
}

void readFrames(QDataStream &in, bool utf16, LayoutBudget &budget, DocumentContent &content)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(DocumentLimits::MaxTextFrames))
        raiseInvalid(u"the text frames are damaged"_s);
    for (quint32 i = 0; i < count; ++i) {
        // Ten numbers in the order save writes them: the id, then left, top, width, height, border
        // width and the distances left, top, right and bottom.
        qint32 v[10] = {};
        for (qint32 &value : v)
            in >> value;
        StoredTextFrame frame;
        frame.Id = v[0];
        frame.Geometry = TextFrameGeometry{v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
        // The linear search per frame stays cheap because MaxTextFrames bounds the count.
        const bool idTaken = std::any_of(content.Frames.cbegin(),
                                         content.Frames.cend(),
                                         [&](const StoredTextFrame &f) { return f.Id == frame.Id; });
        if (in.status() != QDataStream::Ok || frame.Id < 1 || frame.Id > DocumentLimits::MaxFieldId
            || idTaken || !DocumentLimits::Check(frame.Geometry).isEmpty())
            raiseInvalid(u"a text frame is damaged"_s);
        // A frame costs one cell at the text's level, like a frame in the text.
        Nesting nesting(budget);
        // enter returns the reason for a refusal, so an empty string means the frame still fits
        // the budget.
        if (!nesting.enter(1, /*isTable*/ false).isEmpty())
            raiseInvalid(u"its tables hold too many cells"_s);
        frame.Content = readSection(in, utf16, budget);
        content.Frames.push_back(std::move(frame));
    }
}

// Each style is a name, a character format and a paragraph format, in this order. The formats are
// read as plain QTextFormat and carry their own type, so a swapped or foreign one is noticed
// before the conversion below.
void readStyles(QDataStream &in, bool utf16, DocumentContent &content)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(DocumentLimits::MaxStyles))
        raiseInvalid(u"the styles are damaged"_s);
    for (quint32 i = 0; i < count; ++i) {
        TextStyle style;
        style.Name = readText(in, utf16);
        const QTextFormat characters = readStoredFormat(in);
        const QTextFormat paragraph = readStoredFormat(in);
        // save cuts names to MaxStyleName characters, so a longer one cannot come from it.
        if (style.Name.isEmpty() || style.Name.size() > MaxStyleName
            || !characters.isCharFormat() || !paragraph.isBlockFormat())
            raiseInvalid(u"a style is damaged"_s);
        style.Characters = characters.toCharFormat();
        style.Paragraph = paragraph.toBlockFormat();
        content.Styles.append(style);
    }
}

// Behind the styles, so that a reader that knows no distances stops before them.
void writeDistances(QDataStream &out, const HeaderFooterDistances &distances)
{
    // The clamp gives the range readDistances accepts, so a distance of -5 is stored as 0. The
    // order, with each first-page distance behind its normal one, is the same in both functions.
    for (const int twips :
         {distances.Header, distances.FirstHeader, distances.Footer, distances.FirstFooter})
        out << qint32(std::clamp(twips, 0, DocumentLimits::MaxPageTwips));
}

HeaderFooterDistances readDistances(QDataStream &in)
{
    HeaderFooterDistances distances;
    for (int *twips :
         {&distances.Header, &distances.FirstHeader, &distances.Footer, &distances.FirstFooter}) {
        qint32 value = 0;
        in >> value;
        if (in.status() != QDataStream::Ok || value < 0 || value > DocumentLimits::MaxPageTwips)
            raiseInvalid(u"the header and footer distances are damaged"_s);
        *twips = value;
    }
    return distances;
}

// The part of a container behind its header (and, from version 2 on, behind the body's
// length and compression).
DocumentContent readBody(const QByteArray &body, bool utf16, bool withExtraParts)
{
    // The buffer and the stream live as long as this function; the sections are read one after
    // another from the same position, so a part that took too few or too many bytes would shift
    // all that follow.
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    prepare(in);

    DocumentContent content;
    content.Page = readPage(in);
    quint8 hasColor = 0;
    // The colour is stored even when the flag is 0, so it has to be read in any case to keep the
    // position right.
    qint32 color = 0;
    in >> hasColor >> color;
    if (hasColor)
        content.PageColor = color;
    quint32 imageCount = 0;
    in >> imageCount;
    // A picture takes more than one byte (its two length fields alone take eight), so a count
    // above the bytes left cannot be true and is refused before the loop.
    if (in.status() != QDataStream::Ok || imageCount > quint32(buffer.bytesAvailable()))
        raiseInvalid(u"the picture table is damaged"_s);
    for (quint32 i = 0; i < imageCount; ++i) {
        // Picture names are streamed as QString whatever the format tag says; the utf16 flag does
        // not apply to them.
        QString name;
        QByteArray image;
        in >> name >> image;
        if (in.status() != QDataStream::Ok)
            raiseInvalid(u"a picture is damaged"_s);
        // Should a name occur twice, the later picture replaces the earlier one.
        content.Images.insert(name, image);
    }

    // One budget runs through the body, the optional parts, the input fields and the text frames,
    // as it does in save. A budget per section would let many sections together exceed what one
    // may hold.
    LayoutBudget budget;
    content.Body = readSection(in, utf16, budget);
    // The order must match the one in save. Version 1 has only the first two, so the first-page
    // parts go behind them.
    std::vector<std::unique_ptr<QTextDocument> *> optionalParts{&content.Header, &content.Footer};
    if (withExtraParts) {
        optionalParts.push_back(&content.FirstHeader);
        optionalParts.push_back(&content.FirstFooter);
    }
    for (auto *part : optionalParts) {
        // A presence byte stands before each optional part. With 0 no section follows and the
        // pointer stays null; any other value counts as present.
        quint8 present = 0;
        in >> present;
        if (in.status() != QDataStream::Ok)
            raiseInvalid(u"it ends early"_s);
        if (present)
            *part = readSection(in, utf16, budget);
    }
    if (withExtraParts) {
        readEmbedded(in, utf16, budget, content);
        readFrames(in, utf16, budget, content);
        readStyles(in, utf16, content);
        if (in.status() != QDataStream::Ok)
            raiseInvalid(u"it ends early"_s);
        // Documents saved before the distances were kept end here and get the standard ones.
        if (!in.atEnd())
            content.Distances = readDistances(in);
    }
    // Pictures are handed out last, when all the documents that may show them exist.
    std::vector<QTextDocument *> parts{content.Body.get(),
                                       content.Header.get(),
                                       content.Footer.get(),
                                       content.FirstHeader.get(),
                                       content.FirstFooter.get()};
    for (const auto &[id, part] : content.Embedded)
        parts.push_back(part.get());
    for (const StoredTextFrame &frame : content.Frames)
        parts.push_back(frame.Content.get());
    for (QTextDocument *part : parts)
        addImages(part, content.Images);
    return content;
}

} // namespace

// Requiring the full eight header bytes lets callers read the version and tag at bytes 4 to 7
// without a length test of their own. Version and body are not judged here.
bool DocumentContainer::isContainer(const QByteArray &bytes)
{
    return bytes.size() >= HeaderSize && std::equal(Magic, Magic + 4, bytes.constData());
}

int DocumentContainer::formatTag(const QByteArray &bytes)
{
    if (!isContainer(bytes))
        return 0;
    // Low byte first, as prepare makes save write it: 0x2C 0x01 gives 44 + 256 = 300. The casts
    // keep bytes from 0x80 up from turning negative where char is signed.
    return quint8(bytes[6]) | (quint8(bytes[7]) << 8);
}

// Works in three steps: the sections go to a buffer of their own, then the body is put together
// from page settings, pictures and that buffer, then header and payload. The sections come first
// because only writing them shows which pictures are used, while the picture table stands before
// them in the body.
QByteArray DocumentContainer::save(const DocumentParts &content,
                                   int formatTag,
                                   Compression compression)
{
    const bool utf16 = storesUtf16(formatTag);
    QSet<QString> imageNames;
    QByteArray sections;
    {
        QDataStream out(&sections, QIODevice::WriteOnly);
        prepare(out);
        LayoutBudget budget;
        const auto writeSection = [&](const QTextDocument &part) {
            Container::writeSection(out, part, utf16, budget, imageNames);
        };
        const auto writeOptional = [&](const QTextDocument *part) {
            out << quint8(part ? 1 : 0);
            if (part)
                writeSection(*part);
        };
        // The body is the one part that must exist; it has no presence byte and is dereferenced
        // without a test.
        writeSection(*content.Body);
        for (const QTextDocument *part :
             {content.Header, content.Footer, content.FirstHeader, content.FirstFooter})
            writeOptional(part);
        // Refused rather than cut short, since leaving out input fields would lose text of the
        // user. readEmbedded applies the same limit.
        if (content.Embedded.size() > size_t(DocumentLimits::MaxEmbeddedObjects))
            raiseTooLarge(u"it embeds too many input fields"_s);
        out << quint32(content.Embedded.size());
        for (const auto &[id, part] : content.Embedded) {
            out << qint32(std::clamp(id, 1, DocumentLimits::MaxFieldId));
            writeSection(*part);
        }
        if (content.Frames.size() > DocumentLimits::MaxTextFrames)
            raiseTooLarge(u"it holds too many text frames"_s);
        out << quint32(content.Frames.size());
        for (const DocumentParts::Frame &frame : content.Frames) {
            const TextFrameGeometry g = DocumentLimits::Clamped(frame.Geometry);
            out << qint32(std::clamp(frame.Id, 1, DocumentLimits::MaxFieldId)) << qint32(g.Left)
                << qint32(g.Top) << qint32(g.Width) << qint32(g.Height) << qint32(g.BorderWidth)
                << qint32(g.DistanceLeft) << qint32(g.DistanceTop) << qint32(g.DistanceRight)
                << qint32(g.DistanceBottom);
            // The frame itself is charged to the budget before its content, as in readFrames.
            if (!Nesting(budget).enter(1, /*isTable*/ false).isEmpty())
                raiseTooLarge(u"its tables hold too many cells"_s);
            writeSection(*frame.Content);
        }
        // Unlike input fields and frames, styles beyond the limit are left out without an error.
        const QList<TextStyle> styles = content.Styles.mid(0, DocumentLimits::MaxStyles);
        out << quint32(styles.size());
        for (const TextStyle &style : styles) {
            // Clamp works in place, so it gets copies and the caller's styles stay unchanged.
            QTextFormat characters = style.Characters;
            QTextFormat paragraph = style.Paragraph;
            DocumentLimits::Clamp(characters);
            DocumentLimits::Clamp(paragraph);
            writeText(out, style.Name.left(MaxStyleName), utf16);
            out << characters << paragraph;
        }
        writeDistances(out, content.Distances);
    }

    QByteArray body;
    body.reserve(sections.size() + 1024);
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        prepare(out);
        writePage(out, content.Page);
        out << quint8(content.PageColor ? 1 : 0) << qint32(content.PageColor.value_or(0));
        // Sorted, so that saving the same document twice gives the same bytes.
        QStringList names;
        for (const QString &name : std::as_const(imageNames)) {
            // A name the sections mention but the content has no picture for is left out, and so
            // is a picture no section shows.
            if (content.Images.contains(name))
                names.append(name);
        }
        names.sort();
        out << quint32(names.size());
        for (const QString &name : std::as_const(names))
            out << name << content.Images.value(name);
        // Raw, without a length in front: readBody goes on reading the sections with the same
        // stream, right behind the last picture.
        out.writeRawData(sections.constData(), int(sections.size()));
    }
    // Tested before the compression, because Inflate refuses a larger claimed size. The limit also
    // keeps the length within the 32 bits of the header field.
    if (body.size() > DocumentCompression::MaxBodyBytes)
        raiseTooLarge(u"it is larger than %1 MB"_s.arg(DocumentCompression::MaxBodyBytes >> 20));

    const QByteArray payload
            = compression == Compression::Stored
                      ? body
                      : DocumentCompression::Deflate(body,
                                                     compression == Compression::Deflate
                                                             ? DocumentCompression::Dictionary::None
                                                             : DocumentCompression::Dictionary::Body);
    QByteArray bytes;
    // The 5 bytes are the compression byte and the 32-bit body length.
    bytes.reserve(payload.size() + HeaderSize + 5);
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    out.writeRawData(Magic, 4);
    // Gives the version at bytes 4 and 5, the tag at 6 and 7, the compression at 8 and the length
    // at 9 to 12, so the payload starts at 13. The length is that of the uncompressed body.
    // packedOf and repacked rely on these offsets.
    out << Version << quint16(formatTag) << quint8(compression) << quint32(body.size());
    out.writeRawData(payload.constData(), int(payload.size()));
    return bytes;
}

namespace {

// The text in the dictionary pays off only while the body's text lies within deflate's reach
// of it; a larger body keeps its compression, which also bounds the cost of a save.
constexpr qint64 MaxPrimedBody = 256 * 1024;

// The compressed part of a container of version 2 or later.
struct Packed
{
    // The byte as stored, which may be a number outside the Compression enum.
    quint8 compression = 0;
    // The length the body claims to have once uncompressed; inflatedBody tests it.
    quint32 bodySize = 0;
    QByteArray payload;
};

// Splits a container without judging its content. Nothing comes back for bytes that are no
// container, have fewer than 13 bytes, or carry a version below 2 or above the current one.
std::optional<Packed> packedOf(const QByteArray &bytes)
{
    if (!DocumentContainer::isContainer(bytes) || bytes.size() < HeaderSize + 5)
        return std::nullopt;
    const quint16 version = quint8(bytes[4]) | (quint8(bytes[5]) << 8);
    if (version < 2 || version > DocumentContainer::Version)
        return std::nullopt;
    Packed packed;
    packed.compression = quint8(bytes[HeaderSize]);
    // Copied instead of read through a pointer, because the number starts at byte 9 and need not
    // be aligned.
    std::memcpy(&packed.bodySize, bytes.constData() + HeaderSize + 1, sizeof packed.bodySize);
    packed.bodySize = qFromLittleEndian(packed.bodySize);
    packed.payload = bytes.mid(HeaderSize + 5);
    return packed;
}

// Exchanges only the payload and its compression byte. The eight header bytes stay, so the format
// tag still tells how the run texts are encoded, and bodySize must still be the uncompressed
// length.
QByteArray repacked(const QByteArray &bytes,
                    DocumentContainer::Compression compression,
                    quint32 bodySize,
                    const QByteArray &payload)
{
    QByteArray result = bytes.left(HeaderSize);
    result.reserve(HeaderSize + 5 + payload.size());
    result.append(char(compression));
    const quint32 size = qToLittleEndian(bodySize);
    result.append(reinterpret_cast<const char *>(&size), sizeof size);
    result.append(payload);
    return result;
}

// The text as the body of a container with this format tag holds its runs' texts.
QByteArray encodedAsIn(const QByteArray &bytes, const QString &text)
{
    // "Hi" becomes the bytes 48 69 in UTF-8 and 48 00 69 00 in UTF-16. The dictionary helps only
    // if it holds the same bytes as the body, and compressed and withoutText must both build it
    // this way, or the body cannot be inflated again.
    if (!storesUtf16(DocumentContainer::formatTag(bytes)))
        return text.toUtf8();
    QByteArray encoded(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), encoded.data());
    return encoded;
}

// encodedText matters for DeflateWithText alone; for the other kinds callers pass an empty array.
// Nothing comes back for a body that is damaged, has the wrong length or names an unknown
// compression.
std::optional<QByteArray> inflatedBody(const Packed &packed, const QByteArray &encodedText)
{
    using DocumentCompression::Dictionary;
    switch (DocumentContainer::Compression(packed.compression)) {
    case DocumentContainer::Compression::Stored:
        if (packed.payload.size() != qsizetype(packed.bodySize))
            return std::nullopt;
        return packed.payload;
    case DocumentContainer::Compression::Deflate:
        return DocumentCompression::Inflate(packed.payload, packed.bodySize, Dictionary::None);
    case DocumentContainer::Compression::DeflateWithDictionary:
        return DocumentCompression::Inflate(packed.payload, packed.bodySize, Dictionary::Body);
    case DocumentContainer::Compression::DeflateWithText:
        return DocumentCompression::Inflate(packed.payload,
                                            packed.bodySize,
                                            DocumentCompression::BodyAndTextDictionary(encodedText));
    }
    // Reached by numbers outside the enum: the cast from the stored byte is valid for them, but no
    // case matches.
    return std::nullopt;
}

} // namespace

// False as well for version 1 containers and for bytes that are no container, as packedOf returns
// nothing for them.
bool DocumentContainer::needsText(const QByteArray &bytes)
{
    const std::optional<Packed> packed = packedOf(bytes);
    return packed && packed->compression == quint8(Compression::DeflateWithText);
}

QByteArray DocumentContainer::compressed(const QByteArray &bytes, const QString &text)
{
    const std::optional<Packed> packed = packedOf(bytes);
    if (!packed || packed->compression == quint8(Compression::DeflateWithText))
        return bytes;
    // The limit is inclusive: a body of 262144 bytes still gets the text. A stored body of 300 KiB
    // falls back to the body dictionary, and one already deflated is returned as it is.
    const bool withText = !text.isEmpty() && packed->bodySize <= MaxPrimedBody;
    if (!withText && packed->compression != quint8(Compression::Stored))
        return bytes;
    // No text is needed here, since containers compressed with theirs have been returned above.
    const std::optional<QByteArray> body = inflatedBody(*packed, {});
    // A body that cannot be unpacked is passed on unchanged, so the damage is reported by load and
    // not while storing.
    if (!body)
        return bytes;
    if (!withText)
        return repacked(bytes,
                        Compression::DeflateWithDictionary,
                        packed->bodySize,
                        DocumentCompression::Deflate(*body, DocumentCompression::Dictionary::Body));
    const QByteArray dictionary
            = DocumentCompression::BodyAndTextDictionary(encodedAsIn(bytes, text));
    return repacked(bytes,
                    Compression::DeflateWithText,
                    packed->bodySize,
                    DocumentCompression::Deflate(*body, dictionary));
}

// The step between a stored document and load, which refuses bytes that need their text. The body
// is left uncompressed in the result, so load only has to compare its length.
QByteArray DocumentContainer::withoutText(const QByteArray &bytes, const QString &text)
{
    if (!needsText(bytes))
        return bytes;
    // needsText has just succeeded on the same bytes, so packedOf returns a value here.
    const Packed packed = *packedOf(bytes);
    const std::optional<QByteArray> body = inflatedBody(packed, encodedAsIn(bytes, text));
    if (!body)
        raiseInvalid(u"its compressed content is damaged or does not fit its plain text"_s);
    return repacked(bytes, Compression::Stored, packed.bodySize, *body);
}

// Goes from the outside in: magic, version, compression, length, and only then the content. An
// exception at any stage leaves the caller without a document, as the content is returned only
// when complete.
DocumentContent DocumentContainer::load(const QByteArray &bytes)
{
    if (!isContainer(bytes))
        raiseInvalid(u"it is no text document"_s);
    const quint16 version = quint8(bytes[4]) | (quint8(bytes[5]) << 8);
    // Tested before anything behind the header is read, since the layout of a later version is
    // unknown here.
    if (version > Version) {
        throw ComError(TextControlError::NewerDocument,
                       u"The document was saved by a newer program version (format %1) and "
                       "cannot be read."_s.arg(version),
                       u"TextControl"_s);
    }
    const bool utf16 = storesUtf16(formatTag(bytes));
    // Before version 2 the body follows the eight header bytes directly, without compression byte
    // or length.
    if (version < 2)
        return readBody(bytes.mid(HeaderSize), utf16, /*withExtraParts*/ false);

    // The body's length comes first: nothing is inflated beyond it.
    const std::optional<Packed> packed = packedOf(bytes);
    // Magic and version have passed by now, so the one reason left for an empty result is a
    // container shorter than 13 bytes.
    if (!packed)
        raiseInvalid(u"it ends early"_s);
    // Has to come before inflatedBody, which would otherwise try an empty text and report plain
    // damage instead of the missing text.
    if (packed->compression == quint8(Compression::DeflateWithText))
        raiseInvalid(u"it was stored with its plain text, which is missing or no longer the same"_s);
    if (packed->compression > quint8(Compression::DeflateWithText))
        raiseInvalid(u"it is compressed in an unknown way"_s);
    const std::optional<QByteArray> body = inflatedBody(*packed, {});
    // A stored body can fail only by its length, so it gets a message of its own.
    if (!body)
        raiseInvalid(packed->compression == quint8(Compression::Stored)
                             ? u"its length is wrong"_s
                             : u"its compressed content is damaged"_s);
    return readBody(*body, utf16, /*withExtraParts*/ true);
}

} // namespace qx::platform
