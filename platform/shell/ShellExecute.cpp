/*
 * Opens files, folders and addresses and turns the outcome into a shell result code. ShellExecute
 * sorts a request step by step: known address, other scheme, missing or unreadable path, program
 * or script, and finally document or folder. Programs go through runProgram and its confirmation,
 * the rest through handToDesktop. HandOverTemporaryFile hands files over in a similar way but also
 * takes charge of removing them. A document opener, when set, takes the place of the desktop in
 * both.
 */
#include "ShellExecute.h"
#include "HelperProcess.h"
#include "Programs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::shell {

namespace {

DocumentOpener &openerSlot()
{
    static DocumentOpener opener;
    return opener;
}

// With failed, the desktop's opener runs watched: its failure, which comes after the call
// returned, is told to failed.
bool handToDesktop(const QUrl &url, const HandOverFailed &failed)
{
    // The opener's answer is final here; failed is not called for it, and the caller sees the
    // failure in the return value.
    if (const DocumentOpener &opener = openerSlot())
        return opener(url);
    const QString argument = url.isLocalFile() ? url.toLocalFile() : url.toString();
    // StartHelper returns false only when xdg-open is not on PATH. The call then falls through to
    // QDesktopServices, as it does without failed, and a later failure is no longer reported.
    if (failed && StartHelper(u"xdg-open"_s, {argument}, [failed](bool opened, int) {
            if (!opened)
                failed(SeNoAssociation);
        }))
        return true;
    return QDesktopServices::openUrl(url);
}

bool isAddress(const QString &file)
{
    static const QStringList schemes = {u"http"_s, u"https"_s, u"mailto"_s};
    const QUrl url(file);
    return url.isValid() && schemes.contains(url.scheme().toLower()) && file.contains(u':');
}

bool looksLikeAddress(const QString &file)
{
    const qsizetype colon = file.indexOf(u':');
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        if (!file.at(i).isLetterOrNumber() && file.at(i) != u'+' && file.at(i) != u'-')
            return false;
    }
    return true;
}

int runProgram(const ShellRequest &request, const QFileInfo &info)
{
    // Without a confirmation function an untrusted program counts as declined. The question comes
    // before the permission check, so a script that is not executable is asked about first and
    // then ends in SeAccessDenied.
    if (!request.trustedProgram && !(request.confirmRun && request.confirmRun(info.filePath())))
        return SeCancelled;
    if (!info.isExecutable())
        return SeAccessDenied;
    const QStringList arguments = request.parameters.isEmpty() ? QStringList()
                                                               : QStringList{request.parameters};
    const QString folder = request.workingFolder.isEmpty() ? info.absolutePath()
                                                           : request.workingFolder;
    // The absolute path keeps a relative file name pointing at the same program when it starts in
    // another folder.
    return StartProgram(info.absoluteFilePath(), arguments, folder) ? SeOk : SeFailed;
}

} // namespace

bool IsProgramOrScript(const QString &path)
{
    const QFileInfo info(path);
    // Folders must leave first, since they usually carry the execute permission that lets them be
    // entered.
    if (info.isDir())
        return false;
    if (info.isExecutable())
        return true;
    static const QStringList suffixes = {u"sh"_s,      u"bash"_s,     u"zsh"_s, u"csh"_s, u"py"_s,
                                         u"pl"_s,      u"rb"_s,       u"run"_s, u"bin"_s, u"jar"_s,
                                         u"desktop"_s, u"appimage"_s, u"exe"_s, u"com"_s, u"bat"_s,
                                         u"cmd"_s,     u"msi"_s,      u"ps1"_s, u"vbs"_s, u"scr"_s};
    // Only the last suffix counts, in any case: setup.EXE matches, while tool.sh.txt does not
    // match here.
    if (suffixes.contains(info.suffix().toLower()))
        return true;
    static const QStringList programTypes = {u"application/x-executable"_s,
                                             u"application/x-sharedlib"_s,
                                             u"application/x-shellscript"_s,
                                             u"application/x-desktop"_s,
                                             u"application/x-ms-dos-executable"_s,
                                             u"application/x-msdownload"_s,
                                             u"application/vnd.appimage"_s};
    // The type may be found from the content as well as the name, which catches a script without a
    // telling suffix. The inherits test also accepts types derived from the listed ones.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const QString &programType : programTypes) {
        if (type.inherits(programType))
            return true;
    }
    return false;
}

int ShellExecute(const ShellRequest &request)
{
    const QString &file = request.file;
    if (file.isEmpty())
        return SeFileNotFound;
    // Addresses are settled before any file test, since the path checks below would report them as
    // missing files.
    if (isAddress(file))
        return handToDesktop(QUrl(file), request.failed) ? SeOk : SeNoAssociation;
    if (looksLikeAddress(file))
        return SeNoAssociation; // other schemes can start programs; none is associated here
    const QFileInfo info(file);
    // The parent folder decides the code: a missing file in an existing folder gives
    // SeFileNotFound, one in a missing folder gives SePathNotFound.
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? SeFileNotFound : SePathNotFound;
    if (!info.isReadable())
        return SeAccessDenied;
    if (!info.isDir() && IsProgramOrScript(file)) {
        // Editing a script shows its text; it is still handed over only after the question,
        // since some desktops run what they are given.
        if (request.verb.compare(u"Edit"_s, Qt::CaseInsensitive) != 0)
            return runProgram(request, info);
        if (!request.trustedProgram && !(request.confirmRun && request.confirmRun(info.filePath())))
            return SeCancelled;
    }
    return handToDesktop(QUrl::fromLocalFile(info.absoluteFilePath()), request.failed) ? SeOk
                                                                                   : SeNoAssociation;
}

namespace {

// Time the opened program gets to read the file before it goes.
constexpr int ProgramReadsFileWithinMs = 60000;

void removeAfter(const QString &path, int milliseconds)
{
    // The path is captured by value because the caller's string may be gone when the timer fires.
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), [path] { QFile::remove(path); });
}

} // namespace

void HandOverTemporaryFile(const QString &path, HandOverFailed failed)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // Removes the file before telling the caller, so failed finds it already gone. It holds copies
    // of both values because it runs after HandOverTemporaryFile has returned.
    const auto fail = [path, failed](int result) {
        QFile::remove(path);
        if (failed)
            failed(result);
    };
    // A refusal is posted to the event loop, so failed never runs inside this call, just as with
    // the real opener; the file stays until then.
    if (const DocumentOpener &opener = openerSlot()) {
        if (opener(url))
            QFile::remove(path);
        else
            QTimer::singleShot(0, QCoreApplication::instance(), [fail] { fail(SeNoAssociation); });
        return;
    }
    // StartHelper reports success on exit code 0 or after 10 seconds of running, and the 60
    // seconds for reading start only then. An opener that keeps running thus leaves the file in
    // place for about 70 seconds.
    const bool started = StartHelper(u"xdg-open"_s,
                                     {url.toLocalFile()},
                                     [path, fail](bool opened, int) {
                                         if (opened)
                                             removeAfter(path, ProgramReadsFileWithinMs);
                                         else
                                             fail(SeNoAssociation);
                                     });
    if (started)
        return;
    // Without the opener program the desktop services are all there is; a start is all they
    // can tell.
    if (QDesktopServices::openUrl(url))
        removeAfter(path, ProgramReadsFileWithinMs);
    else
        QTimer::singleShot(0, QCoreApplication::instance(), [fail] { fail(SeNoAssociation); });
}

void SetDocumentOpener(DocumentOpener opener)
{
    openerSlot() = std::move(opener);
}

} // namespace qx::platform::shell
