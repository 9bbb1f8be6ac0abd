// The "Search in:" choice: narrows a compiled query to part of the tree or to one kind of
// element by rewriting its word condition.
#pragma once

#include "SqlFragment.h"
#include "TermList.h"

#include <memosession/MemoSession.h>

namespace qx::platform {
class CommandBars;
}

namespace qx {

// The value of the entry of "Search in:" (frmMemo.SuchOption, Benutzer.SuchOption).
enum class SearchIn : int {
    FullTree = 0,
    CurrentElement = 1, // the element current in the tree with everything below it
    ElementTitle = 2,   // words only in the title
    MemoContent = 3,    // words only in the plain-text copy
    CodeMemos = 4,
    CalculationMemos = 5,
    TextMemos = 6,
    EntryForms = 7, // text memos with input fields; words only in their fields
};

// keep-in-sync: search-scope-entries (the search panel's "Search in:" box and the format bar's
// scope button "splSearch" offer them in this order; the position minus 1 is the SearchIn value)
struct SearchScopeEntry
{
    const char16_t *key;  // the entry's tool on the format bar's scope button
    const char16_t *text; // what both show
};
inline constexpr SearchScopeEntry SearchScopeEntries[] = {
        {u"Such_FullTree", u"Full Tree"},
        {u"Such_AktElement", u"Current Element"},
        {u"Such_Titel", u"Element Title"},
        {u"Such_Content", u"Memo Content"},
        {u"Such_CodeM", u"Code Memos"},
        {u"Such_KalkM", u"Calculation Memos"},
        {u"Such_TextM", u"Text Memos"},
        {u"Such_FrmFld", u"Entry Forms"},
};

// Makes the entry at position (1 to 8) the current one of the format bar's scope button
// "splSearch": the button's parameter and the entry's check mark.
void ShowSearchScope(platform::CommandBars &formatBar, int position);
// The position (1 to 8) of a scope entry's tool key; 0 for any other key.
int SearchScopePosition(const QString &toolKey);

// Rewrites wordCondition (the compiler's content-or-title condition of terms) for scope.
// wordCount tells whether the condition is to be attached at all (above 0); a scope that
// restricts by itself raises it to 1. lastSelectedNode is the tree node that was current when
// the search began (its picture is the element type). Any other scope value changes nothing.
//
// The folders below a folder are found by the database (a recursive query over Parent that
// takes each folder once, so a Parent cycle ends the walk): every element whose parent is the
// folder or a folder below it, at any depth, is in scope, but not the folder itself.
void ApplySearchScope(int scope,
                      const MemoNode &lastSelectedNode,
                      const TermList &terms,
                      const QString &memoTable,
                      SqlFragment &wordCondition,
                      int &wordCount);

} // namespace qx
