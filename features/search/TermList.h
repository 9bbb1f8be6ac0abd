// The word and date terms of a query as SQL: "(t1 AND t2) OR (t3)", each word term a LIKE on
// the title or the plain-text copy, each word a bound pattern in which "%", "_" and "\" are
// literal, each date term a comparison of a day number.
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

    // The terms with every word tested against the plain-text copy. formsOnly puts the
    // entry-form marker "¿" in front of each pattern, so a word matches only a copy that begins
    // with the marker. The copies are read in one pass of their own (a sub-select), not looked
    // up element by element.
    SqlFragment InContent(bool formsOnly = false) const;
    // The terms with every word tested against the title.
    SqlFragment InTitle() const;
    // All words in the plain-text copy, or all words in the title: the element is in one list of
    // the ids of both (the copies and the titles each read in one pass).
    SqlFragment ContentOrTitle() const;
    // Terms without words test only their dates: the same condition in each of the three.

private:
    // "SELECT <copies>.MemoID ..." of the elements whose copy holds the words.
    SqlFragment contentIds(bool formsOnly) const;
    // "(t1 AND t2) OR (t3)" with every word tested against column.
    SqlFragment render(const QString &column, bool formsOnly = false) const;
    SqlFragment renderTerm(const QueryParser::QueryTerm &term,
                           const QString &column,
                           bool formsOnly) const;

    QList<QueryParser::QueryTerm> m_terms;
    QString m_memoTable;
    bool m_isSQLDB;
};

} // namespace qx
