/*
 * Turns one CalendarItem into the bytes of a calendar file. CalendarText writes the lines from top
 * to bottom. The UID and the summary go through EscapeText, the times through utcStamp, and each
 * finished line through folded, which also adds the line end. The functions keep no state between
 * calls.
 */
#include "CalendarItem.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::pim {

namespace {

constexpr int MaxLineOctets = 75;
constexpr int AppointmentMinutes = 30;

// Folds one content line; a fold never splits a UTF-8 sequence.
QByteArray folded(const QString &line)
{
    // The limit counts octets, not characters, so the line is measured and cut in its UTF-8 form.
    const QByteArray utf8 = line.toUtf8();
    QByteArray out;
    int start = 0;
    int limit = MaxLineOctets;
    while (utf8.size() - start > limit) {
        int end = start + limit;
        // utf8[end] would be the first byte of the next piece. A byte of the form 10xxxxxx
        // continues a character, so the cut moves back to where that character starts: with a
        // two-byte character at 74 and 75, end drops to 74.
        while (end > start && (quint8(utf8[end]) & 0xC0) == 0x80)
            --end;
        out += utf8.mid(start, end - start) + "\r\n ";
        start = end;
        limit = MaxLineOctets - 1; // the leading space counts
    }
    return out + utf8.mid(start) + "\r\n";
}

QString utcStamp(const QDateTime &time)
{
    return time.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
}

QDateTime nextHalfHour(const QDateTime &time)
{
    const QDateTime utc = time.toUTC();
    const qint64 step = qint64(AppointmentMinutes) * 60;
    const qint64 seconds = utc.toSecsSinceEpoch();
    // The division drops the remainder and the +1 goes on to the next step, so a time exactly on
    // the half hour moves as well: 10:00:00 and 10:29:59 both give 10:30.
    return QDateTime::fromSecsSinceEpoch((seconds / step + 1) * step, Qt::UTC);
}

} // namespace

QString EscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || c == u';' || c == u',') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            // CR LF is one line break: its LF is skipped here, or it would add a second one.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += u"\\n"_s;
        } else if (c == u'\n') {
            out += u"\\n"_s;
        } else if (c.unicode() < 0x20 && c != u'\t') {
            // Other control characters are not allowed in a text value.
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray CalendarText(const CalendarItem &item)
{
    const QString component = item.isTask ? u"VTODO"_s : u"VEVENT"_s;
    QByteArray out;
    out += folded(u"BEGIN:VCALENDAR"_s);
    out += folded(u"VERSION:2.0"_s);
    out += folded(u"PRODID:-//Quillbox//Memo Links//EN"_s);
    out += folded(u"BEGIN:"_s + component);
    out += folded(u"UID:"_s + EscapeText(item.uid));
    out += folded(u"DTSTAMP:"_s + utcStamp(item.created));
    if (!item.isTask) {
        const QDateTime start = nextHalfHour(item.created);
        out += folded(u"DTSTART:"_s + utcStamp(start));
        out += folded(u"DTEND:"_s + utcStamp(start.addSecs(qint64(AppointmentMinutes) * 60)));
    }
    out += folded(u"SUMMARY:"_s + EscapeText(item.summary));
    if (!item.attachment.content.isEmpty()) {
        // The parameter value is quoted: a file name may hold ";" ":" or ",".
        QString name = item.attachment.fileName;
        // A quote inside the name would end the quoted value early.
        name.remove(u'"');
        // Both values go into one arg call, so a "%2" in the file name stays text and is not
        // replaced by the content.
        out += folded(u"ATTACH;FMTTYPE=application/octet-stream;ENCODING=BASE64;VALUE=BINARY;"
                      "X-FILENAME=\"%1\":%2"_s.arg(name,
                                                   QString::fromLatin1(
                                                           item.attachment.content.toBase64())));
    }
    out += folded(u"X-QXKIT:TRUE"_s);
    out += folded(u"END:"_s + component);
    out += folded(u"END:VCALENDAR"_s);
    return out;
}

} // namespace qx::platform::pim
