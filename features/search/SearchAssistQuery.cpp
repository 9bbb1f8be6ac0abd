/*
 * Edits the text of a search query for a dialog, with functions that hold no state between calls.
 * ReadTokens hands out the text of each special field together with its tag, the token as written;
 * the caller keeps that tag and passes it to ChangeField, which finds the old token by it and
 * updates it. A typed date goes through CheckDate before AddDate, and Tidy trims the finished
 * text.
 */
#include "SearchAssistQuery.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::SearchAssistQuery {

namespace {

// The token kinds in the order a "}" closes them: the special fields, then keywords.
constexpr std::array<char16_t, 5> TokenKinds{u'D', u'C', u'T', u'O', u'K'};
// The keyword kind has to stay last, as fields and tags have only four entries, indexed by the
// positions before it.
constexpr int KeywordKind = 4;

QString emptyToken(QChar letter)
{
    return u'{' + letter + u":}"_s;
}

QString removedAll(QString text, const QString &part)
{
    return part.isEmpty() ? text : text.remove(part, Qt::CaseInsensitive);
}

// "dd.mm.yy" read as a day of this century; invalid when it is none.
QDate dateOf(const QString &text)
{
    // Both callers use only the validity, so the assumed century does not reach the query:
    // 31.12.95 is tested as 2095.
    return QDate::fromString(text.left(6) + u"20"_s + text.mid(6, 2), u"dd.MM.yyyy"_s);
}

} // namespace

Tokens ReadTokens(const QString &query)
{
    Tokens tokens;
    std::array<qsizetype, TokenKinds.size()> start{}; // -1: not open
    start.fill(-1);
    for (qsizetype i = 0; i < query.size(); ++i) {
        if (query.at(i) == u'{') {
            for (size_t k = 0; k < TokenKinds.size(); ++k) {
                if (query.mid(i, 3) == u'{' + QChar(TokenKinds[k]) + u':')
                    start[k] = i + 3;
            }
        } else if (query.at(i) == u'}') {
            for (size_t k = 0; k < TokenKinds.size(); ++k) {
                // The order of kinds decides, not the nesting: in "{K:a {D:b}" the brace closes D
                // with "b" and leaves K open for a later "}".
                if (start[k] < 0)
                    continue;
                const QString text = query.mid(start[k], i - start[k]);
                start[k] = -1;
                if (int(k) == KeywordKind) {
                    tokens.keywords.append(text);
                } else {
                    tokens.fields[k] = text;
                    tokens.tags[k] = u'{' + QChar(TokenKinds[k]) + u':' + text + u'}';
                }
                break;
            }
        }
    }
    return tokens;
}

QString ChangeField(const QString &query, QChar letter, const QString &text, QString &tag)
{
    const QString value = text.trimmed();
    QString changed = query;
    if (!value.isEmpty()) {
        const QString token = u'{' + letter + u':' + value + u'}';
        if (!tag.isEmpty())
            changed.replace(tag, token, Qt::CaseInsensitive);
        else
            changed = (changed + u' ' + token).trimmed();
        tag = token;
        return changed;
    }
    // Without an old token nothing of the query goes (not every blank).
    const QString none = emptyToken(letter);
    // The token goes with its leading blank first, then bare for one at the start. The other way
    // round, "x {D:a} y" would keep two blanks, and the parser counts the extra one as a token.
    if (!tag.isEmpty())
        changed = removedAll(changed, u' ' + tag);
    changed = removedAll(changed, u' ' + none);
    changed = removedAll(changed, tag);
    changed = removedAll(changed, none);
    tag.clear();
    return changed.trimmed();
}

QString ToggleToken(const QString &query, const QString &token, bool add)
{
    if (add)
        return query.contains(token) ? query : (query + u' ' + token).trimmed();
    QString changed = query.trimmed();
    // "x {K:a} y" shrinks to "x y"; the lines after this catch a token at the end, at the start or
    // standing alone.
    changed.replace(u' ' + token + u' ', u" "_s);
    changed.remove(u' ' + token);
    changed.remove(token + u' ');
    changed.remove(token);
    return changed.trimmed();
}

QString AddWord(const QString &query, int option, const QString &word)
{
    QString w = word.trimmed();
    w.remove(u'"');
    if (w.isEmpty())
        return {};
    if (w.contains(u' '))
        w = u'"' + w + u'"';
    return query.trimmed() + u' ' + QString::fromUtf16(SearchOptions[option].op) + w;
}

// The swap relies on the fixed places of the eight-character text: 31.12.19 becomes 12.31.19 for
// month-first reading, and =[12.31.19] as a creation date.
QString AddDate(const QString &query, int option, const QString &date, QueryDate::DateOrder order)
{
    QString d = date.trimmed();
    if (QString(d).remove(u'.').remove(u'_').isEmpty())
        return {};
    // The field is day first; the query's dates are read in the regional order.
    if (order == QueryDate::DateOrder::MonthDayYear && d.size() == 8)
        d = d.mid(3, 2) + u'.' + d.left(2) + d.mid(5);
    if (SearchOptions[option].createdDate)
        d = u'[' + d + u']';
    return query.trimmed() + u' ' + QString::fromUtf16(SearchOptions[option].op) + d;
}

QString CheckDate(const QString &maskText, const QDate &today)
{
    QString text = maskText;
    if (QString(text).remove(u'.').remove(u'_').isEmpty())
        return {};
    // Only a wholly missing year is filled in: 05.03.__ gets today's two digits, while 05.03.2_
    // fails the test below.
    if (!text.left(5).contains(u'_') && text.right(2) == u"__")
        text = text.left(text.size() - 2) + today.toString(u"yy"_s);
    const bool valid = text.size() == 8 && text.mid(3, 2).toInt() <= 12 && !text.contains(u'_')
                       && dateOf(text).isValid();
    return valid ? text : QString();
}

bool IsCompleteDate(const QString &maskText)
{
    return maskText.size() == 8 && !maskText.contains(u'_') && maskText.mid(3, 2).toInt() <= 12
           && dateOf(maskText).isValid();
}

QString Tidy(const QString &query)
{
    const QString q = query.trimmed();
    // The blank test leaves longer queries alone. A "-" stays even on a lone word, as dropping it
    // would reverse the meaning.
    if ((q.startsWith(u'+') || q.startsWith(u'~')) && !q.contains(u' '))
        return q.mid(1);
    return q;
}

} // namespace qx::SearchAssistQuery
