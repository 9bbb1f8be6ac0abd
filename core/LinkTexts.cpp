/*
 * Prepares link targets as text: the filter for choosing a file, the test of typed input, the form
 * in which a target is stored and the form in which it is copied. StoredTarget adds the mail
 * prefix and CopyText takes it off again. Copying a relative file target can show a message, so
 * CopyText is more than a plain conversion.
 */
#include "LinkTexts.h"
#include "LinkOpening.h"
#include "FileHandling.h"
#include "GlobalMessages.h"

#include <platform/runtime/Trap.h>

#include <QApplication>
#include <QClipboard>

using namespace Qt::Literals::StringLiterals;

namespace qx::LinkTexts {

namespace {

enum : int { ExclamationOk = 48 };

} // namespace

QString FileLinkFilter()
{
    const char16_t *pairs[] = {u"All Files (*.*)",
                               u"*.*",
                               u"MS Word Documents (*.doc;*.docx)",
                               u"*.doc;*.docx",
                               u"MS Excel Spreadsheet (*.xls;*.xlsx)",
                               u"*.xls;*.xlsx",
                               u"Rich Text Format (*.rtf)",
                               u"*.rtf",
                               u"HTML Documents (*.htm;*.html;*.htx)",
                               u"*.htm;*.html;*.htx",
                               u"Plain Text (*.txt)",
                               u"*.txt",
                               u"Applications (*.exe)",
                               u"*.exe"};
    QString filter;
    // Label and pattern alternate, so entries are added in pairs. The NUL after each text, the
    // last included, makes this a string to be read by its length, not up to the first NUL.
    for (const char16_t *text : pairs)
        filter += QString::fromUtf16(text) + QChar(0);
    return filter;
}

bool IsTypedTarget(const QString &text, bool emailToo)
{
    const QString lower = text.toLower();
    if (lower.startsWith(u"www."_s) || lower.startsWith(u"http:"_s)
        || lower.startsWith(u"https:"_s))
        return true;
    // At least one character must stand before the first "@": "a@b" passes, "@b" does not.
    return emailToo && text.indexOf(u'@') > 0;
}

QString MemoLinkEntryTitle(const QString &caption)
{
    const qsizetype colon = caption.indexOf(u':');
    // Skips the colon and one character after it, taken to be a blank without a check. "Memo:
    // Plan: B" has its first colon at 4 and gives "Plan: B"; a caption that ends with its first
    // colon gives an empty title.
    return colon < 0 ? QString() : caption.mid(colon + 2);
}

QString StoredTarget(const QString &kind, const QString &address)
{
    // An address typed with its own "mailto:" gets no second one.
    if (kind.compare(u"LinkEMail"_s, Qt::CaseInsensitive) == 0)
        return address.startsWith(MailPrefix, Qt::CaseInsensitive) ? address
                                                                     : MailPrefix + address;
    // Either separator at the end is enough, so a folder stored once is not given a second one
    // when it is stored again.
    if (kind.compare(u"LinkFolder"_s, Qt::CaseInsensitive) == 0 && !address.endsWith(u'\\')
        && !address.endsWith(u'/'))
        return address + u'/';
    return address;
}

QString CopyText(const QString &target, CopyKind kind)
{
    // Takes off one leading prefix only and keeps header fields after a "?", unlike
    // LinkOpening::MailAddressOf.
    if (kind == CopyKind::Mail)
        return target.startsWith(MailPrefix, Qt::CaseInsensitive) ? target.mid(MailPrefix.size())
                                                                  : target;
    if (kind != CopyKind::FileOrFolder || !LinkOpening::IsRelativePath(target))
        return target;
    QString absolute;
    platform::IgnoreErrors([&] { absolute = FileHandling::MakeAbsolutePath(target); });
    if (!absolute.isEmpty())
        return absolute;
    Global::ShowMsg(u"The relative Data Path could not be resolved.\r\r"_s + target,
                    ExclamationOk,
                    u"The relative Data Path was copied."_s);
    // The unresolved relative path is still returned, so the user has something to paste.
    return target;
}

void CopyToClipboard(const QString &target, CopyKind kind)
{
    // Worked out before the clipboard is cleared, because CopyText may first show its message.
    const QString text = CopyText(target, kind);
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
}

} // namespace qx::LinkTexts
