#include "CodeLineFind.h"

namespace qx {

bool CodeLineFind::find(const QString &text, FindMode mode)
{
    switch (mode) {
    case FindMode::FromStart:
        return findForward(text, {1, 0});
    case FindMode::Next:
        return findForward(text, selectionEnd());
    case FindMode::Previous:
        // The nearest occurrence that ends before the selection begins.
        return findBackward(text, selectionStart());
    }
    return false;
}

bool CodeLineFind::findForward(const QString &text, Place start)
{
    const int lines = lineCount();
    for (int line = std::max(start.line, 1); line <= lines; ++line) {
        const qsizetype from = line == start.line ? start.column : 0;
        const QString content = lineText(line);
        if (from > content.size())
            continue;
        if (const qsizetype at = content.indexOf(text, from, Qt::CaseInsensitive); at >= 0) {
            selectHit(line, int(at), text);
            return true;
        }
    }
    return false;
}

bool CodeLineFind::findBackward(const QString &text, Place before)
{
    for (int line = std::min(before.line, lineCount()); line >= 1; --line) {
        const QString content = lineText(line);
        // In the selection's line the occurrence must end at its start; lines above count
        // from their right end. lastIndexOf reads a negative start from the end, so a start
        // column too small for the text has nothing before it.
        qsizetype from = content.size() - text.size();
        if (line == before.line)
            from = std::min<qsizetype>(from, before.column - text.size());
        if (from < 0)
            continue;
        if (const qsizetype at = content.lastIndexOf(text, from, Qt::CaseInsensitive); at >= 0) {
            selectHit(line, int(at), text);
            return true;
        }
    }
    return false;
}

void CodeLineFind::selectHit(int line, int column, const QString &text)
{
    select({line, column}, {line, column + int(text.size())});
}

bool CodeLineFind::selectionMatches(const QString &text) const
{
    return selectedText().compare(text, Qt::CaseInsensitive) == 0;
}

std::optional<QString> CodeLineFind::selectionForBox()
{
    const QString selected = selectedText();
    if (selected.isEmpty())
        return std::nullopt;
    return FirstLineOf(selected);
}

} // namespace qx
