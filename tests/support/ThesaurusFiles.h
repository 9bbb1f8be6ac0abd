// Thesaurus files written as MyThes reads them, for the tests of the thesaurus and its users.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QStringEncoder>
#include <QStringList>

namespace qx::test {

// Writes the index and data files of a thesaurus name ("th_en_US_v2") into folder: the
// encoding on the first line of both, then the count and "word|offset" lines in byte order,
// and at each offset "word|meanings" followed by one line per meaning.
inline void writeThesaurus(const QString &folder,
                           const QString &name,
                           const QByteArray &encoding,
                           const QMap<QString, QStringList> &entries)
{
    QStringEncoder encode(encoding.constData());
    QByteArray data = encoding + '\n';
    QMap<QByteArray, qsizetype> offsets;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QByteArray word = encode(it.key());
        offsets.insert(word, data.size());
        data += word + '|' + QByteArray::number(it.value().size()) + '\n';
        for (const QString &meaning : it.value())
            data += QByteArray(encode(meaning)) + '\n';
    }
    QByteArray index = encoding + '\n' + QByteArray::number(offsets.size()) + '\n';
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
        index += it.key() + '|' + QByteArray::number(it.value()) + '\n';
    for (const auto &[suffix, bytes] : {std::pair{QStringLiteral(".idx"), index},
                                        std::pair{QStringLiteral(".dat"), data}}) {
        QFile file(folder + u'/' + name + suffix);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

} // namespace qx::test
