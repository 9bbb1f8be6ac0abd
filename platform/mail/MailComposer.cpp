/*
 * Builds the xdg-email command line for a mail and passes it to the replacement start function if
 * one is set, otherwise to the helper process runner, whose callback reports a start that did not
 * succeed.
 */
#include "MailComposer.h"

#include <platform/shell/HelperProcess.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::mail {

namespace {

ComposerStart &startSlot()
{
    // Created on first use and kept for the whole run; it stays empty until SetComposerStart fills
    // it.
    static ComposerStart start;
    return start;
}

} // namespace

QStringList ComposerArguments(const ComposedMail &mail)
{
    QStringList arguments{u"--utf8"_s};
    if (!mail.subject.isEmpty())
        arguments << u"--subject"_s << mail.subject;
    if (!mail.body.isEmpty())
        arguments << u"--body"_s << mail.body;
    if (!mail.attachment.isEmpty())
        arguments << u"--attach"_s << mail.attachment;
    return arguments;
}

bool Compose(const ComposedMail &mail, std::function<void()> failed)
{
    const QString program = u"xdg-email"_s;
    const QStringList arguments = ComposerArguments(mail);
    if (const ComposerStart &start = startSlot())
        return start(program, arguments);
    // "No method available" and a mail program that does not start are only its exit code.
    return shell::StartHelper(program, arguments, [failed](bool done, int) {
        // failed may be empty, and calling an empty std::function throws.
        if (!done && failed)
            failed();
    });
}

void SetComposerStart(ComposerStart start)
{
    startSlot() = std::move(start);
}

} // namespace qx::platform::mail
