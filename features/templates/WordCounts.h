// The statistics of a text as the word count shows them: words, characters with and without
// blanks, and paragraphs. A line feed is the only line break.
#pragma once

#include <QString>
#include <QStringView>

namespace qx {

struct WordCounts
{
    int Words = 0;
    int CharactersNoSpaces = 0;
    int CharactersWithSpaces = 0;
    int Paragraphs = 0;

    // One pass over the text. Blanks and tabs are spaces; a paragraph is a line feed that ends
    // a line with something other than blanks and tabs on it.
    static WordCounts Of(QStringView text);
    // The number of maximal runs of code units above 32 (blank, tab and every control
    // character separate words).
    static int CountWords(QStringView text);
};

} // namespace qx
