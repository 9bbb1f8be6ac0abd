#include "UnicodeLike.h"

#include <QList>
#include <QString>

#include <sqlite3.h>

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

QString valueText(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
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
    if (argc == 3) {
        const QList<uint> e = valueText(argv[2]).toUcs4();
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = char32_t(e.front());
    }
    // like(X, Y) implements "Y LIKE X": the pattern comes first.
    sqlite3_result_int(context, unicodeLike(valueText(argv[0]), valueText(argv[1]), escape) ? 1 : 0);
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

int registerUnicodeLike(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    return rc;
}

} // namespace qx::platform::ado
