/*
 * Carries the shared services of the update checker: settings access, message boxes, the busy
 * pointer, window handling, text splitting and the closing clean-up. The functions work on the
 * header's variables, so they depend on what the start has set: Text needs IsEnglish, ReadSetting
 * and WriteSetting need Settings, and the clean-up needs WorkFolder. PlainMessage builds its own
 * box and works at any time, while ShowMsg goes through MessageControl and gives up when silent.
 * FinishAndLaunch belongs at the very end, because it removes the work folder and drops Settings.
 */
#include "Global.h"

#include "FileHandling.h"

#include <controls/cRegSettings.h>
#include <controls/msg.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Win1252.h>
#include <platform/shell/Programs.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace qx::lookout::Global {

namespace {

// The number at the end of the title tells the failures apart: "2" is a failed read, "4" a failed
// write.
void settingsFailed(const QString &number)
{
    PlainMessage(QMessageBox::Critical,
                 Text(u"Key access error "_s, u"Key-Zugriffsfehler "_s) + number,
                 Text(u"Registry access error occurs"_s, u"Zugriffsfehler auf Registry"_s));
}

// Deletes the plain files of folder, never what lies below it.
void deleteFilesIn(const QString &folder)
{
    // folder must not be empty, since QDir takes an empty path as the current directory; both
    // callers check the end of WorkFolder first. Hidden and system entries are listed too, because
    // one left behind would make the later rmdir fail.
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

} // namespace

void PlainMessage(int icon, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // keep-in-sync: modal-answer-properties
    box.setProperty("modalPrompt", text);
    box.button(QMessageBox::Ok)->setProperty("modalResult", 1);
    platform::ModalWait::Exec(box, u"msgbox"_s);
}

void ResetState()
{
    AppPath.clear();
    IsEnglish = false;
    ResPrefix.clear();
    Settings.reset();
    AdminMode = false;
    Silent = false;
    WorkFolder.clear();
    UpdDir.clear();
    UpdDownloaded = false;
    // Only the pointer is cleared, as a QPointer does not own its object; Settings.reset() above
    // does delete the settings.
    MessageControl = nullptr;
}

QString Text(const QString &english, const QString &german)
{
    return IsEnglish ? english : german;
}

QVariant ReadSetting(const QString &key, const QVariant &defaultValue)
{
    try {
        // Thrown so that missing settings take the same path as a GetSetting that throws: the box
        // with "2" and an empty string, not defaultValue.
        if (!Settings)
            throw std::runtime_error("no settings object");
        return Settings->GetSetting(QString(), key, defaultValue);
    } catch (const std::exception &) {
        settingsFailed(u"2"_s);
        return QString();
    }
}

bool WriteSetting(const QString &key, const QVariant &value, bool isNumber)
{
    if (Settings && Settings->SetSetting(QString(), key, value, isNumber))
        return true;
    settingsFailed(u"4"_s);
    return false;
}

void Hourglass(bool on)
{
    if (Silent)
        return;
    // One pointer for the whole program, as a screen-wide pointer: never stacked.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The stack is empty here, so two calls with true need only one call with false to bring the
    // normal pointer back.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

int ShowMsg(const QString &prompt,
            int buttons,
            const QString &title,
            const QString &helpFile,
            int context,
            int exOptions,
            const QString &details,
            const QPixmap &icon,
            const QString &iconName)
{
    Q_UNUSED(iconName);
    // A QPointer turns null when its control is deleted, so a late call also ends here with 0.
    if (Silent || !MessageControl)
        return 0;
    // The busy pointer is taken off while the box waits for its answer, and put back once
    // afterwards however many were stacked.
    const bool hadHourglass = QApplication::overrideCursor() != nullptr;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // A topmost window could cover the box. It is not made topmost again here.
    if (QWidget *window = MessageControl->window())
        SetTopmost(*window, false, false);
    const int result = MessageControl->MsgBoxEx(
            prompt, buttons, title, helpFile, context, exOptions, details, false, icon, false);
    if (hadHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return result;
}

void DragWindow(QWidget &form, int button)
{
    if (button != 1)
        return;
    // The handle is null until the native window exists; a call before that does nothing.
    if (QWindow *handle = form.window()->windowHandle())
        handle->startSystemMove();
}

bool SetTopmost(QWidget &form, bool topmost, bool activate)
{
    QWidget *window = form.window();
    // Read before the flag changes, because isVisible() is false afterwards.
    const bool wasVisible = window->isVisible();
    // An unchanged flag is left alone, which spares the window a hide and show.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        // Changing a window flag hides the window; it keeps being shown as it was.
        if (wasVisible)
            window->show();
    }
    if (activate && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    return true;
}

QString GetField(const QString &text, int n, const QString &separator)
{
    if (n < 1 || separator.isEmpty())
        return u"<PipeEnd>"_s;
    // The added separator gives the last field an end like the others. "a|b" becomes "a|b|": field
    // 2 starts at 2, ends at 3 and is "b"; for field 3 the start is 4, nothing is found and
    // "<PipeEnd>" comes back. An empty text has one empty field.
    const QString work = text + separator;
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype at = work.indexOf(separator, start);
        if (at < 0)
            return u"<PipeEnd>"_s;
        start = at + separator.size();
    }
    const qsizetype end = work.indexOf(separator, start);
    if (end < 0)
        return u"<PipeEnd>"_s;
    return work.mid(start, end - start);
}

QString CodesToText(const QString &codeList)
{
    if (codeList.isEmpty())
        return {};
    QByteArray bytes;
    for (const QString &piece : codeList.split(u'|')) {
        bool ok = false;
        const int code = piece.trimmed().toInt(&ok);
        // Pieces that are no number or lie outside 1 to 255 are skipped, so "72|x|105" still gives
        // "Hi".
        if (ok && code > 0 && code < 256)
            bytes.append(char(code));
    }
    return platform::FromWin1252(bytes);
}

void FinishAndLaunch()
{
    // The subfolder has to go first: rmdir removes only empty folders, so ClearWorkFolder could
    // not remove WorkFolder while upd/ is in it.
    if (WorkFolder.endsWith(u'/')) {
        deleteFilesIn(WorkFolder + u"upd/"_s);
        QDir().rmdir(WorkFolder + u"upd"_s);
    }
    ClearWorkFolder(/*removeFolder*/ true);
    Settings.reset();
    // Runs after the clean-up. With UpdDir "/srv/upd" the single argument is "Update0/srv/upd".
    if (UpdDownloaded && !AdminMode) {
        // One argument, never a command line: the folder comes from a setting.
        platform::shell::StartProgram(AppPath + u"/kickoff"_s, {u"Update0"_s + UpdDir}, AppPath);
    }
}

void ClearWorkFolder(bool removeFolder)
{
    // Also stops the call while WorkFolder is empty, as after ResetState, when the files of the
    // current directory would be deleted.
    if (!WorkFolder.endsWith(u"QXLookout/"_s))
        return;
    deleteFilesIn(WorkFolder);
    if (removeFolder)
        QDir().rmdir(WorkFolder);
}

} // namespace qx::lookout::Global
