/*
 * Converts texts to Windows-1252 bytes and back, whole and by single character. What the code page
 * lacks becomes a question mark, so only texts made of its characters survive the round trip.
 */
#include <platform/runtime/Win1252.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

TEST(Win1252, TextsRoundTripAndMissingCharactersBecomeQuestionMarks)
{
    const QString text = u"Müller's €5 – „Zitat“ ß"_s;
    const QByteArray bytes = ToWin1252(text);
    // The literal is split after \x80, because the 5 would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(bytes,
              QByteArray("M\xFCller's \x80"
                         "5 \x96 \x84Zitat\x93 \xDF"));
    EXPECT_EQ(FromWin1252(bytes), text);
    EXPECT_EQ(ToWin1252(u"日本 ok"_s), QByteArray("?? ok"));
}

TEST(Win1252, CodesOfTheUpperHalf)
{
    // 0x81 has no character in the code page and maps to the control character of the same number.
    const struct
    {
        int code;
        char16_t unicode;
    } cases[] = {{0x80, 0x20AC},
                 {0x9F, 0x0178},
                 {0xA0, 0x00A0},
                 {0xFF, 0x00FF},
                 {0x81, 0x0081},
                 {0x41, u'A'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Win1252Char(c.code), QChar(c.unicode));
        EXPECT_EQ(Win1252Code(QChar(c.unicode)), c.code);
    }
    EXPECT_EQ(Win1252Code(QChar(0x0100)), int('?'));
}
