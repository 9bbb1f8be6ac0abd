// The rows of the search panel's hit list: one record per hit (its id, its title with the type
// as picture) with the captions of the grouping, the group and sort order of the list, the id
// list of a group row and the path of a hit that its tooltip shows.
#pragma once

#include "QueryCompiler.h"

#include <QString>

#include <functional>

namespace qx::platform {
class ReportList;
class ReportRow;
namespace ado {
class Recordset;
}
} // namespace qx::platform

namespace qx::HitList {

// The columns: the hidden id (the group column of "by Type") and the title.
enum Column : int { ColID = 0, ColTitle = 1 };

// Adds the rows of a search result (ID, Typ, Titel and, grouped by a date, that date) in their
// order: grouped by a date, the title carries the date as group caption and group order; else
// the id carries the type name as group caption.
void AddHits(platform::ReportList &list, platform::ado::Recordset &rows, HitGrouping grouping);

// The group order for the grouping (none, the id column for "by Type", the title column for a
// date) and the sort on the title, both in the direction.
void ApplyOrder(platform::ReportList &list, HitGrouping grouping, bool ascending);

// The element ids of a group row's hits, each in apostrophes, joined by ",": 'A','B'.
QString GroupIds(const platform::ReportRow &group);

// Walks from the element up to the root: parentAndTitle gives an element's title and replaces
// the id by its parent's (the root id after a failure, with the failure's text as the title).
// Returns rootText, "\" and the titles from the top down joined by "\"; for the root itself
// rootText and " (Root)". An element met a second time (a Parent cycle) ends the walk there.
QString PathOf(const QString &rootText,
               QString id,
               const std::function<QString(QString &id)> &parentAndTitle);

} // namespace qx::HitList
