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

SqlFragment TermList::Render(const QString &column, bool formsOnly) const
{
    SqlFragment sql(u"("_s);
    for (qsizetype i = 0; i < m_terms.size(); ++i) {
        if (i > 0)
            sql += m_terms.at(i).beginsAlternative ? u") OR ("_s : u" AND "_s;
        sql += renderTerm(m_terms.at(i), column, formsOnly);
    }
    return sql + u")"_s;
}

SqlFragment TermList::ContentOrTitle() const
{
    if (!hasWordTerm())
        return u"("_s + Render({}) + u")"_s;
    return u"("_s + Render(RawColumn()) + u" OR "_s + Render(TitleColumn()) + u")"_s;
}

SqlFragment TermList::renderTerm(const QueryParser::QueryTerm &term,
                                 const QString &column,
                                 bool formsOnly) const
{
    if (term.kind == QueryParser::QueryTerm::Kind::Date) {
        const QString dateColumn = m_memoTable + (term.createdDate ? u".FirstEdit"_s : u".LastEdit"_s);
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
