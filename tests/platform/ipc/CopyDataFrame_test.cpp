/*
 * Checks the byte format that carries one message: a number, its data and an activation flag.
 * Frames are built with EncodeCopyData, cut short or altered byte by byte, and given to
 * DecodeCopyData, whose status tells a whole frame from one that needs more bytes and from one
 * that can't become valid.
 */
#include <platform/ipc/CopyDataFrame.h>

#include <support/QtGtest.h>

using namespace qx::platform::ipc;

TEST(CopyDataFrame, RoundTripsNumberDataAndActivation)
{
    const struct
    {
        quint32 dwData;
        QByteArray data;
        bool activate;
    } cases[] = {
            {3, "C:/Daten/Notes.qxr", false},
            {5, QByteArray(), true},
            {0xFFFFFFFFu, QByteArray(255, 'x'), false},
            {3, QByteArray(MaxCopyDataBytes, 'y'), true},
            {3, QByteArray("a\0b", 3), true},
    };
    for (const auto &c : cases) {
        QByteArray buffer = EncodeCopyData({c.dwData, c.data, c.activate});
        CopyData decoded;
        ASSERT_EQ(DecodeCopyData(buffer, decoded), DecodeStatus::Complete);
        EXPECT_EQ(decoded.dwData, c.dwData);
        EXPECT_EQ(decoded.data, c.data);
        EXPECT_EQ(decoded.activate, c.activate);
        // Decoding takes the frame out of the buffer, so a reader can go on with whatever follows
        // it.
        EXPECT_TRUE(buffer.isEmpty());
    }
}

TEST(CopyDataFrame, PartialFramesWaitForTheRest)
{
    const QByteArray frame = EncodeCopyData({3, "L|/x.qxr|{GUID}", false});
    // Every length from 0 to one byte short is tried, so the empty buffer counts as incomplete
    // too.
    for (int cut = 0; cut < frame.size(); ++cut) {
        QByteArray buffer = frame.left(cut);
        CopyData decoded;
        EXPECT_EQ(DecodeCopyData(buffer, decoded), DecodeStatus::Incomplete) << cut;
    }
}

TEST(CopyDataFrame, AFrameAnnouncingMoreThanItCarriesIsNeverComplete)
{
    QByteArray overstated = EncodeCopyData({3, QByteArray(10, 'x'), false});
    // Bytes 10 and 11 are the low end of the length, higher byte first: 0x010A is 256 + 10 = 266,
    // while only 10 bytes follow.
    overstated[10] = char(0x01); // announces 266 bytes
    overstated[11] = char(0x0A);
    CopyData decoded;
    EXPECT_EQ(DecodeCopyData(overstated, decoded), DecodeStatus::Incomplete);
    EXPECT_TRUE(decoded.data.isEmpty());
}

TEST(CopyDataFrame, ForeignFramesAreMalformed)
{
    QByteArray foreign("GET / HTTP/1.1\r\n");
    QByteArray badVersion = EncodeCopyData({3, "x", false});
    // Byte 4 holds the format version; the rest of the frame stays valid.
    badVersion[4] = char(9);
    for (QByteArray *buffer : {&foreign, &badVersion}) {
        CopyData decoded;
        EXPECT_EQ(DecodeCopyData(*buffer, decoded), DecodeStatus::Malformed);
    }
}
