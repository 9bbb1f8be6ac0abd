/*
 * Builds a mail URL and opens it, encoding each text on its own before joining so that a separator
 * inside one cannot split the URL.
 */
#include "MailTo.h"

#include <platform/shell/Shell.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

QUrl MailToUrl(const QString &Address, const QString &Subject, const QString &Body)
{
    QString body = Body;
    body.replace(u'\t', u' ');
    body.replace(u'"', u'\'');
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(Address, "@")
                               + "?subject=" + QUrl::toPercentEncoding(Subject)
                               + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void OpenMailTo(const QString &Address, const QString &Subject, const QString &Body)
{
    platform::shell::OpenUrl(MailToUrl(Address, Subject, Body));
}

} // namespace qx
