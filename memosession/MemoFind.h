// Finding a text in the open memo's editor, as the main window's quick search runs it: the one
// interface that each memo editor offers for it, and the run that every editor shares (an
// empty text, a hit, the wrap to the top after the last occurrence, a miss).
//
// The text and code editors implement IMemoFind (TextMemoFind, CodeLineFind); a calculation
// editor implements it through GridCellFind, which holds the cell walk and leaves the cells to
// the grid. Every comparison ignores case; positions and directions are the editor's.
#pragma once

#include <QString>

#include <optional>

namespace qx {

// The numbers are those the quick search bar passes.
enum class FindMode : int {
    FromStart = 0, // from the top of the memo
    Next = -1,     // onward from the current place (after the selection, after the active cell)
    Previous = -2, // backward from the current place
};

class IMemoFind
{
public:
    virtual ~IMemoFind() = default;

    // Looks for the text from the place the mode says; a hit becomes the editor's selection
    // (the grid's active cell). False for a miss, which leaves the selection as it was.
    virtual bool find(const QString &text, FindMode mode) = 0;
    // After a miss: whether the selection still is the text (the current cell contains it), so
    // that the run goes round to the top instead of reporting a miss.
    virtual bool selectionMatches(const QString &text) const = 0;
    // Whether that round trip applies to the mode; a code memo's Find Previous stays put.
    virtual bool repeatsFromStart(FindMode /*mode*/) const { return true; }
    // A miss takes the selection away (a grid keeps its active cell).
    virtual void removeSelection() = 0;
    // The search box was emptied: the selection goes, a text scrolls back to its top.
    virtual void dropSelection() = 0;
    // What the search box takes over from the editor when it gets the focus: the selected text
    // up to its first line break, or the active cell's text; nothing when there is none.
    virtual std::optional<QString> selectionForBox() = 0;
};

enum class FindOutcome {
    Cleared, // the text was empty: the selection was taken away
    Hit,     // found, and selected
    Kept,    // not found again, and the selection stays on the last occurrence
    Miss,    // not found: the selection was taken away
};

// The run that every editor shares. A miss whose selection still is the text starts once more
// from the top, so that Find Next after the last occurrence wraps to the first one.
FindOutcome RunMemoFind(IMemoFind &target, const QString &text, FindMode mode);

// A selected text as a one-line search box takes it: up to its first line break.
QString FirstLineOf(const QString &selected);

} // namespace qx
