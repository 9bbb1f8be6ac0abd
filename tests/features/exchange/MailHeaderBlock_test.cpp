// Dropped mails read into their parts, the header block in front of an imported mail, and the
// names its attachments are saved under.
#include <features/exchange/MailHeaderBlock.h>
#include <features/exchange/MailImport.h>

#include <core/Global.h>
#include <platform/mail/MailMessage.h>

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace M = platform::mail;

namespace {

// Rows are looked for by this markup both to be there and to be missing. If the block's markup
// changes, change it here as well, or the checks that a To or Cc row is absent would pass for the
// wrong reason.
const QString RowStart = u"<tr><td valign='top' class='Stil1'><b>"_s;

// Each header line has to bring its own CRLF. The one added here then forms the blank line that
// ends the headers; without it the body would be read as a further header.
QByteArray mailWith(const QByteArray &headers, const QByteArray &body = "Hallo")
{
    return headers + "\r\n" + body + "\r\n";
}

} // namespace

TEST(ReadMail, TakesTheHeaderValuesDecoded)
{
    // Both forms of encoded words are covered: the name in the Q form, where an underscore is a
    // space and =C3=BC are the two UTF-8 bytes of ü, and the subject in base64.
    const std::optional<M::MailMessage> mail = M::ReadMail(
            mailWith("From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <jm@example.org>\r\n"
                     "To: Anna <anna@example.org>, bob@example.org\r\n"
                     "Cc: Carl <carl@example.org>\r\n"
                     "Subject: =?UTF-8?B?R3LDvMOfZQ==?=\r\n"
                     "Date: Sat, 19 Dec 2026 10:15:00 +0000\r\n"
                     "Delivered-To: anna@example.org\r\n"));
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, u"Grüße"_s);
    EXPECT_EQ(mail->from.name, u"Jürgen Müller"_s);
    EXPECT_EQ(mail->from.address, u"jm@example.org"_s);
    // An ASSERT, since at(1) on a shorter list would abort the whole test program instead of
    // failing this test.
    ASSERT_EQ(mail->to.size(), 2);
    EXPECT_EQ(mail->to.at(1).address, u"bob@example.org"_s);
    EXPECT_EQ(mail->cc.size(), 1);
    EXPECT_EQ(mail->sent.toUTC(), QDateTime(QDate(2026, 12, 19), QTime(10, 15), Qt::UTC));
    // The receiver comes from Delivered-To; the mail of the next test has no such header and
    // leaves the field empty.
    EXPECT_EQ(mail->receivedByName, u"anna@example.org"_s);
    EXPECT_EQ(mail->plainBody.trimmed(), u"Hallo"_s);
}

TEST(ReadMail, SeparatesTheBodiesFromTheAttachments)
{
    // An outer multipart/mixed holds a multipart/alternative with the two bodies, and the
    // attachment beside it. The bodies write ö in different ways on purpose: as the single byte F6
    // of iso-8859-1 in quoted-printable, and as two raw UTF-8 bytes. Each part must be decoded by
    // its own charset to give Köln twice.
    const QByteArray data
            = "From: a@example.org\r\nSubject: S\r\nMIME-Version: 1.0\r\n"
              "Content-Type: multipart/mixed; boundary=\"OUT\"\r\n\r\n"
              "--OUT\r\nContent-Type: multipart/alternative; boundary=\"ALT\"\r\n\r\n"
              "--ALT\r\nContent-Type: text/plain; charset=iso-8859-1\r\n"
              "Content-Transfer-Encoding: quoted-printable\r\n\r\nK=F6ln\r\n"
              "--ALT\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>K\xC3\xB6ln</p>\r\n"
              "--ALT--\r\n"
              "--OUT\r\nContent-Type: application/octet-stream\r\n"
              "Content-Disposition: attachment; filename=\"../../x\"\r\n"
              "Content-Transfer-Encoding: base64\r\n\r\nAAEC\r\n"
              "--OUT--\r\n";
    const std::optional<M::MailMessage> mail = M::ReadMail(data);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->plainBody.trimmed(), u"Köln"_s);
    EXPECT_EQ(mail->htmlBody.trimmed(), u"<p>Köln</p>"_s);
    ASSERT_EQ(mail->attachments.size(), 1);
    // ReadMail hands on the name as the sender wrote it, path included.
    // MailImport::AttachmentFileName is what cuts it down to x before saving.
    EXPECT_EQ(mail->attachments.at(0).fileName, u"../../x"_s);
    // The length is needed because the data begins with a zero byte; without it the constructor
    // would stop there and give an empty array.
    EXPECT_EQ(mail->attachments.at(0).data, QByteArray("\x00\x01\x02", 3));
    EXPECT_TRUE(mail->receivedByName.isEmpty()) << "a mail that only was sent";
}

