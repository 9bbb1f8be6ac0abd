// What a start of the program does to the disk until its main window first shows: the reads
// and writes of the settings file (the registry's own count) and the files flushed to disk by
// any part of the process (Qt's files, SQLite, the lock file), and how long it took.
//
//     test::StartWatch watch(databasePath);
//     program.restart();
//     EXPECT_LE(watch.flushesBeforeShow(), 1);
//
// StartWatch.cpp stands in for the C library's fsync and fdatasync to count them: add it to
// the sources of the executable itself, not to a library.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace qx::test {

class StartWatch final : public QObject
{
public:
    // database: the memo database file the start opens; its writes are looked for too.
    explicit StartWatch(QString database = {});
    ~StartWatch() override;

    bool shown() const { return m_shown; }
    int settingsReadsBeforeShow() const { return m_settingsReads; }
    int settingsWritesBeforeShow() const { return m_settingsWrites; }
    int flushesBeforeShow() const { return m_flushes; }
    // The database file changed, or was in a transaction, when the window showed.
    bool databaseWrittenBeforeShow() const { return m_databaseWritten; }
    // From the watch's making to the window's show.
    qint64 msToShow() const { return m_msToShow; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_database;
    QDateTime m_databaseBefore;
    QElapsedTimer m_clock;
    bool m_shown = false;
    int m_settingsReads = 0;
    int m_settingsWrites = 0;
    int m_flushes = 0;
    bool m_databaseWritten = false;
    qint64 m_msToShow = -1;
};

// The settings file replaced as another program replaces it: the next access must read it.
bool ReplaceSettingsFile();

} // namespace qx::test
