/*
 * Checks the mailto address built from recipient, subject and body, first by decoding it again,
 * then in its encoded form, and finally as it is handed to a replaced URL opener.
 */
#include <controls/MailTo.h>

#include <platform/shell/Shell.h>

#include <support/QtGtest.h>

#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(MailTo, SubjectAndBodySurviveEveryCharacter)
{
    const struct
    {
        // The body is kept apart from what arrives because two characters are replaced: a tab
        // becomes a blank and a double quote a single one. Line breaks, even a lone LF, stay as
        // they are.
        QString subject, body, arrives;
    } cases[] = {
            {u"Fehler #12 & 100%"_s, u"a&b #c 50% ?x=1+2"_s, u"a&b #c 50% ?x=1+2"_s},
            {u"Grüße"_s, u"Zeile 1\r\nZeile 2\nlone LF"_s, u"Zeile 1\r\nZeile 2\nlone LF"_s},
            {u"%20 stays"_s, u"tab\there \"quoted\""_s, u"tab here 'quoted'"_s},
            {{}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        const QUrl url = qx::MailToUrl(u"support@example.org"_s, c.subject, c.body);
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(url.scheme(), u"mailto"_s);
        EXPECT_EQ(url.path(), u"support@example.org"_s);
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), c.subject);
        EXPECT_EQ(query.queryItemValue(u"body"_s, QUrl::FullyDecoded), c.arrives);
    }
}

TEST(MailTo, LineBreaksAndBlanksAreEncodedAsMailProgramsExpect)
{
    // A blank has to become %20, not the plus sign of web forms, and CR LF becomes %0D%0A.
    const QByteArray encoded = qx::MailToUrl(u"a@b.org"_s, u"S"_s, u"x y\r\nz"_s).toEncoded();
    EXPECT_EQ(encoded, "mailto:a@b.org?subject=S&body=x%20y%0D%0Az");
}

TEST(MailTo, OpenHandsTheAddressToTheDesktop)
{
    QList<QUrl> opened;
    qx::platform::shell::SetUrlOpener([&](const QUrl &url) {
        opened.append(url);
        return false; // no mail program: ignored
    });
    qx::OpenMailTo(u"a@b.org"_s, u"S"_s, u"B"_s);
    // Restores the default opener, since the callback refers to the local list.
    qx::platform::shell::SetUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toEncoded(), "mailto:a@b.org?subject=S&body=B");
}

} // namespace
