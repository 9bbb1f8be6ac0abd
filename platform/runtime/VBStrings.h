// String helpers with 1-based positions, as the program's text algorithms count them.
#pragma once

#include <QString>

namespace qx::platform::vb {

// vbBinaryCompare compares code units exactly, vbTextCompare ignores case.
enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };

// Position (from 1) of find in text at or after start (from 1); 0 when absent, when text is
// empty or start lies past its end. An empty find gives start. A start below 1 counts as 1.
qsizetype InStr(qsizetype start,
                const QString &text,
                const QString &find,
                CompareMethod compare = vbBinaryCompare);
qsizetype InStr(const QString &text, const QString &find, CompareMethod compare = vbBinaryCompare);

// Last position (from 1) of find that ends at or before start; start -1 means the end.
qsizetype InStrRev(const QString &text,
                   const QString &find,
                   qsizetype start = -1,
                   CompareMethod compare = vbBinaryCompare);

// length characters from position start (from 1); length -1 means the rest. Positions past the
// end give an empty text.
QString Mid(const QString &text, qsizetype start, qsizetype length = -1);
QString Left(const QString &text, qsizetype length);
QString Right(const QString &text, qsizetype length);

// The text without its leading and trailing blanks; tabs and line breaks stay.
QString Trim(const QString &text);

// Pattern match: "?" one character, "*" any run, "#" one digit, "[a-z]" / "[!a-z]" one
// character in or not in the list; "[*]" matches a literal "*".
bool Like(const QString &text, const QString &pattern, CompareMethod compare = vbBinaryCompare);

} // namespace qx::platform::vb
