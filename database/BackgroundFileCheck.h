// The full check of an open memo file, run after its opening and away from the user: SQLite's
// quick check of every page, and element ids that differ only in letter case. It reads on a
// read-only connection of its own, in a thread of low priority (nice 10, which lowers its reads'
// priority too), once per file and program run, for files up to MaxBytes.
//
// A memo file keeps a rollback journal, where a reader blocks every writer's commit for as long
// as its statement runs. So the check gives way: each time the memo window's own connection
// finds the file locked, the check's statement is interrupted at once (the save waits a few
// milliseconds), and the check starts again from the beginning once that connection has gone
// IdleMs without meeting a lock. Another program's writer is not seen: its commit waits for one
// check at most (half a second for the largest file from the system's cache, a few seconds from
// a slow disk), within the five seconds a memo window's statement waits for a lock.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QThread;
QT_END_NAMESPACE

namespace qx::platform::ado {
class Connection;
}

namespace qx {

class BackgroundFileCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(BackgroundFileCheck)

public:
    // path: the memo file that windowConnection has open. The check sets that connection's busy
    // handler; it may outlive this object.
    BackgroundFileCheck(const QString &path,
                        platform::ado::Connection &windowConnection,
                        QObject *parent = nullptr);
    // Stops a running check at once and waits for its thread.
    ~BackgroundFileCheck() override;

    // Starts the check when it is due for the file; false when it is not (checked already in
    // this program run, larger than MaxBytes, or gone).
    bool start();

    // Files up to this size are checked.
    inline static qint64 MaxBytes = qint64(512) << 20;
    // How long the window's connection must have gone without meeting a lock before the check
    // starts, or starts again after it gave way.
    inline static int IdleMs = 2000;
    // Forgets which files were checked in this program run.
    static void ForgetChecked();

Q_SIGNALS:
    // The check ran to its end: finding says what is damaged, empty when nothing is. Not sent
    // when the check was stopped or the file could not be read.
    void Finished(const QString &finding);

private:
    class State;
    void deliver(const QString &finding);

    QString m_path;
    std::shared_ptr<State> m_state;
    QThread *m_thread = nullptr;
};

} // namespace qx
