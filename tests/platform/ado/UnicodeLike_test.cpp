#include <platform/ado/UnicodeLike.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ado::unicodeLike;
using qx::platform::ado::utf8Like;

namespace {

// Both entries, the one on UTF-8 bytes (which matches ASCII on its own) and the folding one.
bool likeBoth(const QString &pattern, const QString &text, std::optional<char32_t> escape = {})
{
    const bool folded = unicodeLike(pattern, text, escape);
    EXPECT_EQ(utf8Like(pattern.toUtf8(), text.toUtf8(), escape), folded)
            << (pattern + u" ~ "_s + text).toStdString();
    return folded;
}

} // namespace

TEST(UnicodeLike, MatchesWildcardsIgnoringCaseOfEveryLetter)
{
    const struct
    {
        QString pattern, text;
        bool match;
    } cases[] = {
            {u"%müller%"_s, u"Herr MÜLLER aus Köln"_s, true},
            {u"ÉTÉ"_s, u"été"_s, true},
            {u"a_c"_s, u"aßc"_s, true},
            {u"a_c"_s, u"abbc"_s, false},
            {u"%"_s, u""_s, true},
            {u"_"_s, u""_s, false},
            {u"%a%b%"_s, u"xxAyyBzz"_s, true},
            {u"%a%b"_s, u"xxAyyBzz"_s, false},
            {u"Straße"_s, u"STRASSE"_s, false}, // simple folding: ß is no "ss"
            {u"abc"_s, u"abcd"_s, false},
            {u"%Apple%"_s, u"bake the aPPLE pie"_s, true},
            {u"%apple%"_s, u"bake the appl"_s, false},
            {u"%aab%"_s, u"aaab"_s, true},
            {u"%a_c%"_s, u"xxabxaXcyy"_s, true},
            {u"%%pie"_s, u"apple pie"_s, true},
            {u"%pie%"_s, u""_s, false},
            {u"%ö%"_s, u"plain ascii"_s, false},
            {u"%o%"_s, u"Ökonomie"_s, true},
            {u"%mueller%"_s, u"Jane Müller, Herr MUELLER"_s, true},
            {u"%ller%"_s, u"Jane Müller"_s, true},
            {u"%kelvin%"_s, u"\u212Aelvin scale"_s, true}, // the Kelvin sign folds to k
            {u"%kiss%"_s, u"Ki\u017Fs"_s, true},           // as the long s folds to s
            {u"%mu_ller%"_s, u"Herr Mü ller"_s, false},
            {u"%m_ller%"_s, u"Herr Müller"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.pattern + u" ~ "_s + c.text).toStdString());
        EXPECT_EQ(likeBoth(c.pattern, c.text), c.match);
    }
}

TEST(UnicodeLike, EscapedWildcardsMatchThemselves)
{
    EXPECT_TRUE(likeBoth(u"100\\%"_s, u"100%"_s, U'\\'));
    EXPECT_FALSE(likeBoth(u"100\\%"_s, u"1000"_s, U'\\'));
    EXPECT_TRUE(likeBoth(u"a\\_b"_s, u"A_B"_s, U'\\'));
    EXPECT_FALSE(likeBoth(u"a\\_b"_s, u"axb"_s, U'\\'));
    EXPECT_TRUE(likeBoth(u"%\\%%"_s, u"100% sure"_s, U'\\'));
    EXPECT_FALSE(likeBoth(u"%\\%%"_s, u"1000 items"_s, U'\\'));
    EXPECT_TRUE(likeBoth(u"%c:\\\\t%"_s, u"path C:\\temp"_s, U'\\'));
    EXPECT_TRUE(likeBoth(u"ab\\"_s, u"ab\\"_s, U'\\')); // a trailing escape stands for itself
}

// Every short pattern over a small alphabet of letters and wildcards against every short text:
// the byte matchers for ASCII patterns and the folding matcher always agree.
TEST(UnicodeLike, AsciiMatcherAgreesWithTheFoldingOne)
{
    auto all = [](const QString &letters, int maxLength) {
        QStringList out{QString()};
        QStringList level{QString()};
        for (int n = 1; n <= maxLength; ++n) {
            QStringList next;
            for (const QString &s : level)
                for (const QChar c : letters)
                    next << s + c;
            out << next;
            level = next;
        }
        return out;
    };
    const QStringList patterns = all(u"aK%_\\"_s, 4);
    // Umlauts and the Kelvin sign, which folds to an ASCII letter, among the text characters.
    const QStringList texts = all(u"akü\u212A_\\"_s, 3);
    for (const QString &p : patterns) {
        for (const QString &t : texts) {
            likeBoth(p, t);
            likeBoth(p, t, U'\\');
        }
    }
}
