// Saving and loading text memos through the memo storage on a memo file: the editor's bytes,
// the plain-text copy and the one-transaction save with its stamp claim. Targets: a 10 KB memo
// saves in under 5 ms, a 1 MB memo (text, a table, two pictures) saves and loads in under
// 100 ms each; the save time does not grow with the number of memos in the database; the
// first save after an import of 100,000 memos takes under 20 ms (FirstSave); a file of 10,000
// memos of 300 words takes at most 1.5 times their plain text (BytesPerMemo).
#include <platform/textcontrol/SampleDocument.h>

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/CompactMemoDB.h>
#include <database/MemoFileOpener.h>
#include <database/MemoSchema.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoSessionSetup.h>
#include <memosession/MemoStorage.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TextControl;

namespace {

constexpr int SmallMemo = 10 * 1024;
constexpr int LargeMemoText = 850 * 1024; // with the pictures about 1 MB stored
const QString BenchMemo = u"{BE0C0000-0000-4000-8000-000000000001}"_s;

std::unique_ptr<QTemporaryDir> workDir;

// A new memo file made from the template, bound to session.
void openNewMemoFile(qx::MemoSession &session, const QString &path)
{
    QFile::remove(path);
    QFile::copy(QCoreApplication::applicationDirPath() + u"/../bin/res/mem.tpl"_s, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    qx::OpenedMemoDatabase d;
    d.ownConnection = std::make_unique<qx::platform::ado::Connection>();
    qx::platform::ado::ConnectionOptions options;
    options.dataSource = path;
    d.ownConnection->Open(options);
    d.sPfad_or_SQLMemoDB = path;
    qx::MemoSessionSetup::BindDatabase(session, d, u"bench"_s);
}

// A memo file with memoCount other memos, each with its content rows, and the bench memo.
struct MemoFile
{
    explicit MemoFile(int memoCount)
    {
        openNewMemoFile(session, workDir->filePath(u"bench%1.qxr"_s.arg(memoCount)));

        qx::platform::ado::Connection &db = *session.DB;
        db.BeginTrans();
        qx::platform::ado::Command element(
                db,
                u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,LastUsr) VALUES(?,?,1,10,'Memo',?)"_s);
        for (int i = 0; i < 3; ++i)
            element.Append(qx::platform::ado::adGUID);
        element.Parameters(1).Value = qx::MemoSchema::RootID;
        element.Parameters(2).Value = session.UserID;
        qx::platform::ado::Command &texte = *session.Commands.cmdInsertTexte;
        qx::platform::ado::Command &raw = *session.Commands.cmdInsertRaw;
        const QByteArray filler(2000, 'x');
        for (int i = 0; i <= memoCount; ++i) {
            const QString id = i == memoCount ? BenchMemo : qx::MemoSchema::NewGuid();
            element.Parameters(0).Value = id;
            element.Execute();
            texte.Parameters(0).Value = id;
            texte.Parameters(1).Value = filler;
            texte.Execute();
            raw.Parameters(0).Value = id;
            raw.Parameters(1).Value = u"Füllung"_s;
            raw.Execute();
        }
        db.CommitTrans();
        const auto stamp = qx::MemoStorage::ReadStamp(session, BenchMemo);
        session.LoadedLastEdit = stamp->LastEdit;
        session.LoadedLastUsr = stamp->LastUsr;
    }

    qx::MemoSession session;
};

std::map<int, std::unique_ptr<TextControl>> documents;
std::map<int, std::unique_ptr<MemoFile>> files;

TextControl &document(int textBytes)
{
    auto &control = documents[textBytes];
    if (!control) {
        control = std::make_unique<TextControl>();
        qx::test::fillLargeDocument(*control, textBytes, /*tableAndPictures*/ textBytes > SmallMemo);
    }
    return *control;
}

MemoFile &file(int memoCount)
{
    auto &f = files[memoCount];
    if (!f)
        f = std::make_unique<MemoFile>(memoCount);
    return *f;
}

// What the memo window's save does for a text memo.
void saveMemo(qx::MemoSession &session, const TextControl &editor)
{
    qx::MemoStorage::SaveRequest r;
    r.ElementId = BenchMemo;
    r.ParentId = qx::MemoSchema::RootID;
    r.Now = QDateTime::currentDateTime();
    r.Rows = qx::MemoStorage::ContentRows{editor.saveToMemory(TextControl::FormatStorageAnsi),
                                          qx::MemoContent::TextMemoPlainText(editor),
                                          false};
    if (qx::MemoStorage::Save(session, r) != qx::MemoStorage::SaveOutcome::Saved)
        qFatal("the bench memo was not saved");
}

// Args: text bytes, memos in the database.
void Save(benchmark::State &state)
{
    const TextControl &editor = document(int(state.range(0)));
    MemoFile &f = file(int(state.range(1)));
    for (auto _ : state)
        saveMemo(f.session, editor);
}

// The first save in a file that an import filled (small pages, past a megabyte): it writes the
// memo's rows and nothing else. Target: under 20 ms at 100,000 memos.
void FirstSave(benchmark::State &state)
{
    const TextControl &editor = document(int(state.range(0)));
    for (auto _ : state) {
        MemoFile f(int(state.range(1)));
        QElapsedTimer clock;
        clock.start();
        saveMemo(f.session, editor);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["page_size"]
                = double(f.session.DB->Execute(u"PRAGMA page_size"_s).Value(0).toLongLong());
    }
}

void Load(benchmark::State &state)
{
    MemoFile &f = file(int(state.range(1)));
    saveMemo(f.session, document(int(state.range(0))));
    TextControl target;
    for (auto _ : state) {
        const std::optional<QByteArray> bytes = qx::MemoStorage::ReadContent(f.session, BenchMemo);
        target.loadFromMemory(*bytes, TextControl::FormatStorageAnsi);
    }
}

// Words of office notes, the frequent ones first; picked with a falling frequency, as words of
// real text are.
QString noteText(QRandomGenerator &random, int wordCount)
{
    static const QStringList words = u"the and to of a in for is on that with be this it as "
            "at we are will by from you have not or meeting customer project offer invoice "
            "date call send check please next week today tomorrow order price delivery team "
            "report result question answer list notes agreed open issue contract draft review "
            "budget plan status update changes client supplier phone email address Müller "
            "Straße Größe appointment office room monday friday january april quarter figures "
            "sales product version release test support server database backup user rights "
            "folder memo text table picture print export import template search tag archive "
            "attachment link reminder deadline priority important urgent later done pending "
            "approved rejected signed scanned copied moved deleted restored saved loaded "
            "opened closed started finished planned estimated measured counted compared"_s
                                           .split(u' ', Qt::SkipEmptyParts);
    QString text;
    for (int i = 0; i < wordCount; ++i) {
        const double u = random.generateDouble();
        const int index = int(u * u * u * words.size()) % words.size();
        text += words.at(index);
        text += (i % 40 == 39) ? u".\n"_s : (i % 9 == 8 ? u", "_s : u" "_s);
    }
    return text;
}

// A file of 10,000 memos of 300 words each, written one save at a time through the memo
// storage: the file's bytes per memo against the plain text per memo.
void BytesPerMemo(benchmark::State &state)
{
    const int memoCount = int(state.range(0));
    constexpr int WordsPerMemo = 300;
    qx::MemoSession session;
    const QString path = workDir->filePath(u"bytes-per-memo.qxr"_s);
    openNewMemoFile(session, path);
    // Durability costs time, not room: the file's size is the same without waiting for the disk.
    session.DB->Execute(u"PRAGMA synchronous=OFF"_s);
    QRandomGenerator random(4711);
    qint64 plainBytes = 0;
    qint64 contentBytes = 0;
    for (auto _ : state) {
        qx::platform::ado::Command element(
                *session.DB,
                u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,LastUsr) VALUES(?,?,?,10,?,?)"_s);
        for (int i = 0; i < 5; ++i)
            element.Append(i == 2 ? qx::platform::ado::adInteger
                                  : (i == 3 ? qx::platform::ado::adVarWChar
                                            : qx::platform::ado::adGUID));
        TextControl editor;
        for (int i = 0; i < memoCount; ++i) {
            const QString id = qx::MemoSchema::NewGuid();
            element.Parameters(0).Value = id;
            element.Parameters(1).Value = qx::MemoSchema::RootID;
            element.Parameters(2).Value = i % 30000 + 1;
            element.Parameters(3).Value = u"Notiz %1"_s.arg(i);
            element.Parameters(4).Value = session.UserID;
            element.Execute();

            editor.setText(noteText(random, WordsPerMemo));
            qx::MemoStorage::SaveRequest r;
            r.ElementId = id;
            r.ParentId = qx::MemoSchema::RootID;
            r.Now = QDateTime::currentDateTime();
            r.ErzwingeInsert = true;
            r.Rows = qx::MemoStorage::ContentRows{editor.saveToMemory(
                                                          TextControl::FormatStorageAnsi),
                                                  qx::MemoContent::TextMemoPlainText(editor),
                                                  /*IsNew*/ true};
            plainBytes += r.Rows->PlainText.toUtf8().size();
            contentBytes += r.Rows->Content.toByteArray().size();
            if (qx::MemoStorage::Save(session, r) != qx::MemoStorage::SaveOutcome::Saved)
                qFatal("memo %d was not saved", i);
        }
    }
    const double fileBytes = double(QFileInfo(path).size());
    const double perMemo = fileBytes / memoCount;
    const double plainPerMemo = double(plainBytes) / memoCount;
    state.counters["file_bytes_per_memo"] = perMemo;
    state.counters["plain_text_bytes_per_memo"] = plainPerMemo;
    state.counters["content_bytes_per_memo"] = double(contentBytes) / memoCount;
    state.counters["file_to_plain_text"] = perMemo / plainPerMemo;
    std::fprintf(stderr,
                 "%d memos: %.0f file bytes per memo, %.0f bytes of plain text and %.0f bytes "
                 "of content per memo\n",
                 memoCount,
                 perMemo,
                 plainPerMemo,
                 double(contentBytes) / memoCount);
    // Where the bytes go: the pages of each table and index, per memo.
    qx::platform::ado::Recordset parts = session.DB->Execute(
            u"SELECT name, SUM(pgsize) FROM dbstat GROUP BY name ORDER BY 2 DESC LIMIT 8"_s);
    for (; !parts.IsEOF(); parts.MoveNext()) {
        const double bytes = parts.Value(1).toDouble() / memoCount;
        state.counters[parts.Value(0).toString().toStdString()] = bytes;
        std::fprintf(stderr, "  %-32s %6.0f bytes per memo\n",
                     qPrintable(parts.Value(0).toString()), bytes);
    }
    // Compaction gives a grown file large pages: the figure after it.
    session.DB->Close();
    if (qx::ADOZeugs::CompactFile(path)) {
        const double compacted = double(QFileInfo(path).size()) / memoCount;
        state.counters["compacted_file_to_plain_text"] = compacted / plainPerMemo;
        std::fprintf(stderr, "compacted: %.0f file bytes per memo\n", compacted);
    }
    if (perMemo > 1.5 * plainPerMemo)
        state.SkipWithError("the file takes more than 1.5 times the plain text");
}

} // namespace

BENCHMARK(BytesPerMemo)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

namespace {

// An empty new memo file as the New command makes it: the template copied and opened once.
// Target: under 200 KB.
void EmptyNewFile(benchmark::State &state)
{
    const QString path = workDir->filePath(u"empty.qxr"_s);
    for (auto _ : state) {
        qx::MemoSession session;
        openNewMemoFile(session, path);
    }
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    if (QFileInfo(path).size() >= 200 * 1024)
        state.SkipWithError("an empty memo file takes 200 KB or more");
}

} // namespace

BENCHMARK(EmptyNewFile)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// The first opening of a memo file that no one opened before stamps every element row with
// the opening user, in the opening's transaction; the program does it once its window shows.
void FirstOpenStamp(benchmark::State &state)
{
    const int elements = int(state.range(0));
    qx::MemoSession session;
    const QString path = workDir->filePath(u"never-opened.qxr"_s);
    openNewMemoFile(session, path);
    qx::platform::ado::Connection &db = *session.DB;
    db.BeginTrans();
    qx::platform::ado::Command
            element(db, u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel) VALUES(?,?,?,10,?)"_s);
    element.Append(qx::platform::ado::adGUID);
    element.Append(qx::platform::ado::adGUID);
    element.Append(qx::platform::ado::adInteger);
    element.Append(qx::platform::ado::adVarWChar);
    for (int i = 0; i < elements; ++i) {
        element.Parameters(0).Value = qx::MemoSchema::NewGuid();
        element.Parameters(1).Value = qx::MemoSchema::RootID;
        element.Parameters(2).Value = i + 1;
        element.Parameters(3).Value = u"Notiz %1"_s.arg(i);
        element.Execute();
    }
    db.CommitTrans();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        db.BeginTrans();
        qx::MemoFileOpener::StampFirstOpen(db, session.UserID, QDateTime::currentDateTime());
        db.CommitTrans();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(FirstOpenStamp)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Save)
        ->Args({SmallMemo, 10})
        ->Args({SmallMemo, 10000})
        ->Args({LargeMemoText, 10})
        ->Args({LargeMemoText, 10000})
        ->Unit(benchmark::kMillisecond);
BENCHMARK(FirstSave)
        ->Args({SmallMemo, 100000})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Args({SmallMemo, 10})->Args({LargeMemoText, 10000})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user row and settings go to a private folder, never the user's own.
    workDir = std::make_unique<QTemporaryDir>();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = workDir->filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, QFile::encodeName(folder));
    }
    QApplication app(argc, argv);
    qx::cRegSettings settings;
    qx::Global::ConfigureProgramSettings(settings);
    qx::Global::Settings = &settings;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    files.clear();
    documents.clear();
    qx::Global::Settings = nullptr;
    workDir.reset();
    return 0;
}
