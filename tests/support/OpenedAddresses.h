// What the program hands to the desktop while it lives: each document, folder or address that
// the shell layer would open, instead of opening it.
#pragma once

#include <platform/shell/ShellExecute.h>

#include <QStringList>
#include <QUrl>

namespace qx::test {

class OpenedAddresses
{
public:
    OpenedAddresses()
    {
        platform::shell::SetDocumentOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    ~OpenedAddresses() { platform::shell::SetDocumentOpener({}); }
    OpenedAddresses(const OpenedAddresses &) = delete;
    OpenedAddresses &operator=(const OpenedAddresses &) = delete;

    QStringList opened;
};

} // namespace qx::test
