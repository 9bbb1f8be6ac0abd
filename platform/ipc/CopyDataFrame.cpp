/*
 * Packs a message into a 12-byte header plus data, and unpacks it again from a buffer that fills
 * piece by piece.
 */
#include "CopyDataFrame.h"

#include <platform/runtime/Assert.h>

#include <QtEndian>

namespace qx::platform::ipc {

namespace {
// keep-in-sync: copy-data-frame
constexpr char Magic[4] = {'Q', 'X', 'C', 'D'};
constexpr quint8 Version = 1;
// Magic at offset 0, version at 4, flags at 5, dwData at 6 and the data length at 10, numbers in
// big-endian order.
constexpr int HeaderSize = 4 + 1 + 1 + 4 + 2;
constexpr quint8 FlagActivate = 1;
} // namespace

QByteArray EncodeCopyData(const CopyData &message)
{
    QByteArray data = message.data;
    // The length field has 16 bits: a size of 65536 would be announced as 0.
    QX_ASSERT(data.size() <= MaxCopyDataBytes, data.truncate(MaxCopyDataBytes));
    QByteArray frame(HeaderSize, '\0');
    char *p = frame.data();
    memcpy(p, Magic, 4);
    p[4] = char(Version);
    p[5] = char(message.activate ? FlagActivate : 0);
    qToBigEndian<quint32>(message.dwData, p + 6);
    qToBigEndian<quint16>(quint16(data.size()), p + 10);
    return frame + data;
}

DecodeStatus DecodeCopyData(QByteArray &buffer, CopyData &message)
{
    // Compares as much of the magic and version as has arrived, so a foreign sender is rejected at
    // its first wrong byte instead of after a full header.
    const int known = int(qMin<qsizetype>(buffer.size(), 5));
    if (memcmp(buffer.constData(), Magic, size_t(qMin(known, 4))) != 0
        || (known == 5 && quint8(buffer.at(4)) != Version))
        return DecodeStatus::Malformed;
    if (buffer.size() < HeaderSize)
        return DecodeStatus::Incomplete;
    const char *p = buffer.constData();
    const int length = qFromBigEndian<quint16>(p + 10);
    if (buffer.size() < HeaderSize + length)
        return DecodeStatus::Incomplete;
    message.activate = (quint8(p[5]) & FlagActivate) != 0;
    message.dwData = qFromBigEndian<quint32>(p + 6);
    message.data = buffer.mid(HeaderSize, length);
    // Bytes of a following frame stay in the buffer for the next call. An Incomplete result leaves
    // both buffer and message unchanged.
    buffer.remove(0, HeaderSize + length);
    return DecodeStatus::Complete;
}

} // namespace qx::platform::ipc
