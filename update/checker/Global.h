// The update checker's shared state and its small services: settings, the hourglass, the
// message routine, moving and raising the window, texts of fields and code lists, and the
// finishing step that cleans the work folder and hands a downloaded update to the launcher.
#pragma once

#include <controls/cRegSettings.h>

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {
class msg;
}

namespace qx::lookout::Global {

// Set by Main, read by everything after it. AppPath is the program's folder without "/".
inline QString AppPath;
inline bool IsEnglish = false;
inline QString ResPrefix; // AppPath + "/res/z" in English, AppPath + "/res/" in German
inline std::unique_ptr<cRegSettings> Settings;
inline bool AdminMode = false;
inline bool Silent = false;
inline QString WorkFolder; // ends in "QXLookout/"
inline QString UpdDir;     // without a trailing separator
inline bool UpdDownloaded = false;
// The update window's message box control, which ShowMsg shows its boxes with.
inline QPointer<msg> MessageControl;

// All back to their empty values; Main and tests call it.
void ResetState();

// A plain box with an OK button (the start's messages, which show also when silent): icon is
// QMessageBox::Icon. Shows text as it is, never as markup.
void PlainMessage(int icon, const QString &title, const QString &text);

// The text in the program's language.
QString Text(const QString &english, const QString &german);

// The settings value under the mode's key, or defaultValue; a failed access is said in a
// plain box (also when silent) and gives an empty value, or false.
QVariant ReadSetting(const QString &key, const QVariant &defaultValue);
bool WriteSetting(const QString &key, const QVariant &value, bool isNumber);

// The busy pointer over every window of the program; left alone when silent.
void Hourglass(bool on);

// A box of the update window's message control: the pressed button, 0 when silent.
int ShowMsg(const QString &prompt,
            int buttons = 0,
            const QString &title = {},
            const QString &helpFile = {},
            int context = 0,
            int exOptions = 0,
            const QString &details = {},
            const QPixmap &icon = {},
            const QString &iconName = {});

// With the left button (1) the window follows the mouse as if dragged by its title bar.
void DragWindow(QWidget &form, int button);
// Keeps the window above all others or lets it go; activate also raises and focuses it.
bool SetTopmost(QWidget &form, bool topmost, bool activate);

// Field n (from 1) of text split at separator; "<PipeEnd>" when it has fewer fields.
QString GetField(const QString &text, int n, const QString &separator);
// "72|105" -> "Hi": decimal character codes joined by "|".
QString CodesToText(const QString &codeList);

// The update window's closing step: clears the work folder and, when an update was placed in
// the update folder outside the administration mode, starts the launcher.
void FinishAndLaunch();
// Deletes the files of the work folder (and the folder itself with removeFolder), only when it
// is the checker's own "QXLookout/" folder.
void ClearWorkFolder(bool removeFolder);

} // namespace qx::lookout::Global
