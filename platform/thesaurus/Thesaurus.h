// Words of like meaning from the MyThes thesauri that the system installs, one file pair per
// language (Debian's English and German ones in /usr/share/mythes).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace qx::platform::thesaurus {

// One synonym as a thesaurus lists it: the word and its note. The note is empty, one part
// (shown before the word), or two parts joined by "|": the first shown before the word (it
// may be empty), the second after it.
struct Synonym
{
    QString word;
    QString note;
    friend bool operator==(const Synonym &, const Synonym &) = default;
};

class Thesaurus final
{
public:
    // Opens every thesaurus ("th_*.idx" with its ".dat") in the folders; the one of the
    // system's language comes first, then English, then the others by name.
    explicit Thesaurus(const QStringList &folders = Folders());
    ~Thesaurus();
    Thesaurus(const Thesaurus &) = delete;
    Thesaurus &operator=(const Thesaurus &) = delete;

    // False when no thesaurus could be opened.
    bool isOpen() const;
    // The files that were opened, in look-up order.
    QStringList files() const;

    // The synonyms of every meaning of the word in every thesaurus, in their order; the word
    // itself may be among them. The word is looked up as given, and in lower case when that
    // finds nothing.
    QList<Synonym> lookUp(const QString &word) const;

    // Splits one entry of a meaning as the files write it ("building (generic term)",
    // "(eingeschossiges) Haus") into word and note; partOfSpeech ("(noun)", "-") stands before
    // the word when the entry has no note of its own there.
    static Synonym parseEntry(const QString &entry, const QString &partOfSpeech);

    // Where the thesauri are looked for: the system's folder unless a test set others.
    static QStringList Folders();
    static void SetFolders(const QStringList &folders); // empty: the system's again

private:
    struct Library;
    std::vector<std::unique_ptr<Library>> m_libraries;
};

} // namespace qx::platform::thesaurus
