/*
 * Checks how files are packed into encrypted zip containers and read back, using real files in
 * temporary folders. Packing first writes a temporary file, which then takes the container's name,
 * either replacing the old one or refusing a name already taken. Reading reports a number of files
 * or an outcome code. The tests use libzip directly to look inside a container and to build ones
 * that the packing functions would not write. Many of them also list the folder afterwards,
 * because a refused or failed call must leave no files behind.
 */
#include <platform/zip/ZipContainer.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
namespace qzip = qx::platform::zip;

namespace {

// Holds a letter outside ASCII, so packing and reading must encode the password in the same way.
const QString Secret = u"s3cr3t-Pässwort"_s;

// Returns the path so that a call can stand inside another expression. The file is closed when the
// function ends, so the bytes are on disk for whoever opens it next. EXPECT is used because ASSERT
// needs a function that returns nothing.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A file that cannot be opened reads as empty, so comparing it with real content fails without a
// separate check.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A zip made by hand, holding one member under name, unencrypted.
void makeZipWithMember(const QString &path, const QString &name, const QByteArray &bytes)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
    // bytes have to live until then.
    zip_source_t *source = zip_source_buffer(archive,
                                             bytes.constData(),
                                             zip_uint64_t(bytes.size()),
                                             0);
    ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

// Hidden files are listed too, so a temporary file whose name begins with a dot would not go
// unnoticed.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(ZipContainer, OneFileIsPackedEncryptedUnderItsBareNameAndComesBackWhole)
{
    QTemporaryDir dir;
    const QByteArray content = QByteArray("Bericht über das Jahr\n").repeated(5000);
    const QString source = writeFile(dir.filePath(u"Bericht.docx"_s), content);
    const QString container = dir.filePath(u"ABC.docx"_s);
    int lastPercent = -1;
    ASSERT_TRUE(qzip::ZipOneFile(container, source, Secret, [&](int p) { lastPercent = p; }));
    EXPECT_EQ(lastPercent, 100);

    // The member is there, encrypted with AES-256, and no temporary file is left beside it.
    int code = 0;
    // Opened with libzip itself, so the check does not rest on the reading functions under test.
    zip_t *archive = zip_open(QFile::encodeName(container).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
    // The source was given with its full path, but the member carries only the file name.
    EXPECT_STREQ(stat.name, "Bericht.docx");
    EXPECT_EQ(stat.encryption_method, ZIP_EM_AES_256);
    // Closes the archive without writing anything back.
    zip_discard(archive);
    EXPECT_EQ(filesIn(dir.path()), (QStringList{u"ABC.docx"_s, u"Bericht.docx"_s}));

    QTemporaryDir target;
    // The result is the number of files extracted; a refusal gives 0, as a later test shows.
    EXPECT_EQ(qzip::Extract(container, u"Bericht.docx"_s, target.path(), Secret), 1);
    EXPECT_EQ(readFile(target.filePath(u"Bericht.docx"_s)), content);
}

TEST(ZipContainer, TheChecksumCheckTellsTheFourOutcomes)
{
    QTemporaryDir dir;
    // Data that does not compress, so that the middle of the container is the member's data.
    QByteArray noise(100000, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run. 100000 bytes are 25000 whole 32-bit
    // numbers, so nothing of the array stays unset.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    const QString source = writeFile(dir.filePath(u"a.txt"_s), noise);
    const QString container = dir.filePath(u"c.txt"_s);
    ASSERT_TRUE(qzip::ZipOneFile(container, source, Secret));
    // A flipped byte in the middle of the compressed data.
    QByteArray damaged = readFile(container);
    // Exclusive or with a value other than zero changes the byte whatever it held before.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    const QString broken = writeFile(dir.filePath(u"broken.zip"_s), damaged);

    struct Case
    {
        const char *name;
        QString container;
        QString member;
        QString password;
        int expected;
    };
    // Some causes share a code: a wrong password and damaged data are both unreadable, and a
    // missing file and one that is no zip both count as no container. Member names are compared
    // with regard to case.
    const Case cases[] = {
            {"intact", container, u"a.txt"_s, Secret, qzip::CrcIntact},
            {"wrong password", container, u"a.txt"_s, u"other"_s, qzip::CrcUnreadable},
            {"damaged data", broken, u"a.txt"_s, Secret, qzip::CrcUnreadable},
            {"member name differs in case", container, u"A.TXT"_s, Secret, qzip::CrcNoMember},
            {"no such member", container, u"b.txt"_s, Secret, qzip::CrcNoMember},
            {"no container", dir.filePath(u"none.zip"_s), u"a.txt"_s, Secret, qzip::CrcNoContainer},
            {"no zip at all", source, u"a.txt"_s, Secret, qzip::CrcNoContainer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qzip::CRCCheck(c.container, c.member, c.password), c.expected);
    }
}

TEST(ZipContainer, AFailedPackingKeepsTheOldContainer)
{
    QTemporaryDir dir;
    const QString container = dir.filePath(u"c.txt"_s);
    const QByteArray old = readFile(writeFile(container, "the old version"));
    // The source vanished: nothing may replace the container.
    QString error;
    EXPECT_FALSE(qzip::ZipOneFile(container, dir.filePath(u"missing.txt"_s), Secret, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(container), old);
    // Only the old container is left, so the failed attempt has cleaned up after itself.
    EXPECT_EQ(filesIn(dir.path()), QStringList{u"c.txt"_s});
}

TEST(ZipContainer, ANewVersionReplacesTheContainerInOneStep)
{
    QTemporaryDir dir;
    const QString container = dir.filePath(u"c.txt"_s);
    const QString source = dir.filePath(u"a.txt"_s);
    writeFile(source, "first");
    ASSERT_TRUE(qzip::ZipOneFile(container, source, Secret));
    writeFile(source, "second");
    // Packs the new version completely but leaves the container alone. An empty path would mean
    // that packing failed.
    const QString temp = qzip::ZipToTemporary(container, source, Secret);
    ASSERT_FALSE(temp.isEmpty());
    // Until it is renamed, readers still find the first version.
    QTemporaryDir before;
    ASSERT_EQ(qzip::Extract(container, u"a.txt"_s, before.path(), Secret), 1);
    EXPECT_EQ(readFile(before.filePath(u"a.txt"_s)), "first");
    ASSERT_TRUE(qzip::ReplaceContainer(temp, container));
    // A second folder, so that the file extracted before cannot be mistaken for the new one.
    QTemporaryDir after;
    ASSERT_EQ(qzip::Extract(container, u"a.txt"_s, after.path(), Secret), 1);
    EXPECT_EQ(readFile(after.filePath(u"a.txt"_s)), "second");
    // The temporary file has become the container, so nothing remains under its old name.
    EXPECT_FALSE(QFile::exists(temp));
}

TEST(ZipContainer, OnlyABareMemberNameIsExtractedAndOnlyWithinTheSizeBound)
{
    QTemporaryDir dir;
    QTemporaryDir target;
    const QString crafted = dir.filePath(u"crafted.zip"_s);
    makeZipWithMember(crafted, u"../x"_s, "planted");
    const QString absolute = dir.filePath(u"absolute.zip"_s);
    makeZipWithMember(absolute, u"/tmp/x"_s, "planted");
    const QString large = dir.filePath(u"large.zip"_s);
    makeZipWithMember(large, u"big.txt"_s, QByteArray(2000, 'b'));

    // The first two members do exist under exactly the name asked for, so it is the form of the
    // name that gets them refused. The third asks for the last part of a stored name, which does
    // not count as a match.
    struct Case
    {
        const char *name;
        QString container;
        QString member;
        qint64 maxSize;
    };
    const Case cases[] = {
            {"climbing out of the folder", crafted, u"../x"_s, qzip::DefaultMaxMemberSize},
            {"absolute name", absolute, u"/tmp/x"_s, qzip::DefaultMaxMemberSize},
            {"a name the container does not hold", crafted, u"x"_s, qzip::DefaultMaxMemberSize},
            {"above the size bound", large, u"big.txt"_s, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(qzip::Extract(c.container, c.member, target.path(), {}, c.maxSize, {}, &error), 0);
        EXPECT_FALSE(error.isEmpty());
    }
    // The member above the size bound leaves no partial file either.
    EXPECT_TRUE(filesIn(target.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(u"x"_s)));
    // The bound itself is allowed: 2000 bytes pass with a limit of 2000, while a limit of 1000
    // refused them above.
    EXPECT_EQ(qzip::Extract(large, u"big.txt"_s, target.path(), {}, 2000), 1);
}

// The archive opens only what it wrote: AES-256 on the member and the size its row records.
TEST(ZipContainer, AnArchiveDocumentIsRefusedUnlessEncryptedAndOfItsRecordedSize)
{
    QTemporaryDir dir;
    const QByteArray content = QByteArray("Vertrag\n").repeated(2000);
    const QString source = writeFile(dir.filePath(u"Vertrag.txt"_s), content);
    const QString sealed = dir.filePath(u"sealed.txt"_s);
    ASSERT_TRUE(qzip::ZipOneFile(sealed, source, Secret));
    // Replaced on the share by someone without the archive password.
    const QString plain = dir.filePath(u"plain.txt"_s);
    makeZipWithMember(plain, u"Vertrag.txt"_s, content);
    // 600 kB of zeros that deflate to almost nothing.
    const QString bomb = dir.filePath(u"bomb.txt"_s);
    makeZipWithMember(bomb, u"Vertrag.txt"_s, QByteArray(600 * 1024, '\0'));

    // 8 bytes repeated 2000 times make 16000. The recorded size has to match exactly, so 15999 and
    // 16001 are both refused.
    const qint64 size = content.size();
    const struct
    {
        const char *name;
        QString container;
        qint64 recorded;
        int expected;
    } cases[] = {
            {"the archive's own container", sealed, size, qzip::CrcIntact},
            {"unencrypted", plain, size, qzip::CrcNotEncrypted},
            {"unencrypted and larger than recorded", bomb, size, qzip::CrcNotEncrypted},
            {"more than recorded", sealed, size - 1, qzip::CrcSizeDiffers},
            {"less than recorded", sealed, size + 1, qzip::CrcSizeDiffers},
            {"no container", dir.filePath(u"none.txt"_s), size, qzip::CrcNoContainer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so an empty listing shows that this very call wrote nothing.
        QTemporaryDir target;
        EXPECT_EQ(qzip::ExtractDocument(c.container,
                                        u"Vertrag.txt"_s,
                                        target.path(),
                                        Secret,
                                        c.recorded),
                  c.expected);
        if (c.expected == qzip::CrcIntact)
            EXPECT_EQ(readFile(target.filePath(u"Vertrag.txt"_s)), content);
        else
            EXPECT_TRUE(filesIn(target.path()).isEmpty());
    }
}

// Containers and memo documents are files the user saves: the umask decides who may read them.
TEST(ZipContainer, WhatIsWrittenGetsTheModeTheUmaskGives)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(u"a.txt"_s), "alpha");
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        SCOPED_TRACE(mask);
        // The mask belongs to the whole process. umask returns the former one, which is put back
        // once both files are written.
        const mode_t before = ::umask(mask);
        // The names are the same in each round, so the later rounds write over earlier files. The
        // new mode must come from the current mask and not from the file replaced.
        const QString container = dir.filePath(u"c.txt"_s);
        const QString document = dir.filePath(u"d.qxo"_s);
        ASSERT_TRUE(qzip::ZipOneFile(container, source, Secret));
        ASSERT_TRUE(qzip::ZipFiles(document, {source}, "100"));
        ::umask(before);
        for (const QString &path : {container, document}) {
            struct stat info;
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
            // New files start from 0666 without the bits of the mask: 022 gives 0644, 027 gives
            // 0640 and 077 gives 0600.
            EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << path.toStdString();
        }
    }
}

TEST(ZipContainer, PlacingAContainerNeverReplacesOne)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(u"a.txt"_s), "new");
    const QString taken = writeFile(dir.filePath(u"c.txt"_s), "the old version");
    const QString temp = qzip::ZipToTemporary(taken, source, Secret);
    ASSERT_FALSE(temp.isEmpty());
    // The content "new" is three bytes long. A size of 4 or an empty password makes the same file
    // fail the check, so it confirms the size as well as the encryption.
    EXPECT_TRUE(qzip::IsPackedAsMeant(temp, u"a.txt"_s, 3, Secret));
    EXPECT_FALSE(qzip::IsPackedAsMeant(temp, u"a.txt"_s, 4, Secret));
    EXPECT_FALSE(qzip::IsPackedAsMeant(temp, u"a.txt"_s, 3, {}));
    // The refusal leaves both files as they were. The temporary one can then be placed under
    // another name without packing again.
    EXPECT_FALSE(qzip::PlaceContainer(temp, taken));
    EXPECT_EQ(readFile(taken), "the old version");
    EXPECT_TRUE(QFile::exists(temp));
    const QString own = dir.filePath(u"c-2.txt"_s);
    EXPECT_TRUE(qzip::PlaceContainer(temp, own));
    // Once placed, the container exists under its new name only.
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_EQ(qzip::CRCCheck(own, u"a.txt"_s, Secret), qzip::CrcIntact);
}
