// The document archive of a server memo database: a check-in of a 10 MB document from the file
// to the committed rows, and side by side with libzip alone doing the same work (one container
// per document, deflate, AES-256, no database): 1,000 documents of 20 KB checked in and opened,
// and a 50 MB document opened. Needs QX_TEST_PG (or QX_BENCH_PG).
//   build/bench/archive_bench
#include "BenchServerDatabase.h"
#include "QtBenchmarkMain.h"

#include <core/Global.h>
#include <core/GlobalTempFolder.h>
#include <database/ADOZeugs.h>
#include <features/archive/clsCheckIO.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/zip/ZipContainer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

// A document of text-like bytes that compress as office documents do, not to nothing.
QByteArray document(qsizetype size, quint32 seed = 42)
{
    static const QByteArray words[] = {"Umsatz ", "Kosten ", "Bericht ", "2026 ", "Quartal ", "\r\n"};
    // The same seed gives the same bytes, so runs can be compared; a different seed gives a
    // different document.
    QRandomGenerator random(seed);
    QByteArray out;
    out.reserve(size);
    // Whole words are added until the size is reached or passed, and the surplus is cut off. For
    // size 10, "Umsatz " and "Kosten " make 14 bytes, which are cut to "Umsatz Kos".
    while (out.size() < size)
        out += words[random.bounded(6)];
    out.truncate(size);
    return out;
}

QByteArray tenMegabytes()
{
    return document(10 * 1024 * 1024);
}

constexpr int BatchSize = 1000;
// 20,480 bytes, so a batch of 1,000 documents holds 20,480,000 bytes before compression.
constexpr qsizetype BatchDocumentSize = 20 * 1024;
constexpr qsizetype LargeDocumentSize = 50 * 1024 * 1024;

// Replaces what the file held. The file is closed on return, so the bytes are written out before
// anybody reads it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The documents of a batch, each under its own name, in folder.
QStringList batchDocuments(const QString &folder)
{
    QStringList paths;
    for (int i = 0; i < BatchSize; ++i) {
        paths << folder + u"/Bericht%1.docx"_s.arg(i);
        // The index is the seed, so the documents of a batch differ from each other but are the
        // same on every run.
        writeBytes(paths.last(), document(BatchDocumentSize, quint32(i)));
    }
    return paths;
}

// Used by libzip alone and, through Global::ArchPassword, by ArchiveBench, so both sides of a
// comparison work with the same password.
const QByteArray Password = "bench-archive-password-of-the-installation";

// libzip alone: one container per document, deflate at its fastest level, AES-256.
bool libzipPack(const QString &container, const QString &source)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(container).constData(),
                              ZIP_CREATE | ZIP_TRUNCATE,
                              &code);
    if (!archive)
        return false;
    // Start 0 and length -1 mean the whole file. It is not read here but in zip_close, so the
    // source has to exist until then.
    zip_source_t *data = zip_source_file(archive, QFile::encodeName(source).constData(), 0, -1);
    const zip_int64_t index
            = data ? zip_file_add(archive,
                                  QFile::encodeName(QFileInfo(source).fileName()).constData(),
                                  data,
                                  ZIP_FL_ENC_UTF_8)
                   : -1;
    // The order counts: a negative index ends the chain before it is cast to an unsigned number.
    // Level 1 is the fastest deflate. The compression, the encryption and the writing take place
    // in zip_close, which comes last.
    if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0
        || zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, Password.constData())
                   != 0
        || zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it is released here as in the other
        // failures. After a successful one it is already freed and must not be touched.
        zip_discard(archive);
        return false;
    }
    return true;
}

// libzip alone: the one member decrypted and written to a file in folder.
bool libzipExtract(const QString &container, const QString &name, const QString &folder)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(container).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return false;
    // Null when the member is missing or the password is rejected; ok is then false and the loop
    // below does not run.
    zip_file_t *member = zip_fopen_encrypted(archive,
                                             QFile::encodeName(name).constData(),
                                             0,
                                             Password.constData());
    QFile out(folder + u'/' + name);
    bool ok = member && out.open(QIODevice::WriteOnly);
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    // Ends at n = 0, the end of the member. A negative n, a read error, or a short write sets ok
    // to false and ends it too. With chunks of 256 KiB the 50 MB document takes at least 200
    // reads.
    for (zip_int64_t n = 0;
         ok && (n = zip_fread(member, chunk.data(), zip_uint64_t(chunk.size()))) != 0;)
        ok = n > 0 && out.write(chunk.constData(), n) == n;
    if (member)
        zip_fclose(member);
    // Nothing was changed, so the archive is released without writing.
    zip_discard(archive);
    return ok;
}

