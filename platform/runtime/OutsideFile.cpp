/*
 * Reads a file from outside into memory, or returns a sentence saying why it was refused, and
 * turns such bytes into text. ReadOutsidePicture builds on ReadOutsideFile, which begins with
 * NotARegularFile, and a refusal from an inner step is handed on unchanged. The file type is
 * tested by path before opening and again on the open descriptor; the size is tested by what the
 * system states and again while reading. Decoding is a separate step that works on bytes already
 * in memory.
 */
#include "OutsideFile.h"

#include "Win1252.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QStringConverter>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// The most one read call asks for, 1 MiB, so the buffer grows with what really arrives.
constexpr qint64 Chunk = 1 << 20;

QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return u"a FIFO (named pipe)"_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"a device"_s;
    if (S_ISSOCK(mode))
        return u"a socket"_s;
    if (S_ISDIR(mode))
        return u"a folder"_s;
    return u"no regular file"_s;
}

QString refusal(const QString &path, mode_t mode)
{
    return u"\"%1\" is %2, not a file; it is not read."_s.arg(path, kindOf(mode));
}

QString systemError(const QString &path, int number)
{
    return u"\"%1\" could not be read: %2."_s.arg(path, QString::fromLocal8Bit(std::strerror(number)));
}

// Owns the descriptor and closes it on every way out of the reading function. Copying is deleted
// because two owners would close the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

QString NotARegularFile(const QString &path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return systemError(path, errno);
    return S_ISREG(info.st_mode) ? QString() : refusal(path, info.st_mode);
}

OutsideRead ReadOutsideFile(const QString &path, qint64 maxBytes)
{
    // Checked before opening: opening a device can already do something.
    if (QString why = NotARegularFile(path); !why.isEmpty())
        return {{}, why};
    // Non-blocking, so that a file swapped for a FIFO meanwhile cannot hang the window.
    const Descriptor fd(::open(QFile::encodeName(path).constData(),
                               O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return {{}, systemError(path, errno)};
    // Asks the open descriptor, not the path: the path may name something else by now, while this
    // describes exactly what will be read.
    struct stat info
    {};
    if (::fstat(fd.get(), &info) != 0)
        return {{}, systemError(path, errno)};
    if (!S_ISREG(info.st_mode))
        return {{}, refusal(path, info.st_mode)};
    const QString tooLarge = u"\"%1\" is larger than %2 bytes; it is not read."_s.arg(path).arg(
            maxBytes);
    // Spares reading a file that already states too large a size; the loop below enforces the
    // bound for one that grows.
    if (info.st_size > maxBytes)
        return {{}, tooLarge};
    QByteArray bytes;
    // The size is a hint only: the file may grow while it is read.
    bytes.reserve(qsizetype(info.st_size) + 1);
    for (;;) {
        // Asks for up to one byte past the bound, so that too large can be told from exactly full.
        // With maxBytes 10, the first read asks for 11: a file of 11 bytes is refused, while one
        // of 10 leaves room 1, and the next read returns 0 and ends the loop.
        const qint64 room = qMin(Chunk, maxBytes + 1 - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(room));
        const ssize_t got = ::read(fd.get(), bytes.data() + at, size_t(room));
        if (got < 0) {
            if (errno == EINTR) {
                // Drops the unfilled space again; otherwise the retry would append behind bytes
                // that were never read.
                bytes.resize(at);
                continue;
            }
            return {{}, systemError(path, errno)};
        }
        // A read may deliver less than asked, so the array is cut back to what came.
        bytes.resize(at + got);
        if (got == 0)
            break;
        if (bytes.size() > maxBytes)
            return {{}, tooLarge};
    }
    return {bytes, {}};
}

OutsideRead ReadOutsidePicture(const QString &path, qint64 maxBytes)
{
    OutsideRead read = ReadOutsideFile(path, maxBytes);
    if (!read.ok())
        return read;
    QBuffer buffer(&read.Bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!QImageReader(&buffer).canRead())
        return {{}, u"The file could not be read as a picture:\r\r"_s + path};
    return read;
}

OutsideText DecodeOutsideText(const QByteArray &bytes)
{
    QString text;
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(
            bytes);
    // Bytes marked as UTF-8 take the same way as unmarked ones; only UTF-16 and UTF-32 are decoded
    // here.
    if (marked && *marked != QStringConverter::Utf8) {
        const bool wide = *marked == QStringConverter::Utf32LE
                          || *marked == QStringConverter::Utf32BE;
        QStringDecoder decoder(*marked, QStringConverter::Flag::Stateless);
        text = decoder(bytes);
        // A unit cut short at the end is no error to the decoder: it waits for more.
        if (decoder.hasError() || bytes.size() % (wide ? 4 : 2) != 0)
            return {{},
                    u"The text is marked as %1 but is no valid %1."_s.arg(
                            QString::fromLatin1(QStringConverter::nameForEncoding(*marked)))};
    } else {
        text = FromUtf8OrWin1252(bytes);
    }
    // The position in the message counts from 1, so a NUL at index 0 is reported as character 1.
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        return {{},
                u"The text holds a NUL character (at character %1): it is no plain text."_s.arg(
                        nul + 1)};
    return {text, {}};
}

} // namespace qx::platform
