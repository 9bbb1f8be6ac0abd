// The library's two INI functions, through which the message box control exchanges its
// captions, spacings and sizes with an INI file of the host's choosing.
#pragma once

#include <QString>

namespace qx::TWQXkit2 {

// The value of Key in Section of FileName, at most 1023 characters; a missing key gives
// Default (trailing blanks removed, as the profile functions do), a null Default an empty text.
QString ReadIniValue(const QString &FileName,
                     const QString &Section,
                     const QString &Key,
                     const QString &Default = {});

// Writes Key = Value; the value ends at a zero character, as the profile functions see it.
// Returns non-zero when written, 0 on failure.
int WriteIniValue(const QString &FileName,
                  const QString &Section,
                  const QString &Key,
                  const QString &Value);

// Shared with cIniSettings: what the profile functions deliver into a buffer of bufferSize
// characters (the value, or the default without trailing blanks), cut to bufferSize - 1.
QString ReadProfileString(const QString &FileName,
                          const QString &Section,
                          const QString &Key,
                          const QString &Default,
                          int bufferSize);

} // namespace qx::TWQXkit2
