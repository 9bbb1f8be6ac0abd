/*
 * Writes, reads and makes files for tests. numberedWords and wordsNotOnce work as a pair: the
 * words go into a document, and the text read back is checked for lost or repeated ones.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace qx::test {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray pngPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // Waits for Qt's default of 30 seconds at most. A pdftotext that does not start leaves the
    // output empty.
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList numberedWords(int count)
{
    QStringList words;
    // Padded to the four digits that wordsNotOnce looks for, so count may go up to 9999: Wort10000
    // would be found as Wort1000.
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("Wort%1").arg(i, 4, 10, QChar(u'0'));
    return words;
}

QStringList wordsNotOnce(const QString &text, const QStringList &words)
{
    QHash<QString, int> seen;
    static const QRegularExpression word(QStringLiteral("Wort\\d{4}"));
    for (auto it = word.globalMatch(text); it.hasNext();)
        ++seen[it.next().captured()];
    QStringList wrong;
    for (const QString &w : words) {
        // A word that was never seen counts 0 and is listed too.
        if (const int times = seen.value(w); times != 1)
            wrong << QStringLiteral("%1 %2 times").arg(w).arg(times);
    }
    return wrong;
}

} // namespace qx::test
