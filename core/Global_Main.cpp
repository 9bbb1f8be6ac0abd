// Global::Main: the program's start from the command line to the running main window.
#include "DamagedSettings.h"
#include "FileHandling.h"
#include "Global.h"
#include "GlobalMessages.h"
#include "GlobalSettings.h"
#include "GlobalStart.h"
#include "MainWindowServices.h"
#include "ModSubClass.h"
#include "PendingUpdate.h"
#include "ProgramFolder.h"
#include "UpdateReminder.h"
#include "UpdateSignature.h"
#include "clsTaskMsgBox.h"

#include <controls/cRegSettings.h>
#include <platform/ipc/InstanceLock.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

// A memo link is one line; a link file larger than this is something else.
constexpr qint64 MaxLinkFileBytes = 64 * 1024;

// Stays empty unless SetRegionalLocale fills it; Main then takes the system locale.
std::optional<QLocale> &injectedLocale()
{
    static std::optional<QLocale> locale;
    return locale;
}

// Held for the whole run: its existence is what a second start finds.
platform::ipc::InstanceLock &instanceLock()
{
    // Built at the first call, in Main, and kept until the process exits, so the lock object
    // outlives Main itself.
    static platform::ipc::InstanceLock lock(u"quillmain"_s);
    return lock;
}

// A time format with an AM/PM marker, outside quoted literal text.
bool usesTwelveHourClock(const QLocale &locale)
{
    // In Qt's time formats an unquoted "a" or "A" starts the AM/PM marker. "h:mm:ss AP" gives
    // true, while the "a" in "'at' HH:mm" is literal text and is passed over. A doubled quote
    // flips the flag twice and so changes nothing.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return true;
    }
    return false;
}

// Called at start-up and again when the update launcher could not be started after the object had
// been released.
void createSettingsObject()
{
    Settings = new cRegSettings;
    ConfigureProgramSettings(*Settings);
}

void releaseSettingsObject()
{
    delete Settings;
    Settings = nullptr;
}

QString withoutOneTrailingSeparator(const QString &folder)
{
    // The size test keeps a folder that is just "/" from becoming empty.
    if (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
        return folder.chopped(1);
    return folder;
}

// Needs SettingPath and the settings object, so Main calls it after both are ready. An
// installation with QXClient.cfg in its program folder takes its update folder from a setting; the
// others use one below SettingPath.
void setUpdateFolder()
{
    IsNetworkClient = FileHandling::FileExists(ProgramFolder() + u"/QXClient.cfg"_s);
    if (!IsNetworkClient) {
        UpdateFolder = SettingPath + u"System/Upd"_s;
        return;
    }
    UpdateFolder = ReadSetting(u"ZelUpdDir"_s, QString()).toString();
    // An empty or one-character setting names no usable shared folder, so nothing is read from it
    // or copied into it.
    if (UpdateFolder.size() <= 1)
        return;
    UpdateFolder = withoutOneTrailingSeparator(UpdateFolder);
    const QString shared = FileHandling::ReadTextFile(UpdateFolder + u"/ver.txt"_s, true);
    // Seeds a shared update folder with the installed version.
    if (!PendingUpdate::IsOfThisMajorVersion(shared))
        FileHandling::CopyFileTo(ProgramFolder() + u"/ver.txt"_s, UpdateFolder + u"/ver.txt"_s);
}

// True when the launcher took over: this process ends at once.
bool handOverPendingUpdate()
{
    if (!PendingUpdate::UpdateWaits(UpdateFolder, ProgramFolder()))
        return false;
    // The setup is verified before the launcher is started. When that fails, the user gets the
    // reason and start-up goes on with the installed version.
    const Result<QString> setup = PendingUpdate::VerifiedSetup(UpdateFolder,
                                                               UpdateSignature::PublisherKey(
                                                                       ProgramFolder()));
    if (!setup) {
        ShowMsg(setup.failure().detail, /*vbExclamation*/ 48, setup.failure().title);
        return false;
    }
    // From here Settings is null, so nothing may read a setting until createSettingsObject has run
    // again. That happens only when the launcher fails; on success the process ends.
    releaseSettingsObject();
    if (PendingUpdate::StartLauncher(ProgramFolder(), UpdateFolder))
        return true;
    // Ending now would end every later start the same way: go on with the installed version.
    createSettingsObject();
    ShowMsg(u"The update launcher could not be started:\r\r"_s + ProgramFolder() + u"/kickoff"_s,
            48,
            u"The downloaded update is not installed."_s);
    return false;
}

// A tray start loads the window without showing it and asks for the tray icon; a minimized start
// shows the window and asks for the icon too. AboutUnload comes last, when the main window has
// been loaded.
void showMainWindow(bool trayStart)
{
    const MainWindowServices &mdi = MainWindowServicesInUse();
    if (mdi.LoadMainWindow)
        mdi.LoadMainWindow(/*show*/ !trayStart);
    if ((trayStart || StartedMinimized == 1) && mdi.SystemTray)
        mdi.SystemTray(true);
    if (mdi.AboutUnload)
        mdi.AboutUnload();
}

// A request to end that came while the window loaded or the reminder asked has closed it: what
// start-up still had to show would stand over a program that is gone.
bool mainWindowClosed()
{
    const MainWindowServices &mdi = MainWindowServicesInUse();
    return mdi.MainWindowClosed && mdi.MainWindowClosed();
}

void warnAboutMemoDocument()
{
    // Runs after the main window is loaded, since the hint depends on how many documents are open
    // by then.
    if (!StartArgument.toLower().endsWith(u".qxo"_s))
        return;
    const MainWindowServices &mdi = MainWindowServicesInUse();
    const int documents = mdi.DocumentCount ? mdi.DocumentCount() : 0;
    const QString hint = documents == 0
                                 ? u"Please repeat the process by having a Memo Database open."_s
                                 : u"Select the destination folder now and repeat the process."_s;
    ShowMsg(u"You may only be able to import in an already opened Memo- database.\r\r"_s + hint,
            /*vbExclamation*/ 48,
            u"Memo Document import errors."_s);
}

} // namespace

