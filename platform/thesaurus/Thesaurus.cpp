/*
 * Finds synonyms by asking a list of MyThes libraries in turn and turning their raw entries into
 * words with notes. The constructor fills that list, sorted by language, and lookUp walks it in
 * the same order, so the sorting decides which synonyms come first. Text crosses into and out of a
 * library in that library's own encoding. The folder override is shared by the whole process and
 * is read when a thesaurus is built with default folders.
 */
#include "Thesaurus.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <mythes.hxx>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::thesaurus {

namespace {

QStringList &folderOverride()
{
    static QStringList folders;
    return folders;
}

// The language of a file name such as "th_en_US_v2.idx": "en".
QString languageOf(const QString &fileName)
{
    // Section 0 is the "th" prefix, so the language is section 1.
    return fileName.section(u'_', 1, 1).toLower();
}

// The parenthesised part at the start of text ("(noun)" gives "noun"), or empty.
QString leadingNote(const QString &text, qsizetype *end)
{
    *end = 0;
    if (!text.startsWith(u'('))
        return {};
    // Without a closing parenthesis *end stays 0, which tells parseEntry that there is no note.
    const qsizetype close = text.indexOf(u')');
    if (close < 0)
        return {};
    *end = close + 1;
    return text.mid(1, close - 1).trimmed();
}

} // namespace

// Defined here so that the header needs no MyThes type.
struct Thesaurus::Library
{
    std::unique_ptr<MyThes> thes;
    QString file;
    QStringConverter::Encoding encoding = QStringConverter::Latin1;
};

Thesaurus::Thesaurus(const QStringList &folders)
{
    QList<QFileInfo> indexes;
    for (const QString &folder : folders)
        indexes += QDir(folder).entryInfoList({u"th_*.idx"_s}, QDir::Files, QDir::Name);
    const QString own = QLocale::system().name().section(u'_', 0, 0).toLower();
    const auto rank = [&own](const QFileInfo &info) {
        const QString language = languageOf(info.fileName());
        // On a German system "de" ranks 0, "en" 1 and "fr" 2; on an English one "en" is already 0.
        return language == own ? 0 : language == u"en" ? 1 : 2;
    };
    // The sort must be stable: files of equal rank keep the folder order and, within a folder, the
    // name order.
    std::stable_sort(indexes.begin(), indexes.end(), [&rank](const QFileInfo &a, const QFileInfo &b) {
        return rank(a) < rank(b);
    });
    for (const QFileInfo &index : indexes) {
        const QString data = index.absolutePath() + u'/' + index.completeBaseName() + u".dat"_s;
        if (!index.isReadable() || !QFileInfo(data).isReadable())
            continue;
        auto library = std::make_unique<Library>();
        library->thes = std::make_unique<MyThes>(QFile::encodeName(index.absoluteFilePath()).constData(),
                                                 QFile::encodeName(data).constData());
        const char *encoding = library->thes->get_th_encoding();
        if (!encoding)
            continue; // the files could not be read
        library->file = index.absoluteFilePath();
        // An encoding name that Qt does not know leaves the Latin1 default in place.
        if (const auto known = QStringConverter::encodingForName(encoding))
            library->encoding = *known;
        m_libraries.push_back(std::move(library));
    }
}

// Stands here because destroying the unique_ptrs needs the complete Library type.
Thesaurus::~Thesaurus() = default;

bool Thesaurus::isOpen() const
{
    return !m_libraries.empty();
}

QStringList Thesaurus::files() const
{
    QStringList files;
    for (const auto &library : m_libraries)
        files.append(library->file);
    return files;
}

QList<Synonym> Thesaurus::lookUp(const QString &word) const
{
    QList<Synonym> synonyms;
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return synonyms;
    for (const auto &library : m_libraries) {
        QStringEncoder encode(library->encoding);
        QStringDecoder decode(library->encoding);
        // The lower-case form is tried when the word as given finds nothing; a word already in
        // lower case is looked up once. Each library decides this for itself.
        for (const QString &form : {trimmed, trimmed.toLower()}) {
            const QByteArray bytes = encode(form);
            // The library's own buffers are this long; longer texts are no words of it.
            if (bytes.isEmpty() || bytes.size() >= MAX_WD_LEN)
                break;
            mentry *meanings = nullptr;
            const int count = library->thes->Lookup(bytes.constData(), int(bytes.size()), &meanings);
            for (int i = 0; i < count; ++i) {
                const mentry &meaning = meanings[i];
                if (meaning.count <= 0 || !meaning.psyns)
                    continue;
                // The definition is the part of speech, a blank and the first entry.
                const QString first = decode(QByteArray(meaning.psyns[0]));
                // With the definition "(noun) house" and the first entry "house", "(noun)" remains
                // for parseEntry.
                QString partOfSpeech = meaning.defn ? decode(QByteArray(meaning.defn)) : QString();
                if (partOfSpeech.endsWith(first))
                    partOfSpeech.chop(first.size());
                partOfSpeech = partOfSpeech.trimmed();
                for (int j = 0; j < meaning.count; ++j) {
                    const Synonym synonym = parseEntry(decode(QByteArray(meaning.psyns[j])),
                                                       partOfSpeech);
                    if (!synonym.word.isEmpty())
                        synonyms.append(synonym);
                }
            }
            // The meanings belong to the library and are released here, after their texts have
            // been copied into QStrings.
            if (meanings)
                library->thes->CleanUpAfterLookup(&meanings, count);
            if (count > 0 || form == trimmed.toLower())
                break;
        }
    }
    return synonyms;
}

Synonym Thesaurus::parseEntry(const QString &entry, const QString &partOfSpeech)
{
    QString rest = entry.trimmed();
    qsizetype end = 0;
    QString lead = leadingNote(rest, &end);
    // Tests the end, not the note: an empty "()" still counts as the entry's own note and keeps
    // the part of speech out.
    if (end > 0) {
        rest = rest.mid(end).trimmed();
    } else {
        qsizetype unused = 0;
        lead = leadingNote(partOfSpeech, &unused);
    }
    QString trail;
    // The word ends where its first note in parentheses begins.
    const qsizetype open = rest.indexOf(u" ("_s);
    if (open > 0 && rest.endsWith(u')')) {
        // For "building (generic term)" open is 8 and the size 23, so 23 - 8 - 3 = 12 characters
        // from index 10 give "generic term". The 3 covers the blank and both parentheses.
        trail = rest.mid(open + 2, rest.size() - open - 3).trimmed();
        rest = rest.left(open).trimmed();
    }
    Synonym synonym;
    synonym.word = rest;
    // An empty lead keeps the bar, as in "|generic term", so the note is still read as standing
    // after the word.
    if (!trail.isEmpty())
        synonym.note = lead + u'|' + trail;
    else
        synonym.note = lead;
    return synonym;
}

QStringList Thesaurus::Folders()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return {u"/usr/share/mythes"_s};
}

void Thesaurus::SetFolders(const QStringList &folders)
{
    // Affects thesauri built afterwards; existing ones keep the libraries they opened.
    folderOverride() = folders;
}

} // namespace qx::platform::thesaurus
