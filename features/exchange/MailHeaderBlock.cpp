/*
 * Builds the HTML table that precedes an imported mail's text. Build writes the subject row
 * itself, sends sender and recipients through EntryOf, rowOf and MailAddressRow, and ends with the
 * row from SentText. Text from the mail is escaped where it enters the markup, so callers pass it
 * raw. The functions share no state and can be called in any order.
 */
#include "MailHeaderBlock.h"

#include <core/Global.h>
#include <platform/runtime/VBFormat.h>

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx::MailHeaderBlock {

namespace {

// Inside href='mailto:…': percent-encoding leaves neither quotes nor markup signs.
QString mailtoTarget(const QString &address)
{
    // "@" and "+" stay readable; the apostrophe that would end the href is encoded: "a'b@c" gives
    // "mailto:a%27b@c".
    return u"mailto:"_s + QString::fromLatin1(QUrl::toPercentEncoding(address, "@+"));
}

// Shown by its name, or by its address when the mail gives it no name.
QString link(const AddressEntry &entry)
{
    QString name = entry.name;
    name.remove(u'\'');
    // Tested after the apostrophes are gone, so a name made only of them also falls back to the
    // address.
    if (name.trimmed().isEmpty())
        name = entry.address;
    return u"<a href='"_s + mailtoTarget(entry.address) + u"'>"_s + name.toHtmlEscaped()
           + u"</a>"_s;
}

// A list whose first entry has no address gives no row.
QString rowOf(const QString &label, const QList<AddressEntry> &entries)
{
    // Build passes From as a list of one entry even when the mail names no sender, so an empty
    // list is not the only case to drop.
    if (entries.isEmpty() || entries.constFirst().address.isEmpty())
        return {};
    return MailAddressRow(label, entries);
}

} // namespace

AddressEntry EntryOf(const platform::mail::MailAddress &address)
{
    const bool usable = !address.address.isEmpty() && !address.address.contains(u'/');
    // "Smith" with the address "/o=x/cn=y" becomes Smith twice, and the link then goes to
    // mailto:Smith.
    return {address.name, usable ? address.address : address.name};
}

QList<AddressEntry> EntriesOf(const QList<platform::mail::MailAddress> &addresses)
{
    QList<AddressEntry> entries;
    entries.reserve(addresses.size());
    for (const platform::mail::MailAddress &address : addresses)
        entries.append(EntryOf(address));
    return entries;
}

QString MailAddressRow(const QString &Label, const QList<AddressEntry> &Entries)
{
    if (Entries.isEmpty())
        return {};
    QString row = u"<tr><td valign='top' class='Stil1'><b>"_s + Label
                  + u"</b></td><td class='Stil1'>"_s + link(Entries.constFirst());
    for (qsizetype i = 1; i < Entries.size(); ++i)
        row += u"; "_s + link(Entries.at(i));
    return row + u"</td></tr>"_s;
}

QString SentText(const QDateTime &sent)
{
    if (!sent.isValid())
        return {};
    QString pattern = Global::LongDateTimeFormat;
    // The spaces on both sides keep a pattern that already has " yyyy " unchanged.
    pattern.replace(u" yy "_s, u" yyyy "_s, Qt::CaseInsensitive);
    // One more "d" in front turns a leading "ddd" into "dddd": "ddd, dd mmm yy hh:nn" ends as
    // "dddd, dd mmm yyyy hh:nn".
    return platform::vb::Format(sent, u"d"_s + pattern);
}

QString Build(const platform::mail::MailMessage &mail)
{
    QString block = u"<html><style type='text/css'><!--.Stil1 {font-family: Arial; font-size: "
                    "12px;}--></style></head><body><table width=605 border=0 cellpadding=2><tr>"
                    "<td valign='top' width=65 class='Stil1'><b>Subject</b></td><td "
                    "class='Stil1'>"_s
                    + mail.subject.toHtmlEscaped() + u"</td></tr>"_s;
    block += rowOf(u"From"_s, {EntryOf(mail.from)});
    block += rowOf(u"To"_s, EntriesOf(mail.to));
    block += rowOf(u"Cc"_s, EntriesOf(mail.cc));
    block += rowOf(u"Bcc"_s, EntriesOf(mail.bcc));
    // Unlike the address rows, this one is written even without a valid time; its cell is then
    // empty.
    block += u"<tr><td class='Stil1'><b>Sent</b></td><td class='Stil1'>"_s
             + SentText(mail.sent).toHtmlEscaped() + u"</td></tr></table><br></body></html>"_s;
    return block;
}

} // namespace qx::MailHeaderBlock
