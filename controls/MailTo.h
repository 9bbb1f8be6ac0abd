// The error report by e-mail: a "mailto:" address handed to the desktop's mail program.
#pragma once

#include <QString>
#include <QUrl>

namespace qx {

// "mailto:" Address "?subject=" Subject "&body=" Body, every part percent-encoded as UTF-8 so
// that "#", "%", "&", "?" and "+" reach the mail program as written. In the body a tab becomes
// a blank and a double quotation mark an apostrophe first.
QUrl MailToUrl(const QString &Address, const QString &Subject, const QString &Body);

// Opens a new mail with the desktop's mail program; the library sends nothing itself. A
// missing mail program is ignored.
void OpenMailTo(const QString &Address, const QString &Subject, const QString &Body);

} // namespace qx
