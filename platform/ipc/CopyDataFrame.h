// One copy-data message as it travels over a channel: the number that says what it is, up to
// 65,535 bytes of data framed by their length, and whether the receiving window should come to
// the front.
#pragma once

#include <QByteArray>

namespace qx::platform::ipc {

// What the frame's 16-bit length field can announce: longer data is never sent nor accepted.
inline constexpr int MaxCopyDataBytes = 65535;

struct CopyData
{
    quint32 dwData = 0;
    QByteArray data;
    bool activate = false; // restore the window when minimised and bring it to the front
};

// The frame for message; data over MaxCopyDataBytes is the caller's error (QX_ASSERT).
QByteArray EncodeCopyData(const CopyData &message);

enum class DecodeStatus { Incomplete, Complete, Malformed };

// Takes one frame off the front of buffer into message. A frame that is not ours is Malformed:
// the receiver drops the connection.
DecodeStatus DecodeCopyData(QByteArray &buffer, CopyData &message);

// The receiver's receipt, sent as soon as the whole frame is in and before the message is acted
// on: the sender waits for nothing more, whatever the receiver asks its user meanwhile.
inline constexpr char CopyDataReceived = 'A';

} // namespace qx::platform::ipc
