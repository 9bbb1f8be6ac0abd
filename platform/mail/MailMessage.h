// One e-mail as the mail import reads it from a whole RFC 822 message (an ".eml" file or
// "message/rfc822" data): its header values, its bodies and its attachments, decoded to text.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qx::platform::mail {

struct MailAddress
{
    QString name;
    QString address;
};

struct MailAttachment
{
    QString fileName; // as the mail names it: outside input, never a path
    QByteArray data;
};

struct MailMessage
{
    QString subject;
    QDateTime sent; // invalid when the mail has no readable date
    // Who received the mail ("Delivered-To", "X-Original-To", or the first recipient of a mail
    // that went through a server); empty for a mail that was only sent or drafted.
    QString receivedByName;
    MailAddress from;
    QList<MailAddress> to;
    QList<MailAddress> cc;
    QList<MailAddress> bcc;
    QString htmlBody;  // the first HTML part that is no attachment
    QString plainBody; // the first plain-text part that is no attachment
    QList<MailAttachment> attachments;
};

// The largest message read; larger data is refused before it is parsed.
inline constexpr qsizetype MaxMailBytes = 32 * 1024 * 1024;

// The mail in data; nullopt when data is no mail (too large, not a message, or a message
// without any of From, To, Subject and Date).
std::optional<MailMessage> ReadMail(const QByteArray &data);

} // namespace qx::platform::mail
