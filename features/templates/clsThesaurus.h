// The thesaurus: looks a word up and lists its words of like meaning, each with its notes.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace qx::platform::thesaurus {
class Thesaurus;
}

namespace qx {

class clsThesaurus final
{
public:
    // Opens the thesauri; without one the failure is reported and every look-up fails too.
    clsThesaurus();
    ~clsThesaurus();
    clsThesaurus(const clsThesaurus &) = delete;
    clsThesaurus &operator=(const clsThesaurus &) = delete;

    // Looks Wort up. True when at least one entry was found other than the word itself; the
    // entries are then in Ergebnis, in the thesaurus's order, each text once. A capitalised
    // word gets capitalised entries (an entry that begins with its note stays as it is).
    bool SuchSyn(const QString &Wort);
    QStringList Ergebnis() const { return m_ergebnis; }

    // The text shown for a word and its note: "(note) word", or "(a) word (b)" for a note "a|b"
    // ("(a) " left out when a is empty); parts after the second are ignored.
    static QString FormatEntry(const QString &word, const QString &note);

private:
    std::unique_ptr<platform::thesaurus::Thesaurus> m_library;
    QStringList m_ergebnis;
};

} // namespace qx
