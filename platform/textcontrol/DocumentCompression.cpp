/*
 * Packs a body with zlib and unpacks it into a buffer of exactly the size the caller expects. That
 * size has to be kept beside the packed bytes, as Inflate takes it from its caller. Inflate weighs
 * it against the packed size before allocating and returns nothing on a mismatch, while a failing
 * Deflate ends the program.
 */
#include "DocumentCompression.h"

#include <zlib.h>

#include <limits>

namespace qx::platform::DocumentCompression {

namespace {

// The smallest deflate stream: a zlib header, an empty final block and the checksum.
constexpr qint64 MinStreamBytes = 8;

} // namespace

QByteArray Deflate(const QByteArray &plain)
{
    uLongf bound = compressBound(uLong(plain.size()));
    QByteArray compressed(qsizetype(bound), Qt::Uninitialized);
    const int result = compress2(reinterpret_cast<Bytef *>(compressed.data()),
                                 &bound,
                                 reinterpret_cast<const Bytef *>(plain.constData()),
                                 uLong(plain.size()),
                                 Z_DEFAULT_COMPRESSION);
    // compressBound is sufficient by zlib's contract, and memory failures end Qt anyway.
    if (result != Z_OK)
        qFatal("DocumentCompression: deflate failed (%d)", result);
    // compress2 has replaced the bound by the real length.
    compressed.resize(qsizetype(bound));
    return compressed;
}

std::optional<QByteArray> Inflate(const QByteArray &compressed, qint64 expectedSize)
{
    const qint64 packed = compressed.size();
    // Eight packed bytes may claim at most 8 * 1040 + 1024 = 9344 bytes; above 16 MiB the 64-fold
    // limit applies too, so 32 MiB need at least 512 KiB packed.
    if (expectedSize < 0 || expectedSize > MaxBodyBytes || packed < MinStreamBytes
        || packed > std::numeric_limits<uInt>::max() || expectedSize > MaxRatio * packed + 1024
        || (expectedSize > MaxCheapBytes && expectedSize > MaxLargeRatio * packed))
        return std::nullopt;
    QByteArray plain(qsizetype(expectedSize), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef *>(plain.data());
    stream.avail_out = uInt(expectedSize);
    const int result = inflate(&stream, Z_FINISH);
    // Output space left over means a shorter body than claimed; input left over means bytes behind
    // the stream.
    const bool complete = result == Z_STREAM_END && stream.avail_out == 0
                          && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete)
        return std::nullopt;
    return plain;
}

} // namespace qx::platform::DocumentCompression
