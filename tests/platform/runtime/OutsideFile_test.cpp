/*
 * Checks the bounded reading of files that come from outside and the decoding of their bytes into
 * text. The file tests put regular files, links, a FIFO, a socket and devices before
 * ReadOutsideFile and expect either the whole content or an error that names the path. The text
 * tests hand bytes straight to DecodeOutsideText, without a file, and expect the full text or a
 * refusal with no text at all. Both results carry an Error beside the data, and ok() tells the two
 * outcomes apart.
 */
#include <platform/runtime/OutsideFile.h>

#include <support/CpuClock.h>
#include <support/HostileFiles.h>
#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform;

namespace {

// Gives each test a temporary folder of its own, which goes away with its content when the test
// ends. An empty name stands for the folder itself, which the refusal test uses as its folder
// case.
class OutsideFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(OutsideFileTest, RegularFilesAndLinksToThemAreReadWhole)
{
    // 3,145,735 bytes: the odd seven leave a short last piece for a reader that works in blocks of
    // a power of two. The limit below equals the size, so it also shows that the bound is
    // inclusive.
    const QByteArray bytes(3 * 1024 * 1024 + 7, 'x');
    test::writeFile(path(u"plain.txt"_s), bytes);
    test::makeLink(path(u"plain.txt"_s), path(u"link.txt"_s));
    for (const QString &name : {u"plain.txt"_s, u"link.txt"_s}) {
        SCOPED_TRACE(name.toStdString());
        const OutsideRead read = ReadOutsideFile(path(name), bytes.size());
        EXPECT_TRUE(read.ok()) << read.Error.toStdString();
        EXPECT_EQ(read.Bytes, bytes);
    }
    test::writeFile(path(u"empty.txt"_s), {});
    // An empty file is a success, so empty Bytes alone must not be taken for a failure.
    EXPECT_TRUE(ReadOutsideFile(path(u"empty.txt"_s), 10).ok());
}

TEST_F(OutsideFileTest, FilesThatAreNoFilesAreRefusedAtOnceNamingWhatTheyAre)
{
    test::makeFifo(path(u"fifo.txt"_s));
    test::makeLink(path(u"fifo.txt"_s), path(u"to-fifo.txt"_s));
    test::makeLink(u"/dev/zero"_s, path(u"zero.txt"_s));
    test::makeLink(u"/dev/urandom"_s, path(u"random.txt"_s));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path(u"socket"_s));
    // sun_path has a fixed size, so the length is checked before the copy. Strictly less leaves
    // room for the closing zero, which the zeroed struct already holds.
    ASSERT_LT(socketPath.size(), qsizetype(sizeof(address.sun_path)));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    // Binding is what creates the socket file in the folder.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    const struct
    {
        const char *name;
        const char *kind;
    } cases[] = {{"fifo.txt", "FIFO"},
                 {"to-fifo.txt", "FIFO"},
                 {"zero.txt", "device"},
                 {"random.txt", "device"},
                 {"socket", "socket"},
                 {"", "folder"},
                 {"missing.txt", "could not be read"}};
    // Measures wall time, since a read that waits on a FIFO uses hardly any processor time. One
    // clock covers all seven cases.
    QElapsedTimer clock;
    clock.start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        const OutsideRead read = ReadOutsideFile(file, 1024);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.Bytes.isEmpty());
        // Endless devices must be refused for what they are: an error about the 1024 byte limit
        // would not contain the word "device".
        EXPECT_TRUE(read.Error.contains(QString::fromLatin1(c.kind))) << read.Error.toStdString();
        EXPECT_TRUE(read.Error.contains(file)) << read.Error.toStdString();
        // A missing path also gets a reason here, not just the things that exist and are no
        // regular files.
        EXPECT_EQ(NotARegularFile(file).isEmpty(), false);
    }
    EXPECT_LT(clock.elapsed(), 1000);
    ::close(sock);
}

