// HTML from other programs (the clipboard, a drop, a clipboard memo), looked at before Qt's
// parser reads it: that parser's cost grows with the square of the nesting of elements, so
// content nested beyond what a stored document may hold is refused before it is parsed.
#pragma once

#include <QString>
#include <QStringView>

namespace qx::platform::ForeignHtml {

// Characters of content that is not parsed at all: Qt reads about 35 million a second.
inline constexpr qint64 MaxBytes = qint64(16) << 20;
// Tags (start and end) of content that is not parsed: Qt takes about 7 microseconds a tag,
// and the text of more takes more than a fraction of a second to arrive.
inline constexpr qint64 MaxTags = 100'000;

// Why the HTML cannot become part of a document; empty when it may be parsed. One pass over
// the text that follows its elements as a browser nests them (paragraphs, items, rows and
// cells close their open predecessors; void elements and comments hold nothing); its depth,
// its tables inside tables and its cells are held to the limits of a stored document. The
// document built from what it lets pass is checked again as a whole.
QString Refusal(QStringView html);

} // namespace qx::platform::ForeignHtml
