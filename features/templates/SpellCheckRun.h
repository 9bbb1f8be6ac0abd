// One spell check of a text editor: walks its text piece by piece, stops at each misspelt word
// for the user's decision, and applies "change all" and "ignore all" decisions by itself. The
// dialog drives it; it runs without a window.
#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace qx::platform {
class TextControl;
}

namespace qx {

namespace SpellCheckText {
// The pieces of a text: line breaks, tabs and parentheses become blanks, and the text is split
// at every blank (two blanks in a row give an empty piece).
QStringList WordPieces(const QString &text);
// The piece without one trailing mark: its last character goes unless it is a letter or digit.
QString TrimTrailingMark(const QString &piece);
// The 0-based position of the word as a whole word (no letter or digit right before or after
// it) from the position on; -1 when there is none.
qsizetype FindWholeWord(const QString &text, const QString &word, qsizetype from);
} // namespace SpellCheckText

class SpellCheckRun final
{
public:
    using Checker = std::function<bool(const QString &piece)>;
    // Whether the editor still shows the memo the check began with, in the same window.
    using StillTheSame = std::function<bool()>;

    enum class State {
        Scanning, // more pieces to examine
        Waiting,  // a misspelt word is selected and waits for a decision
        Finished, // every piece examined
        Cancelled,
        Stopped, // the memo or its window went away or changed
    };

    // mayChange false: the memo is locked or read-only; the run only shows the words.
    SpellCheckRun(platform::TextControl &editor,
                  Checker isSpelledRight,
                  StillTheSame stillTheSame,
                  bool mayChange);

    // Examines up to maxPieces pieces; stops early at a word that waits for a decision.
    State scan(int maxPieces);
    State state() const { return m_state; }
    bool mayChange() const { return m_mayChange; }

    // The word that waits for a decision.
    QString wrongWord() const { return m_word; }
    int pieceCount() const { return int(m_pieces.size()); }
    int piecesDone() const { return m_next; }

    // Decisions on the waiting word.
    void change(const QString &replacement);
    void changeAll(const QString &replacement);
    void ignore();
    void ignoreAll();
    void cancel();

    // Removes the selection the run left in the editor (when the editor is still there).
    void clearSelection();
    // False (and stopped) once the editor is gone or shows another memo.
    bool isStillValid() { return stillValid(); }

private:
    bool stillValid();
    // Looks for the misspelt word in the editor's text and applies a stored decision to it;
    // true when it waits for the user.
    bool placeWord(const QString &word);
    void replaceSelection(qsizetype position, const QString &replacement);
    void decided();

    QPointer<platform::TextControl> m_editor;
    Checker m_isSpelledRight;
    StillTheSame m_stillTheSame;
    bool m_mayChange = false;
    QStringList m_pieces;
    int m_next = 0;
    QString m_text; // the editor's text as the run last saw it
    qsizetype m_searchFrom = 0;
    qsizetype m_wordPosition = -1;
    QString m_word;
    // Both lists hold whole words; a word matches only an equal one (case counts).
    QHash<QString, QString> m_changeAll;
    QSet<QString> m_ignoreAll;
    State m_state = State::Scanning;
};

} // namespace qx
