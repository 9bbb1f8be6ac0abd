// A task or an appointment as an iCalendar (RFC 5545) file that the desktop's calendar opens
// for the user to complete and save.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace qx::platform::pim {

struct Attachment
{
    QString fileName; // the name the calendar shows
    QByteArray content;
};

struct CalendarItem
{
    bool isTask = true; // a VTODO; else a VEVENT
    QString summary;
    Attachment attachment; // left out when its content is empty
    QString uid;
    QDateTime created; // DTSTAMP; an appointment starts at the next full half hour after it
};

// One text value escaped: "\" ";" "," and line breaks.
QString EscapeText(const QString &text);

// The whole calendar, CRLF line ends, lines folded at 75 octets.
QByteArray CalendarText(const CalendarItem &item);

} // namespace qx::platform::pim
