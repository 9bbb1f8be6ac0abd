// Program start: from the command line to the running main window, the hand-over to a running
// instance or to the update launcher; the program settings and the first-run set-up.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

QT_BEGIN_NAMESPACE
class QDateTime;
QT_END_NAMESPACE

namespace qx::Global {

// How start-up ended: the caller runs the event loop only for a running main window. The others
// end the program at once, without unloading anything. MainWindowClosed: a start that was asked
// to end (SIGTERM) while it started, and whose main window has closed already.
// SettingsRefused: a damaged settings file, and the user chose to end.
enum class StartEnd {
    HandedOver,
    UpdateLauncherStarted,
    MainWindowRunning,
    MainWindowClosed,
    SettingsRefused
};

// The program's entry; reads the command line itself.
StartEnd Main();
// The same with the command line's arguments (without the program) given.
StartEnd Main(const QStringList &arguments);
// Loads the program settings into the module variables; trayStart hides the splash screen.
void LoadSettings(bool trayStart);
// Creates the user's data folder tree with the example files and writes the folder settings.
void FirstRunSetup();

// The start argument of a command line's arguments: joined, long form, without double quotes;
// a ".qxkit" file (any letter case) gives the memo link it holds. A link file that cannot be
// read or holds no memo link gives the empty argument, and refusal (when given) the message
// that says why.
QString StartArgumentFrom(const QStringList &arguments, QString *refusal = nullptr);

// Sets the date and time formats from the regional formats of locale, as of now.
void SetDateTimeFormats(const QLocale &locale, const QDateTime &now);
// The regional formats start-up uses; tests inject theirs, nullopt restores the system's.
void SetRegionalLocale(std::optional<QLocale> locale);

// The recent-databases list's first entry, written by the first run for the example database.
void PutExampleIntoRecentList(const QString &exampleDatabase);

} // namespace qx::Global
