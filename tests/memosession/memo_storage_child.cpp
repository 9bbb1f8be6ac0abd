// One workstation of the multi-process tests of memo storage: its own process and connection on
// a memo database, the real memo session (set-up, edit lock, saving), driven by its command line
// and, in the interactive mode, by lines on its standard input. It reports as JSON lines on its
// standard output; a message box that anything showed is reported and ends it with code 2.
//
//   memo_storage_child kill-save   <db> <login> <memo id> <step> <text> <repeat>
//       opens the file, reads the memo, saves text (repeat times, one per line) and stops after
//       step (StampClaimed, ContentWritten, PlainTextWritten, Committed) for the test to kill it
//   memo_storage_child edit-own    <db> <login> <saves> <seed> <memo id>...
//       saves its memos in turn, each with its edit lock, random pauses of a few milliseconds
//   memo_storage_child edit-shared <db> <login> <memo id> <hold ms> <watch ms>
//       one memo window's edit lock on one memo: "change", "save <text>", "quit" on stdin
//
// <db> is "file:<path>" or "server:<catalogue id>:<libpq connection string>".
#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/MemoFileOpener.h>
#include <database/MemoSchema.h>
#include <memosession/EditLockTimer.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoSessionSetup.h>
#include <memosession/MemoStorage.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/VBDates.h>

#include <support/ChildReports.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

namespace ado = platform::ado;

using test::child::fail;
using test::child::report;

// Nothing here may ask the user anything: a box is a failure of the road under test.
void answerNoBoxes()
{
    platform::ModalWait::SetAnswerer([](QDialog &dialog, const QString &kind) {
        report(u"box"_s,
               {{u"kind"_s, kind},
                {u"title"_s, dialog.windowTitle()},
                {u"prompt"_s, dialog.property("modalPrompt").toString()}});
        std::exit(2);
    });
}

// The memo database as the program opens it, and a session of login bound to it.
class Workstation
{
public:
    Workstation(const QString &db, const QString &login)
    {
        OpenedMemoDatabase opened;
        if (db.startsWith(u"file:"_s))
            opened = openFile(db.mid(5));
        else if (db.startsWith(u"server:"_s))
            opened = openServer(db.mid(7));
        else
            fail(u"unknown database "_s + db);
        MemoSessionSetup::BindDatabase(session, opened, login);
    }

    // What opening the memo reads: its stamp, remembered for the claim, and its plain text.
    QString open(const QString &memoId)
    {
        session.aktNode = {memoId, memoId, u"Memo"_s, 10};
        const auto stamp = MemoStorage::ReadStamp(session, memoId);
        if (!stamp)
            fail(u"no memo "_s + memoId);
        session.LoadedLastEdit = stamp->LastEdit;
        session.LoadedLastUsr = stamp->LastUsr;
        m_hasContent = MemoStorage::ReadContent(session, memoId).has_value();
        return plainText(memoId);
    }

    QString plainText(const QString &memoId)
    {
        ado::Command raw(*session.DB, u"SELECT Raw FROM %1_Raw WHERE MemoID=?"_s.arg(session.MemoTable));
        raw.Parameters(raw.Append(ado::adGUID)).Value = memoId;
        const ado::Recordset rs = raw.Execute();
        return rs.IsEOF() ? QString() : rs.Value(0).toString();
    }

    MemoStorage::SaveOutcome save(const QString &text)
    {
        MemoStorage::SaveRequest request;
        request.ElementId = session.aktNode.Key;
        request.ParentId = MemoSchema::RootID;
        request.Now = QDateTime::currentDateTime();
        request.Rows = MemoStorage::ContentRows{text.toUtf8(), text, !m_hasContent};
        const MemoStorage::SaveOutcome outcome = MemoStorage::Save(session, request);
        m_hasContent = m_hasContent || outcome == MemoStorage::SaveOutcome::Saved;
        return outcome;
    }

    MemoSession session;

private:
    static OpenedMemoDatabase openFile(const QString &path)
    {
        std::optional<OpenedMemoFile> file = MemoFileOpener({}).Open(path);
        if (!file)
            fail(u"the file did not open"_s);
        OpenedMemoDatabase d;
        d.ownConnection = std::move(file->DB);
        d.sPfad_or_SQLMemoDB = file->DBPfad;
        d.sCaption = file->Caption;
        d.ServerDatum = file->ServerDatum;
        d.konfigDBID = file->aktDBID;
        return d;
    }

