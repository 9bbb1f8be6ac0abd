// Files that come from outside the program (templates, documents to import, drops, settings):
// read only when they are regular files, never blocking, and never past a bound, whatever the
// file system says their size is; and their text decoded without losing a character.
#pragma once

#include <QByteArray>
#include <QString>

namespace qx::platform {

// Why path (after its links) is no regular file that can be read, naming what it is instead
// ("a FIFO", "a device", ...); empty when it is one. Nothing is opened.
QString NotARegularFile(const QString &path);

struct OutsideRead
{
    QByteArray Bytes;
    QString Error; // a sentence naming the file; empty when Bytes holds the whole file
    bool ok() const { return Error.isEmpty(); }
};

// The whole file, refused when it is no regular file or holds more than maxBytes.
OutsideRead ReadOutsideFile(const QString &path, qint64 maxBytes);

// As ReadOutsideFile, and refused as well when the bytes hold no picture that a reader here
// knows (told by its header; nothing is decoded).
OutsideRead ReadOutsidePicture(const QString &path, qint64 maxBytes);

struct OutsideText
{
    QString Text;
    QString Error; // why the bytes are no text; empty when Text holds all of them
    bool ok() const { return Error.isEmpty(); }
};

// A byte-order mark (UTF-8, UTF-16, UTF-32) decides; without one the bytes are read as UTF-8
// when they are valid UTF-8, else as Windows-1252. Text holding NUL is refused rather than cut.
OutsideText DecodeOutsideText(const QByteArray &bytes);

} // namespace qx::platform
