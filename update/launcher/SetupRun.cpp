/*
 * Checks a downloaded setup in a private copy, runs that copy and words the failures. CheckedSetup
 * copies the version file, its signature and the setup into a folder of its own, and path() is
 * filled only once signature, build and checksum have passed. The caller picks a verb with
 * ChooseVerb, hands the path over in a SetupStart and gets a SetupEnd back from RunAndWait. The
 * CheckedSetup has to stay alive until that call returns, because its destructor deletes the
 * program being run.
 */
#include "SetupRun.h"

#include <core/FileHandling.h>
#include <core/GlobalTempFolder.h>
#include <core/PendingUpdate.h>
#include <core/UpdateSignature.h>
#include <platform/runtime/OutsideFile.h>

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qx::kickoff {

namespace {

// A version file is a line of fields; anything this large is something else.
constexpr qint64 MaxVersionFileBytes = 64 * 1024;
constexpr qint64 CopyChunkBytes = 1024 * 1024;

const QString VersionFileName = u"ver.txt"_s;

// Copies a small file whole; false when it is missing, too large or cannot be written.
bool copySmallFile(const QString &source, const QString &target)
{
    const platform::OutsideRead in = platform::ReadOutsideFile(source, MaxVersionFileBytes);
    if (!in.ok())
        return false;
    const QByteArray &bytes = in.Bytes;
    // write() may only fill QFile's buffer, so a full disk can first show at flush(); without it a
    // cut-off copy would count as good.
    QFile out(target);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size()
           && out.flush();
}

// Copies source to target and returns the SHA-256 of the bytes written; empty on failure.
QByteArray copyHashing(const QString &source, const QString &target)
{
    // Read as it is copied, so only a regular file: a FIFO or a device would never end.
    if (!platform::NotARegularFile(source).isEmpty())
        return {};
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The hash takes the same chunk that was written, not a second reading of the source, so it
    // describes the copy even if the source changes meanwhile. An empty source skips the loop and
    // still yields 64 hex digits, so an empty result can only mean failure.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(CopyChunkBytes);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return {};
        hash.addData(chunk);
    }
    if (in.error() != QFile::NoError || !out.flush())
        return {};
    return hash.result().toHex();
}

} // namespace

StartVerb ChooseVerb(QChar digit, bool mayWriteProgramFolder)
{
    if (digit == u'1')
        return StartVerb::Open;
    // The digits from 2 up ignore the write right: ('7', true) gives RunAs. '0' and anything that
    // is not a digit reach the last line, so ('0', true) gives Open and ('x', false) gives RunAs.
    if (digit.isDigit() && digit != u'0')
        return StartVerb::RunAs;
    // The administrator passes the write probe, so it needs no test of its own.
    return mayWriteProgramFolder ? StartVerb::Open : StartVerb::RunAs;
}

SetupEnd RunAndWait(const SetupStart &start)
{
    return RunAndWait(start, SetupTimeLimit);
}

