/*
 * Cuts the search text into tokens and sorts them into the terms, groups and hit words of one
 * ParsedQuery. Parse prepares the text, then repeats one cycle: nextToken reads a token from the
 * front of the WorkingText, Reader::take files it in the result, and restFrom drops what was read.
 * Blanks inside phrases have to be masked before the text is cut at blanks, and take unmasks them
 * in each word. A failure ends the loop at once and leaves in the result what was read until then.
 */
#include "QueryParser.h"

#include <platform/runtime/VBDates.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::QueryParser {

namespace {

// Stands for a blank inside a phrase while the text is cut at blanks.
constexpr QChar PhraseBlank(16);
// What a date term that is no date searches for instead: text that no memo holds in practice.
const QString NoDateText = u"_/@\\-"_s;

// Only blanks: tabs and other white space are ordinary characters of the language.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString joinOperators(QString text)
{
    // Each pass takes one blank after its operator: "a + b" becomes "a +b", so that the operator
    // starts the token it applies to.
    for (const char16_t *pair : {u"= ", u"+ ", u"- ", u"~ ", u"> ", u"< "}) {
        const QString from = QString::fromUtf16(pair);
        text.replace(from, from.left(1));
    }
    return text;
}

bool hasSearchableCharacter(const QString &text)
{
    // The operators and the double quote are absent from this list, so a text like "+ ~" counts as
    // nothing to search.
    static const QString searchable
            = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890#{}%§$&€![]()ß/\\ÄÖÜ_:;,.@"_s;
    const QString upper = text.toUpper();
    for (const QChar c : upper) {
        if (searchable.contains(c))
            return true;
    }
    return false;
}

QString protectPhraseBlanks(QString text)
{
    bool inside = false;
    for (QChar &c : text) {
        if (c == u'"')
            inside = !inside;
        else if (inside && c == u' ')
            c = PhraseBlank;
    }
    return text;
}

// The working text, read with the 1-based positions its rules are written in.
class WorkingText
{
public:
    explicit WorkingText(QString text)
        : m_text(std::move(text))
    {}

    QChar at(qsizetype pos) const
    {
        return pos >= 1 && pos <= m_text.size() ? m_text.at(pos - 1) : QChar();
    }
    // The first c at or after pos; 0 for none.
    qsizetype find(QChar c, qsizetype from) const
    {
        const qsizetype i = m_text.indexOf(c, from - 1);
        return i < 0 ? 0 : i + 1;
    }
    QString mid(qsizetype pos, qsizetype length = -1) const { return m_text.mid(pos - 1, length); }
    bool hasBlank() const { return m_text.contains(u' '); }
    // Continues with the text from pos on (none left for 0).
    void restFrom(qsizetype pos) { m_text = pos > 0 ? m_text.mid(pos - 1) : QString(); }

private:
    QString m_text;
};

struct Token
{
    QString text;
    qsizetype end = 0;
    bool unclosed = false;
};

// A phrase or group: the text between its marks; operator forms keep two blanks in front.
Token enclosed(const WorkingText &w, QChar close, bool withOperator, const QString &wrapOpen)
{
    Token t;
    const qsizetype first = withOperator ? 4 : 3;
    const qsizetype closing = w.find(close, withOperator ? 5 : 3);
    if (closing == 0) {
        t.unclosed = true;
        return t;
    }
    const QString inner = w.mid(first, closing - first);
    // The two blanks stand where the leading blank and the operator were, since take cuts two
    // characters off operator tokens.
    t.text = (withOperator ? u"  "_s : QString()) + wrapOpen + inner
             + (wrapOpen.isEmpty() ? QString() : QString(close));
    t.end = closing + 1;
    return t;
}

Token nextToken(const WorkingText &w)
{
    const QChar c1 = w.at(2), c2 = w.at(3);
    if (c1 == u'"')
        return enclosed(w, u'"', false, {});
    if (c2 == u'"')
        return enclosed(w, u'"', true, {});
    if (c1 == u'{')
        return enclosed(w, u'}', false, u"{"_s);
    if (c2 == u'{')
        return enclosed(w, u'}', true, u"{"_s);
    Token t;
    // The text reaches from the leading blank through the blank that ends the token, while the
    // rest begins at that closing blank, which then leads the next token. For " ab cd " the text
    // is " ab ", end is 4 and the rest is " cd ". The search for end starts at 2, so that a double
    // blank gives up one blank at a time.
    const qsizetype blank = w.find(u' ', 3);
    t.text = blank ? w.mid(1, blank) : QString();
    t.end = w.find(u' ', 2);
    return t;
}

// What the first character of a token makes of it.
struct Operator
{
    enum class Cut { Nothing, Date, WholeToken, AfterOperator };
    Cut cut = Cut::AfterOperator;
    bool negated = false;
    bool beginsAlternative = false;
    bool highlight = false;
    QChar comparison;
};

Operator operatorOf(QChar c1)
{
    using Cut = Operator::Cut;
    switch (c1.unicode()) {
    case u'+':
        return {Cut::AfterOperator, false, false, true, {}};
    case u'=':
        return {Cut::Date, false, false, true, u'='};
    case u'>':
        return {Cut::Date, false, false, false, u'>'};
    case u'<':
        return {Cut::Date, false, false, false, u'<'};
    case u'-':
        return {Cut::AfterOperator, true, false, false, {}};
    case u'~':
        return {Cut::AfterOperator, false, true, true, {}};
    case u' ':
    case 0:
        return {Cut::Nothing, false, false, false, {}};
    case u'{':
        return {Cut::AfterOperator, false, false, false, {}};
    default:
        return {Cut::WholeToken, false, false, true, {}};
    }
}

class Reader
{
public:
    Reader(ParsedQuery &result, QueryDate::DateOrder order)
        : m_result(result)
        , m_order(order)
    {}