TEST(ReadMail, RefusesWhatIsNoMail)
{
    // Refusal shows only as an empty optional; no reason comes with it.
    EXPECT_FALSE(M::ReadMail({}));
    EXPECT_FALSE(M::ReadMail("just some words\r\nwithout headers"));
    EXPECT_FALSE(M::ReadMail(QByteArray(M::MaxMailBytes + 1, 'a')));
}

// Name and address are escaped differently, as one is shown text and the other sits in a
// single-quoted href. In the address an apostrophe becomes %27, as it would end the attribute, and
// a question mark %3F, as it would start mailto fields. The name loses its apostrophes and has its
// markup escaped. The fallback to the address is decided after that cleaning, so a blank name and
// one of two apostrophes both show the address.
TEST(MailHeaderBlock, AddressRows)
{
    const struct
    {
        const char *name;
        QList<MailHeaderBlock::AddressEntry> entries;
        // The whole expected row; empty means that no row is written, not a row without links.
        QString row;
    } cases[] = {
            {"empty list", {}, {}},
            {"one entry",
             {{u"Anna"_s, u"anna@example.org"_s}},
             RowStart
                     + u"To</b></td><td class='Stil1'><a href='mailto:anna@example.org'>Anna</a>"
                       "</td></tr>"_s},
            {"apostrophes gone from names, kept in addresses (encoded)",
             {{u"O'Neil"_s, u"o'neil@example.org"_s}, {u"B'x"_s, u"b@example.org"_s}},
             RowStart
                     + u"To</b></td><td class='Stil1'><a href='mailto:o%27neil@example.org'>ONeil"
                       "</a>; <a href='mailto:b@example.org'>Bx</a></td></tr>"_s},
            {"markup shown as typed",
             {{u"<b>A&B</b>"_s, u"x@example.org?x=<y>"_s}},
             RowStart
                     + u"To</b></td><td class='Stil1'><a href='mailto:x@example.org%3Fx%3D%3Cy%3E'>"
                       "&lt;b&gt;A&amp;B&lt;/b&gt;</a></td></tr>"_s},
            {"an address without a name shows the address",
             {{{}, u"bob@example.org"_s}, {u" "_s, u"carl@example.org"_s}},
             RowStart
                     + u"To</b></td><td class='Stil1'><a href='mailto:bob@example.org'>"
                       "bob@example.org</a>; <a href='mailto:carl@example.org'>carl@example.org"
                       "</a></td></tr>"_s},
            {"a name of apostrophes only shows the address",
             {{u"''"_s, u"x@example.org"_s}},
             RowStart
                     + u"To</b></td><td class='Stil1'><a href='mailto:x@example.org'>"
                       "x@example.org</a></td></tr>"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MailHeaderBlock::MailAddressRow(u"To"_s, c.entries), c.row);
    }
}

// A mailto link needs something to point at, so EntryOf puts the name in place of an address like
// the one with slashes here, and of an empty one. A usual address stays.
TEST(MailHeaderBlock, AnAddressWithASlashOrNoneLinksToTheName)
{
    EXPECT_EQ(MailHeaderBlock::EntryOf({u"Admin"_s, u"/O=ORG/OU=SITE/CN=ADMIN"_s}).address,
              u"Admin"_s);
    EXPECT_EQ(MailHeaderBlock::EntryOf({u"Admin"_s, {}}).address, u"Admin"_s);
    EXPECT_EQ(MailHeaderBlock::EntryOf({u"A"_s, u"a@example.org"_s}).address, u"a@example.org"_s);
}

