#include "UnicodeLike.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace qx::platform::ado {

namespace {

struct Token
{
    enum Kind { Literal, AnyOne, AnyRun } kind;
    char32_t c;
};

std::vector<Token> tokenize(const QList<uint> &pattern, std::optional<char32_t> escape)
{
    std::vector<Token> tokens;
    tokens.reserve(size_t(pattern.size()));
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (escape && c == *escape && i + 1 < pattern.size())
            tokens.push_back({Token::Literal, char32_t(pattern[++i])});
        else if (c == U'%')
            tokens.push_back({Token::AnyRun, 0});
        else if (c == U'_')
            tokens.push_back({Token::AnyOne, 0});
        else
            tokens.push_back({Token::Literal, c});
    }
    return tokens;
}

// Greedy match with one back-track point: the last "%" seen, as glob matchers do.
bool match(const std::vector<Token> &pattern, const QList<uint> &text)
{
    size_t p = 0, t = 0;
    size_t starP = size_t(-1), starT = 0;
    const size_t n = size_t(text.size());
    while (t < n) {
        if (p < pattern.size() && pattern[p].kind == Token::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size()
                   && (pattern[p].kind == Token::AnyOne
                       || pattern[p].c == char32_t(text[qsizetype(t)]))) {
            ++p;
            ++t;
        } else if (starP != size_t(-1)) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == Token::AnyRun)
        ++p;
    return p == pattern.size();
}

bool isAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; n > 0; ++p, --n) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    }
    return true;
}

inline unsigned char lowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Where a character stands next in either letter case, from a position on; each case is looked
// up with memchr once it has been passed, so a whole text costs two scans at most.
class NextOfEitherCase
{
public:
    NextOfEitherCase(QByteArrayView text, unsigned char c)
        : m_text(text)
        , m_lower(lowerAscii(c))
        , m_upper(m_lower >= 'a' && m_lower <= 'z' ? m_lower - ('a' - 'A') : m_lower)
    {}

    qsizetype from(qsizetype pos)
    {
        if (m_atLower < pos)
            m_atLower = find(m_lower, pos);
        if (m_atUpper < pos)
            m_atUpper = m_upper == m_lower ? m_atLower : find(m_upper, pos);
        return std::min(m_atLower, m_atUpper);
    }

private:
    qsizetype find(unsigned char c, qsizetype pos) const
    {
        const void *hit = std::memchr(m_text.data() + pos, c, size_t(m_text.size() - pos));
        return hit ? static_cast<const char *>(hit) - m_text.data() : m_text.size();
    }

    QByteArrayView m_text;
    unsigned char m_lower, m_upper;
    qsizetype m_atLower = -1, m_atUpper = -1;
};

