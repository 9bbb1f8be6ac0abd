// An import of 1,000 text files of 300 words in ten folders into a memo file, the window's
// events processed before every file as the wizard does. Target: under 10 s, and within 1.3
// times the bare cost: the same files read, converted and inserted in one transaction, without
// folders, logging or progress (BM_BareReadConvertInsert).
//   build/bench/import_bench
#include "QtBenchmarkMain.h"

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <features/exchange/ImportRun.h>
#include <memosession/MemoCommands.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/textcontrol/TextControl.h>

#include <support/MemoDatabaseFixture.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// A multiple of 100 keeps the folders evenly filled, since writeFiles puts 100 files in each:
// 1,000 files make folders 0 to 9.
constexpr int FileCount = 1'000;

// Writes the same text to every file below disk and returns the paths relative to it, in the order
// of their numbers. Callers join them to the disk's path again, so disk must outlive their use.
QStringList writeFiles(const QTemporaryDir &disk)
{
    QStringList words;
    // Every twelfth word ends a sentence and a line, which makes 25 lines of 300 words. The umlaut
    // in the other words gives the UTF-8 conversion characters of more than one byte.
    for (int i = 0; i < 300; ++i)
        words << (i % 12 == 11 ? u"Satzende.\n"_s : u"Wört"_s + QString::number(i));
    const QByteArray text = words.join(u' ').toUtf8();
    QStringList files;
    for (int i = 0; i < FileCount; ++i) {
        // The integer division picks the folder: file 250 becomes Ablage/Ordner2/Notiz250.txt.
        const QString relative = u"Ablage/Ordner%1/Notiz%2.txt"_s.arg(i / 100).arg(i);
        const QString path = disk.filePath(relative);
        // QFile does not create missing folders, so the path must exist before the open. For a
        // folder that is already there mkpath changes nothing.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        files << relative;
    }
    return files;
}

// The session of one user on a fresh memo file, its commands prepared.
void openSession(MemoSession &session, test::TempMemoFile &memoFile)
{
    // The session only points at the fixture's connection, so callers declare the memo file before
    // the session and it is destroyed after it.
    session.DB = &memoFile.conn();
    session.MemoTable = MemoSchema::FamilyBaseName(0);
    session.UserID = u"{11111111-2222-3333-4444-555555555555}"_s;
    // Comes last, once the connection, table name and user are set on the session.
    PrepareMemoCommands(session, {});
}

void BM_ImportTextFiles(benchmark::State &state)
{
    QTemporaryDir disk;
    const QStringList files = writeFiles(disk);
    for (auto _ : state) {
        // Creating the memo file and preparing the commands stay out of the measured time;
        // destroying them at the end of the iteration falls inside it.
        state.PauseTiming();
        test::TempMemoFile memoFile;
        MemoSession session;
        openSession(session, memoFile);
        ImportRun::Job job;
        job.RootFolder = disk.path();
        job.ImportList = files;
        job.ImportMinDepth = 2;
        job.DestinationId = MemoSchema::RootID;
        ImportRun::Callbacks callbacks;
        int reached = 0;
        callbacks.progress = [&](int number, const QString &) {
            reached = number;
            // User input stays queued, so no key or click is handled in the middle of the run.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        state.ResumeTiming();
        const ImportRun::Outcome outcome = ImportRun::Run(session, job, callbacks);
        state.counters["memos"] = outcome.MemosMade;
        state.counters["errors"] = outcome.ImportErrorCount;
        state.counters["progress"] = reached;
    }
}
BENCHMARK(BM_ImportTextFiles)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BareReadConvertInsert(benchmark::State &state)
{
    QTemporaryDir disk;
    const QStringList files = writeFiles(disk);
    for (auto _ : state) {
        state.PauseTiming();
        test::TempMemoFile memoFile;
        MemoSession session;
        openSession(session, memoFile);
        platform::TextControl editor;
        state.ResumeTiming();
        // All 3,000 inserts, three for each file, share one commit.
        session.DB->BeginTrans();
        // Rises only for files that could be read, so positions have no gaps and the final value
        // is the number of memos inserted.
        int pos = 0;
        for (const QString &relative : files) {
            QFile file(disk.filePath(relative));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            editor.setText(QString::fromUtf8(file.readAll()));
            const QString plain = MemoContent::TextMemoPlainText(editor);
            const QByteArray content = editor.saveToMemory(
                    MemoContent::TextStorageFormat(Global::StorageFormat));
            const QString id = MemoSchema::NewGuid();
            platform::ado::Command &insert = *session.Commands.cmdInsertElement;
            // The loop below assigns by index, so this order must match the command's ten
            // parameters, 0 to 9.
            const QVariantList values = {id,
                                         MemoSchema::RootID,
                                         pos++,
                                         MemoContent::TextMemo,
                                         QFileInfo(relative).completeBaseName(),
                                         QVariant(),
                                         session.UserID,
                                         session.UserID,
                                         QVariant(),
                                         QVariant()};
            for (int i = 0; i < values.size(); ++i)
                insert.Parameters(i).Value = values.at(i);
            insert.Execute();
            // The same id ties the content and plain-text rows to the element row inserted just
            // before.
            session.Commands.cmdInsertTexte->Parameters(0).Value = id;
            session.Commands.cmdInsertTexte->Parameters(1).Value = content;
            session.Commands.cmdInsertTexte->Execute();
            session.Commands.cmdInsertRaw->Parameters(0).Value = id;
            session.Commands.cmdInsertRaw->Parameters(1).Value = plain;
            session.Commands.cmdInsertRaw->Execute();
        }
        session.DB->CommitTrans();
        state.counters["memos"] = pos;
    }
}
// One iteration already covers all 1,000 files, so the count is fixed instead of left to the
// library.
BENCHMARK(BM_BareReadConvertInsert)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv);
}
