#include "TermList.h"

#include <database/SqlDialect.h>
#include <memosession/MemoContent.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

TermList::TermList(QList<QueryParser::QueryTerm> terms, QString memoTable, bool isSQLDB)
    : m_terms(std::move(terms))
    , m_memoTable(std::move(memoTable))
    , m_isSQLDB(isSQLDB)
{}

bool TermList::hasWordTerm() const
{
    return std::any_of(m_terms.cbegin(), m_terms.cend(), [](const QueryParser::QueryTerm &t) {
        return t.kind == QueryParser::QueryTerm::Kind::Word;
    });
}

namespace {

// The items joined by op as a balanced tree of parenthesised pairs: the database parses a chain
// "a OR b OR c ..." into a tree as deep as the chain is long, and refuses one of a few hundred.
// The marks stay in the order of the items.
SqlFragment balanced(const QList<SqlFragment> &items,
                     qsizetype from,
                     qsizetype to,
                     const QString &op)
{
    if (to - from == 1)
        return items.at(from);
    const qsizetype middle = from + (to - from) / 2;
    return u"("_s + balanced(items, from, middle, op) + op + balanced(items, middle, to, op)
           + u")"_s;
}

} // namespace

SqlFragment TermList::render(const QString &column, bool formsOnly) const
{
    // The alternatives of "~", each the terms that must hold together.
    QList<SqlFragment> alternatives;
    QList<SqlFragment> together;
    for (qsizetype i = 0; i < m_terms.size(); ++i) {
        if (i > 0 && m_terms.at(i).beginsAlternative) {
            alternatives.append(balanced(together, 0, together.size(), u" AND "_s));
            together.clear();
        }
        together.append(renderTerm(m_terms.at(i), column, formsOnly));
    }
    if (!together.isEmpty())
        alternatives.append(balanced(together, 0, together.size(), u" AND "_s));
    if (alternatives.isEmpty())
        return u"()"_s;
    return u"("_s + balanced(alternatives, 0, alternatives.size(), u" OR "_s) + u")"_s;
}

SqlFragment TermList::contentIds(bool formsOnly) const
{
    const QString raw = m_memoTable + u"_Raw"_s;
    // Date terms name the memo table: the sub-select joins its own, so that it never refers to
    // the outer row and runs once.
    const bool hasDateTerm = std::any_of(m_terms.cbegin(), m_terms.cend(), [](const auto &t) {
        return t.kind == QueryParser::QueryTerm::Kind::Date;
    });
    QString from = raw;
    if (hasDateTerm)
        from += u" INNER JOIN %1 ON %1.ID=%2.MemoID"_s.arg(m_memoTable, raw);
    return u"SELECT %1.MemoID FROM %2 WHERE "_s.arg(raw, from) + render(raw + u".Raw"_s, formsOnly);
}

SqlFragment TermList::InContent(bool formsOnly) const
{
    if (!hasWordTerm())
        return render({});
    return u"%1.ID IN ("_s.arg(m_memoTable) + contentIds(formsOnly) + u")"_s;
}

SqlFragment TermList::InTitle() const
{
    return render(m_memoTable + u".Titel"_s);
}

SqlFragment TermList::ContentOrTitle() const
{
    if (!hasWordTerm())
        return u"("_s + render({}) + u")"_s;
    // One list of the ids whose copy or whose title holds the words: the database looks up
    // those few elements instead of testing every element against the copies and its title.
    // The sub-select's own memo table hides the outer one, so the title terms name its rows.
    return u"(%1.ID IN ("_s.arg(m_memoTable) + contentIds(false)
           + u" UNION SELECT %1.ID FROM %1 WHERE "_s.arg(m_memoTable) + InTitle() + u"))"_s;
}

SqlFragment TermList::renderTerm(const QueryParser::QueryTerm &term,
                                 const QString &column,
                                 bool formsOnly) const
{
    if (term.kind == QueryParser::QueryTerm::Kind::Date) {
        const QString dateColumn = m_memoTable
                                   + (term.createdDate ? u".FirstEdit"_s : u".LastEdit"_s);
        return SqlFragment::Bound(SqlDialect::DayNumberOf(dateColumn, m_isSQLDB) + term.comparison
                                          + u"?"_s,
                                  term.dayNumber,
                                  platform::ado::adInteger);
    }
    const QString pattern = (formsOnly ? MemoContent::FormFieldMarker : QString())
                            + SqlDialect::LikeContains(term.word);
    const QString like = SqlDialect::LikeIgnoringCase(column, m_isSQLDB);
    return SqlFragment::Bound(term.negated ? u"NOT ("_s + like + u")"_s : like,
                              pattern,
                              platform::ado::adVarWChar);
}

} // namespace qx
