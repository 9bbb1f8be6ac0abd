/*
 * Runs tables of inputs through the Visual Basic style conversions and compares each result with
 * the value Basic gives. CLng and CInt answer with an empty optional where the input is no number
 * or out of range, whereas Val takes what it can read and gives 0 for the rest.
 */
#include <platform/runtime/VBConvert.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::vb;

TEST(VBConvert, CLngRoundsHalvesToEvenAndRejectsWhatIsNoNumber)
{
    // A half goes to the even neighbour: 12.5 gives 12, 13.5 gives 14. 2147483648 is one more than
    // a qint32 holds and so has no result.
    const struct
    {
        QVariant in;
        std::optional<qint32> out;
    } cases[] = {
            {12.5, 12},
            {13.5, 14},
            {-2.5, -2},
            {-3.5, -4},
            {u"12.5"_s, 12},
            {u" 42 "_s, 42},
            {u"abc"_s, {}},
            {u""_s, {}},
            {u"&HFF"_s, 255},
            {u"&HFFFF"_s, -1},
            {true, -1},
            {false, 0},
            {2147483647.0, 2147483647},
            {2147483648.0, {}},
            {QVariant(), {}},
            {u"1e3"_s, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        EXPECT_EQ(CLng(c.in), c.out);
    }
}

TEST(VBConvert, CIntHasTheSixteenBitRange)
{
    // The range counts after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768 and
    // does not.
    EXPECT_EQ(CInt(32767.4), qint16(32767));
    EXPECT_EQ(CInt(32767.5), std::nullopt);
    EXPECT_EQ(CInt(-32768), qint16(-32768));
}

TEST(VBConvert, ValReadsTheLeadingNumberOnly)
{
    // Blanks inside a number are skipped. &hffff is read as a signed 16 bit value, -1; a closing &
    // makes it 32 bits wide, 65535.
    const struct
    {
        QString in;
        double out;
    } cases[] = {
            {u"12abc"_s, 12},
            {u" 1 2 3"_s, 123},
            {u"-3.75kg"_s, -3.75},
            {u"abc"_s, 0},
            {u""_s, 0},
            {u"1,5"_s, 1},
            {u"&H10"_s, 16},
            {u"&O17"_s, 15},
            {u"2e3x"_s, 2000},
            {u"2e"_s, 2},
            {u".5"_s, 0.5},
            {u"+7"_s, 7},
            {u"&hffff"_s, -1},
            {u"&hffff&"_s, 65535},
            {u"&h8000"_s, -32768},
            {u"&hffffffff"_s, -1},
            {u"&h8000000f&"_s, -2147483633},
            {u"&h10000"_s, 65536},
            {u"&O177777"_s, -1},
            {u"&O177777&"_s, 65535},
            {u" 2\t5\n5"_s, 255},
            {u"1d3"_s, 1000},
            {u"-1.5D-1"_s, -0.15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_DOUBLE_EQ(Val(c.in), c.out);
    }
}

TEST(VBConvert, CStrWritesBooleansAndNumbersAsTheProgramShowsThem)
{
    EXPECT_EQ(CStr(true), u"True"_s);
    EXPECT_EQ(CStr(false), u"False"_s);
    EXPECT_EQ(CStr(12.0), u"12"_s);
    // The double sum is 0.30000000000000004; the text drops that tail.
    EXPECT_EQ(CStr(0.1 + 0.2), u"0.3"_s);
    EXPECT_EQ(CStr(-1.5), u"-1.5"_s);
    EXPECT_EQ(CStr(u"Müller"_s), u"Müller"_s);
}
