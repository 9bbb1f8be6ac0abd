// Spelling checks and suggestions from the Hunspell dictionaries that the system installs
// (Debian's English and German ones in /usr/share/hunspell), one dictionary at a time.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace qx::platform::spell {

class SpellDictionary final
{
public:
    // Opens the dictionary ("xx_YY.aff" with its ".dic") of the locale ("de_DE"): the one of
    // exactly that name, else one of the same language, else an English one, else the first by
    // name. An empty locale is the system's.
    explicit SpellDictionary(const QString &locale = {}, const QStringList &folders = Folders());
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary &) = delete;
    SpellDictionary &operator=(const SpellDictionary &) = delete;

    // False when no dictionary could be opened.
    bool isOpen() const;
    // True when the dictionary opened is of the locale's language.
    bool isOfTheLocale() const;
    // The ".dic" file opened, or empty.
    QString file() const;

    // True for a word the dictionary knows, for a word in capitals, and for a text without
    // letters. Punctuation before and after the word does not count.
    bool isSpelledRight(const QString &word) const;
    // The dictionary's suggestions for the word, best first; empty when it has none.
    QStringList suggestions(const QString &word) const;

    // The word without the punctuation around it ("(Teh.)" gives "Teh").
    static QString bareWord(const QString &word);

    // Where the dictionaries are looked for: the system's folder unless a test set others.
    static QStringList Folders();
    static void SetFolders(const QStringList &folders); // empty: the system's again

private:
    QByteArray encode(const QString &word) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_file;
    QString m_encoding;
    bool m_ofTheLocale = false;
};

} // namespace qx::platform::spell
