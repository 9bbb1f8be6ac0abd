/*
 * Checks the scrambler, which turns a text into another of equal length and back, steered by a
 * shift and nine key values. Test texts are built from Windows-1252 codes, so expected results can
 * be written as plain numbers. The tests pin known results, send the codes through Encrypt and
 * Decrypt with the same set, and then probe the edges: code 0, characters outside the code page,
 * clamped parameters, the longest text and arithmetic errors.
 */
#include <database/GlobalScrambler.h>
#include <platform/runtime/ComError.h>

#include <support/QtGtest.h>

#include <array>

using namespace Qt::Literals::StringLiterals;
using qx::Global::Decrypt;
using qx::Global::Encrypt;
using qx::Global::ScramblerParameters;

namespace {

// Windows-1252 codes as text: the scrambler works on these codes.
QString codesText(const QList<int> &codes)
{
    // Holds the characters for codes 0x80 to 0x9F, where Windows-1252 differs from Unicode. Code
    // 0x80 takes entry 0, the euro sign U+20AC, while 0xC4 lies outside the range and simply
    // becomes U+00C4.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
                                      0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
                                      0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D,
                                      0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
                                      0x0153, 0x009D, 0x017E, 0x0178};
    QString s;
    for (int c : codes)
        s += c >= 0x80 && c < 0xA0 ? QChar(high[c - 0x80]) : QChar(char16_t(c));
    return s;
}

QString fromCodes(std::initializer_list<int> codes)
{
    return codesText(QList<int>(codes));
}

// Read when a test runs, not at load time: the parameter sets come from the settings.
std::array<ScramblerParameters, 2> parameterSets()
{
    // The order matters: tests use index 0 as the password set and index 1 as the configuration
    // set.
    return {qx::Global::PasswordParameterSet(), qx::Global::ConfigParameterSet()};
}

TEST(Scrambler, KnownVectorsOfBothParameterSets)
{
    const auto sets = parameterSets();
    // Eight plain letters and four codes above 127 go in, and twelve codes must come out.
    const QString text = u"Quillbox"_s + fromCodes({0xC4, 0xD6, 0xDC, 0x80});
    EXPECT_EQ(Encrypt(text, sets[0]),
              fromCodes({12, 91, 193, 4, 119, 230, 126, 1, 215, 100, 245, 21}));
    EXPECT_EQ(Encrypt(text, sets[1]),
              fromCodes({23, 139, 125, 177, 38, 211, 128, 9, 254, 157, 95, 167}));
}

TEST(Scrambler, EveryCodeFromOneTo255ComesBack)
{
    const auto sets = parameterSets();
    // Code 0 is left out because it does not survive the round trip; the next test covers it.
    QList<int> codes;
    for (int c = 1; c <= 255; ++c)
        codes.append(c);
    const QString all = codesText(codes);
    for (const auto &set : sets) {
        const QString scrambled = Encrypt(all, set);
        EXPECT_EQ(scrambled.size(), all.size());
        EXPECT_FALSE(scrambled.contains(QChar(u'\0')));
        EXPECT_NE(scrambled, all);
        EXPECT_EQ(Decrypt(scrambled, set), all);
    }
    EXPECT_EQ(Encrypt(QString(), sets[0]), QString());
}

TEST(Scrambler, CodeZeroComesBackAs255AndMissingCharactersAsQuestionMarks)
{
    const auto sets = parameterSets();
    for (const auto &set : sets) {
        EXPECT_EQ(Decrypt(Encrypt(fromCodes({0, 65}), set), set), fromCodes({255, 65}));
        // The arrow has no Windows-1252 code, so it is lost for good and a question mark comes
        // back.
        EXPECT_EQ(Decrypt(Encrypt(u"a→b"_s, set), set), u"a?b"_s);
    }
}

TEST(Scrambler, ShiftAndKeyValuesAreClamped)
{
    const QString text = u"Kennwort 1234"_s;
    const qint16 k[9] = {4, 68, 29, 98, 57, 64, 71, 30, 45};
    // Varies the shift, the first and the seventh key value. The shift is held to 1 to 255, so 0
    // and -40 act as 1 and 300 acts as 255; a first key value of 0 acts as 1, a seventh of 150 as
    // 100.
    auto enc = [&](qint16 shift, qint16 k0, qint16 k6) {
        return Encrypt(text, shift, k0, k[1], k[2], k[3], k[4], k[5], k6, k[7], k[8]);
    };
    EXPECT_EQ(enc(0, 4, 71), enc(1, 4, 71));
    EXPECT_EQ(enc(-40, 4, 71), enc(1, 4, 71));
    EXPECT_EQ(enc(300, 4, 71), enc(255, 4, 71));
    EXPECT_EQ(enc(186, 0, 71), enc(186, 1, 71));
    EXPECT_EQ(enc(186, 4, 150), enc(186, 4, 100));
}

TEST(Scrambler, EqualBeginningsGiveEqualBeginnings)
{
    const auto sets = parameterSets();
    for (const auto &set : sets) {
        const QString abc = Encrypt(u"abc"_s, set);
        const QString abd = Encrypt(u"abd"_s, set);
        // A position's result does not depend on the characters after it, so texts that differ in
        // the third character still share two scrambled ones.
        EXPECT_EQ(abc.left(2), abd.left(2));
        EXPECT_NE(abc[2], abd[2]);
    }
}

// keep-in-sync: scrambler-defaults
TEST(Scrambler, DefaultSetsHoldOverTheLongestText)
{
    const auto sets = parameterSets();
    // This is the greatest accepted length; one character more raises error 6.
    const QString longest(32766, u'x');
    for (const auto &set : sets)
        EXPECT_EQ(Decrypt(Encrypt(longest, set), set), longest);
    try {
        Encrypt(QString(32767, u'x'), sets[0]);
        FAIL() << "a text of 32767 characters was scrambled";
    } catch (const qx::platform::ComError &e) {
        EXPECT_EQ(e.Number, 6);
    }
}

TEST(Scrambler, ArithmeticFailuresRaiseTheRuntimeErrors)
{
    // A set whose shift formula leaves 16 bits, and one whose shift drops below 1.
    const struct
    {
        ScramblerParameters set;
        int number;
    } cases[] = {{{244, {38, 8, 1, 3, 99, 85, 97, 50, 59}}, 6},
                 {{70, {91, 96, 92, 34, 5, 43, 28, 73, 22}}, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        try {
            Encrypt(QString(200, u'A'), c.set);
            // ADD_FAILURE, unlike FAIL, does not return, so the second set is still tried after
            // the first one fails.
            ADD_FAILURE() << "no error";
        } catch (const qx::platform::ComError &e) {
            EXPECT_EQ(e.Number, c.number);
        }
    }
}

} // namespace
