// sidSch.CompileQuery: the text of the memo window's search box compiled into one SELECT over
// the memo table and the plain-text copies of one memo database, for either backend.
//
//   SearchContext context = SearchContextFor(memoWindow);   // or fill it by hand
//   context.Scope = int(SearchIn::CurrentElement);
//   context.LastSelectedNode = nodeWhenTheSearchBegan;
//   const CompiledQuery q = QueryCompiler::CompileQuery(text, context);
//   history = SearchHistory::AddToSearchHistory(history, q.HistoryText);  // unless it is null
//   if (q.needsWarning()) -> warning box q.FailureMessage(), CompiledQuery::FailureTitle()
//   else if (!q.isEmpty()) for (Recordset rs = q.Execute(*memoWindow.DB); ...) hits
//
// A hit is a folder or memo whose title, or whose plain-text copy, holds all words of one
// alternative of the query, and which meets the date, keyword, description, comment, attachment
// and archive-text conditions and the scope. The recycle bin, elements marked deleted and
// password-protected elements are never hits; on a server only elements the reader may read.
#pragma once

#include "CompiledQuery.h"
#include "QueryDate.h"
#include "SearchScope.h"

#include <database/ElementRights.h>
#include <memosession/MemoSession.h>

#include <QString>

namespace qx {

// The value of the search panel's grouping box (cboGrpTyp).
enum class HitGrouping : int { None = 1, ByType = 2, ByDateCreated = 3, ByDateModified = 4 };

// What a compilation depends on besides the text.
struct SearchContext
{
    QString MemoTable; // "Memos", or "Memos" and the catalogue number; nothing else is accepted
    bool IsSQLDB = false;
    int Scope = int(SearchIn::FullTree); // cboSuchIn's value
    MemoNode LastSelectedNode;           // for SearchIn::CurrentElement
    HitGrouping Grouping = HitGrouping::None;
    // Server databases: the user and groups whose read right decides which elements are hits.
    ElementRights::RightsHolder Reader;
    QueryDate::DateOrder DateOrder = QueryDate::DateOrder::DayMonthYear;
};

// The context of a memo window's session: its table, dialect, scope choice, its user and (on a
// server) his groups, and the regional date order. Raises DatabaseError when the groups cannot
// be read.
SearchContext SearchContextFor(MemoSession &session);

namespace QueryCompiler {

CompiledQuery CompileQuery(const QString &searchText, const SearchContext &context);

} // namespace QueryCompiler

} // namespace qx