// A memo window's session on a fresh server memo database with its archive in a temp folder.
struct ArchiveBench
{
    ArchiveBench()
    {
        conn.Open(qx::bench::ServerDatabase::options(server.dataSource()));
        // The memo that the documents are checked in to; its ID goes into each checkIn() call.
        ado::ExecuteWith(conn,
                         u"INSERT INTO "_s + server.table
                                 + u" (ID, Parent, Pos, Typ, Titel) VALUES (?,?,1,10,?)"_s,
                         {memo, qx::MemoSchema::RootID, u"Akte"_s});
        // These settings are global to the process, so two ArchiveBench objects must not exist at
        // once: the later one would redirect the earlier one to its folder. The session is filled
        // in before Init receives it.
        qx::Global::ArchNetPath = root.path() + u"/"_s;
        qx::Global::ArchiveActive = true;
        qx::Global::ArchPassword = QString::fromLatin1(Password);
        qx::Global::ArchIndexing = 3;
        qx::Global::EnsureTempFolder();
        session.IsSQLDB = true;
        session.DB = &conn;
        session.MemoTable = server.table;
        session.aktDBID = QString::number(server.number);
        checkIO.Init(session);
    }
    ~ArchiveBench()
    {
        // Otherwise the path would go on naming a folder that root is about to remove.
        qx::Global::ArchNetPath.clear();
        qx::Global::ArchPassword.clear();
    }
    // The caller chooses entry, a new GUID for each document, and needs it again to open the
    // document.
    bool checkIn(const QString &path, const QString &entry)
    {
        return checkIO.archCheckInSub(path, true, entry, memo, today, {});
    }
    bool open(const QString &entry, const QString &name)
    {
        // Just the ID and the file name of the record are filled in. An empty path in return means
        // failure. Removing the extracted file belongs to the measured time and leaves none behind
        // for the next opening.
        qx::ArchiveRecord rows;
        rows.ID = entry;
        rows.Datei = name;
        const QString extracted = checkIO.archOpen(false, rows, /*IsSilent*/ true);
        QFile::remove(extracted);
        return !extracted.isEmpty();
    }

    // Members are destroyed in reverse order: checkIO and session go before conn, to which
    // session.DB points, and conn closes before server drops the database.
    qx::bench::ServerDatabase server;
    ado::Connection conn;
    const QString memo = u"{6F1C2E4A-1B2C-4D3E-8F90-A1B2C3D4E5F6}"_s;
    // An invalid time with a valid date gives midnight, so this is the start of the current day.
    const QDateTime today{QDate::currentDate(), QTime()};
    QTemporaryDir root;
    qx::MemoSession session;
    qx::clsCheckIO checkIO;
};

void BM_LibzipAloneCheckInBatch(benchmark::State &state)
{
    QTemporaryDir files;
    const QStringList documents = batchDocuments(files.path());
    for (auto _ : state) {
        // A new folder for each iteration, so that each container is created and none is
        // overwritten.
        QTemporaryDir root;
        for (int i = 0; i < BatchSize; ++i)
            if (!libzipPack(root.filePath(u"%1.docx"_s.arg(i)), documents[i]))
                return state.SkipWithError("libzip failed");
    }
}

void BM_ArchiveCheckInBatch(benchmark::State &state)
{
    if (qx::bench::serverConnection().isEmpty())
        return state.SkipWithError("QX_TEST_PG not set");
    QTemporaryDir files;
    const QStringList documents = batchDocuments(files.path());
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts with an empty archive. Creating the database is kept out of the
        // time, and the pointer allows the teardown to be placed in a paused stretch as well.
        auto archive = std::make_unique<ArchiveBench>();
        state.ResumeTiming();
        for (const QString &path : documents)
            if (!archive->checkIn(path, qx::MemoSchema::NewGuid()))
                return state.SkipWithError("the check-in failed");
        state.PauseTiming();
        archive.reset();
        state.ResumeTiming();
    }
}

void BM_LibzipAloneOpenBatch(benchmark::State &state)
{
    QTemporaryDir files;
    QTemporaryDir root;
    const QStringList documents = batchDocuments(files.path());
    // The containers are packed before the timed loop, which measures just the opening.
    for (int i = 0; i < BatchSize; ++i)
        libzipPack(root.filePath(u"%1.docx"_s.arg(i)), documents[i]);
    QTemporaryDir out;
    for (auto _ : state) {
        for (int i = 0; i < BatchSize; ++i)
            if (!libzipExtract(root.filePath(u"%1.docx"_s.arg(i)),
                               QFileInfo(documents[i]).fileName(),
                               out.path()))
                return state.SkipWithError("libzip failed");
    }
}