    // "<catalogue id>:<libpq connection string>"
    OpenedMemoDatabase openServer(const QString &server)
    {
        const qsizetype colon = server.indexOf(u':');
        const int id = server.left(colon).toInt();
        ado::ConnectionOptions options;
        options.provider = ado::Provider::PostgreSQL;
        options.dataSource = server.mid(colon + 1);
        m_server.Open(options);
        OpenedMemoDatabase d;
        d.sharedConnection = &m_server;
        d.IsSQL = true;
        d.sPfad_or_SQLMemoDB = MemoSchema::FamilyBaseName(id);
        d.sDBID = QString::number(id);
        d.sCaption = u"Server"_s;
        d.ServerDatum = platform::vb::OleDayNumber(QDate::currentDate());
        return d;
    }

    ado::Connection m_server; // the central connection a server session borrows
    bool m_hasContent = false;
};

QString stepName(MemoStorage::SaveStep step)
{
    switch (step) {
    case MemoStorage::SaveStep::StampClaimed:
        return u"StampClaimed"_s;
    case MemoStorage::SaveStep::ContentWritten:
        return u"ContentWritten"_s;
    case MemoStorage::SaveStep::PlainTextWritten:
        return u"PlainTextWritten"_s;
    case MemoStorage::SaveStep::Committed:
        return u"Committed"_s;
    }
    return {};
}

// What a killed save left beside the file: no journal, one that SQLite ignores (nothing of the
// file was overwritten yet) or a hot one that the next reader must roll back.
QString journalState(const QString &journal)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return u"none"_s;
    // SQLite's journal magic: the header carries it once the journal is synced, before any page
    // of the file is overwritten.
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return file.read(8) == magic ? u"hot"_s : u"cold"_s;
}

QString hashOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

int killSave(const QStringList &args)
{
    const QString path = args.value(0).mid(5);
    const QString journal = path + u"-journal"_s;
    const QString journalBefore = journalState(journal);
    Workstation station(args.value(0), args.value(1));
    // The open above has read the file: a hot journal left by a killed save is rolled back.
    report(u"opened"_s,
           {{u"journalBefore"_s, journalBefore}, {u"journalAfter"_s, journalState(journal)}});
    const QString memoId = args.value(2);
    const QString raw = station.open(memoId);
    const auto content = MemoStorage::ReadContent(station.session, memoId);
    report(u"read"_s,
           {{u"content"_s, content ? hashOf(*content) : QString()},
            {u"raw"_s, raw.isEmpty() ? QString() : hashOf(raw.toUtf8())},
            {u"stamp"_s, station.session.LoadedLastEdit.toString(Qt::ISODate)}});
    // A memo bigger than the cache: SQLite writes pages into the file before the commit, so a
    // kill leaves a hot journal behind.
    station.session.DB->Execute(u"PRAGMA cache_size=4"_s);
    const QString stopAt = args.value(3);
    MemoStorage::AfterSaveStep = [&](MemoStorage::SaveStep step) {
        if (stepName(step) != stopAt)
            return;
        report(u"stopped"_s, {{u"step"_s, stopAt}, {u"journal"_s, journalState(journal)}});
        for (;;)
            ::pause(); // until the test kills this process
    };
    station.save((args.value(4) + u'\n').repeated(args.value(5).toInt()));
    fail(u"the save never reached "_s + stopAt);
}

// Where the edit lock's hooks end up when nothing but the lock itself should happen.
EditLockHooks strictHooks(bool &saveEnabled)
{
    EditLockHooks hooks;
    hooks.isSaveEnabled = [&saveEnabled] { return saveEnabled; };
    hooks.setSaveEnabled = [&saveEnabled](bool enabled) { saveEnabled = enabled; };
    hooks.foreignChange = [](const ForeignChange &) { fail(u"the memo changed elsewhere"_s); };
    hooks.reportError = [](const QString &description) { fail(u"edit lock: "_s + description); };
    hooks.showNotice = [] { fail(u"another holder locks the memo"_s); };
    return hooks;
}

void pauseAFewMilliseconds(QRandomGenerator &random)
{
    std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(500, 6000)));
}

