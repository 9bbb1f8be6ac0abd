/*
 * Bridges two ways of counting. The editor takes lines and characters from 0, while CodeLineFind
 * works with lines from 1 and columns in UTF-16 units. Selection ends read from the editor pass
 * through placeOf, and places to select go back through editorIndexOf.
 */
#include "CodeMemoFind.h"

#include <platform/syntaxedit/SyntaxEdit.h>

#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace qx {

CodeMemoFind::CodeMemoFind(platform::SyntaxEdit &editor)
    : m_editor(editor)
{}

int CodeMemoFind::lineCount() const
{
    return m_editor.lines();
}

QString CodeMemoFind::lineText(int line) const
{
    QString text = m_editor.text(line - 1);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

CodeLineFind::Place CodeMemoFind::placeOf(int editorLine, int editorIndex) const
{
    const QString text = lineText(editorLine + 1);
    qsizetype column = 0;
    // Walks character by character, and a surrogate pair moves the column by two. In a line of
    // "a", an emoji and "b", index 2 gives column 3. An index beyond the text stops at its end.
    for (int i = 0; i < editorIndex && column < text.size(); ++i)
        column += QChar::isHighSurrogate(text.at(column).unicode()) && column + 1 < text.size() ? 2
                                                                                                : 1;
    return {editorLine + 1, int(column)};
}

int CodeMemoFind::editorIndexOf(Place place) const
{
    const QString text = lineText(place.line);
    // The inverse of placeOf: column 3 of that line has two characters before it, so the index is
    // 2.
    return int(QStringView(text).left(place.column).toUcs4().size());
}

CodeLineFind::Place CodeMemoFind::selectionStart() const
{
    const platform::SyntaxEdit::Position at = m_editor.selectionStart();
    // The editor reports selection positions from 1, but placeOf takes both numbers from 0.
    return placeOf(at.line - 1, at.column - 1);
}

CodeLineFind::Place CodeMemoFind::selectionEnd() const
{
    const platform::SyntaxEdit::Position at = m_editor.selectionEnd();
    return placeOf(at.line - 1, at.column - 1);
}

QString CodeMemoFind::selectedText() const
{
    // The editor's own line ends, as the one-line box wants them.
    QString text = m_editor.selectedText();
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

void CodeMemoFind::select(Place from, Place to)
{
    m_editor.setSelection(from.line - 1, editorIndexOf(from), to.line - 1, editorIndexOf(to));
    m_editor.ensureLineVisible(to.line - 1);
}

void CodeMemoFind::resetSelection()
{
    m_editor.removeSelection();
}

} // namespace qx