TEST(MailHeaderBlock, TheBlockHasARowPerListThatHasAFirstAddress)
{
    // The default locale and the date format are shared by the whole program. The guard puts both
    // back even when a check ends the test early; it is declared after the two copies, so they
    // still exist when it runs.
    const QLocale locale;
    const QString format = Global::LongDateTimeFormat;
    const auto restore = qScopeGuard([&] {
        QLocale::setDefault(locale);
        Global::LongDateTimeFormat = format;
    });
    // The letters are not those of QDateTime: ddd gives Saturday in full, yy gives 2026 and nn the
    // minutes. The locale set below fixes the language of the day and month names.
    Global::LongDateTimeFormat = u"ddd, d. mmmm yy · hh:nn"_s;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    M::MailMessage mail;
    mail.subject = u"Fish & <Chips>"_s;
    mail.from = {u"Jo"_s, u"jo@example.org"_s};
    // The first entry is empty and the second is complete, which shows that the first one alone
    // decides whether the row appears.
    mail.to = {{}, {u"Second"_s, u"second@example.org"_s}};
    mail.bcc = {{u"Hidden"_s, u"hidden@example.org"_s}};
    mail.sent = QDateTime(QDate(2026, 12, 19), QTime(9, 5));
    const QString block = MailHeaderBlock::Build(mail);
    EXPECT_TRUE(block.contains(u"<td class='Stil1'>Fish &amp; &lt;Chips&gt;</td>"_s))
            << block.toStdString();
    EXPECT_TRUE(block.contains(RowStart + u"From</b>"_s));
    EXPECT_FALSE(block.contains(RowStart + u"To</b>"_s)) << "first To without address or name";
    EXPECT_FALSE(block.contains(RowStart + u"Cc</b>"_s));
    EXPECT_TRUE(block.contains(RowStart + u"Bcc</b>"_s));
    EXPECT_TRUE(block.contains(u"Saturday, 19. December 2026 · 09:05"_s)) << block.toStdString();
    EXPECT_TRUE(block.endsWith(u"</td></tr></table><br></body></html>"_s));
}

TEST(MailHeaderBlock, AMailOfBareAddressesShowsThemInEveryRow)
{
    // Goes through reading and building together: a mail without display names leaves the names
    // empty, and the rows must fall back to the addresses. Dora has a name, so one Cc row mixes
    // both kinds.
    const std::optional<M::MailMessage> mail = M::ReadMail(
            mailWith("From: jo@example.org\r\nTo: <anna@example.org>\r\n"
                     "Cc: carl@example.org, Dora <dora@example.org>\r\nSubject: S\r\n"));
    ASSERT_TRUE(mail);
    const QString block = MailHeaderBlock::Build(*mail);
    for (const QString &row :
         {u"From</b></td><td class='Stil1'><a href='mailto:jo@example.org'>jo@example.org</a>"_s,
          u"To</b></td><td class='Stil1'><a href='mailto:anna@example.org'>anna@example.org</a>"_s,
          u"Cc</b></td><td class='Stil1'><a href='mailto:carl@example.org'>carl@example.org</a>; "
          "<a href='mailto:dora@example.org'>Dora</a>"_s}) {
        EXPECT_TRUE(block.contains(RowStart + row)) << block.toStdString();
    }
}

// The path is cut off before the invalid characters are removed. The other way round, ../../x
// would lose its slashes first and end as ....x instead of x. Both kinds of slash count as
// separators, and a last part of one or two dots leaves an empty name.
TEST(MailImport, AttachmentNamesAreCleanedBaseNames)
{
    const struct
    {
        QString given;
        QString saved;
    } cases[] = {
            {u"report.pdf"_s, u"report.pdf"_s},
            {u"../../x"_s, u"x"_s},
            {u"..\\..\\win.ini"_s, u"win.ini"_s},
            {u"/etc/passwd"_s, u"passwd"_s},
            {u".."_s, {}},
            {u"a/."_s, {}},
            {u"what?.txt"_s, u"what.txt"_s},
    };
    // The set of forbidden characters is a global that other code can change, so the test sets its
    // own and the guard, holding a copy, restores the former one.
    const QString invalid = Global::InvalidFileNameChars;
    const auto restore = qScopeGuard([invalid] { Global::InvalidFileNameChars = invalid; });
    Global::InvalidFileNameChars = uR"(\/:?<>*|)"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(MailImport::AttachmentFileName(c.given), c.saved);
    }
}
