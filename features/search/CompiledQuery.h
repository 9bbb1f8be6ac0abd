// What the query compiler hands to the search run: one SELECT with the values of its "?" marks,
// the words to highlight, the text for the search history and, for a faulty query, the warning
// to show.
#pragma once

#include "QueryParser.h"

#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace qx::platform::ado {
class Connection;
}

namespace qx {

struct CompiledQuery
{
    // The SELECT, empty when there is nothing to run (see failure). Its rows: ID, Typ, Titel
    // and, when the hits are grouped by a date, that date without its time as a fourth column
    // (read it with QVariant::toDate()). No ORDER BY and no DISTINCT: an element appears once
    // per matching comment or attachment row it joins.
    QString Statement;
    // The values of the statement's "?" marks, in order. Every word of the query reaches the
    // database here, never inside Statement.
    std::vector<platform::ado::Parameter> Parameters;
    // sidSch.HitWords: the words the match list looks for in the opened memo.
    QStringList HitWords;
    // The text to put into the search history (SearchHistory::AddToSearchHistory); null when
    // the query had nothing to search. A faulty query is recorded all the same.
    QString HistoryText;
    QueryParser::Failure failure = QueryParser::Failure::None;

    bool isEmpty() const { return Statement.isEmpty(); }
    // A faulty query (unclosed phrase or group, too many tokens): the caller shows
    // FailureMessage() titled FailureTitle() in a plain warning box with an OK button.
    bool needsWarning() const;
    QString FailureMessage() const;
    static QString FailureTitle();

    // Runs the statement on conn with its values bound. Raises DatabaseError.
    platform::ado::Recordset Execute(platform::ado::Connection &conn) const;
};

} // namespace qx
