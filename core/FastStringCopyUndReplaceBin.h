// The shared text buffer for building long texts, the one-pass replace and the string sort.
#pragma once

#include <QString>
#include <QStringList>

namespace qx::FastStringCopyUndReplaceBin {

// The buffer serves one text at a time (UI thread only, not re-entrant): ClearBuffer, append,
// take BufferText, and call nothing in between that builds another text with it.
void ClearBuffer();
void AppendToBuffer(const QString &text);
QString BufferText();
// Allocated length of the buffer; it grows to twice its length plus the appended text.
qsizetype BufferCapacity();

// result = source with the non-overlapping occurrences of find in searchIn (exact comparison,
// searched from the 1-based position start on) replaced by replaceWith, at most count of them
// from the left. searchIn must have the length of source; callers pass one text for result,
// source and searchIn.
void FastReplace(QString &result,
                 const QString &source,
                 const QString &searchIn,
                 const QString &find,
                 const QString &replaceWith,
                 int start = 1,
                 int count = 0x7FFFFFFF);

// Sorts items[first..last] in place by their upper-case forms (not stable). first = 0 and
// last = 0 stand for the list's first and last index.
void SortStrings(QStringList &items, qsizetype first = 0, qsizetype last = 0);

// Exchanges two texts without copying their characters.
void SwapItems(QString &a, QString &b);

} // namespace qx::FastStringCopyUndReplaceBin
