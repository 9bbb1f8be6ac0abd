/*
 * Packs files into zips, checks members and extracts them through libzip, reporting failures by
 * return value and, where the caller passes a pointer, by text. Packing builds the zip under a
 * temporary name beside the target, lets zip_close write it, checks it and then renames it into
 * place. Reading a member opens the container afresh through openForReading, finds the member by
 * name, judges its recorded size and streams it through readMember. No state is kept between
 * calls; what links ZipToTemporary to the later check and rename is the temporary path.
 */
#include "ZipContainer.h"

#include <platform/runtime/OutsideFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::zip {

namespace {

// zip_discard drops pending changes without writing them, so an early return cannot leave a partly
// filled zip behind. After a successful zip_close the pointer must be released, or the archive
// would be freed twice.
struct Discard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, Discard>;

// Where a function holds both, the MemberFile is declared after its Archive, so it is closed
// before the archive it reads from.
struct CloseFile
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using MemberFile = std::unique_ptr<zip_file_t, CloseFile>;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString libzipText(zip_t *archive)
{
    // The text belongs to the archive, so it is copied into a QString before the caller's return
    // discards the archive.
    return QString::fromLocal8Bit(zip_strerror(archive));
}

void reportProgress(zip_t *, double done, void *state)
{
    const auto *progress = static_cast<const Progress *>(state);
    // Runs inside zip_close. libzip passes the finished part as 0.0 to 1.0, and adding 0.5 rounds
    // it: 0.426 becomes int(43.1) = 43 percent.
    if (progress && *progress)
        (*progress)(int(done * 100.0 + 0.5));
}

// The mode a file the user saves gets: 0666 less the process's umask, read from /proc so that
// no other thread ever runs under a changed umask; owner only when it cannot be read.
mode_t userFileMode()
{
    QFile status(u"/proc/self/status"_s);
    // The loop ends at an empty result and not at a file size, as files in /proc report size 0. A
    // blank line still carries its newline and does not stop it.
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray line = status.readLine(4096); !line.isEmpty(); line = status.readLine(4096))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // mid(6) skips "Umask:" and the rest is read as octal: "0022" gives the mask 022,
                // and 0666 & ~022 is 0644.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0666 & ~mask);
            }
    return 0600;
}

// QTemporaryFile made the zip for the owner alone; it gets the mode of a saved file.
bool grantUserMode(const QString &path, QString *error)
{
    if (::chmod(QFile::encodeName(path).constData(), userFileMode()) == 0)
        return true;
    setError(error, u"The mode of the new file cannot be set."_s);
    return false;
}

// Only a regular file, opened without blocking: a container swapped for a FIFO meanwhile
// cannot hang the reader.
Archive openForReading(const QString &containerPath)
{
    if (!QFileInfo(containerPath).isFile())
        return nullptr;
    const int fd = ::open(QFile::encodeName(containerPath).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat info
    {};
    // Asked of the open descriptor, not of the path again, so the answer holds for the very file
    // that libzip will read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    int code = 0;
    // zip_fdopen takes the descriptor over on success only.
    zip_t *archive = zip_fdopen(fd, 0, &code);
    if (!archive)
        ::close(fd);
    // A failed zip_fdopen gives an empty Archive, so callers make one null test for a missing
    // path, an irregular file and a file that is no zip.
    return Archive(archive);
}

// The index of the member named exactly name (case counts), or -1.
zip_int64_t memberIndex(zip_t *archive, const QString &name)
{
    return zip_name_locate(archive, name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
}

MemberFile openMember(zip_t *archive, zip_int64_t index, const QString &password)
{
    // A named local, so that the bytes outlive the call below. An empty password goes in as null,
    // and an encrypted member then fails to open.
    const QByteArray secret = password.toUtf8();
    return MemberFile(zip_fopen_index_encrypted(archive,
                                                zip_uint64_t(index),
                                                0,
                                                password.isEmpty() ? nullptr : secret.constData()));
}

// Reads the member in chunks through sink; false on a read error (checksum, password) or when
// it holds more than maxSize bytes.
template<typename Sink>
bool readMember(
        zip_file_t *file, qint64 expected, qint64 maxSize, const Progress &progress, Sink sink)
{
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    // The loop runs on to the read that returns 0, because libzip compares the checksum when it
    // reaches the end of the data; stopping at the expected count would skip that.
    for (;;) {
        const zip_int64_t read = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()));
        if (read < 0)
            return false;
        if (read == 0)
            break;
        total += read;
        // Tested before sink sees the chunk, so sink gets no more than maxSize bytes in total.
        if (total > maxSize)
            return false;
        if (!sink(chunk.constData(), qint64(read)))
            return false;
        // An empty member reports no progress, which also keeps the division from meeting zero.
        // For a 1 MiB member, a first read that fills the chunk reports 262144 * 100 / 1048576 =
        // 25.
        if (progress && expected > 0)
            progress(int(std::min<qint64>(100, total * 100 / expected)));
    }
    // A member that ends early fails too: 900 bytes where 1000 are expected give false, even
    // without a read error.
    return total == expected;
}

} // namespace

