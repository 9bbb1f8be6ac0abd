// Windows-1252 ("ANSI") texts: the byte form of stored and exchanged texts that must stay
// one byte per character.
#pragma once

#include <QByteArray>
#include <QString>

namespace qx::platform {

// Characters the code page lacks become "?".
QByteArray ToWin1252(const QString &text);
// The five bytes the code page leaves undefined (81 8D 8F 90 9D) keep their code as character.
QString FromWin1252(const QByteArray &bytes);

// Text files that older programs wrote in the code page and newer ones in UTF-8: a byte-order
// mark is dropped, then the bytes read as UTF-8 when they are valid UTF-8, else in the code page.
QString FromUtf8OrWin1252(const QByteArray &bytes);
// The code page when it holds every character of the text, else UTF-8 behind a byte-order
// mark, so that nothing turns into "?" and older readers still read what they can.
QByteArray ToWin1252OrUtf8(const QString &text);

// The code page's code of a character (Asc), "?" (63) when it lacks it; and back (Chr).
int Win1252Code(QChar c);
QChar Win1252Char(int code);

} // namespace qx::platform
