// Hands addresses and documents to the desktop: the default mail program for "mailto:", the
// browser for web links.
#pragma once

#include <QUrl>

#include <functional>

namespace qx::platform::shell {

// Opens url with the desktop's handler for its scheme. False when no handler took it.
bool OpenUrl(const QUrl &url);

// Test seam: receives every url instead of the desktop and gives OpenUrl's result. Empty: the
// desktop again.
using UrlOpener = std::function<bool(const QUrl &url)>;
void SetUrlOpener(UrlOpener opener);

// The desktop entry of the default program for a file type ("text/calendar"), "" when there
// is none.
QString DefaultProgramFor(const QString &mimeType);

// Opens a local file with the default program of its type. False when the desktop has no
// program for that type or none took the file.
bool OpenFileOfType(const QString &path, const QString &mimeType);

// Test seam: answers DefaultProgramFor instead of the desktop. Empty: the desktop again.
using DefaultProgramLookup = std::function<QString(const QString &mimeType)>;
void SetDefaultProgramLookup(DefaultProgramLookup lookup);

} // namespace qx::platform::shell
