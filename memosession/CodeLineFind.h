// The find of a code memo over the lines of its editor: forward from the selection's end (or the
// top) through the following lines, backward from the selection's start through the lines
// above, each from its right end. The editor supplies its lines and selection.
#pragma once

#include "MemoFind.h"

namespace qx {

class CodeLineFind : public IMemoFind
{
public:
    // A place in the text: line from 1, column from 0 (characters of that line).
    struct Place
    {
        int line = 1;
        int column = 0;
        friend bool operator==(const Place &, const Place &) = default;
    };

    bool find(const QString &text, FindMode mode) final;
    bool selectionMatches(const QString &text) const final;
    // Find Previous at the first occurrence leaves it selected rather than wrapping.
    bool repeatsFromStart(FindMode mode) const final { return mode != FindMode::Previous; }
    void removeSelection() final { resetSelection(); }
    void dropSelection() final { resetSelection(); }
    std::optional<QString> selectionForBox() final;

protected:
    virtual int lineCount() const = 0;
    // The line's text without its line end.
    virtual QString lineText(int line) const = 0;
    // Both ends equal without a selection.
    virtual Place selectionStart() const = 0;
    virtual Place selectionEnd() const = 0;
    virtual QString selectedText() const = 0;
    // Selects from..to on one line with the caret at to, and shows it.
    virtual void select(Place from, Place to) = 0;
    // Drops the selection; the caret stays.
    virtual void resetSelection() = 0;

private:
    bool findForward(const QString &text, Place start);
    bool findBackward(const QString &text, Place before);
    void selectHit(int line, int column, const QString &text);
};

} // namespace qx
