// The word and date terms of a query as SQL: "(t1 AND t2) OR (t3)", each word term a LIKE on
// the column it is tested against, each word a bound pattern in which "%", "_" and "\" are
// literal.
#pragma once

#include "QueryParser.h"
#include "SqlFragment.h"

#include <QList>
#include <QString>

namespace qx {

class TermList
{
public:
    TermList(QList<QueryParser::QueryTerm> terms, QString memoTable, bool isSQLDB);

    int count() const { return int(m_terms.size()); }
    bool hasWordTerm() const;

    // The terms with every word tested against column (date terms test their own columns).
    // formsOnly puts the entry-form marker "¿" in front of each pattern, so a word matches only
    // a plain-text copy that begins with the marker.
    SqlFragment Render(const QString &column, bool formsOnly = false) const;

    // All words in the plain-text copy, or all words in the title: "(raw terms OR title terms)";
    // terms without words only once.
    SqlFragment ContentOrTitle() const;

    // The columns words are tested against.
    QString RawColumn() const { return m_memoTable + QStringLiteral("_Raw.Raw"); }
    QString TitleColumn() const { return m_memoTable + QStringLiteral(".Titel"); }

private:
    SqlFragment renderTerm(const QueryParser::QueryTerm &term, const QString &column, bool formsOnly) const;

    QList<QueryParser::QueryTerm> m_terms;
    QString m_memoTable;
    bool m_isSQLDB;
};

} // namespace qx