SetupEnd RunAndWait(const SetupStart &start, std::chrono::milliseconds timeLimit)
{
    QProcess setup;
    setup.setWorkingDirectory(start.WorkingFolder);
    setup.setProcessChannelMode(QProcess::ForwardedChannels);
    // For RunAs the process started here is pkexec, so Started means only that pkexec ran. An
    // authorization the user declines comes back as pkexec's exit code, with Started true.
    if (start.Verb == StartVerb::RunAs)
        setup.start(u"pkexec"_s, QStringList{start.Program} + start.Arguments);
    else
        setup.start(start.Program, start.Arguments);
    if (!setup.waitForStarted()) {
        // Only a direct start can be traced to a missing execute permission. For RunAs it was
        // pkexec that did not start, so the setup's own permission says nothing.
        const bool runnable = start.Verb == StartVerb::RunAs
                              || QFileInfo(start.Program).isExecutable();
        return {false, runnable ? SetupError::InvalidProgram : SetupError::AccessDenied};
    }
    QEventLoop wait;
    QObject::connect(&setup, &QProcess::finished, &wait, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    limit.start(timeLimit);
    // A setup that is already over will not emit finished again, and the loop would then sit until
    // the time limit.
    if (setup.state() != QProcess::NotRunning)
        wait.exec();
    // finished and timeout both just quit the loop; the process state tells which of them it was.
    if (setup.state() != QProcess::NotRunning) {
        setup.kill();
        setup.waitForFinished();
        return {true, SetupError::TimedOut};
    }
    // A setup that crashed has no exit code of its own: it failed all the same.
    if (setup.exitStatus() == QProcess::CrashExit)
        return {true, -1};
    return {true, setup.exitCode()};
}

CheckedSetup::CheckedSetup(const QString &updateFolder,
                           const QString &installFolder,
                           const QByteArray &publisherKey)
{
    m_error = check(updateFolder, installFolder, publisherKey);
}

CheckedSetup::~CheckedSetup()
{
    // Empty when the check ended before a folder was made. Nothing may be removed then: a QDir of
    // an empty path is the current directory.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

int CheckedSetup::check(const QString &updateFolder,
                        const QString &installFolder,
                        const QByteArray &publisherKey)
{
    // File names are appended to both folders without a separator, so each must end with one. The
    // first test that fails decides the code, and the setup itself is copied last, after signature
    // and build have passed.
    if (!QFileInfo(updateFolder).isDir())
        return SetupError::PathNotFound;
    const QString setupName = QString::fromLatin1(PendingUpdate::SetupName);
    const QFileInfo setup(updateFolder + setupName);
    if (!setup.isFile())
        return SetupError::FileNotFound;
    m_folder = Global::MakePrivateTempFolder();
    if (m_folder.isEmpty())
        return SetupError::AccessDenied;

    // Every check reads the private copies: what lies in the update folder may still change.
    const QString versionFile = m_folder + VersionFileName;
    const QString signature = QLatin1String(UpdateSignature::SignatureSuffix);
    if (!copySmallFile(updateFolder + VersionFileName, versionFile))
        return SetupError::NoSignature;
    // A failed signature copy does not end the check: verification decides, and this flag only
    // picks the code, BadDigest when a signature was there but did not verify, else NoSignature.
    const bool hasSignature = copySmallFile(updateFolder + VersionFileName + signature,
                                            versionFile + signature);
    if (!UpdateSignature::VerifyVersionFile(versionFile, publisherKey))
        return hasSignature ? SetupError::BadDigest : SetupError::NoSignature;
    const QString versionText = FileHandling::ReadTextFile(versionFile, /*checkExists*/ true);
    // Signed is not enough: an older setup of the publisher must not run over a newer program.
    const Result<void> newer
            = PendingUpdate::NewerBuild(versionText,
                                        FileHandling::ReadTextFile(installFolder + VersionFileName,
                                                                   /*checkExists*/ true),
                                        updateFolder);
    if (!newer) {
        m_refusal = newer.failure();
        return SetupError::NotNewer;
    }
    // keep-in-sync: update-checksum
    const QString expected = PendingUpdate::SetupChecksum(versionText);
    if (expected.isEmpty())
        return SetupError::NoSignature;

    const QString copy = m_folder + setupName;
    const QByteArray actual = copyHashing(setup.filePath(), copy);
    if (actual.isEmpty())
        return SetupError::AccessDenied;
    // toHex() gives lower-case digits and the comparison is case-sensitive, so the expected
    // checksum has to be in lower case too.
    if (QString::fromLatin1(actual) != expected)
        return SetupError::BadDigest;
    // A file newly created by QFile has no execute permission, and without it a direct start would
    // fail.
    if (!QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return SetupError::AccessDenied;
    m_path = copy;
    return 0;
}

QString SetupErrorText(int code, const QString &folder, bool english)
{
    const QString setup = folder + QString::fromLatin1(PendingUpdate::SetupName);
    const QString at = u"\r\r  >>> "_s;
    switch (code) {
    case SetupError::FileNotFound:
        return (english ? u"File not found:"_s : u"Datei wurde nicht gefunden:"_s) + at + setup;
    case SetupError::PathNotFound:
        return (english ? u"Path not found:"_s : u"Verzeichnis ist nicht vorhanden:"_s) + at
               + folder;
    case SetupError::AccessDenied:
        return (english ? u"Path/File access error. Access denied:"_s
                        : u"Der Zugriff wurde verweigert:"_s)
               + at + setup;
    case 8:
        return english ? u"Out of memory."_s : u"Nicht genügend Speicher verfügbar."_s;
    case SetupError::InvalidProgram:
        return english ? u"Invalid EXE file or error in EXE image."_s
                       : u"Ungültige oder fehlerhafte Datei."_s;
    case 26:
        return english ? u"A sharing violation occurred."_s
                       : u"Datei konnte nicht geöffnet werden, da sie bereits verwendet wird."_s;
    case 27:
        return english ? u"File association information not complete."_s
                       : u"Unvollständige oder ungültige Zuordnung der Dateierweiterung."_s;
    case 31:
        return english ? u"No association for file extension"_s
                       : u"Datei ist mit keinem Programm verknüpft."_s;
    case 32:
        return english ? u"DLL not found."_s : u"Eine benötigte Dll wurde nicht gefunden."_s;
    // Codes without a case of their own, such as BadDigest, end here as a bare number:
    // int(0x80096010) is negative and shows as -2146869232.
    default:
        return SetupFailedText(code, english);
    }
}

QString SetupFailedText(int code, bool english)
{
    return (english ? u"The update cannot be executed. Error "_s
                    : u"Das Update kann nicht ausgeführt werden. Fehler "_s)
           + QString::number(code);
}

} // namespace qx::kickoff
