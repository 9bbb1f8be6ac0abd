/*
 * Maps the find modes onto the editor's own search and handles the selection that a hit leaves
 * behind.
 */
#include "TextMemoFind.h"

#include <platform/textcontrol/TextControl.h>

#include <QScrollBar>

namespace qx {

using platform::TextControl;

TextMemoFind::TextMemoFind(TextControl &editor)
    : m_editor(editor)
{}

bool TextMemoFind::find(const QString &text, FindMode mode)
{
    switch (mode) {
    case FindMode::FromStart:
        // The result is a position, and 0 is a hit on the very first character, hence >= 0.
        return m_editor.find(text, 0) >= 0;
    case FindMode::Next:
        return m_editor.find(text) >= 0;
    case FindMode::Previous:
        return m_editor.find(text, -1, TextControl::FindNoMessage | TextControl::FindBackwards)
               >= 0;
    }
    return false;
}

bool TextMemoFind::selectionMatches(const QString &text) const
{
    // Compares the whole selection, not a part of it; an empty text matches when nothing is
    // selected.
    return m_editor.selText().compare(text, Qt::CaseInsensitive) == 0;
}

void TextMemoFind::removeSelection()
{
    m_editor.setSelLength(0);
}

void TextMemoFind::dropSelection()
{
    // Without a selection the reader's scroll position stays untouched.
    if (m_editor.selLength() <= 0)
        return;
    // The selection first: setting the caret scrolls to it.
    m_editor.setSelLength(0);
    m_editor.verticalScrollBar()->setValue(0);
}

std::optional<QString> TextMemoFind::selectionForBox()
{
    if (m_editor.selLength() <= 0)
        return std::nullopt;
    // Only the first line of a longer selection is offered.
    return FirstLineOf(m_editor.selText());
}

} // namespace qx