void BM_ArchiveOpenBatch(benchmark::State &state)
{
    if (qx::bench::serverConnection().isEmpty())
        return state.SkipWithError("QX_TEST_PG not set");
    QTemporaryDir files;
    const QStringList documents = batchDocuments(files.path());
    ArchiveBench archive;
    QStringList entries;
    for (const QString &path : documents) {
        // entries and documents run in parallel: entries[i] is the ID under which documents[i] was
        // checked in.
        entries << qx::MemoSchema::NewGuid();
        archive.checkIn(path, entries.last());
    }
    for (auto _ : state) {
        for (int i = 0; i < BatchSize; ++i)
            if (!archive.open(entries[i], QFileInfo(documents[i]).fileName()))
                return state.SkipWithError("the opening failed");
    }
}

void BM_LibzipAloneOpenFiftyMegabytes(benchmark::State &state)
{
    QTemporaryDir files;
    const QString source = files.filePath(u"Gross.docx"_s);
    writeBytes(source, document(LargeDocumentSize));
    const QString container = files.filePath(u"c.docx"_s);
    libzipPack(container, source);
    QTemporaryDir out;
    for (auto _ : state)
        if (!libzipExtract(container, u"Gross.docx"_s, out.path()))
            return state.SkipWithError("libzip failed");
}

void BM_ArchiveOpenFiftyMegabytes(benchmark::State &state)
{
    if (qx::bench::serverConnection().isEmpty())
        return state.SkipWithError("QX_TEST_PG not set");
    QTemporaryDir files;
    const QString source = files.filePath(u"Gross.docx"_s);
    writeBytes(source, document(LargeDocumentSize));
    ArchiveBench archive;
    const QString entry = qx::MemoSchema::NewGuid();
    // Checked in once, outside the time; each iteration opens the same entry.
    archive.checkIn(source, entry);
    for (auto _ : state)
        if (!archive.open(entry, u"Gross.docx"_s))
            return state.SkipWithError("the opening failed");
}

void BM_CheckInTenMegabytes(benchmark::State &state)
{
    if (qx::bench::serverConnection().isEmpty())
        return state.SkipWithError("QX_TEST_PG not set");
    qx::bench::ServerDatabase server;
    ado::Connection conn;
    conn.Open(qx::bench::ServerDatabase::options(server.dataSource()));
    const QString memo = u"{6F1C2E4A-1B2C-4D3E-8F90-A1B2C3D4E5F6}"_s;
    ado::ExecuteWith(conn,
                     u"INSERT INTO "_s + server.table
                             + u" (ID, Parent, Pos, Typ, Titel) VALUES (?,?,1,10,?)"_s,
                     {memo, qx::MemoSchema::RootID, u"Akte"_s});
    QTemporaryDir root;
    QTemporaryDir files;
    // This name hides the function document() here, so the content has to come from
    // tenMegabytes().
    const QString document = files.filePath(u"Bericht.docx"_s);
    QFile file(document);
    file.open(QIODevice::WriteOnly);
    file.write(tenMegabytes());
    // Writes out what is still buffered, so that the check-in finds the whole file.
    file.close();

    qx::Global::ArchNetPath = root.path() + u"/"_s;
    qx::Global::ArchiveActive = true;
    // Unlike ArchiveBench, this benchmark takes the password from the Konfig table of the new
    // database.
    qx::Global::ArchPassword
            = conn.Execute(u"SELECT ArchPwd FROM Konfig"_s).Fields(0).Value.toString();
    qx::Global::ArchIndexing = 3;
    qx::MemoSession session;
    session.IsSQLDB = true;
    session.DB = &conn;
    session.MemoTable = server.table;
    session.aktDBID = QString::number(server.number);
    qx::clsCheckIO checkIO;
    checkIO.Init(session);
    const QDateTime today(QDate::currentDate(), QTime());
    for (auto _ : state) {
        // A new GUID each time makes every check-in a separate entry, although the file is the
        // same. The measured time runs from the file on disk to the return of the call.
        if (!checkIO.archCheckInSub(document, true, qx::MemoSchema::NewGuid(), memo, today, {}))
            return state.SkipWithError("the check-in failed");
    }
    qx::Global::ArchNetPath.clear();
    qx::Global::ArchPassword.clear();
}

} // namespace

BENCHMARK(BM_CheckInTenMegabytes)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration of a batch covers 1,000 documents, so divide the reported milliseconds by 1,000
// for a single one. The counts are fixed and equal within each pair, so both sides do the same
// amount of work.
BENCHMARK(BM_LibzipAloneCheckInBatch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ArchiveCheckInBatch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibzipAloneOpenBatch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ArchiveOpenBatch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibzipAloneOpenFiftyMegabytes)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
BENCHMARK(BM_ArchiveOpenFiftyMegabytes)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// No atEnd is passed: each benchmark releases its archive and its database before it returns.
int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
