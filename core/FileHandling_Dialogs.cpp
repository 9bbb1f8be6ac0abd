// FileHandling: the file and folder dialogs, shortcuts, and opening files for the user.
#include "FileHandling.h"
#include "FileHandlingDialogs.h"
#include "Global.h"
#include "GlobalCompanions.h"
#include "GlobalMessages.h"
#include "GlobalSettings.h"
#include "MSubclass.h"
#include "MainWindowHook.h"
#include "ProgramFolder.h"

#include <platform/runtime/ModalWait.h>
#include <platform/shell/DesktopEntry.h>
#include <platform/shell/ShellExecute.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace qx::FileHandling {

namespace {

// "<key>folder" entries, one per key, for the lifetime of the process.
QStringList &rememberedFolders()
{
    // Created on first use and handed out by reference, so folderForKey, rememberFolder and
    // ForgetDialogFolders all work on the same list.
    static QStringList folders;
    return folders;
}

// Starting folder for a key that has no entry yet. The comparison is exact, angle brackets
// included; an unlisted key gives an empty folder.
QString firstFolderOf(const QString &key)
{
    if (key == u"<LastExpPfad>"_s)
        return Global::ReadSetting(u"ExpPfad"_s, QDir::homePath()).toString();
    if (key == u"<LastImpPfad>"_s)
        return Global::ReadSetting(u"ImpPfad"_s, QDir::homePath()).toString();
    if (key == u"<LastCheckInPfad>"_s)
        return QDir::homePath();
    return {};
}

// The first call for a key appends the bare key as an entry and answers with firstFolderOf. That
// entry must exist before a choice is stored, since rememberFolder rewrites entries but adds none.
QString folderForKey(const QString &key)
{
    QStringList &folders = rememberedFolders();
    for (const QString &entry : std::as_const(folders)) {
        // An entry is the key with the folder straight behind it: "<LastExpPfad>/home/x/" gives
        // "/home/x/".
        if (entry.startsWith(key))
            return entry.mid(key.size());
    }
    folders.append(key);
    return firstFolderOf(key);
}

void rememberFolder(const QString &key, const QString &folder)
{
    for (QString &entry : rememberedFolders()) {
        if (entry.startsWith(key))
            entry = key + folder;
    }
}

// "Text files|*.txt;*.log|All|*.*" as the dialog's name filters.
QStringList nameFilters(const QString &filter)
{
    QString text = filter;
    text.replace(QChar(0), u'|');
    const QStringList parts = text.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    // Parts are taken in twos, description then patterns, and an unpaired last part is left out.
    // "Text files|*.txt;*.log|All|*.*" becomes "Text files (*.txt *.log)" and "All (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Descriptions often name their patterns already: "Quillbox Databases (*.qxr)".
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        const QString shown = u"("_s + patterns + u')';
        filters << (parts[i].contains(shown) ? parts[i] : parts[i] + u' ' + shown);
    }
    return filters;
}

// Codes without a text of their own give an empty string, which ReportOpenFailure takes as nothing
// to say. A new failure code stays silent until it gets a case here.
QString fileErrorText(int code)
{
    switch (code) {
    case platform::shell::SeFileNotFound:
        return u"The file was not found."_s;
    case platform::shell::SePathNotFound:
        return u"The file was not found in this data path."_s;
    case platform::shell::SeAccessDenied:
        return u"Access to this file is denied."_s;
    case 11:
        return u"File is not a Win32 application."_s;
    case platform::shell::SeNoAssociation:
        return u"The file is not associated with any application. \r\n\r\nThere is no "
               "application that allows you to open this file automatically.\r\n\r\nYou need "
               "to open this file manually."_s;
    default:
        return {};
    }
}

} // namespace

