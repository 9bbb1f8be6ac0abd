/*
 * Turns editor errors into log text and a count, with m_lastLogged suppressing repeats by memo key
 * or by error number, depending on the kind.
 */
#include "ExportEditorErrors.h"

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int FileNotFound = 53;
constexpr int UnreadableHead = 20058;

QString entryText(int number, const QString &description)
{
    if (number == UnreadableHead)
        return QString::number(number)
               + u": Document head is not readable (perhaps hard defect, manually copy the "
                 u"document.)"_s;
    return QString::number(number) + u": "_s + description;
}

} // namespace

void ExportEditorErrors::report(int number,
                                const QString &description,
                                const QString &key,
                                const QString &path)
{
    if (m_kind == Structured) {
        // 53 returns before the key is stored, so a later, different error of the same memo still
        // gets its entry.
        if (key == m_lastLogged || number == FileNotFound)
            return;
        // The unreadable head stands apart from its memo's path by a blank line.
        m_log += entryText(number, description)
                 + (number == UnreadableHead ? u"\r\n\r\n"_s : u"\r\n"_s) + path + u"\r\n\r\n"_s;
        m_lastLogged = key;
        ++m_count;
        return;
    }
    // The empty text at the start is not numeric, which keeps a first error numbered 0 from
    // passing for a repeat.
    bool numeric = false;
    const int last = m_lastLogged.toInt(&numeric);
    if (numeric && last == number)
        return;
    // The run 5, 5, 53, 5 ends with two entries and a count of 3, because 53 replaces the
    // remembered 5.
    m_lastLogged = QString::number(number);
    if (number != FileNotFound)
        m_log += entryText(number, description) + u"\r\n\r\n"_s;
    ++m_count;
}

} // namespace qx