// The matcher above on ASCII bytes, folding A-Z. A "%" followed by a literal goes straight to
// the next place where that literal stands: most searches are "%word%" over long texts.
bool asciiMatch(QByteArrayView pattern, QByteArrayView text, int escape)
{
    const auto *p = reinterpret_cast<const unsigned char *>(pattern.data());
    const auto *t = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype pn = pattern.size(), tn = text.size();
    qsizetype pi = 0, ti = 0, starP = -1, starT = 0;
    std::optional<NextOfEitherCase> afterStar;
    auto isEscape = [&](qsizetype i) {
        return escape >= 0 && lowerAscii(p[i]) == escape && i + 1 < pn;
    };
    while (ti < tn) {
        if (pi < pn && p[pi] == '%' && !isEscape(pi)) {
            if (starP != pi) {
                const qsizetype literal = pi + 1;
                afterStar.reset();
                if (literal < pn && p[literal] != '%' && p[literal] != '_')
                    afterStar.emplace(text, isEscape(literal) ? p[literal + 1] : p[literal]);
            }
            starP = pi++;
            starT = afterStar ? afterStar->from(ti) : ti;
            ti = starT;
            continue;
        }
        if (pi < pn) {
            const bool escaped = isEscape(pi);
            const unsigned char c = escaped ? p[pi + 1] : p[pi];
            if ((!escaped && c == '_') || lowerAscii(c) == lowerAscii(t[ti])) {
                pi += escaped ? 2 : 1;
                ++ti;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        ti = starT + 1;
    }
    while (pi < pn && p[pi] == '%' && !isEscape(pi))
        ++pi;
    return pi == pn;
}

// "%literal%" without wildcards inside (every search word): the places where the literal's
// first character stands, each compared on the spot.
using Literal = QVarLengthArray<char, 128>; // no allocation per row for search words

std::optional<Literal> containedLiteral(QByteArrayView pattern, int escape)
{
    if (pattern.size() < 2 || pattern.front() != '%' || pattern.back() != '%')
        return std::nullopt;
    Literal literal;
    for (qsizetype i = 1; i < pattern.size() - 1; ++i) {
        const unsigned char c = pattern[i];
        if (escape >= 0 && lowerAscii(c) == escape && i + 1 < pattern.size() - 1)
            literal.append(char(lowerAscii(uchar(pattern[++i]))));
        else if (c == '%' || c == '_' || (escape >= 0 && lowerAscii(c) == escape))
            return std::nullopt;
        else
            literal.append(char(lowerAscii(c)));
    }
    return literal;
}

bool containsFolded(QByteArrayView text, const Literal &literal)
{
    if (literal.isEmpty())
        return true;
    const auto *t = reinterpret_cast<const unsigned char *>(text.data());
    const auto *l = reinterpret_cast<const unsigned char *>(literal.data());
    const qsizetype m = literal.size(), last = text.size() - m;
    NextOfEitherCase first(text, l[0]);
    for (qsizetype pos = first.from(0); pos <= last; pos = first.from(pos + 1)) {
        qsizetype i = 1;
        while (i < m && lowerAscii(t[pos + i]) == l[i])
            ++i;
        if (i == m)
            return true;
    }
    return false;
}

// The only characters outside ASCII that fold into ASCII letters: the Kelvin sign (k) and the
// long s (s).
bool foldsIntoAscii(const Literal &literal, QByteArrayView text)
{
    return (literal.contains('k') && text.contains(QByteArrayView("\xE2\x84\xAA")))
           || (literal.contains('s') && text.contains(QByteArrayView("\xC5\xBF")));
}

QByteArrayView valueBytes(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QByteArrayView(text, sqlite3_value_bytes(v));
}

QString valueText(sqlite3_value *v)
{
    return QString::fromUtf8(valueBytes(v));
}

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    std::optional<char32_t> escape;
    if (const QByteArrayView e = argc == 3 ? valueBytes(argv[2]) : QByteArrayView();
        e.size() == 1 && uchar(e.front()) < 0x80) {
        // The usual ESCAPE '\' is read without decoding: it comes with every row.
        escape = char32_t(e.front());
    } else if (argc == 3) {
        const QList<uint> e = valueText(argv[2]).toUcs4();
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = char32_t(e.front());
    }
    // like(X, Y) implements "Y LIKE X": the pattern comes first.
    sqlite3_result_int(context, utf8Like(valueBytes(argv[0]), valueBytes(argv[1]), escape) ? 1 : 0);
}

} // namespace

bool unicodeLike(QStringView pattern, QStringView text, std::optional<char32_t> escape)
{
    const QList<uint> p = pattern.toString().toCaseFolded().toUcs4();
    const QList<uint> t = text.toString().toCaseFolded().toUcs4();
    if (escape)
        escape = char32_t(
                QString::fromUcs4(&*escape, 1).toCaseFolded().toUcs4().value(0, uint(*escape)));
    return match(tokenize(p, escape), t);
}

bool utf8Like(QByteArrayView pattern, QByteArrayView text, std::optional<char32_t> escape)
{
    if ((!escape || *escape < 0x80) && isAscii(pattern)) {
        const int folded = escape ? int(lowerAscii(uchar(*escape))) : -1;
        const bool asciiText = isAscii(text);
        if (const std::optional<Literal> literal = containedLiteral(pattern, folded)) {
            // An ASCII literal is found on the bytes of any UTF-8 text (no byte of another
            // character equals one of its bytes), unless a character there folds into it.
            if (asciiText || !foldsIntoAscii(*literal, text))
                return containsFolded(text, *literal);
        } else if (asciiText) {
            return asciiMatch(pattern, text, folded);
        }
    }
    return unicodeLike(QString::fromUtf8(pattern), QString::fromUtf8(text), escape);
}

int registerUnicodeLike(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    return rc;
}

} // namespace qx::platform::ado
