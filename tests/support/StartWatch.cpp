/*
 * Counts settings accesses and disk flushes from the making of a watch until a frmMDI first gets
 * its show event, then freezes the figures. The fsync and fdatasync defined here count while
 * countingFlushes is set and pass each call on. The counter and the registry hook are shared by
 * the process, so two watches at once would disturb each other, and the application object must
 * exist first.
 */
#include "StartWatch.h"

#include <mainwindow/frmMDI.h>
#include <platform/registry/Registry.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

#include <atomic>

#include <dlfcn.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::atomic<int> flushes{0};
std::atomic<bool> countingFlushes{false};

using SyncFunction = int (*)(int);

SyncFunction libraryFunction(const char *name)
{
    // RTLD_NEXT looks past this object; a default lookup could find the functions below, which
    // would then call themselves.
    return reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const SyncFunction real = libraryFunction("fsync");
    if (countingFlushes)
        ++flushes;
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncFunction real = libraryFunction("fdatasync");
    if (countingFlushes)
        ++flushes;
    return real(fd);
}

namespace qx::test {

namespace registry = platform::registry;

StartWatch::StartWatch(QString database)
    : m_database(std::move(database))
    , m_databaseBefore(m_database.isEmpty() ? QDateTime() : QFileInfo(m_database).lastModified())
{
    registry::setDiskAccessHook([this](registry::Operation operation, quint32) {
        if (m_shown)
            return;
        if (operation == registry::Operation::Read)
            ++m_settingsReads;
        else
            ++m_settingsWrites;
    });
    flushes = 0;
    countingFlushes = true;
    QCoreApplication::instance()->installEventFilter(this);
    m_clock.start();
}

StartWatch::~StartWatch()
{
    countingFlushes = false;
    // The hook holds this, so it must go before the object does. QObject drops the event filter by
    // itself.
    registry::setDiskAccessHook({});
}

bool StartWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (m_shown || event->type() != QEvent::Show || !qobject_cast<frmMDI *>(watched))
        return false;
    m_shown = true;
    m_msToShow = m_clock.elapsed();
    countingFlushes = false;
    m_flushes = flushes;
    // A journal beside the database means an SQLite transaction is under way, even if the file's
    // time has not moved.
    if (!m_database.isEmpty())
        m_databaseWritten = QFileInfo(m_database).lastModified() != m_databaseBefore
                            || QFile::exists(m_database + u"-journal"_s);
    return false;
}

bool ReplaceSettingsFile()
{
    const QString file = registry::storeFile(registry::CurrentUser);
    const QString copy = file + u".copy"_s;
    // QFile's copy and rename refuse an existing target, so a leftover copy and then the file
    // itself are removed first.
    QFile::remove(copy);
    return QFile::copy(file, copy) && QFile::remove(file) && QFile::rename(copy, file);
}

} // namespace qx::test
