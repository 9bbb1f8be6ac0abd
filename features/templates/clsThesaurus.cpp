/*
 * Looks words up in the thesaurus library and formats the rows for display. The constructor opens
 * the library and reports a failure; SuchSyn tests it again at each call. Ergebnis returns the
 * last successful result, so test what SuchSyn returns before reading it.
 */
#include "clsThesaurus.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/thesaurus/Thesaurus.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int FileNotFound = 53;

} // namespace

clsThesaurus::clsThesaurus()
{
    const bool opened = platform::Attempt([&] {
        m_library = std::make_unique<platform::thesaurus::Thesaurus>();
        // Throwing makes a library that found no thesaurus fail the same way as one that could not
        // be constructed.
        if (!m_library->isOpen()) {
            throw platform::ComError(FileNotFound,
                                     u"No thesaurus was found in "_s
                                             + platform::thesaurus::Thesaurus::Folders().join(
                                                     u", "_s)
                                             + u"."_s,
                                     u"clsThesaurus"_s);
        }
    });
    if (!opened)
        Global::ErrorReport(u"Thesaurus Library"_s, u"The Thesaurus Library was not found."_s, -666);
}

// Defined here, where Thesaurus is a complete type, as unique_ptr needs that to delete it.
clsThesaurus::~clsThesaurus() = default;

bool clsThesaurus::SuchSyn(const QString &Wort)
{
    bool found = false;
    Global::Trap(u"Synonym Search"_s, [&] {
        // After a failed start the pointer may be null or hold a library that is not open.
        if (!m_library || !m_library->isOpen())
            throw platform::ComError(FileNotFound,
                                     u"The thesaurus is not open."_s,
                                     u"clsThesaurus"_s);
        const bool capitalised = !Wort.isEmpty() && Wort.at(0) != Wort.at(0).toLower();
        const QString wanted = Wort.toLower();
        QStringList entries;
        for (const platform::thesaurus::Synonym &row : m_library->lookUp(Wort)) {
            if (row.word.toLower() == wanted)
                continue;
            QString entry = FormatEntry(row.word, row.note);
            if (capitalised && !entry.isEmpty())
                entry[0] = entry.at(0).toUpper();
            // Compared after formatting and capitalising, so rows that differ only in their first
            // letter's case merge for a capitalised word.
            if (!entries.contains(entry))
                entries.append(entry);
        }
        found = !entries.isEmpty();
        // A search without entries leaves the previous list in place.
        if (found)
            m_ergebnis = entries;
    });
    return found;
}

QString clsThesaurus::FormatEntry(const QString &word, const QString &note)
{
    if (note.isEmpty())
        return word;
    const QStringList parts = note.split(u'|');
    // One part means the note has no bar. With two or more, note "a|b|c" gives "(a) word (b)".
    if (parts.size() == 1)
        return u"("_s + parts.at(0) + u") "_s + word;
    QString entry;
    if (!parts.at(0).isEmpty())
        entry = u"("_s + parts.at(0) + u") "_s;
    return entry + word + u" ("_s + parts.at(1) + u")"_s;
}

} // namespace qx
