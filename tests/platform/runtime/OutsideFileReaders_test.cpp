// The platform's readers of files from outside (pictures, workbooks, zip containers) on files
// that are no files: refused at once, naming what the file is where they say why, with nothing
// waiting on a FIFO and no memory taken from an endless device.
#include <platform/grid/WorkbookReader.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/zip/ZipContainer.h>

#include <support/CpuClock.h>
#include <support/HostileFiles.h>
#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform;

namespace {

// One reader under test, wrapped so that all answer alike: a path goes in, a reason or an empty
// string comes out. That lets one loop judge readers that report by return value, by out parameter
// or by exception.
struct Reader
{
    const char *name;
    // Why the reader refused path; empty when it took it.
    std::function<QString(const QString &path)> refusal;
    bool namesTheKind; // the reader says why (the zip readers only refuse)
};

// A refusal reaches the caller as a ComError, whose Description becomes the reason. A normal
// return counts as taken.
QString pictureInsertion(const QString &path)
{
    TextControl editor;
    try {
        editor.imageInsert(path);
    } catch (const ComError &e) {
        return e.Description;
    }
    return {};
}

// The FIFO and device test runs over every row, so a further reader is covered by adding a row.
const Reader Readers[] = {
        {"a picture",
         [](const QString &path) { return ReadOutsidePicture(path, 1 << 20).Error; },
         true},
        {"a picture inserted into a text", pictureInsertion, true},
        {"a workbook",
         [](const QString &path) {
             QString error;
             const bool read = grid::WorkbookReader(u"/bin/false"_s, QDir::tempPath())
                                       .read(path, &error)
                                       .has_value();
             // The message counts only when no value came back, so text left in error by a
             // successful read is not taken for a refusal.
             return read ? QString() : error;
         },
         true},
        {"a zip container's members",
         [](const QString &path) {
             // The zip readers give no reason, so their failure results are turned into a fixed
             // word. An archive without members would look refused here too.
             return zip::MemberNames(path).isEmpty() ? u"refused"_s : QString();
         },
         false},
        {"a zip container's member read",
         [](const QString &path) {
             return zip::ReadMember(path, u"m.~d"_s, {}, 1 << 20) ? QString() : u"refused"_s;
         },
         false},
        {"a zip container's checksum",
         [](const QString &path) {
             return zip::CRCCheck(path, u"m.~d"_s, {}) == zip::CrcNoContainer ? u"refused"_s
                                                                              : QString();
         },
         false},
};

TEST(OutsideFileReaders, EachRefusesAFifoAndALinkToAnEndlessDeviceAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"Rohr"_s);
    const QString zero = dir.filePath(u"Null"_s);
    test::makeFifo(fifo);
    // The readers see a link, so they have to judge its target: reading /dev/zero never comes to
    // an end.
    test::makeLink(u"/dev/zero"_s, zero);
    const struct
    {
        QString file;
        const char *kind;
    } files[] = {{fifo, "a FIFO"}, {zero, "a device"}};
    for (const Reader &reader : Readers) {
        for (const auto &f : files) {
            SCOPED_TRACE(std::string(reader.name) + " of " + f.kind);
            QString why;
            bool waited = false;
            // Started after the files are made and anew for each pair, so one slow reader cannot
            // hide behind the others.
            const test::CpuClock clock;
            {
                // The guard lives only for the read, and it is asked about waiting before it goes.
                // The results are kept outside its block for the checks below.
                const test::HostileReadGuard guard(f.file);
                why = reader.refusal(f.file);
                waited = guard.waitedOnFifo();
            }
            EXPECT_LT(clock.elapsed(), 1000);
            EXPECT_FALSE(waited) << "the reader opened the FIFO and waited on it";
            EXPECT_FALSE(why.isEmpty());
            // The fixed word of the zip readers holds neither kind nor path, so only the others
            // are held to both.
            if (reader.namesTheKind) {
                EXPECT_TRUE(why.contains(QString::fromLatin1(f.kind))) << why.toStdString();
                EXPECT_TRUE(why.contains(f.file)) << why.toStdString();
            }
        }
    }
}

TEST(OutsideFileReaders, APictureIsTakenByItsHeaderAndAnythingElseIsNamed)
{
    QTemporaryDir dir;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so that the exact bytes and their number are at hand for the
    // comparison and the limits below.
    QImage(3, 2, QImage::Format_RGB32).save(&buffer, "PNG");
    const QString picture = dir.filePath(u"Foto.png"_s);
    const QString text = dir.filePath(u"Foto.txt"_s);
    test::writeFile(picture, png);
    test::writeFile(text, "no picture");

    // The limit is inclusive: a picture of exactly that many bytes is taken, and the last check
    // refuses it with a limit one byte lower.
    const OutsideRead read = ReadOutsidePicture(picture, png.size());
    EXPECT_TRUE(read.ok()) << read.Error.toStdString();
    EXPECT_EQ(read.Bytes, png);
    // The whole message is compared, with the two carriage returns before the path, so a change of
    // wording must be made here as well.
    EXPECT_EQ(ReadOutsidePicture(text, 1 << 20).Error,
              u"The file could not be read as a picture:\r\r"_s + text);
    EXPECT_TRUE(ReadOutsidePicture(picture, png.size() - 1).Error.contains(u"larger than"_s));
}

} // namespace