TEST_F(OutsideFileTest, TheBoundHoldsWhateverTheSizeSays)
{
    test::writeFile(path(u"big.txt"_s), QByteArray(5000, 'a'));
    const OutsideRead read = ReadOutsideFile(path(u"big.txt"_s), 4999);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.Error.contains(u"larger than 4999 bytes"_s)) << read.Error.toStdString();
    EXPECT_TRUE(ReadOutsideFile(path(u"big.txt"_s), 5000).ok());
    // /proc files tell a size of 0 and still hold text.
    const OutsideRead proc = ReadOutsideFile(u"/proc/self/status"_s, 1 << 20);
    EXPECT_TRUE(proc.ok()) << proc.Error.toStdString();
    EXPECT_TRUE(proc.Bytes.contains("Name:"));
    // With a told size of 0, only counting the bytes really read can find that this text is longer
    // than 8.
    EXPECT_FALSE(ReadOutsideFile(u"/proc/self/status"_s, 8).ok());
}

TEST(OutsideText, ByteOrderMarksDecideThenUtf8ThenWindows1252)
{
    // In Windows-1252 the é is byte E9 and the dash byte 96. Latin-1 has a control character at
    // 96, so the dash tells the two apart, and E9 followed by a blank is not valid UTF-8.
    const QString text = u"café – ok"_s;
    const auto encoded = [&](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder(text));
    };
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to
    // be looked for first.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString expected;
    } cases[] = {{"UTF-16LE with mark", encoded(QStringConverter::Utf16LE), text},
                 {"UTF-16BE with mark", encoded(QStringConverter::Utf16BE), text},
                 {"UTF-32LE with mark", encoded(QStringConverter::Utf32LE), text},
                 {"UTF-32BE with mark", encoded(QStringConverter::Utf32BE), text},
                 {"UTF-8 with mark", encoded(QStringConverter::Utf8), text},
                 {"UTF-8 without mark", text.toUtf8(), text},
                 {"Windows-1252", QByteArray("caf\xE9 \x96 ok"), text},
                 {"empty", QByteArray(), QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OutsideText decoded = DecodeOutsideText(c.bytes);
        EXPECT_TRUE(decoded.ok()) << decoded.Error.toStdString();
        EXPECT_EQ(decoded.Text, c.expected);
    }
}

TEST(OutsideText, TextHoldingNulOrBrokenUnitsIsRefusedNotCut)
{
    // Lengths are passed because a plain literal would end at its first zero byte. "before" has
    // six characters, so the NUL is the seventh, counted from one. The odd UTF-16 case has three
    // bytes after its mark, one unit and a half; its literal is split so that the "a" is not read
    // as part of the hex escape.
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *error;
    } cases[] = {{"NUL in UTF-8", QByteArray("before\0after", 12), "NUL character (at character 7)"},
                 {"NUL in Windows-1252", QByteArray("caf\xE9\0x", 6), "NUL"},
                 {"UTF-16 without mark", QByteArray("a\0b\0", 4), "NUL"},
                 {"odd UTF-16", QByteArray("\xFF\xFE" "a\0b", 5), "UTF-16"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OutsideText decoded = DecodeOutsideText(c.bytes);
        EXPECT_FALSE(decoded.ok());
        // Nothing of the part before the fault is handed out, so a caller cannot mistake a cut
        // text for the whole.
        EXPECT_TRUE(decoded.Text.isEmpty());
        EXPECT_TRUE(decoded.Error.contains(QString::fromLatin1(c.error))) << decoded.Error.toStdString();
    }
}

TEST(OutsideText, SixtyMegabytesDecodeWellWithinASecond)
{
    // The sentence takes 16 bytes in UTF-8, as ö needs two, so this makes 64,000,000 bytes. They
    // are built before the clock starts.
    const QByteArray bytes = QByteArray("Wört und Satz. ").repeated(4'000'000);
    test::CpuClock clock;
    const OutsideText decoded = DecodeOutsideText(bytes);
    EXPECT_TRUE(decoded.ok());
    EXPECT_LT(clock.elapsed(), 1000);
}

} // namespace
