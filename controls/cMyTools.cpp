/*
 * Answers questions about the system and the user, and sets a thin border on framed widgets. The
 * program test walks the numbered folders of /proc and compares the wanted name with up to three
 * names for each process. GUIDs come from QUuid, and the user's name from the user database. The
 * calls are independent of each other and need no order.
 */
#include "cMyTools.h"

#include "GlobalSystem.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

QString baseName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QByteArray readProcFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The kernel cuts the command name ("comm") to 15 bytes.
constexpr qsizetype kCommLength = 15;

// The names a process runs under: its program file (readable for our own processes), the
// program named in its command line, and the kernel's command name when it is not cut short.
QStringList processNames(const QString &procEntry)
{
    QStringList names;
    const QString exe = QFile::symLinkTarget(procEntry + u"/exe"_s);
    // The kernel adds " (deleted)", ten characters, to the link's target once the program file is
    // removed or replaced; without the cut such a process would not be found by its name.
    if (!exe.isEmpty())
        names << baseName(exe.endsWith(u" (deleted)") ? exe.chopped(10) : exe);
    const QByteArray cmdline = readProcFile(procEntry + u"/cmdline"_s);
    if (!cmdline.isEmpty()) {
        // The arguments are separated by zeros, so the text up to the first one is the program as
        // it was called.
        const qsizetype end = cmdline.indexOf('\0');
        names << baseName(QFile::decodeName(end < 0 ? cmdline : cmdline.left(end)));
    }
    const QByteArray comm = readProcFile(procEntry + u"/comm"_s).trimmed();
    if (!comm.isEmpty() && comm.size() < kCommLength)
        names << QFile::decodeName(comm);
    return names;
}

bool isProcessId(const QString &name)
{
    // The test for empty is needed because all_of is true for an empty range.
    return !name.isEmpty()
           && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QString cMyTools::MakeGUIDPur() const
{
    // Skips the opening brace and takes the 36 characters before the closing one: 32 digits and 4
    // hyphens, which are then removed.
    return MakeGUID().mid(1, 36).remove(u'-');
}

QString cMyTools::MakeGUID() const
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool cMyTools::IsEXERunning(const QString &sFileName) const
{
    if (sFileName.isEmpty())
        return false;
    const QDir proc(u"/proc"_s);
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!isProcessId(entry))
            continue;
        // A process may end between the listing and this call; its files then read as empty and it
        // simply does not match.
        const QStringList names = processNames(proc.filePath(entry));
        if (names.contains(sFileName, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QVariant cMyTools::ControlBorderThin(QWidget *lhWnd) const
{
    // The cast gives null for a null pointer as well as for a widget that is no QFrame, and both
    // are left alone.
    if (auto *frame = qobject_cast<QFrame *>(lhWnd)) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(1);
        frame->setMidLineWidth(0);
    }
    return {};
}

cMyTools::glSound cMyTools::GlobalSound() const
{
    return m_sound;
}

QString cMyTools::OSVersion() const
{
    return TWQXkit2::Global::GetOSName();
}

QString cMyTools::GetTempDir() const
{
    QString path = QDir::tempPath();
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString cMyTools::GetWinDir() const
{
    return {};
}

QString cMyTools::GetSysDir() const
{
    return {};
}

QString cMyTools::WinUserName() const
{
    // sysconf gives -1 when it knows no limit; 16384 bytes are used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null, so
    // both are tested.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    // pw_name points into buffer, so the text has to be copied into a QString before the function
    // returns.
    return QFile::decodeName(found->pw_name);
}

} // namespace qx