QString StartArgumentFrom(const QStringList &arguments, QString *refusal)
{
    // Joining with blanks puts a path together again that the shell has split at its blanks. An
    // argument that is no .qxkit file is returned as it stands, apart from its quotes.
    QString argument = FileHandling::GetLongPath(arguments.join(u' '));
    argument.remove(u'"');
    if (!argument.toLower().endsWith(u".qxkit"_s))
        return argument;
    const QString path = argument;
    QString why;
    // The size is tested before reading, so a file of 65537 bytes or more is never loaded. A file
    // that does not exist has size 0 and goes on to the read below.
    if (QFileInfo(path).size() > MaxLinkFileBytes) {
        why = u"The memo link file is too large to hold a memo link:"_s;
    } else {
        argument = FileHandling::ReadTextFile(path, /*checkExists*/ true).trimmed();
        // An empty text alone does not tell a missing file from an empty one. isFile separates
        // them: the missing file cannot be read, the empty one is judged by MemoLinkProblem.
        if (argument.isEmpty() && !QFileInfo(path).isFile())
            why = u"The memo link file cannot be read:"_s;
        else if (const QString problem = ModSubClass::MemoLinkProblem(argument); !problem.isEmpty())
            why = u"The memo link file holds no memo link that can be followed: "_s
                  + (argument.startsWith(u"L|"_s) ? problem : u"it holds no memo link"_s) + u"."_s;
    }
    if (why.isEmpty())
        return argument;
    // The caller sees the refusal only through this pointer; with null it gets just the empty
    // argument.
    if (refusal)
        *refusal = why + u"\r\r"_s + path;
    return {};
}

