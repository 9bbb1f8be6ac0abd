/*
 * Converts between ANSI codes and characters through the Windows-1252 helpers, checking the code's
 * range before the lookup.
 */
#include "AnsiChars.h"
#include "ComError.h"
#include "Win1252.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

QChar Chr(int code)
{
    if (code < 0 || code > 255)
        throw ComError(5, u"Invalid procedure call or argument"_s);
    return Win1252Char(code);
}

int Asc(QChar ch)
{
    return Win1252Code(ch);
}

} // namespace qx::platform
