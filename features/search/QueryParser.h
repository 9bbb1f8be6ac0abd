// The search language read into terms: blank-separated words, phrases in double quotes, the
// operators "+" (and), "~" (or), "-" (not), the date comparisons "=", ">" and "<", and groups in
// braces ({K:keyword}, {D:description}, {C:comment}, {T:attachment}, {O:archive text}).
#pragma once

#include "QueryDate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qx::QueryParser {

// At most this many tokens per query; the empty token after the last word and each one that a
// double blank makes count as well.
inline constexpr int TokenLimit = 442;

// One condition of the query, tested against the title or the plain-text copy (words) or
// against a date column of the element (dates).
struct QueryTerm
{
    enum class Kind { Word, Date };
    Kind kind = Kind::Word;
    // "~": this term begins a new alternative; the terms of one alternative must all hold.
    // Never set on the first term.
    bool beginsAlternative = false;
    bool negated = false; // "-": the text must not occur
    QString word;         // Word: the text to find (apostrophes as typed)
    // Date: the created date when the date text holds "[", else the modified date.
    bool createdDate = false;
    QChar comparison;  // Date: '=', '>' or '<'
    int dayNumber = 0; // Date: whole days since 30 December 1899

    friend bool operator==(const QueryTerm &, const QueryTerm &) = default;
};

// A group in braces with a known code: kind is 'K', 'C', 'D', 'T' or 'O', value the text after
// the code and its colon (not trimmed: "{K: a}" looks for " a").
struct QueryGroup
{
    QChar kind;
    QString value;

    friend bool operator==(const QueryGroup &, const QueryGroup &) = default;
};

enum class Failure {
    None,
    NothingToSearch, // no letter, digit or sign to search for: no message, no history entry
    Incomplete,      // a phrase or group without its closing mark
    TokenLimit,      // more than TokenLimit tokens
};

struct ParsedQuery
{
    // The text after the operators were joined to their words, for the search history; null
    // when there was nothing to search.
    QString historyText;
    QList<QueryTerm> terms;
    QList<QueryGroup> groups;
    // The words to highlight in the memo that is opened from a hit, in token order, each once.
    QStringList hitWords;
    Failure failure = Failure::None;
};

ParsedQuery Parse(const QString &searchText, QueryDate::DateOrder dateOrder);

} // namespace qx::QueryParser
