// Files a test puts in place or looks into, without the open-and-check steps in every test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qx::test {

// Writes bytes as the whole file, making its folder first; fails the test when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);

// The bytes of a PNG file of a picture of one colour.
QByteArray pngPicture(int width, int height);

// The text of a PDF file as pdftotext reads it; empty when it cannot.
QString pdfText(const QString &path);

// "Wort0001", "Wort0002", ... up to count: words that a text read back shows one by one.
QStringList numberedWords(int count);
// The words that text does not hold exactly once, each with how often it holds it
// ("Wort0007 2 times"); empty when each stands there once.
QStringList wordsNotOnce(const QString &text, const QStringList &words);

} // namespace qx::test
