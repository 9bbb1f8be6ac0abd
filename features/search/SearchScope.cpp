/*
 * Narrows a search by rewriting its SQL condition and word count in place, and keeps the scope
 * button in step with the chosen entry. ApplySearchScope either puts a type test in front of the
 * condition it was given or rebuilds the condition from the terms. Button positions count from 1,
 * while scope values count from 0.
 */
#include "SearchScope.h"

#include <database/MemoSchema.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBars.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// Memos of one type only; without terms the type alone is the condition.
void restrictToType(const QString &memoTable, int type, SqlFragment &wordCondition, int &wordCount)
{
    const QString typeTest = memoTable + u".Typ="_s + QString::number(type);
    // The type number is written into the text without a mark, so the values bound in
    // wordCondition keep their order.
    if (wordCount < 1) {
        wordCount = 1;
        wordCondition = typeTest;
    } else {
        wordCondition = typeTest + u" AND "_s + wordCondition;
    }
}

// The elements below the folder, at any depth (not the folder itself). UNION keeps each folder
// once, which also ends the walk on a Parent cycle.
SqlFragment belowFolder(const QString &memoTable, const QString &folderId)
{
    // The walk starts with the folder's own key, so its direct children match too. Elements of Typ
    // 10 and above are found as children, but the walk does not go on below them.
    return SqlFragment::Bound(
            memoTable
                    + u".Parent IN (WITH RECURSIVE SubFolders(ID) AS (SELECT CAST(? AS "
                      u"VARCHAR(38)) "
                      "UNION SELECT F.ID FROM %1 F INNER JOIN SubFolders S ON F.Parent=S.ID "
                      "WHERE F.Typ<10) SELECT ID FROM SubFolders)"_s.arg(memoTable),
            folderId,
            platform::ado::adVarChar);
}

void restrictToNode(const MemoNode &node,
                    const TermList &terms,
                    const QString &memoTable,
                    SqlFragment &wordCondition,
                    int &wordCount)
{
    SqlFragment inScope;
    if (MemoContent::IsFolderKind(node.Picture)) {
        // Both outputs stay as they came in, so the root gives the same result as FullTree.
        if (node.Key.compare(MemoSchema::RootID, Qt::CaseInsensitive) == 0)
            return; // the whole tree
        inScope = belowFolder(memoTable, node.Key);
    } else {
        inScope = SqlFragment::Bound(memoTable + u".ID=?"_s, node.Key, platform::ado::adVarChar);
    }
    // The condition is built anew from the terms, with the scope first: its key is bound before
    // the words' values, as its mark comes first in the text.
    wordCondition = u"("_s + inScope + u")"_s;
    if (wordCount > 0)
        wordCondition += u" AND "_s + terms.ContentOrTitle();
    else
        wordCount = 1;
}

} // namespace

void ApplySearchScope(int scope,
                      const MemoNode &lastSelectedNode,
                      const TermList &terms,
                      const QString &memoTable,
                      SqlFragment &wordCondition,
                      int &wordCount)
{
    switch (SearchIn(scope)) {
    case SearchIn::FullTree:
        return;
    case SearchIn::CurrentElement:
        restrictToNode(lastSelectedNode, terms, memoTable, wordCondition, wordCount);
        return;
    case SearchIn::ElementTitle:
        // Without terms this gives "()", which is not valid SQL, but wordCount stays below 1, so
        // the condition is not to be attached.
        wordCondition = terms.InTitle();
        return;
    case SearchIn::MemoContent:
        wordCondition = terms.InContent();
        return;
    case SearchIn::CodeMemos:
        restrictToType(memoTable, MemoContent::CodeMemo, wordCondition, wordCount);
        return;
    case SearchIn::CalculationMemos:
        restrictToType(memoTable, MemoContent::CalcMemo, wordCondition, wordCount);
        return;
    case SearchIn::TextMemos:
        restrictToType(memoTable, MemoContent::TextMemo, wordCondition, wordCount);
        return;
    case SearchIn::EntryForms:
        // The order matters: restrictToType puts its test in front of whatever condition it finds,
        // so the form condition has to be in place first.
        wordCondition = terms.InContent(/*formsOnly*/ true);
        restrictToType(memoTable, MemoContent::TextMemo, wordCondition, wordCount);
        return;
    }
}

void ShowSearchScope(platform::CommandBars &formatBar, int position)
{
    if (platform::CommandTool *button = formatBar.tool(u"splSearch"_s))
        button->setParameter(position);
    int n = 0;
    for (const SearchScopeEntry &entry : SearchScopeEntries) {
        ++n;
        // Checks one entry and unchecks the others; position 3 checks "Such_Titel". An entry
        // without a tool on the bar is passed over but still counted.
        if (platform::CommandTool *tool = formatBar.tool(QString::fromUtf16(entry.key)))
            tool->setChecked(n == position ? 1 : 0);
    }
}

int SearchScopePosition(const QString &toolKey)
{
    int n = 0;
    for (const SearchScopeEntry &entry : SearchScopeEntries) {
        ++n;
        if (toolKey == QString::fromUtf16(entry.key))
            return n;
    }
    return 0;
}

} // namespace qx
