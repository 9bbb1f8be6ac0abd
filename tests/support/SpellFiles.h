// Hunspell dictionaries of a few words written into a folder, for the tests of the spell check.
#pragma once

#include <platform/spell/SpellDictionary.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>

namespace qx::test {

// Writes name.aff (the encoding and the letters that suggestions try) and name.dic (the count
// and one word a line) into folder.
inline void writeDictionary(const QString &folder,
                            const QString &name,
                            const QByteArray &encoding,
                            const QStringList &words)
{
    QStringEncoder encode(encoding.constData());
    const QByteArray aff = "SET " + encoding
                           + "\nTRY esianrtolcdugmphbyfvkwzäöüßESIANRTOLCDUGMPHBYFVKWZ\n";
    QByteArray dic = QByteArray::number(words.size()) + '\n';
    for (const QString &word : words)
        dic += QByteArray(encode(word)) + '\n';
    for (const auto &[suffix, bytes] :
         {std::pair{QStringLiteral(".aff"), QByteArray(encode(QString::fromUtf8(aff)))},
          std::pair{QStringLiteral(".dic"), dic}}) {
        QFile file(folder + u'/' + name + suffix);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

// The English words the spell check tests know, as the check's own folder while it lives.
class SpellFolder
{
public:
    SpellFolder()
    {
        writeDictionary(m_dir.path(),
                        QStringLiteral("en_US"),
                        "UTF-8",
                        {QStringLiteral("the"),
                         QStringLiteral("cat"),
                         QStringLiteral("sat"),
                         QStringLiteral("on"),
                         QStringLiteral("mat"),
                         QStringLiteral("is"),
                         QStringLiteral("a"),
                         QStringLiteral("Tehran"),
                         QStringLiteral("city"),
                         QStringLiteral("Müller"),
                         QStringLiteral("café"),
                         QStringLiteral("in")});
        platform::spell::SpellDictionary::SetFolders({m_dir.path()});
    }
    ~SpellFolder() { platform::spell::SpellDictionary::SetFolders({}); }
    SpellFolder(const SpellFolder &) = delete;
    SpellFolder &operator=(const SpellFolder &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace qx::test
