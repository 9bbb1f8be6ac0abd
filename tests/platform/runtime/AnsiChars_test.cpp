/*
 * Checks Chr and Asc as inverses over Windows-1252, and how each treats input outside that code
 * page.
 */
#include <platform/runtime/AnsiChars.h>
#include <platform/runtime/ComError.h>

#include <support/QtGtest.h>

using namespace qx::platform;

TEST(AnsiChars, ChrAndAscFollowWindows1252)
{
    // Codes 128 to 159 are where Windows-1252 departs from Latin-1: 128 is the euro sign. 129 has
    // no character there and maps to U+0081 both ways.
    const struct
    {
        int code;
        char16_t ch;
    } cases[] = {{65, u'A'},
                 {0, u'\0'},
                 {128, u'€'},
                 {150, u'–'},
                 {159, u'Ÿ'},
                 {129, 0x81},
                 {160, 0xA0},
                 {252, u'ü'},
                 {255, u'ÿ'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Chr(c.code), QChar(c.ch));
        EXPECT_EQ(Asc(QChar(c.ch)), c.code);
    }
}

TEST(AnsiChars, OutOfRangeCodesRaiseAndMissingCharactersGiveQuestionMark)
{
    EXPECT_THROW(Chr(256), qx::Error);
    EXPECT_THROW(Chr(-1), qx::Error);
    // 63 is the question mark's code.
    EXPECT_EQ(Asc(QChar(u'Ж')), 63);
    EXPECT_EQ(Asc(QChar(char16_t(0x80))), 63); // the C1 control, not the euro sign
}
