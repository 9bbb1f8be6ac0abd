// Settings access (values under the product key, per-form values) and form placement.
#pragma once

#include <QString>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {
class cRegSettings;
}

namespace qx::Global {

// The product's own key under HKEY_CURRENT_USER: "SOFTWARE\Tarnwell\Quillbox4", the stem
// followed by the major version. The update checker builds its key from the same stem.
QString ProductKeyStem();
QString ProductKey();
// The stem of the administration module's key, which the update checker uses in its mode.
QString AdminModuleKeyStem();

// Gives a settings object the program's application name, root and default path, as start-up
// does for Global::Settings; other tools that share the program's settings do the same.
void ConfigureProgramSettings(cRegSettings &settings);

// Registry roots as the platform numbers them.
inline constexpr int HKEY_CLASSES_ROOT = int(0x80000000);
inline constexpr int HKEY_CURRENT_USER = int(0x80000001);
inline constexpr int HKEY_LOCAL_MACHINE = int(0x80000002);

// The plain accessors over Global::Settings. A missing value reads as the default exactly as
// passed; stored values read as text. An error raised by the settings object (it has been
// released, or its store cannot be read) shows the accessor's message and ends the program
// through EndProgram (ProgramEnd.h); the access then gives the default, false or nothing.
// A write the store refuses is no raised error: it returns false without a message.
QVariant ReadSetting(const QString &key, const QVariant &defaultValue);
bool WriteSetting(const QString &key, const QString &value, bool isNumber = false);
QVariant ReadRegValue(int root,
                      const QString &path,
                      const QString &name,
                      const QVariant &defaultValue);
bool WriteRegValue(int root,
                   const QString &path,
                   const QString &name,
                   const QString &value,
                   bool isNumber = false);
void DeleteRegValue(int root, const QString &path, const QString &name);

// Per-form numbers under the form's short name (its objectName without the kind prefix).
// Every failure is swallowed: a stored text that is no number reads as 0, a failed write is lost.
int ReadFormSetting(const QWidget &form, const QString &key, int defaultValue);
void WriteFormSetting(const QWidget &form, const QString &key, int value);

// Applies the form's saved window state and, for a normal form, its saved position (and size)
// when they are still on the primary screen; true when the saved placement was applied.
// Otherwise, with center, centres the form on the screen, or with several monitors on the work
// area of the main window's monitor (MainWindowHook.h). Never fails; the monitors come from
// platform::Screens().
bool PlaceOnMonitor(QWidget &form, bool center, bool restoreSize);
// Writes the window state, and for a normal form its position and size in twips. Raises
// (error 91) once the settings object has been released: the caller's trap reports it.
void SaveFormPlacement(const QWidget &form);

// The whole desktop with several monitors, else the primary screen.
int ScreenWidthPixels();
int ScreenHeightPixels();

} // namespace qx::Global
