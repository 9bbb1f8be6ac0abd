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

} // namespace qx::platform::shell
