/*
 * Parses a raw message with GMime and copies what is needed into a MailMessage of plain Qt values.
 * ReadMail checks the size, reads the headers, refuses data that lacks the basic ones, and only
 * then sends PartWalker through the MIME tree to fill bodies and attachments. Objects created here
 * are held in GPtr; objects fetched from a message or stream are borrowed and must not be
 * released.
 */
#include "MailMessage.h"

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::mail {

namespace {

// Multiparts nest; a crafted message could nest them without end.
constexpr int MaxPartDepth = 32;
// Containers count too. This bounds a message that is wide rather than deep: the 1001st counted
// object and those after it are dropped.
constexpr int MaxParts = 1000;

struct GObjectUnref
{
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template<typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

void initGMime()
{
    // The flag makes concurrent first calls wait until the single g_mime_init has finished.
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

QString text(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8).trimmed() : QString();
}

// Flattens groups: members are listed as if they stood alone, and the group's own name is dropped.
// Depth 0 is the header's list and depth 1 the members of a group; a group inside a group would be
// depth 2 and is left out.
void appendAddresses(InternetAddressList *list, QList<MailAddress> &into, int depth = 0)
{
    if (!list || depth > 1)
        return;
    const int count = internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress *entry = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(entry)) {
            appendAddresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(entry)),
                            into,
                            depth + 1);
            continue;
        }
        MailAddress address;
        address.name = text(internet_address_get_name(entry));
        if (INTERNET_ADDRESS_IS_MAILBOX(entry))
            address.address = text(
                    internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(entry)));
        into.append(address);
    }
}

QByteArray decodedContent(GMimePart *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    if (!content)
        return {};
    GPtr<GMimeStream> stream(g_mime_stream_mem_new());
    // Writing through the wrapper undoes the transfer encoding, such as base64, so the stream
    // receives the real file bytes.
    if (g_mime_data_wrapper_write_to_stream(content, stream.get()) < 0)
        return {};
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    // The stream owns the byte array, so the bytes are copied out before the stream is released on
    // return.
    return QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
}

class PartWalker
{
public:
    explicit PartWalker(MailMessage &mail)
        : m_mail(mail)
    {}

    void visit(GMimeObject *object, int depth)
    {
        // Depth is tested before the counter moves, so objects cut off for their depth use up none
        // of MaxParts.
        if (!object || depth > MaxPartDepth || ++m_parts > MaxParts)
            return;
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart *multipart = GMIME_MULTIPART(object);
            const int count = g_mime_multipart_get_count(multipart);
            for (int i = 0; i < count; ++i)
                visit(g_mime_multipart_get_part(multipart, i), depth + 1);
            return;
        }
        if (GMIME_IS_MESSAGE_PART(object)) {
            attachForwarded(GMIME_MESSAGE_PART(object));
            return;
        }
        if (GMIME_IS_PART(object))
            visitPart(GMIME_PART(object));
    }

private:
    // Each body slot is filled once, by an inline text part of its type. What is left becomes an
    // attachment, except unnamed inline text: a second HTML part named "a.html" is attached, the
    // same part without a name is dropped, and an unnamed image is attached as "Attachment".
    void visitPart(GMimePart *part)
    {
        GMimeContentType *type = g_mime_object_get_content_type(GMIME_OBJECT(part));
        const bool isText = GMIME_IS_TEXT_PART(part);
        if (!g_mime_part_is_attachment(part) && isText) {
            if (g_mime_content_type_is_type(type, "text", "html") && m_mail.htmlBody.isEmpty()) {
                m_mail.htmlBody = bodyText(part);
                return;
            }
            if (g_mime_content_type_is_type(type, "text", "plain") && m_mail.plainBody.isEmpty()) {
                m_mail.plainBody = bodyText(part);
                return;
            }
        }
        const QString name = text(g_mime_part_get_filename(part));
        if (name.isEmpty() && isText && !g_mime_part_is_attachment(part))
            return; // a further inline text alternative
        m_mail.attachments.append({name.isEmpty() ? u"Attachment"_s : name, decodedContent(part)});
    }

    static QString bodyText(GMimePart *part)
    {
        // GMime converts the part's charset to UTF-8 and returns a newly allocated string, which
        // has to be freed here.
        char *utf8 = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
        const QString result = QString::fromUtf8(utf8);
        g_free(utf8);
        return result;
    }

    // Keeps a forwarded message whole as one .eml attachment. Its parts are not walked, so its
    // text cannot be taken for the body of the outer mail.
    void attachForwarded(GMimeMessagePart *part)
    {
        GMimeMessage *inner = g_mime_message_part_get_message(part);
        if (!inner)
            return;
        GPtr<GMimeStream> stream(g_mime_stream_mem_new());
        g_mime_object_write_to_stream(GMIME_OBJECT(inner), nullptr, stream.get());
        GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
        QString name = text(g_mime_message_get_subject(inner));
        m_mail.attachments.append(
                {(name.isEmpty() ? u"Message"_s : name) + u".eml"_s,
                 QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len))});
    }

    MailMessage &m_mail;
    int m_parts = 0;
};

QString header(GMimeMessage *message, const char *name)
{
    return text(g_mime_object_get_header(GMIME_OBJECT(message), name));
}

QString receivedByName(GMimeMessage *message, const MailMessage &mail)
{
    for (const char *name : {"Delivered-To", "X-Original-To"}) {
        const QString value = header(message, name);
        if (!value.isEmpty())
            return value;
    }
    // This fallback reads mail.to, so the recipients must be filled in before the call.
    if (header(message, "Received").isEmpty() || mail.to.isEmpty())
        return {};
    const MailAddress &first = mail.to.constFirst();
    return first.name.isEmpty() ? first.address : first.name;
}

QDateTime sentTime(GMimeMessage *message)
{
    GDateTime *date = g_mime_message_get_date(message);
    if (!date)
        return {};
    // Only the instant is kept, not the sender's zone: 12:00 +0200 is 10:00 UTC, then shown in
    // local time.
    return QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date)).toLocalTime();
}

} // namespace

std::optional<MailMessage> ReadMail(const QByteArray &data)
{
    if (data.isEmpty() || data.size() > MaxMailBytes)
        return std::nullopt;
    initGMime();
    GPtr<GMimeStream> stream(
            g_mime_stream_mem_new_with_buffer(data.constData(), size_t(data.size())));
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!message)
        return std::nullopt;

    MailMessage mail;
    mail.subject = text(g_mime_message_get_subject(message.get()));
    mail.sent = sentTime(message.get());
    QList<MailAddress> senders;
    appendAddresses(g_mime_message_get_from(message.get()), senders);
    if (!senders.isEmpty())
        mail.from = senders.constFirst();
    appendAddresses(g_mime_message_get_to(message.get()), mail.to);
    appendAddresses(g_mime_message_get_cc(message.get()), mail.cc);
    appendAddresses(g_mime_message_get_bcc(message.get()), mail.bcc);
    // A message object alone does not prove that data was a mail, so one identifying header is
    // required. Cc or Bcc by themselves do not count.
    if (senders.isEmpty() && mail.to.isEmpty() && mail.subject.isEmpty() && !mail.sent.isValid())
        return std::nullopt;
    mail.receivedByName = receivedByName(message.get(), mail);
    PartWalker(mail).visit(g_mime_message_get_mime_part(message.get()), 0);
    return mail;
}

} // namespace qx::platform::mail
