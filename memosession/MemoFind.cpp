/*
 * Runs a quick search against whichever editor is given, using only the IMemoFind calls, and cuts
 * a selection to one line.
 */
#include "MemoFind.h"

namespace qx {

FindOutcome RunMemoFind(IMemoFind &target, const QString &text, FindMode mode)
{
    if (text.isEmpty()) {
        target.dropSelection();
        return FindOutcome::Cleared;
    }
    if (target.find(text, mode))
        return FindOutcome::Hit;
    // Relies on find() leaving the selection alone on a miss; otherwise the last occurrence could
    // not be recognised.
    if (target.selectionMatches(text)) {
        if (!target.repeatsFromStart(mode))
            return FindOutcome::Kept;
        // Once only: a miss from the top is a miss.
        if (target.find(text, FindMode::FromStart))
            return FindOutcome::Hit;
    }
    target.removeSelection();
    return FindOutcome::Miss;
}

QString FirstLineOf(const QString &selected)
{
    const qsizetype lineBreak = selected.indexOf(u'\n');
    return lineBreak < 0 ? selected : selected.left(lineBreak);
}

} // namespace qx
