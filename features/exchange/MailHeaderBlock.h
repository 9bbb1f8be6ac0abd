// The header block that stands in front of an imported mail: subject, sender, recipients and
// the time sent, as one HTML table.
#pragma once

#include <platform/mail/MailMessage.h>

#include <QDateTime>
#include <QList>
#include <QString>

namespace qx::MailHeaderBlock {

// A name and the address its link goes to: an empty address, or one with a "/" (internal to
// the sender's server), is replaced by the name.
struct AddressEntry
{
    QString name;
    QString address;
};
AddressEntry EntryOf(const platform::mail::MailAddress &address);
QList<AddressEntry> EntriesOf(const QList<platform::mail::MailAddress> &addresses);

// One row: the label and a link per entry; "" for an empty list. Names lose their apostrophes;
// every value is shown as typed, never as markup.
QString MailAddressRow(const QString &Label, const QList<AddressEntry> &Entries);

// The time sent with the full weekday name and the four-digit year of the long date format.
QString SentText(const QDateTime &sent);

// The whole block of a mail.
QString Build(const platform::mail::MailMessage &mail);

} // namespace qx::MailHeaderBlock