bool IsBareMemberName(const QString &name)
{
    // The name serves as a member name and, in extractMember, as a file name in the target folder,
    // so separators of either style and a colon are refused. A null character would cut the name
    // short once it is passed on as a C string.
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0)) && !name.contains(u':');
}

QString ZipToTemporary(const QString &containerPath,
                       const QString &sourcePath,
                       const QString &password,
                       const Progress &progress,
                       QString *error)
{
    const QFileInfo source(sourcePath);
    const QString memberName = source.fileName();
    // A FIFO or a device would hang the packing or never end: named, not packed.
    if (const QString why = NotARegularFile(sourcePath); !why.isEmpty()) {
        setError(error, why);
        return {};
    }
    if (!IsBareMemberName(memberName)) {
        setError(error, u"The file to pack cannot be read."_s);
        return {};
    }
    if (!password.isEmpty() && !zip_encryption_method_supported(ZIP_EM_AES_256, 1)) {
        setError(error, u"This system cannot encrypt zip files."_s);
        return {};
    }
    const QFileInfo target(containerPath);
    // The target's own folder keeps the later rename within one file system, where it can replace
    // the target in one step. For "a.zip" the name is ".a.zip." plus a unique ending.
    QTemporaryFile temp(target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX"_s);
    if (!temp.open()) {
        setError(error, temp.errorString());
        return {};
    }
    // Closing keeps the file on disk and its name taken. Until auto-remove is switched off, temp
    // deletes it on the failing returns below.
    temp.close();
    const QString tempPath = temp.fileName();

    int code = 0;
    Archive archive(
            zip_open(QFile::encodeName(tempPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        // Without an archive there is only the code, so a zip_error_t is set up to get its text
        // and is freed after the text is copied.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        setError(error, QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return {};
    }
    // This only names the file to pack, from offset 0 to its end (-1). The bytes are read when
    // zip_close writes the zip, so a read error can show up there.
    zip_source_t *data = zip_source_file(archive.get(),
                                         QFile::encodeName(source.absoluteFilePath()).constData(),
                                         0,
                                         -1);
    const zip_int64_t index = data ? zip_file_add(archive.get(),
                                                  memberName.toUtf8().constData(),
                                                  data,
                                                  ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                   : -1;
    if (index < 0) {
        // zip_file_add takes data over on success only; after a failure it still belongs to this
        // function and has to be freed here.
        if (data)
            zip_source_free(data);
        setError(error, libzipText(archive.get()));
        return {};
    }
    // The fastest deflate level: documents are mostly compressed already, and a check-in waits
    // for it.
    zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    if (!password.isEmpty()
        && zip_file_set_encryption(archive.get(),
                                   zip_uint64_t(index),
                                   ZIP_EM_AES_256,
                                   password.toUtf8().constData())
                   != 0) {
        setError(error, libzipText(archive.get()));
        return {};
    }
    // libzip hands the address back to reportProgress as a plain pointer, so progress must stay
    // alive until zip_close is done; as a parameter it does. 0.01 spaces the reports about one
    // percent apart.
    if (progress)
        zip_register_progress_callback_with_state(archive.get(),
                                                  0.01,
                                                  reportProgress,
                                                  nullptr,
                                                  const_cast<Progress *>(&progress));
    // Compression, encryption and writing happen here. A failed zip_close leaves the archive
    // allocated, so its error text can still be read and Discard then frees it.
    if (zip_close(archive.get()) != 0) {
        setError(error, libzipText(archive.get()));
        return {};
    }
    archive.release(); // zip_close freed it
    // Set before the path is handed over, so that the later rename puts a file with its final mode
    // in place.
    if (!grantUserMode(tempPath, error))
        return {};
    temp.setAutoRemove(false);
    return tempPath;
}

bool ReplaceContainer(const QString &temporaryPath, const QString &containerPath)
{
    // rename fails across file systems; the result is then false and the temporary file stays for
    // the caller to remove.
    return std::rename(QFile::encodeName(temporaryPath).constData(),
                       QFile::encodeName(QFileInfo(containerPath).absoluteFilePath()).constData())
           == 0;
}

bool IsPackedAsMeant(const QString &containerPath,
                     const QString &memberName,
                     qint64 size,
                     const QString &password)
{
    const Archive archive = openForReading(containerPath);
    // A missing name gives index -1 and fails the same test as a wrong position.
    if (!archive || zip_get_num_entries(archive.get(), 0) != 1
        || memberIndex(archive.get(), memberName) != 0)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An empty password demands ZIP_EM_NONE, so an encrypted member fails where a plain one was
    // meant, and the reverse.
    return zip_stat_index(archive.get(), 0, 0, &stat) == 0 && qint64(stat.size) == size
           && stat.encryption_method == (password.isEmpty() ? ZIP_EM_NONE : ZIP_EM_AES_256);
}

bool PlaceContainer(const QString &temporaryPath, const QString &containerPath)
{
    const QByteArray from = QFile::encodeName(temporaryPath);
    const QByteArray to = QFile::encodeName(QFileInfo(containerPath).absoluteFilePath());
    // The look and the rename are one step in the kernel, so a file that appears at the last
    // moment is not overwritten: the call fails with EEXIST and the result is false.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Shares that know no such rename: the names are unique, a plain one after a look will do.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    struct stat existing;
    // lstat does not follow links, so a dangling link counts as a taken name too. Only ENOENT
    // means that the name is free; another error, such as a folder that may not be searched, gives
    // false.
    return ::lstat(to.constData(), &existing) != 0 && errno == ENOENT
           && std::rename(from.constData(), to.constData()) == 0;
}

bool ZipOneFile(const QString &containerPath,
                const QString &sourcePath,
                const QString &password,
                const Progress &progress,
                QString *error)
{
    const QString tempPath = ZipToTemporary(containerPath, sourcePath, password, progress, error);
    if (tempPath.isEmpty())
        return false;
    // The size is read after packing, so a source whose length has changed since then fails the
    // check and the old container stays.
    const QFileInfo source(sourcePath);
    if (!IsPackedAsMeant(tempPath, source.fileName(), source.size(), password)) {
        // ZipToTemporary has switched auto-removal off, so the failing paths from here on must
        // remove the file themselves.
        QFile::remove(tempPath);
        setError(error, u"The packed file does not read back intact."_s);
        return false;
    }
    if (!ReplaceContainer(tempPath, containerPath)) {
        QFile::remove(tempPath);
        setError(error, u"The container cannot be replaced."_s);
        return false;
    }
    return true;
}

bool ZipFiles(const QString &containerPath,
              const QStringList &sourcePaths,
              const QByteArray &comment,
              QString *error)
{
    const QFileInfo target(containerPath);
    // Unlike in ZipToTemporary, temp keeps its auto-removal until the rename has succeeded, so a
    // failing return deletes the temporary file and leaves the target as it was.
    QTemporaryFile temp(target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX"_s);
    if (!temp.open()) {
        setError(error, temp.errorString());
        return false;
    }
    temp.close();
    const QString tempPath = temp.fileName();
    int code = 0;
    Archive archive(
            zip_open(QFile::encodeName(tempPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        setError(error, u"The file cannot be written."_s);
        return false;
    }
    for (const QString &sourcePath : sourcePaths) {
        const QFileInfo source(sourcePath);
        // isFile follows symbolic links, so a link to a regular file is packed under the link's
        // own name.
        if (!source.isFile() || !IsBareMemberName(source.fileName())) {
            setError(error, u"The file to pack cannot be read."_s);
            return false;
        }
        zip_source_t *data = zip_source_file(archive.get(),
                                             QFile::encodeName(source.absoluteFilePath()).constData(),
                                             0,
                                             -1);
        const zip_int64_t index = data ? zip_file_add(archive.get(),
                                                      source.fileName().toUtf8().constData(),
                                                      data,
                                                      ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                       : -1;
        if (index < 0) {
            if (data)
                zip_source_free(data);
            setError(error, libzipText(archive.get()));
            return false;
        }
    }
    // The comment is a pending change like the members, so it has to be set before zip_close
    // writes them.
    if (!comment.isEmpty()
        && zip_set_archive_comment(archive.get(), comment.constData(), zip_uint16_t(comment.size()))
                   != 0) {
        setError(error, libzipText(archive.get()));
        return false;
    }
    if (zip_close(archive.get()) != 0) {
        setError(error, libzipText(archive.get()));
        return false;
    }
    archive.release(); // zip_close freed it
    // Possible only after zip_close, which puts the zip at tempPath. The empty password suits the
    // unencrypted members, and one member that fails refuses the whole zip.
    for (const QString &sourcePath : sourcePaths)
        if (CRCCheck(tempPath, QFileInfo(sourcePath).fileName(), {}) != CrcIntact) {
            setError(error, u"The packed file does not read back intact."_s);
            return false;
        }
    if (!grantUserMode(tempPath, error))
        return false;
    if (!ReplaceContainer(tempPath, containerPath)) {
        setError(error, u"The file cannot be replaced."_s);
        return false;
    }
    // The file now bears the target's name, so temp has nothing left to delete.
    temp.setAutoRemove(false);
    return true;
}

QByteArray ArchiveComment(const QString &containerPath)
{
    const Archive archive = openForReading(containerPath);
    if (!archive)
        return {};
    int length = 0;
    // ZIP_FL_ENC_RAW gives the stored bytes without character conversion. The buffer belongs to
    // the archive, and QByteArray copies it before the archive is discarded.
    const char *text = zip_get_archive_comment(archive.get(), &length, ZIP_FL_ENC_RAW);
    return text ? QByteArray(text, length) : QByteArray();
}

QStringList MemberNames(const QString &containerPath)
{
    const Archive archive = openForReading(containerPath);
    QStringList names;
    if (!archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // An entry whose name libzip cannot give is left out, so the list can be shorter than count.
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char *name = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names.append(QString::fromUtf8(name));
    return names;
}

int CRCCheck(const QString &containerPath,
             const QString &memberName,
             const QString &password,
             qint64 maxSize)
{
    const Archive archive = openForReading(containerPath);
    if (!archive)
        return CrcNoContainer;
    const zip_int64_t index = memberIndex(archive.get(), memberName);
    if (index < 0)
        return CrcNoMember;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0)
        return CrcUnreadable;
    const qint64 size = qint64(stat.size);
    if (size > maxSize)
        return CrcSizeDiffers;
    const MemberFile file = openMember(archive.get(), index, password);
    if (!file)
        return CrcUnreadable;
    // The recorded size is both the expected count and the limit, and the sink drops the bytes:
    // the read is made for libzip's checks alone. A wrong password and damaged data both end as
    // CrcUnreadable.
    return readMember(file.get(), size, size, {}, [](const char *, qint64) { return true; })
                   ? CrcIntact
                   : CrcUnreadable;
}

std::optional<QByteArray> ReadMember(const QString &containerPath,
                                     const QString &memberName,
                                     const QString &password,
                                     qint64 maxSize,
                                     const SizeCheck &accept)
{
    const Archive archive = openForReading(containerPath);
    if (!archive)
        return std::nullopt;
    const zip_int64_t index = memberIndex(archive.get(), memberName);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The valid bits tell which fields libzip has filled in. Both sizes feed the decision below,
    // so a member without them is refused.
    if (index < 0 || zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
        return std::nullopt;
    const qint64 size = qint64(stat.size);
    // Judged by what the container records, before anything is inflated.
    if (size < 0 || size > maxSize || (accept && !accept(size, qint64(stat.comp_size))))
        return std::nullopt;
    const MemberFile file = openMember(archive.get(), index, password);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    // Comes after the size checks, because the memory asked for follows the size that the
    // container records.
    bytes.reserve(qsizetype(size));
    // Never more than the member claims: a stream that inflates beyond it is refused.
    const bool read = readMember(file.get(), size, size, {}, [&](const char *data, qint64 n) {
        bytes.append(data, qsizetype(n));
        return true;
    });
    if (!read)
        return std::nullopt;
    return bytes;
}

namespace {

// What one extraction requires of the member besides its name.
struct MemberRule
{
    qint64 maxSize = DefaultMaxMemberSize;
    bool exactSize = false; // the member holds maxSize bytes, no other number
    bool aes256 = false;    // and is encrypted with AES-256
};

int extractMember(const QString &containerPath,
                  const QString &memberName,
                  const QString &targetFolder,
                  const QString &password,
                  const MemberRule &rule,
                  const Progress &progress,
                  QString *error)
{
    // Checked first, because memberName becomes part of the paths written below: "../x" has to
    // fail before a file is made.
    if (!IsBareMemberName(memberName)) {
        setError(error, u"The container's member name is not a plain file name."_s);
        return CrcNoMember;
    }
    const Archive archive = openForReading(containerPath);
    if (!archive) {
        setError(error, u"The container cannot be read."_s);
        return CrcNoContainer;
    }
    const zip_int64_t index = memberIndex(archive.get(), memberName);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0) {
        setError(error, u"The container does not hold the document."_s);
        return CrcNoMember;
    }
    // Judged from the zip's directory, so a member of another kind is refused before its data is
    // opened or a file is created.
    if (rule.aes256 && stat.encryption_method != ZIP_EM_AES_256) {
        setError(error, u"The container is not encrypted with AES-256."_s);
        return CrcNotEncrypted;
    }
    const qint64 size = qint64(stat.size);
    // With maxSize 1000, a member of 1001 bytes is refused either way; one of 999 bytes is refused
    // only when exactSize is set.
    if (size > rule.maxSize || (rule.exactSize && size != rule.maxSize)) {
        setError(error, u"The document in the container is too large."_s);
        return CrcSizeDiffers;
    }
    const MemberFile file = openMember(archive.get(), index, password);
    // Complete before it takes the name, but not synced to disk: an extracted copy is made again
    // from its container whenever it is needed.
    const QString target = QDir(targetFolder).filePath(memberName);
    QTemporaryFile out(QDir(targetFolder).filePath(u"."_s + memberName + u".XXXXXX"_s));
    // file is tested first, so no temporary file is created for a member that cannot be opened.
    // From here on, a failing return deletes the temporary file along with out.
    if (!file || !out.open()) {
        setError(error, file ? out.errorString() : u"The container cannot be decrypted."_s);
        return CrcUnreadable;
    }
    // Never more than the member claims: a stream that inflates beyond it is refused.
    const bool read = readMember(file.get(), size, size, progress, [&](const char *data, qint64 n) {
        // A short write, as on a full disk, makes the sink return false and so ends the read.
        return out.write(data, n) == n;
    });
    if (!read) {
        setError(error, u"The document in the container is damaged."_s);
        return CrcUnreadable;
    }
    // flush pushes out the bytes QFile still buffers, so a late write error is seen before the
    // file takes its final name. The rename replaces an existing target in one step.
    if (!out.flush()
        || std::rename(QFile::encodeName(out.fileName()).constData(),
                       QFile::encodeName(target).constData())
                   != 0) {
        setError(error, u"The document cannot be written to %1."_s.arg(targetFolder));
        return CrcUnreadable;
    }
    out.setAutoRemove(false);
    return CrcIntact;
}

} // namespace

int Extract(const QString &containerPath,
            const QString &memberName,
            const QString &targetFolder,
            const QString &password,
            qint64 maxSize,
            const Progress &progress,
            QString *error)
{
    // exactSize and aes256 stay false, so smaller and unencrypted members pass. The detailed
    // CrcResult is folded into the count 1 or 0; the reason is left to error.
    MemberRule rule;
    rule.maxSize = maxSize;
    return extractMember(containerPath, memberName, targetFolder, password, rule, progress, error)
                           == CrcIntact
                   ? 1
                   : 0;
}

int ExtractDocument(const QString &containerPath,
                    const QString &memberName,
                    const QString &targetFolder,
                    const QString &password,
                    qint64 recordedSize,
                    const Progress &progress)
{
    MemberRule rule;
    rule.maxSize = recordedSize;
    rule.exactSize = true;
    rule.aes256 = true;
    // No error text is asked for: the CrcResult alone tells the caller which check failed.
    return extractMember(containerPath, memberName, targetFolder, password, rule, progress, nullptr);
}

} // namespace qx::platform::zip
