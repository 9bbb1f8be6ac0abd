#include "Shell.h"

#include <QDesktopServices>

namespace qx::platform::shell {

namespace {
UrlOpener &openerSlot()
{
    static UrlOpener opener;
    return opener;
}
} // namespace

bool OpenUrl(const QUrl &url)
{
    if (const UrlOpener &opener = openerSlot())
        return opener(url);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void SetUrlOpener(UrlOpener opener)
{
    openerSlot() = std::move(opener);
}

} // namespace qx::platform::shell
