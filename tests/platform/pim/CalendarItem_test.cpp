// Calendar files read back the way a calendar program reads them: unfolded lines, escaped
// texts, the attached file decoded.
#include <platform/pim/CalendarItem.h>

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::pim;

namespace {

// The content lines of a calendar text, folds undone.
QStringList unfoldedLines(const QByteArray &text)
{
    // Folds are undone on the bytes before decoding. A character cut in two by a fold would come
    // out whole here, so the folding test looks at the raw lines as well.
    QByteArray joined = text;
    joined.replace("\r\n ", "");
    QStringList lines = QString::fromUtf8(joined).split(u"\r\n"_s);
    // The text ends with a line break, which makes split() return an empty last entry. Without
    // this step lines.last() would be "" and not END:VCALENDAR.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A text value as a reader unescapes it.
QString unescaped(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash takes the next character with it, so `\\n` in the file reads as a backslash
        // and an n, not as a line feed. A backslash at the very end has no partner and is copied
        // as it is.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            out += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The value of the first property called name (parameters skipped); "" when there is none.
QString property(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        if (!line.startsWith(name))
            continue;
        // The name must end here, or a longer property name with the same beginning would match. A
        // line that is nothing but the name yields a null character and is skipped.
        const QChar after = name.size() < line.size() ? line.at(name.size()) : QChar();
        if (after != u':' && after != u';')
            continue;
        // A quoted parameter value may hold ':'.
        bool quoted = false;
        // For `ATTACH;X-FILENAME="a:b":TUk=` the colon between the quotes is passed over and
        // "TUk=" is returned.
        for (qsizetype i = name.size(); i < line.size(); ++i) {
            if (line[i] == u'"')
                quoted = !quoted;
            else if (line[i] == u':' && !quoted)
                return line.mid(i + 1);
        }
    }
    // A missing property and one with an empty value look alike to the caller. The task case
    // relies on this to show that DTSTART is absent.
    return {};
}

CalendarItem item(bool isTask, const QString &summary)
{
    CalendarItem made;
    made.isTask = isTask;
    made.summary = summary;
    made.uid = u"0123456789abcdef@quillbox"_s;
    // Fixed and in UTC, so the expected stamps can be written out. From 20:40:10 the appointment
    // is expected to start at 21:00:00 and to end at 21:30:00.
    made.created = QDateTime(QDate(2026, 12, 19), QTime(20, 40, 10), Qt::UTC);
    // The content holds separators and a line break, which would upset the calendar's lines if it
    // were not encoded.
    made.attachment = {u"Quillbox Text Memo.qxkit"_s, "L|M/tmp/a.qxr|{D}|{E}||\r\n"};
    return made;
}

} // namespace

TEST(CalendarItem, TextValuesAreEscaped)
{
    const struct
    {
        const char *name;
        QString text;
        // Escaping the comma before the backslash would turn `a,b` into `a\\,b`, because the new
        // backslash gets doubled. A CR and LF pair must give one `\n`, not two.
        QString escaped;
    } cases[] = {
            {"plain", u"Einkauf"_s, u"Einkauf"_s},
            {"comma and semicolon", u"a,b;c"_s, u"a\\,b\\;c"_s},
            {"backslash first", u"C:\\Memo"_s, u"C:\\\\Memo"_s},
            {"line feed", u"eins\nzwei"_s, u"eins\\nzwei"_s},
            {"carriage return and line feed as one break", u"eins\r\nzwei"_s, u"eins\\nzwei"_s},
            {"lone carriage return", u"eins\rzwei"_s, u"eins\\nzwei"_s},
            {"other control characters dropped", u"a\u0007b"_s, u"ab"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeText(c.text), c.escaped);
    }
}

TEST(CalendarItem, TaskAndAppointmentReadBackWithTitleAndAttachedFile)
{
    // Holds each character that needs escaping, a line break and letters outside ASCII, so one
    // title covers escaping and encoding together.
    const QString title = u"Termin, Ort; Raum\nzweite Zeile \\ Grüße"_s;
    const struct
    {
        const char *name;
        bool isTask;
        QString component;
    } cases[] = {{"task", true, u"VTODO"_s}, {"appointment", false, u"VEVENT"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarItem made = item(c.isTask, title);
        const QByteArray text = CalendarText(made);
        ASSERT_TRUE(text.endsWith("\r\n"));
        for (const QByteArray &raw : text.split('\n'))
            EXPECT_LE(raw.size(), 76) << raw.constData(); // 75 octets and the CR
        const QStringList lines = unfoldedLines(text);
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines.first(), u"BEGIN:VCALENDAR"_s);
        EXPECT_EQ(lines.last(), u"END:VCALENDAR"_s);
        EXPECT_EQ(lines.count(u"BEGIN:"_s + c.component), 1);
        EXPECT_EQ(lines.count(u"END:"_s + c.component), 1);
        EXPECT_EQ(property(lines, u"VERSION"_s), u"2.0"_s);
        EXPECT_FALSE(property(lines, u"PRODID"_s).isEmpty());
        EXPECT_EQ(property(lines, u"UID"_s), made.uid);
        EXPECT_EQ(property(lines, u"DTSTAMP"_s), u"20261219T204010Z"_s);
        EXPECT_EQ(unescaped(property(lines, u"SUMMARY"_s)), title);
        EXPECT_EQ(property(lines, u"X-QXKIT"_s), u"TRUE"_s);
        EXPECT_EQ(QByteArray::fromBase64(property(lines, u"ATTACH"_s).toLatin1()),
                  made.attachment.content);
        // property() skips parameters, so the file name is looked for in the unfolded lines
        // themselves.
        EXPECT_TRUE(lines.join(u'\n').contains(u"X-FILENAME=\"Quillbox Text Memo.qxkit\""_s));
        if (c.isTask) {
            EXPECT_TRUE(property(lines, u"DTSTART"_s).isEmpty());
        } else {
            EXPECT_EQ(property(lines, u"DTSTART"_s), u"20261219T210000Z"_s);
            EXPECT_EQ(property(lines, u"DTEND"_s), u"20261219T213000Z"_s);
        }
    }
}

TEST(CalendarItem, LongTitlesFoldWithoutSplittingACharacter)
{
    // 120 letters of two bytes make 240 bytes, which cannot fit on one line of 75. After a plain
    // "SUMMARY:" (8 bytes) 33 letters reach byte 74, and the next would need bytes 75 and 76, so a
    // fold that counts bytes alone would cut it.
    const QString title = QString(120, u'ü');
    const QByteArray text = CalendarText(item(true, title));
    // Decoding replaces a broken sequence with U+FFFD, so a line that holds half a character does
    // not encode back to the same bytes.
    for (const QByteArray &raw : text.split('\n'))
        EXPECT_TRUE(QString::fromUtf8(raw).toUtf8() == raw) << raw.constData();
    EXPECT_EQ(unescaped(property(unfoldedLines(text), u"SUMMARY"_s)), title);
}

TEST(CalendarItem, AnEmptyAttachmentIsLeftOutAndQuotesCannotEndTheFileName)
{
    CalendarItem made = item(true, u"x"_s);
    made.attachment = {u"a\"b.qxkit"_s, {}};
    EXPECT_FALSE(CalendarText(made).contains("ATTACH"));
    made.attachment.content = "L||";
    // The colon right after the closing quote shows that the name ends there and the value begins.
    // The quote inside the name is dropped, not escaped.
    EXPECT_TRUE(
            unfoldedLines(CalendarText(made)).join(u'\n').contains(u"X-FILENAME=\"ab.qxkit\":"_s));
}