int editOwn(const QStringList &args)
{
    Workstation station(args.value(0), args.value(1));
    // Every user has opened the file before anyone saves: a user who opens it while three
    // others save without a break could wait past the busy timeout on a loaded machine.
    report(u"ready"_s);
    std::string go;
    std::getline(std::cin, go);
    const int saves = args.value(2).toInt();
    QRandomGenerator random(args.value(3).toUInt());
    const QStringList memos = args.mid(4);
    bool saveEnabled = false;
    EditLockTimer lock(station.session, strictHooks(saveEnabled));
    QJsonObject last;
    for (int n = 0; n < saves; ++n) {
        const QString memoId = memos.at(n % memos.size());
        station.open(memoId);
        pauseAFewMilliseconds(random);
        lock.SaveButtonStatus(true); // the first keystroke takes the lock
        if (lock.state() != EditLockTimer::State::Holding)
            fail(u"no lock on "_s + memoId);
        pauseAFewMilliseconds(random);
        const QString text = u"%1 · Fassung %2"_s.arg(args.value(1)).arg(n);
        const MemoStorage::SaveOutcome outcome = station.save(text);
        if (outcome != MemoStorage::SaveOutcome::Saved)
            fail(u"save %1 of %2 ended with %3"_s.arg(n).arg(memoId).arg(int(outcome)));
        lock.SaveButtonStatus(false); // saved: the lock goes
        last.insert(memoId, text);
    }
    report(u"done"_s, {{u"saves"_s, saves}, {u"last"_s, last}});
    return 0;
}

// One memo window's edit lock, its timer running on the event loop. The window's modal notice
// is left out: the loop goes on as it does below a modal notice, and the notice's events are
// reported instead.
class SharedMemoEditor final : public QObject
{
public:
    SharedMemoEditor(const QStringList &args)
        : m_station(args.value(0), args.value(1))
        , m_memoId(args.value(2))
        , m_lock(m_station.session, hooks())
        , m_input([this](const QString &line) { runGuarded(line); },
                  [] { QCoreApplication::exit(0); }) // the test went away
    {
        m_lock.setIntervals(args.value(3).toInt(), args.value(4).toInt());
        report(u"opened"_s, {{u"raw"_s, m_station.open(m_memoId)}});
    }

private:
    EditLockHooks hooks()
    {
        EditLockHooks h;
        h.isSaveEnabled = [this] { return m_saveEnabled; };
        h.setSaveEnabled = [this](bool enabled) { m_saveEnabled = enabled; };
        h.showNotice = [] { report(u"notice"_s); };
        h.setNoticeUser = [](const QString &caption) {
            report(u"noticeUser"_s, {{u"user"_s, caption}});
        };
        h.closeNotice = [] { report(u"noticeClosed"_s); };
        h.foreignChange = [this](const ForeignChange &change) {
            report(u"foreignChange"_s, {{u"by"_s, change.changedBy}});
            reopen();
        };
        h.reopenMemo = [this] { reopen(); };
        h.reportError = [](const QString &description) { fail(u"edit lock: "_s + description); };
        return h;
    }

    void reopen() { report(u"reopened"_s, {{u"raw"_s, m_station.open(m_memoId)}}); }

    QString stateName() const
    {
        switch (m_lock.state()) {
        case EditLockTimer::State::Free:
            return u"free"_s;
        case EditLockTimer::State::Holding:
            return u"holding"_s;
        case EditLockTimer::State::Waiting:
            return u"waiting"_s;
        }
        return {};
    }

    void runGuarded(const QString &line)
    {
        try {
            run(line);
        } catch (const platform::ComError &e) {
            fail(line + u": "_s + e.Description);
        }
    }

    void run(const QString &line)
    {
        if (line == u"change") {
            m_lock.SaveButtonStatus(true);
            report(u"state"_s, {{u"state"_s, stateName()}, {u"saveEnabled"_s, m_saveEnabled}});
        } else if (line.startsWith(u"save "_s)) {
            if (!m_saveEnabled)
                fail(u"save without the lock"_s);
            const MemoStorage::SaveOutcome outcome = m_station.save(line.mid(5));
            m_lock.SaveButtonStatus(false);
            report(u"saved"_s, {{u"outcome"_s, int(outcome)}, {u"state"_s, stateName()}});
        } else if (line == u"quit") {
            m_lock.ReleaseOwnLocks();
            QCoreApplication::exit(0);
        } else {
            fail(u"unknown command "_s + line);
        }
    }

    Workstation m_station;
    QString m_memoId;
    bool m_saveEnabled = false;
    EditLockTimer m_lock;
    test::child::InputLines m_input;
};

int editShared(const QStringList &args)
{
    SharedMemoEditor editor(args);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    answerNoBoxes();
    // The settings object as start-up makes it; the test's environment keeps it private.
    cRegSettings settings;
    Global::ConfigureProgramSettings(settings);
    Global::Settings = &settings;
    const QStringList all = QCoreApplication::arguments();
    const QString mode = all.value(1);
    const QStringList args = all.mid(2);
    try {
        if (mode == u"kill-save")
            return killSave(args);
        if (mode == u"edit-own")
            return editOwn(args);
        if (mode == u"edit-shared")
            return editShared(args);
    } catch (const platform::ComError &e) {
        fail(e.Description);
    }
    fail(u"unknown mode "_s + mode);
}
