// The runtime's character-code functions over the Windows-1252 code page that stored code lists use.
#pragma once

#include <QChar>

namespace qx::platform {

// The character of an ANSI code (0 to 255, Windows-1252). The five codes that the code page
// leaves undefined map to the control characters of the same value, as the system's table does.
// Raises error 5 for a code outside 0 to 255.
QChar Chr(int code);

// The ANSI code of a character; a character that the code page lacks gives 63 ("?").
int Asc(QChar ch);

} // namespace qx::platform
