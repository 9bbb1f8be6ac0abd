/*
 * Picks the best matching Hunspell dictionary once, in the constructor, and answers spelling
 * questions from it. Each question first strips the word to its bare form, then converts it to the
 * dictionary's own encoding, and suggestions are converted back the same way. When no dictionary
 * was found the object still works, but knows no words.
 */
#include "SpellDictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::spell {

namespace {

// Longer texts are no words of any dictionary; asking for suggestions of them costs seconds.
constexpr qsizetype MaxWordLength = 64;

// A static inside a function exists from its first use on, so folders can be set at any point of
// the program's start.
QStringList &folderOverride()
{
    static QStringList folders;
    return folders;
}

QString languageOf(const QString &locale)
{
    return locale.section(u'_', 0, 0).toLower();
}

} // namespace

SpellDictionary::SpellDictionary(const QString &locale, const QStringList &folders)
{
    QString wanted = locale.isEmpty() ? QLocale::system().name() : locale;
    if (wanted == u"C" || wanted == u"POSIX")
        wanted = u"en_US"_s; // the plain locale speaks English
    QList<QFileInfo> dictionaries;
    for (const QString &folder : folders)
        dictionaries += QDir(folder).entryInfoList({u"*.aff"_s}, QDir::Files, QDir::Name);
    // Lower is better. For "de_AT", a "de_DE" dictionary ranks 1, "en_US" 2 and "fr_FR" 3.
    const auto rank = [&wanted](const QFileInfo &info) {
        const QString name = info.completeBaseName();
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return 0;
        if (languageOf(name) == languageOf(wanted))
            return 1;
        return languageOf(name) == u"en" ? 2 : 3;
    };
    // The sort must be stable: among equal ranks the earlier folder wins, and within a folder the
    // first name.
    std::stable_sort(dictionaries.begin(),
                     dictionaries.end(),
                     [&rank](const QFileInfo &a, const QFileInfo &b) { return rank(a) < rank(b); });
    for (const QFileInfo &aff : dictionaries) {
        const QString dic = aff.absolutePath() + u'/' + aff.completeBaseName() + u".dic"_s;
        // Hunspell needs both files, so a pair with an unreadable half is passed over for the next
        // best.
        if (!aff.isReadable() || !QFileInfo(dic).isReadable())
            continue;
        auto hunspell
                = std::make_unique<Hunspell>(QFile::encodeName(aff.absoluteFilePath()).constData(),
                                             QFile::encodeName(dic).constData());
        m_encoding = QString::fromStdString(hunspell->get_dict_encoding());
        m_hunspell = std::move(hunspell);
        m_file = dic;
        m_ofTheLocale = rank(aff) <= 1;
        break;
    }
}

// Defined here because the header only declares Hunspell, and deleting it through the unique_ptr
// needs the full type.
SpellDictionary::~SpellDictionary() = default;

bool SpellDictionary::isOpen() const
{
    return bool(m_hunspell);
}

bool SpellDictionary::isOfTheLocale() const
{
    return m_ofTheLocale;
}

QString SpellDictionary::file() const
{
    return m_file;
}

// Hunspell works on bytes in the encoding its dictionary declares. A name Qt does not know falls
// back to Latin-1; suggestions() must choose the same way, or its results would be garbled.
QByteArray SpellDictionary::encode(const QString &word) const
{
    const auto encoding = QStringConverter::encodingForName(m_encoding.toLatin1().constData());
    QStringEncoder encoder(encoding.value_or(QStringConverter::Latin1));
    return encoder(word);
}

bool SpellDictionary::isSpelledRight(const QString &word) const
{
    const QString bare = bareWord(word);
    // Comes before the check for an open dictionary, so "123" or "NATO" passes even without one,
    // while an ordinary word then fails.
    if (bare.isEmpty() || bare == bare.toUpper())
        return true; // no letters, or a word in capitals
    if (!m_hunspell || bare.size() > MaxWordLength)
        return false;
    return m_hunspell->spell(encode(bare).toStdString());
}

QStringList SpellDictionary::suggestions(const QString &word) const
{
    QStringList found;
    const QString bare = bareWord(word);
    if (!m_hunspell || bare.isEmpty() || bare.size() > MaxWordLength)
        return found;
    const auto encoding = QStringConverter::encodingForName(m_encoding.toLatin1().constData());
    QStringDecoder decode(encoding.value_or(QStringConverter::Latin1));
    for (const std::string &suggestion : m_hunspell->suggest(encode(bare).toStdString()))
        found.append(decode(QByteArray::fromStdString(suggestion)));
    return found;
}

// Only the ends are trimmed: "don't" keeps its apostrophe. A text of nothing but punctuation gives
// an empty word.
QString SpellDictionary::bareWord(const QString &word)
{
    qsizetype begin = 0;
    qsizetype end = word.size();
    while (begin < end && !word.at(begin).isLetterOrNumber())
        ++begin;
    while (end > begin && !word.at(end - 1).isLetterOrNumber())
        --end;
    return word.mid(begin, end - begin);
}

QStringList SpellDictionary::Folders()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return {u"/usr/share/hunspell"_s};
}

// Affects later calls of Folders() only; a dictionary already open stays as it is.
void SpellDictionary::SetFolders(const QStringList &folders)
{
    folderOverride() = folders;
}

} // namespace qx::platform::spell
