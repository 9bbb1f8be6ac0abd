// The hidden editor's own failures during an export run: they go into the run's error log
// instead of a message. A structured export logs and counts the first one of each memo and
// passes over 53 (file not found); a report export logs a number once while it repeats but
// counts each, 53 without an entry.
#pragma once

#include <QString>

namespace qx {

class ExportEditorErrors final
{
public:
    enum Kind { Structured, Report };
    explicit ExportEditorErrors(Kind kind)
        : m_kind(kind)
    {}

    // One error event of the editor while the memo key (at path) is being exported.
    void report(int number, const QString &description, const QString &key, const QString &path);

    const QString &log() const { return m_log; } // each entry ends with a blank line
    int count() const { return m_count; }

private:
    Kind m_kind;
    QString m_log;
    int m_count = 0;
    QString m_lastLogged; // the memo's key (structured) or the number (report)
};

} // namespace qx