namespace {

// The paths chosen in the program's file dialog; none when cancelled.
QStringList chosenFiles(bool isOpen,
                        const QString &initialFolder,
                        const QString &defaultName,
                        const QString &title,
                        const QString &filter,
                        quint8 filterIndex,
                        bool multiSelect)
{
    // A folder text starting with '<' is a key into the remembered folders; anything else is used
    // as the folder itself and is not remembered.
    const bool isKey = initialFolder.startsWith(u'<');
    const QString folder = isKey ? folderForKey(initialFolder) : initialFolder;

    QFileDialog dialog(Global::MainWindow(), title, folder);
    dialog.setObjectName(u"comDlg"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(isOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Saving must accept a name that does not exist yet, while opening takes existing files only.
    // multiSelect has no effect on saving.
    dialog.setFileMode(!isOpen       ? QFileDialog::AnyFile
                       : multiSelect ? QFileDialog::ExistingFiles
                                     : QFileDialog::ExistingFile);
    // Choosing a new database file is no overwrite: that dialog asks nothing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, title == u"Create new Memo Database"_s);
    const QStringList filters = nameFilters(filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1, so 2 selects filters[1]. 0 or a number past the end leaves the
    // dialog's own preselection.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters[filterIndex - 1]);
    const QString name = CleanFileName(defaultName, /*strict*/ true);
    if (!name.isEmpty())
        dialog.selectFile(name);

    // A cancelled dialog leaves here, before rememberFolder, so the remembered folder changes only
    // with an accepted choice.
    if (platform::ModalWait::Exec(dialog, u"filedialog"_s) != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty() && isKey)
        rememberFolder(initialFolder, PathFromPathAndFileName(chosen.first()));
    return chosen;
}

} // namespace

// Flattens the choice into one text. Cancelling gives an empty string and a single choice the bare
// path, but opening with multiSelect ends each path with '|', even a lone one:
// "/a/x.txt|/a/y.txt|". Splitting that leaves an empty last part.
QString ShowFileDialog(bool isOpen,
                       const QString &initialFolder,
                       const QString &defaultName,
                       const QString &title,
                       const QString &filter,
                       quint8 filterIndex,
                       bool multiSelect)
{
    const QStringList chosen = chosenFiles(
            isOpen, initialFolder, defaultName, title, filter, filterIndex, multiSelect);
    if (chosen.isEmpty())
        return {};
    if (!(isOpen && multiSelect))
        return chosen.first();
    QString result;
    for (const QString &path : chosen)
        result += path + u'|';
    return result;
}

// The same dialog as ShowFileDialog with multiSelect, but the paths come back as a list, with no
// separator to split at.
QStringList ShowOpenFilesDialog(const QString &initialFolder,
                                const QString &title,
                                const QString &filter,
                                quint8 filterIndex)
{
    return chosenFiles(true, initialFolder, {}, title, filter, filterIndex, /*multiSelect*/ true);
}

// Cancelling, or an error caught by Trap, returns initialFolder exactly as it was passed in. A key
// such as "<LastExpPfad>" is not resolved here.
QString ChooseFolder(const QString &title, const QString &initialFolder, bool option)
{
    QString result = initialFolder;
    Global::Trap(u"Folder Choice"_s, [&] {
        QFileDialog dialog(Global::MainWindow(), title, initialFolder);
        dialog.setObjectName(u"comDlg"_s);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // With option false the dialog is read-only, and the user cannot create or rename folders
        // in it.
        dialog.setOption(QFileDialog::ReadOnly, !option);
        if (platform::ModalWait::Exec(dialog, u"folderdialog"_s) != QDialog::Accepted)
            return;
        const QStringList chosen = dialog.selectedFiles();
        if (!chosen.isEmpty())
            result = AddPathSeparator(chosen.first());
    });
    return result;
}

// Lets the user pick the place through ShowFileDialog, then writes a desktop entry that starts
// this program. False means cancelled or failed; only the failed write shows a message.
bool CreateShortcut(const QString &defaultName,
                    const QString &arguments,
                    const QString &description,
                    const QString &workingDirectory,
                    const QString &hotKey)
{
    Q_UNUSED(hotKey)
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString folder = Global::ReadSetting(u"CreateLink"_s, desktop).toString();
    QString path = ShowFileDialog(false,
                                  folder,
                                  defaultName,
                                  u"Save Link..."_s,
                                  u"Desktop Entry|*.desktop"_s,
                                  1,
                                  false);
    if (path.size() < 2)
        return false;
    if (!path.toLower().endsWith(u".desktop"_s))
        path += u".desktop"_s;
    // Stored before the entry is written, so the next dialog opens in this folder even when
    // WriteDesktopEntry fails.
    Global::WriteSetting(u"CreateLink"_s, PathFromPathAndFileName(path));

    platform::shell::DesktopEntry entry;
    // Only the last suffix is dropped: "My.Notes.desktop" gets the name "My.Notes".
    entry.name = QFileInfo(path).completeBaseName();
    entry.comment = description;
    entry.program = Global::ProgramFolder() + u"/quillmain"_s;
    if (!arguments.isEmpty())
        entry.arguments = {arguments};
    entry.workingFolder = workingDirectory;
    entry.icon = Global::ProgramFolder() + u"/res/QXLnk.ico"_s;
    if (platform::shell::WriteDesktopEntry(path, entry))
        return true;
    Global::ShowMsg(u"Error while creating shortcut.\rNecessary rights may be missing."_s,
                    /*vbExclamation*/ 48,
                    u"No Link was produced."_s);
    return false;
}

void ReportOpenFailure(const QString &what, int result)
{
    const QString message = fileErrorText(result);
    if (message.isEmpty())
        return;
    MSubclass::Hourglass(false);
    QApplication::beep();
    QString shown = what;
    // TempFolder ends in a separator, so a file directly in it is shown by its name alone.
    if (!Global::TempFolder.isEmpty())
        shown.remove(Global::TempFolder);
    Global::ShowMsg(message + u"\r\n\r\nPlease check the following data path:\r\n"_s + shown,
                    /*vbExclamation*/ 48,
                    u"Error during file access"_s);
}

void ShellRunFile(const QString &path)
{
    Global::Trap(u"Run Application"_s, [&] {
        const QString verb = path.endsWith(u"bat"_s) ? u"Edit"_s : u"Open"_s;
        // Keeps its own copy of the path and its own Trap, so it needs neither this call's
        // variables nor the outer Trap when ShellOpen calls it.
        const auto failed = [path](int result) {
            Global::Trap(u"Run Application"_s, [&] { ReportOpenFailure(path, result); });
        };
        const int result = Global::ShellOpen(path, {}, verb, Global::ProgramStart::AskFirst, failed);
        ReportOpenFailure(path, result);
    });
}

void ShellRunTemporaryFile(const QString &path)
{
    Global::Trap(u"Run Application"_s, [&] {
        // The file is gone by the time this is said: name its kind, not the file.
        const QString suffix = QFileInfo(path).suffix();
        platform::shell::HandOverTemporaryFile(path, [suffix](int) {
            Global::Trap(u"Run Application"_s, [&] {
                MSubclass::Hourglass(false);
                QApplication::beep();
                Global::ShowMsg(u"No program on this computer opens files of the type \"."_s
                                        + suffix + u"\"."_s,
                                /*vbExclamation*/ 48,
                                u"Error during file access"_s);
            });
        });
    });
}

int OpenFolder(const QString &path)
{
    // The result goes back unreported and no Trap surrounds the call here; telling the user about
    // a failure is left to the caller.
    return Global::ShellOpen(path, {}, u"Open"_s);
}

void ForgetDialogFolders()
{
    // The keys go together with their folders, so the next dialog for a key starts from
    // firstFolderOf again.
    rememberedFolders().clear();
}

} // namespace qx::FileHandling
