/*
 * Opens a zip archive held in memory with libzip, read-only, and copies out one member's bytes or
 * the list of member names. Both functions go through open(), whose owning pointer closes the
 * archive on every return path.
 */
#include "ZipMembers.h"

#include <zip.h>

#include <memory>

namespace qx::test {

namespace {

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive open(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight from bytes, which must
    // outlive the archive.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(),
                                                    zip_uint64_t(bytes.size()),
                                                    0,
                                                    &error);
    zip_error_fini(&error);
    if (!source)
        return nullptr;
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, nullptr);
    // A successful open takes over the source, so it is freed by hand only here.
    if (!archive)
        zip_source_free(source);
    return Archive(archive);
}

} // namespace

QByteArray zipMember(const QByteArray &archive, const QString &name)
{
    const Archive zip = open(archive);
    if (!zip)
        return {};
    zip_stat_t stat;
    if (zip_stat(zip.get(), name.toUtf8().constData(), 0, &stat) != 0)
        return {};
    zip_file_t *file = zip_fopen(zip.get(), name.toUtf8().constData(), 0);
    if (!file)
        return {};
    QByteArray out(qsizetype(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, out.data(), stat.size);
    zip_fclose(file);
    // A short or failed read counts as no member, so a caller does not get part of one.
    return read == zip_int64_t(stat.size) ? out : QByteArray();
}

QStringList zipMemberNames(const QByteArray &archive)
{
    QStringList names;
    const Archive zip = open(archive);
    if (!zip)
        return names;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names.push_back(QString::fromUtf8(zip_get_name(zip.get(), zip_uint64_t(i), 0)));
    return names;
}

} // namespace qx::test
