// Files a test puts in place or looks into, without the open-and-check steps in every test.
#pragma once

#include <QByteArray>
#include <QString>

namespace qx::test {

// Writes bytes as the whole file, making its folder first; fails the test when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);

// The bytes of a PNG file of a picture of one colour.
QByteArray pngPicture(int width, int height);

// The text of a PDF file as pdftotext reads it; empty when it cannot.
QString pdfText(const QString &path);

} // namespace qx::test
