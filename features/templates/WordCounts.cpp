/*
 * Counts words, characters and paragraphs over UTF-16 code units, without state; Of tallies line
 * feeds and blanks, then has CountWords walk the text again.
 */
#include "WordCounts.h"

namespace qx {

int WordCounts::CountWords(QStringView text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool wordChar = c.unicode() > 32;
        // Counting at a word's first unit means the last word needs no separator after it.
        if (wordChar && !inWord)
            ++words;
        inWord = wordChar;
    }
    return words;
}

WordCounts WordCounts::Of(QStringView text)
{
    int lineFeeds = 0;
    int blanks = 0;
    int emptyLines = 0;
    bool lineEmpty = false; // the first line never counts as empty
    for (const QChar c : text) {
        if (c == u'\n') {
            if (lineEmpty)
                ++emptyLines;
            ++lineFeeds;
            lineEmpty = true;
        } else if (c == u' ' || c == u'\t') {
            ++blanks;
        } else {
            lineEmpty = false;
        }
    }
    WordCounts counts;
    counts.Words = CountWords(text);
    const int length = int(text.size());
    counts.CharactersNoSpaces = length - lineFeeds - blanks;
    counts.CharactersWithSpaces = length - lineFeeds;
    // For "a\n\nb\n", 3 line feeds less 1 empty line give 2; text after the last line feed adds
    // none.
    counts.Paragraphs = lineFeeds - emptyLines;
    return counts;
}

} // namespace qx
