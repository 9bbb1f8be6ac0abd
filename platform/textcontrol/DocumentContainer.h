// The text control's own document format: a versioned binary container of a DocumentContent.
#pragma once

#include "DocumentContent.h"

#include <QByteArray>
#include <QList>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace qx::platform {

// Layout: the magic "QXTD", a 16-bit container version and the 16-bit format tag that the
// document was saved under; from version 2 on a compression byte (0 stored, 1 zlib deflate,
// 2 deflate with the body dictionary of DocumentCompression, 3 deflate with that and the
// document's own text) and the 32-bit length of the body, then the body, compressed or not.
// The body is a QDataStream (Qt 6.4) with page settings, page colour, pictures and the body,
// header and footer sections; version 2 adds the first-page header and footer, the texts of embedded
// input fields, the text frames and the styles. A section holds the document's default font,
// the formats its runs use (each once), its lists and its frame tree: blocks with their runs,
// tables with their cells, and nested frames. Every format property survives, so fields,
// table ids and object ids written as custom properties come back as they were. Version 1
// containers (uncompressed, without the version 2 parts) still load.
//
// The tag tells the reader how run texts are encoded: tag 8 stores UTF-16 (the "Unicode"
// storage format), every other tag UTF-8. Because it is stored, a document saved under one
// storage format loads under the other.
class DocumentContainer final
{
public:
    static constexpr quint16 Version = 2;
    // keep-in-sync: body-compression. Stored numbers.
    // DeflateWithText primes deflate with the body dictionary and the document's own text: a
    // memo keeps that text beside its document as its plain-text copy, so the document then
    // takes little more than its formats. Such bytes read only together with that text.
    enum class Compression : quint8 {
        Stored = 0,
        Deflate = 1,
        DeflateWithDictionary = 2,
        DeflateWithText = 3
    };

    static bool isContainer(const QByteArray &bytes);
    // The tag a container was saved with; 0 when bytes are no container.
    static int formatTag(const QByteArray &bytes);

    // Throws ComError (TextControlError::DocumentTooLarge) for a document the reader would
    // refuse.
    static QByteArray save(const DocumentParts &parts,
                           int formatTag,
                           Compression compression = Compression::DeflateWithDictionary);
    // Throws ComError (TextControlError::InvalidDocument, NewerDocument) for bytes it cannot
    // read, a damaged or over-long compressed body among them; nothing is half-loaded then.
    static DocumentContent load(const QByteArray &bytes);

    // Whether bytes are compressed with their text (load refuses them alone).
    static bool needsText(const QByteArray &bytes);
    // bytes compressed as a database stores them: with text as well when there is one and the
    // body is small enough for it to pay (the result then reads back with exactly this text,
    // or not at all), otherwise a stored body with the body dictionary alone. Bytes of any
    // other kind, and bytes compressed already that are not to get the text, as they are.
    static QByteArray compressed(const QByteArray &bytes, const QString &text = {});
    // Bytes compressed with their text as a container that reads alone (its body stored);
    // bytes of any other kind as they are. Throws ComError (TextControlError::InvalidDocument)
    // when text is not the one they were compressed with, or they are damaged.
    static QByteArray withoutText(const QByteArray &bytes, const QString &text);

    // Why the document would be refused by save() once the addition is made at the cursor;
    // empty when it still fits. parts are all its texts (body, header, footer, input fields,
    // text frames), textFrames the number of its text frames. The same rules as save(), so
    // that an edit checked here can always be stored; it walks the document only when the
    // addition brings tables, frames or input fields.
    static QString refusal(const QList<const QTextDocument *> &parts,
                           int textFrames,
                           const QTextCursor &at,
                           const DocumentAddition &addition);
};

} // namespace qx::platform
