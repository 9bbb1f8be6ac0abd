// A server memo database with one text memo, its archive root in a temp folder and a memo
// window's session with its archive engine, for the archive's tests.
#pragma once

#include <core/Global.h>
#include <database/ADOZeugs.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <features/archive/clsCheckIO.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <support/MemoDatabaseFixture.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qx::test {

namespace ado = platform::ado;
using namespace Qt::Literals::StringLiterals;

inline const QString MemoId = u"{6F1C2E4A-1B2C-4D3E-8F90-A1B2C3D4E5F6}"_s;
inline const QString EntryId = u"{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}"_s;
// QTime() is a null time, which QDateTime turns into midnight when the date is valid, so this is
// the start of that day in local time.
inline const QDateTime December5(QDate(2026, 12, 5), QTime());

// The file closes when the function returns, so the bytes are written out before the caller uses
// the path. An existing file of that name is overwritten.
inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Reads only the first column of the result, so the query has to put its number there.
inline int count(ado::Connection &db, const QString &sql, const QVariantList &values = {})
{
    return ado::ExecuteWith(db, sql, values).Fields(0).Value.toInt();
}

// Records every wait notice that appears.
class WaitNoticeWatch final : public QObject
{
public:
    // A filter on the application object sees the events of other objects too, so a test needs no
    // pointer to the notice. The QApplication must exist before the watch does.
    WaitNoticeWatch() { qApp->installEventFilter(this); }
    ~WaitNoticeWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"frmWaitInfo"_s)
            ++shown;
        // False passes the event on, so the window still gets its own show event.
        return false;
    }
};

// A server memo database number 12 with one text memo, its archive root in a temp folder, and
// a memo window's session on it.
class ArchiveFixture
{
public:
    // The steps build on each other: the memo needs the user's id and the table name, and the
    // table name comes from the number that the catalogue entry was given.
    explicit ArchiveFixture(const QString &pg)
        : server(pg)
    {
        admin::ServerAdmin admin(server.conn());
        admin::UserSpec anna;
        anna.winUsr = u"anna"_s;
        userId = admin.AddUser(anna);
        admin::CatalogueSpec entry;
        entry.title = u"Ablage"_s;
        entry.number = 12;
        const int number = admin.AddCatalogueEntry(entry);
        table = MemoSchema::FamilyBaseName(number);
        test::insertTextMemo(server.conn(),
                             table,
                             MemoId,
                             MemoSchema::RootID,
                             u"Akte"_s,
                             QDateTime::currentDateTime(),
                             userId);
        // The global smart pointer only borrows this connection, which still belongs to the server
        // member. The destructor has to take it back.
        ADOZeugs::Connection.reset(&server.conn());
        ADOZeugs::CurrentUserID = userId;
        Global::ArchNetPath = root.path() + u"/"_s;
        Global::ArchiveActive = true;
        Global::ArchPassword = admin::ServerAdmin::NewArchivePassword();
        Global::ArchIndexing = 3;
        session.IsSQLDB = true;
        session.DB = &server.conn();
        session.MemoTable = table;
        session.aktDBID = QString::number(number);
        session.aktNode.Key = session.aktNode.DataKey = MemoId;
        // Comes last, once the session has its connection, table and node.
        checkIO.Init(session);
    }
    // release() lets go of the borrowed connection without deleting it. It has to run before the
    // state is reset, or the server member's connection could be deleted twice.
    ~ArchiveFixture()
    {
        (void) ADOZeugs::Connection.release();
        ADOZeugs::ResetState();
        Global::ArchNetPath.clear();
        Global::ArchiveActive = false;
        Global::ArchPassword.clear();
    }

    QString source(const QString &name, const QByteArray &bytes)
    {
        return writeFile(files.filePath(name), bytes);
    }
    int rows(const QString &suffix)
    {
        return count(server.conn(), u"SELECT COUNT(*) FROM "_s + table + suffix);
    }
    // Lists files exactly two folders below the archive root, as "folder/subfolder/file". A file
    // lying directly in the root or deeper down does not appear, while hidden files do.
    QStringList containers() const
    {
        QStringList found;
        QDir dir(root.path());
        for (const QString &db : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &month :
                 QDir(dir.filePath(db)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                for (const QString &file :
                     QDir(dir.filePath(db + u'/' + month)).entryList(QDir::Files | QDir::Hidden))
                    found << db + u'/' + month + u'/' + file;
        return found;
    }

    test::TestEnvironment environment;
    test::ProgramSettings settings;
    // Members are destroyed in reverse order, so the engine and the session go before the server
    // whose connection the session points to.
    test::TempServerDatabase server;
    QTemporaryDir root;
    // Source documents get a folder of their own, so containers() never counts them.
    QTemporaryDir files;
    QString userId;
    QString table;
    MemoSession session;
    clsCheckIO checkIO;
};

} // namespace qx::test
