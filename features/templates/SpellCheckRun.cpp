/*
 * Runs a spell check as a small state machine over pieces cut once from the editor's text. The
 * caller repeats scan until it leaves Scanning; in Waiting it passes on a decision, after which
 * the run is either scanning again or finished. Words are found again by searching a private copy
 * of the text from a moving position, so each replacement is made in the editor and in the copy
 * alike. Before scanning or taking a decision the run checks that the editor is still the right
 * one, and once stopped it stays stopped.
 */
#include "SpellCheckRun.h"

#include <platform/textcontrol/TextControl.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace SpellCheckText {

QStringList WordPieces(const QString &text)
{
    QString blanks = text;
    // The pair has to go before the single characters, or a line break would give two blanks.
    // "a\r\n(b)" becomes the pieces "a", "", "b" and "".
    blanks.replace(u"\r\n"_s, u" "_s);
    for (const QChar separator : {u'\n', u'\r', u'\t', u'(', u')'})
        blanks.replace(separator, u' ');
    return blanks.split(u' ');
}

// "wrod," gives "wrod", but a second mark stays. A lone mark becomes empty, which FindWholeWord
// does not find, so the run passes over it.
QString TrimTrailingMark(const QString &piece)
{
    // Letters of every alphabet stay: cutting the "é" of "café" would select "caf".
    if (piece.isEmpty() || piece.back().isLetterOrNumber())
        return piece;
    return piece.chopped(1);
}

qsizetype FindWholeWord(const QString &text, const QString &word, qsizetype from)
{
    if (word.isEmpty())
        return -1;
    // A place inside a longer word is skipped and the search goes on one character later: in
    // "concat cat" the word "cat" is refused at 3 and found at 7.
    for (qsizetype at = text.indexOf(word, from); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool startsWord = at == 0 || !text.at(at - 1).isLetterOrNumber();
        const bool endsWord = end >= text.size() || !text.at(end).isLetterOrNumber();
        if (startsWord && endsWord)
            return at;
    }
    return -1;
}

} // namespace SpellCheckText

SpellCheckRun::SpellCheckRun(platform::TextControl &editor,
                             Checker isSpelledRight,
                             StillTheSame stillTheSame,
                             bool mayChange)
    : m_editor(&editor)
    , m_isSpelledRight(std::move(isSpelledRight))
    , m_stillTheSame(std::move(stillTheSame))
    , m_mayChange(mayChange)
    , m_text(editor.text())
{
    // Filled here and not in the initialiser list, because m_pieces is declared before m_text and
    // would be built before the text is there.
    m_pieces = SpellCheckText::WordPieces(m_text);
}

bool SpellCheckRun::stillValid()
{
    if (m_state == State::Stopped)
        return false;
    // The pointer becomes null by itself when the editor is destroyed. Without a stillTheSame
    // function only that is checked.
    if (!m_editor || (m_stillTheSame && !m_stillTheSame())) {
        m_state = State::Stopped;
        return false;
    }
    return true;
}

SpellCheckRun::State SpellCheckRun::scan(int maxPieces)
{
    if (m_state != State::Scanning || !stillValid())
        return m_state;
    for (int examined = 0; examined < maxPieces && m_next < m_pieces.size(); ++examined) {
        // The piece counts as done before it is checked, so the scan after a decision begins with
        // the next one. Empty pieces count towards maxPieces too.
        const QString piece = m_pieces.at(m_next++);
        if (piece.isEmpty() || m_isSpelledRight(piece))
            continue;
        // The checker has seen the piece with its trailing mark; only the word to be selected is
        // trimmed.
        if (placeWord(SpellCheckText::TrimTrailingMark(piece))) {
            m_state = State::Waiting;
            return m_state;
        }
    }
    if (m_next >= m_pieces.size())
        m_state = State::Finished;
    return m_state;
}

bool SpellCheckRun::placeWord(const QString &word)
{
    // The text can hold more than the editor's text before a change of this run: look afresh.
    const qsizetype at = SpellCheckText::FindWholeWord(m_text, word, m_searchFrom);
    if (at < 0)
        return false; // an earlier replacement took it in: nothing left to select
    m_editor->setSelStart(int(at));
    m_editor->setSelLength(int(word.size()));
    // Moves past this place so that an equal word later finds its own: in "teh teh" the first is
    // at 0, the search goes on from 3 and finds the second at 4.
    m_searchFrom = at + word.size();
    if (const auto stored = m_changeAll.constFind(word); stored != m_changeAll.cend()) {
        replaceSelection(at, stored.value());
        return false;
    }
    if (m_ignoreAll.contains(word))
        return false;
    m_word = word;
    m_wordPosition = at;
    return true;
}

// Replaces what is selected in the editor, so the word at position must be selected when this is
// called. The length is read first, because setting the text changes the selection. The search
// then goes on behind the replacement, so its own words are not found as later pieces.
void SpellCheckRun::replaceSelection(qsizetype position, const QString &replacement)
{
    if (!m_mayChange)
        return;
    const qsizetype length = m_editor->selLength();
    m_editor->setSelText(replacement);
    m_text.replace(position, length, replacement);
    m_searchFrom = position + replacement.size();
}

void SpellCheckRun::change(const QString &replacement)
{
    if (m_state != State::Waiting || !stillValid())
        return;
    // A blank replacement, or a run that may not change the text, leaves the word as it is but
    // still counts as a decision.
    if (m_mayChange && !replacement.trimmed().isEmpty())
        replaceSelection(m_wordPosition, replacement);
    decided();
}

void SpellCheckRun::changeAll(const QString &replacement)
{
    if (m_state != State::Waiting || !stillValid())
        return;
    // Stored before change is called, because that ends in decided, which clears m_word.
    if (m_mayChange && !replacement.trimmed().isEmpty())
        m_changeAll.insert(m_word, replacement);
    change(replacement);
}

void SpellCheckRun::ignore()
{
    if (m_state != State::Waiting || !stillValid())
        return;
    decided();
}

void SpellCheckRun::ignoreAll()
{
    if (m_state != State::Waiting || !stillValid())
        return;
    m_ignoreAll.insert(m_word);
    decided();
}

// A run that is already finished or stopped keeps its state.
void SpellCheckRun::cancel()
{
    if (m_state == State::Scanning || m_state == State::Waiting)
        m_state = State::Cancelled;
}

void SpellCheckRun::decided()
{
    m_word.clear();
    m_wordPosition = -1;
    m_state = m_next >= m_pieces.size() ? State::Finished : State::Scanning;
}

void SpellCheckRun::clearSelection()
{
    // After a stop the editor may show another memo, whose selection must not be touched.
    if (m_editor && m_state != State::Stopped)
        m_editor->setSelLength(0);
}

} // namespace qx
