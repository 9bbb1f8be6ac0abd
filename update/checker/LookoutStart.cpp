/*
 * Brings the update checker from its command line to its window. Main sets the shared state in a
 * fixed order: language first, since each message needs it, then the settings for the given
 * switch, then the work folder below TempDir, and last the update folder read from those settings.
 * Only when both folders are usable is the window created and loaded. A start that fails on the
 * way shows its message and returns null.
 */
#include "LookoutStart.h"

#include "FileHandling.h"
#include "Global.h"
#include "frmUpdates.h"

#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <platform/runtime/FolderEntry.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/PrivateFolder.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::lookout::Global {

namespace {

// A folder of this user's alone, made with mode 0700 when missing (one level).
bool privateFolder(const QString &path)
{
    ::mkdir(QFile::encodeName(platform::withoutTrailingSlash(path)).constData(), 0700);
    // The result of mkdir is not looked at, because an existing folder is a normal case; this
    // check decides for new and old folders alike.
    return platform::IsPrivateFolder(path);
}

} // namespace

QString TempDir()
{
    // The variable alone is not enough: a folder that fails the check is passed over for the cache
    // folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && platform::IsPrivateFolder(runtime))
        return platform::withoutTrailingSlash(runtime) + u'/';
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    // privateFolder makes one level only, so the cache folder must exist before "quillbox/" can be
    // made in it.
    QDir().mkpath(cache);
    const QString own = platform::withoutTrailingSlash(cache) + u"/quillbox/"_s;
    return privateFolder(own) ? own : QString();
}

frmUpdates *Main(const QString &appPath, const QString &commandLine)
{
    // Comes first, so that a second start in the same process takes nothing over from the one
    // before.
    ResetState();
    AppPath = platform::withoutTrailingSlash(appPath);
    IsEnglish = FileHandling::FileExists(AppPath + u"/res/zupdOK"_s);
    ResPrefix = AppPath + (IsEnglish ? u"/res/z"_s : u"/res/"_s);

    Settings = std::make_unique<cRegSettings>();
    // The switch must match exactly. The two ending in "Zel" select the administration settings
    // and AdminMode; within each pair the "Silent" form sets Silent.
    if (commandLine == u"UpdStd"_s || commandLine == u"UpdSilent"_s) {
        Settings->setAppName(u"Quillbox"_s + u'4');
        Settings->setDefaultPath(qx::Global::ProductKeyStem() + u'4');
        AdminMode = false;
        Silent = commandLine == u"UpdSilent"_s;
    } else if (commandLine == u"UpdZel"_s || commandLine == u"UpdSilentZel"_s) {
        Settings->setAppName(u"QuillboxADM"_s);
        Settings->setDefaultPath(qx::Global::AdminModuleKeyStem() + u'4');
        AdminMode = true;
        Silent = commandLine == u"UpdSilentZel"_s;
    } else {
        // The title ends with the length of the command line, not its text: "UpdStdx" shows 7.
        PlainMessage(QMessageBox::Warning,
                     Text(u"Update-Assist, Error: "_s, u"Update-Assistent, Fehler: "_s)
                             + QString::number(commandLine.size()),
                     Text(u"No process found!"_s, u"Ausführung nicht möglich!"_s));
        // Only after the message, because Text still needs IsEnglish.
        ResetState();
        return nullptr;
    }
    Settings->setRootHKey(HKY_CURRENT_USER);
    UpdDownloaded = false;

    const QString tempDir = TempDir();
    WorkFolder = tempDir + u"QXLookout/"_s;
    // Without a temp folder WorkFolder is just the relative "QXLookout/"; testing tempDir first
    // keeps that from being made in the current directory.
    const bool workFolderThere = !tempDir.isEmpty() && privateFolder(WorkFolder);

    UpdDir = ReadSetting(u"AktUpdDir"_s, QString()).toString();
    const QString failedTitle = Text(u"Mistake during automatic update!"_s,
                                     u"Fehler bei Auto-Update!"_s);
    // A failed read also gives an empty string, so after its own box it ends here too.
    if (UpdDir.isEmpty()) {
        Settings.reset();
        PlainMessage(QMessageBox::Warning,
                     failedTitle,
                     Text(u"The web update can't be performed due to 'ActUpdDir' not being set."_s,
                          u"Das Web-Update kann nicht ausgeführt werden,\n"
                          "da 'AktUpdDir' nicht gesetzt ist."_s));
        return nullptr;
    }
    if (UpdDir.endsWith(u'\\') || UpdDir.endsWith(u'/'))
        UpdDir.chop(1);

    const bool updDirThere = QFileInfo(UpdDir).isDir();
    // Both folders are tested before anything is said, so one message can name both.
    if (!workFolderThere || !updDirThere) {
        Settings.reset();
        QString text = Text(u"Automatic web update is not possible to perform; no temporary "
                            "folders are available."_s,
                            u"Automatisches Web-Update kann nicht ausgeführt werden, da keine "
                            "temporären Ordner verfügbar sind."_s);
        if (!updDirThere)
            text += u"\n\n"_s + Text(u"Update-Folder: "_s, u"Update-Ordner: "_s) + UpdDir;
        if (!workFolderThere)
            text += u"\n\n"_s + Text(u"Temp-Folder: "_s, u"Temp-Ordner: "_s) + WorkFolder;
        PlainMessage(QMessageBox::Warning, failedTitle, text);
        return nullptr;
    }

    auto *window = new frmUpdates;
    if (!window->Load())
        return nullptr; // the window has said why and is gone
    // A silent start begins the search itself and does not show the window; otherwise the window
    // is shown and no search is started here.
    if (Silent) {
        window->UpdateSuche();
    } else {
        window->show();
        SetTopmost(*window, /*topmost*/ true, /*activate*/ true);
    }
    return window;
}

} // namespace qx::lookout::Global
