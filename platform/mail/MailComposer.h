// A new mail in the desktop's mail program (xdg-email): subject, body and attachment filled in,
// the recipients left to the user. Nothing is sent without the user.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qx::platform::mail {

struct ComposedMail
{
    QString subject;
    QString body;       // plain text
    QString attachment; // a local file, or ""
};

// The arguments given to xdg-email for the mail: each value one argument, no shell between.
QStringList ComposerArguments(const ComposedMail &mail);

// Starts the composer; false when it could not be started. The composer finds out only
// afterwards whether the desktop has a mail program: failed is told then, from the event loop.
bool Compose(const ComposedMail &mail, std::function<void()> failed = {});

// Test seam: receives the program and the arguments instead of starting xdg-email and gives
// Compose's result (a later failure is not told). Empty: the desktop again.
using ComposerStart = std::function<bool(const QString &program, const QStringList &arguments)>;
void SetComposerStart(ComposerStart start);

} // namespace qx::platform::mail