// Fills the global format texts from the regional settings. The first group uses Format's letters,
// where "nn" is minutes and "mm" the month; the CDateTimeFormat texts use "%" codes, where "%M" is
// minutes and "%m" the month.
void SetDateTimeFormats(const QLocale &locale, const QDateTime &now)
{
    const bool twelveHour = usesTwelveHourClock(locale);
    TimeFormat = twelveHour ? u"hh:nn:ss AM/PM"_s : u"hh:nn:ss"_s;
    DateTimeFormat = twelveHour ? u"ddddd hh:nn AM/PM"_s : u"ddddd hh:nn"_s;
    const QString cTime = twelveHour ? u" %I:%M %p"_s : u" %H:%M"_s;

    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    // Looks at a formatted date and not at the pattern, so the test is on the separators the user
    // really sees.
    if (locale.toString(now.date(), shortDate).contains(u'.')) {
        DateFormat = u"dd.mm.yyyy"_s;
        LongDateTimeFormat = u"ddd, d. mmmm yy · hh:nn"_s;
        CDateTimeFormat = u"%d.%m.%y"_s + cTime;
    } else {
        // 30 cannot be a month, so a date text that starts with "30" proves that the day comes
        // first.
        if (locale.toString(QDate(2001, 1, 30), shortDate).startsWith(u"30"_s)) {
            DateFormat = u"dd/mm/yyyy"_s;
            LongDateTimeFormat = u"ddd, d mmmm, yy · hh:nn"_s;
            CDateTimeFormat = u"%d/%m/%y"_s + cTime;
        } else {
            DateFormat = u"mm/dd/yyyy"_s;
            LongDateTimeFormat = u"ddd, mmmm d, yy · hh:nn"_s;
            CDateTimeFormat = u"%m/%d/%y"_s + cTime;
        }
        if (twelveHour)
            LongDateTimeFormat += u" AM/PM"_s;
    }
    InvalidFileNameChars = uR"(\/:?<>*|)"_s + QChar(24) + u"\"\r\n\t"_s;
    // The first 8 characters of DateFormat hold a two-digit year: "dd.mm.yyyy" becomes "dd.mm.yy".
    // With a 24-hour clock the whole text is then "ddd, dd.mm.yy hh:nn".
    ShortDateTimeFormat = u"ddd, "_s + DateFormat.left(8) + u' '
                          + QString(TimeFormat).remove(u":ss"_s);
}

// Takes effect at the next Main, which reads the value once; it does not change formats already
// set. std::nullopt brings back the system locale.
void SetRegionalLocale(std::optional<QLocale> locale)
{
    injectedLocale() = std::move(locale);
}

StartEnd Main()
{
    // The first argument is the program's own name and is dropped.
    return Main(QCoreApplication::arguments().mid(1));
}

// The order of the steps matters: the lock comes before the settings, the settings before the
// paths, the paths before the update check, and the update check before the main window. Each
// early return tells the caller why no main window is running.
StartEnd Main(const QStringList &arguments)
{
    InstallErrorReporter();
    IsCompiled = true;
    QString refusal;
    // Done before the lock, so a second start resolves its link file itself and sends the running
    // program the link text. After a refusal the argument is empty and start-up continues.
    StartArgument = StartArgumentFrom(arguments, &refusal);
    if (!refusal.isEmpty())
        ShowMsg(refusal, /*vbExclamation*/ 48, u"Memo link"_s);

    // A second start ends here, before it opens the settings or loads a window of its own.
    if (IsCompiled && !instanceLock().tryLock()) {
        ModSubClass::SendToRunningInstance(StartArgument);
        return StartEnd::HandedOver;
    }

    const MainWindowServices &mdi = MainWindowServicesInUse();
    if (mdi.ThemeSupport)
        ThemesActive = mdi.ThemeSupport();
    SetDateTimeFormats(injectedLocale().value_or(QLocale::system()), QDateTime::currentDateTime());

    if (!SettingsFilesUsable())
        return StartEnd::SettingsRefused;
    createSettingsObject();
    DBPath = ReadSetting(u"DBPath"_s, QString()).toString();
    if (DBPath.isEmpty())
        FirstRunSetup();
    // The default is built from DBPath, so DBPath has to be read, or set up on a first run,
    // beforehand.
    SettingPath = ReadSetting(u"SettingPath"_s, DBPath + u"Settings/"_s).toString();
    if (!FileHandling::FolderExists(SettingPath))
        FirstRunSetup();

    setUpdateFolder();
    // Asked before LoadSettings and the main window, so nothing is on screen yet when the launcher
    // takes over.
    if (handOverPendingUpdate())
        return StartEnd::UpdateLauncherStarted;

    TaskMsgBox = new clsTaskMsgBox;
    const bool trayStart = StartArgument == u"/tray"_s;
    LoadSettings(trayStart);
    showMainWindow(trayStart);

    if (!IsNetworkClient && !mainWindowClosed())
        UpdateReminder::Offer(QDate::currentDate());
    // Asked again because the main window can be closed while the reminder is open.
    if (!mainWindowClosed())
        warnAboutMemoDocument();
    return mainWindowClosed() ? StartEnd::MainWindowClosed : StartEnd::MainWindowRunning;
}

} // namespace qx::Global
