/*
 * Reads and writes single INI values within the limits of a fixed character buffer, leaving the
 * file access to the platform library.
 */
#include "IniValue.h"

#include <platform/ini/PrivateProfile.h>

namespace qx::TWQXkit2 {

namespace {
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}
} // namespace

QString ReadProfileString(const QString &FileName,
                          const QString &Section,
                          const QString &Key,
                          const QString &Default,
                          int bufferSize)
{
    // The default steps in only for a missing key; a value that was found keeps its trailing
    // blanks.
    const QString text = platform::ini::ReadValue(FileName, Section, Key)
                                 .value_or(withoutTrailingBlanks(Default));
    // One place of the buffer is kept for the terminator: 1024 gives 1023 characters.
    return text.left(bufferSize - 1);
}

QString ReadIniValue(const QString &FileName,
                     const QString &Section,
                     const QString &Key,
                     const QString &Default)
{
    return ReadProfileString(FileName, Section, Key, Default, /*bufferSize*/ 1024);
}

int WriteIniValue(const QString &FileName,
                  const QString &Section,
                  const QString &Key,
                  const QString &Value)
{
    // indexOf gives -1 without a zero character, and the value is then written whole.
    const qsizetype zero = Value.indexOf(QChar(0));
    const QString written = zero < 0 ? Value : Value.left(zero);
    return platform::ini::WriteValue(FileName, Section, Key, written) ? 1 : 0;
}

} // namespace qx::TWQXkit2
