// The compression of a stored text document's body: zlib's deflate, read back with a hard bound.
#pragma once

#include <QByteArray>

#include <optional>

namespace qx::platform::DocumentCompression {

// Deflate can shrink data by at most about 1032 to 1; a stream that claims more is damaged.
inline constexpr qint64 MaxRatio = 1040;
// Up to this size a body may shrink as far as deflate goes; a larger one must keep at least a
// 64th of its size, as text, tables and pictures do. A decompression bomb, made to exhaust
// memory, gets no more than this out of a short stream.
inline constexpr qint64 MaxCheapBytes = qint64(16) << 20;
inline constexpr qint64 MaxLargeRatio = 64;
// No document of the editor comes near this; a claimed size above it is refused unread.
inline constexpr qint64 MaxBodyBytes = qint64(256) << 20;

// Whether packedBytes of deflate can hold expandedBytes within the bounds above: what a stream
// claims is judged before anything is inflated.
bool Plausible(qint64 packedBytes, qint64 expandedBytes);

// Deflate primed with what every stored body holds (page settings, the default font, the
// formats of plain text): a short memo then takes little more than its words.
enum class Dictionary { None, Body };

QByteArray Deflate(const QByteArray &plain, Dictionary dictionary = Dictionary::None);

// The dictionary of a body primed with the document's own text as well: the body dictionary
// followed by the head of text, as much as lets the body's first text still reach back to it.
QByteArray BodyAndTextDictionary(const QByteArray &text);
// The same two with a dictionary of the caller's.
QByteArray Deflate(const QByteArray &plain, const QByteArray &dictionary);
std::optional<QByteArray> Inflate(const QByteArray &compressed,
                                  qint64 expectedSize,
                                  const QByteArray &dictionary);

// The bytes that compressed inflates to, when they are exactly expectedSize bytes and the
// stream is complete and undamaged; nothing otherwise. Never allocates more than
// expectedSize, and refuses an expectedSize outside the bounds above.
std::optional<QByteArray> Inflate(const QByteArray &compressed,
                                  qint64 expectedSize,
                                  Dictionary dictionary = Dictionary::None);

} // namespace qx::platform::DocumentCompression