    void take(QChar c1, Token token)
    {
        Operator op = operatorOf(c1);
        QString dateText;
        std::optional<QDate> date;
        if (op.cut == Operator::Cut::Date) {
            dateText = trimBlanks(token.text.mid(2));
            // The brackets only choose the created date, so "[31.12.2019]" is parsed without them;
            // dateText keeps them for the test below and for the hit word.
            date = QueryDate::ParseDate(QString(dateText).remove(u'[').remove(u']'), m_order);
            if (!date) {
                // A failed date becomes a plain word condition, highlighted like one, instead of
                // dropping out of the query and widening its hits.
                op = {Operator::Cut::AfterOperator, false, false, true, {}};
                token.text = NoDateText;
            }
        }
        switch (op.cut) {
        case Operator::Cut::Nothing:
            return;
        case Operator::Cut::Date: {
            QueryTerm term;
            term.kind = QueryTerm::Kind::Date;
            term.createdDate = dateText.contains(u'[');
            term.comparison = op.comparison;
            term.dayNumber = platform::vb::OleDayNumber(*date);
            addTerm(term, op);
            if (op.highlight)
                addHitWord(dateText);
            return;
        }
        case Operator::Cut::WholeToken:
        case Operator::Cut::AfterOperator:
            break;
        }
        if (token.text.startsWith(u'{') && token.text.endsWith(u'}')) {
            addGroup(token.text);
            return;
        }
        QueryTerm term;
        const qsizetype cut = op.cut == Operator::Cut::WholeToken ? 0 : 2;
        // PhraseBlank turns back only after trimming, so blanks at the edges of a phrase survive:
        // " a" in quotes keeps its blank.
        term.word = trimBlanks(token.text.mid(cut)).replace(PhraseBlank, u' ');
        term.negated = op.negated;
        addTerm(term, op);
        if (op.highlight)
            addHitWord(term.word);
    }

private:
    void addTerm(QueryTerm term, const Operator &op)
    {
        // A leading "~" has no earlier alternative to part from; groups read before it do not
        // count as one.
        term.beginsAlternative = op.beginsAlternative && !m_result.terms.isEmpty();
        m_result.terms.append(term);
    }

    void addGroup(const QString &token)
    {
        const QString code = token.mid(1, 2).toUpper();
        static const QString known = u"KCDTO"_s;
        // The size test guards the at() calls, as "{}" leaves a code of one character. An unknown
        // code drops the group without a failure.
        if (code.size() != 2 || code.at(1) != u':' || !known.contains(code.at(0)))
            return;
        // The code sits at the front, so trimming affects only the end: "{k: a }" gives kind K and
        // value " a".
        const QString inside = trimBlanks(token.mid(1, token.size() - 2));
        m_result.groups.append({code.at(0), inside.mid(2)});
    }

    void addHitWord(const QString &text)
    {
        // A lone "%" is a term but no word to highlight. The duplicate test is case-sensitive, so
        // "Ab" and "ab" both stay.
        if (text != u"%"_s && !m_result.hitWords.contains(text))
            m_result.hitWords.append(text);
    }

    ParsedQuery &m_result;
    QueryDate::DateOrder m_order;
};

} // namespace

ParsedQuery Parse(const QString &searchText, QueryDate::DateOrder dateOrder)
{
    ParsedQuery result;
    const QString normalised = joinOperators(searchText);
    if (!hasSearchableCharacter(normalised)) {
        result.failure = Failure::NothingToSearch;
        return result;
    }
    // Set before the cutting starts, so that queries failing as Incomplete or TokenLimit carry it
    // too, while NothingToSearch leaves it null.
    result.historyText = normalised;

    // Apostrophes stay apostrophes: every value reaches the database bound, never as SQL text.
    // A typed "|" stands for an apostrophe.
    const QString framed = u" "_s + trimBlanks(QString(normalised).replace(u'|', u'\'')) + u" "_s;
    WorkingText w(protectPhraseBlanks(framed));
    Reader reader(result, dateOrder);
    int tokens = 0;
    while (w.hasBlank()) {
        const QChar c1 = w.at(2);
        const Token token = nextToken(w);
        ++tokens;
        if (tokens > TokenLimit) {
            result.failure = Failure::TokenLimit;
            return result;
        }
        if (token.unclosed) {
            result.failure = Failure::Incomplete;
            return result;
        }
        reader.take(c1, token);
        if (c1.isNull())
            break;
        // The end is either 0 or at least 2, so each round shortens the text and the loop
        // finishes.
        w.restFrom(token.end);
    }
    return result;
}

} // namespace qx::QueryParser
