// The router's own commands for memo database files: "NewDB" creates one from the program's
// empty template, "OpenPinMenu" and "OpenDBFromDragDrop" open one, "PasswortSet" and
// "PasswortDel" open the password dialog, "Reorg" compacts the current file. The three opening
// commands share one opening step that never opens a database twice.
#pragma once

#include <QString>

#include <functional>

namespace qx::platform {
class CommandTool;
}

namespace qx {

struct MemoWindowAccess;

// What the commands use of the rest of the program. A service that is not set is reported as
// the program's error.
struct DatabaseFileServices
{
    // A file dialog for memo database files: open or save, its start folder and title; the
    // chosen path, "" when cancelled.
    std::function<QString(bool isOpen, const QString &folder, const QString &title)> fileDialog;
    // The question whether to drop a vanished database from the recent list; true for Yes.
    std::function<bool(const QString &title, const QString &text)> askYesNo;
    std::function<void(const QString &sPfad)> OeffneMemo;
    std::function<void(int MemoDB_ID, bool AufrufAusMRUList)> OpenSQLMemoDB;
    std::function<void(const QString &path, bool remove)> PinMenuUpdate;
    std::function<void(const QString &WhatDo, const QString &sDBTitel, const QString &sPWD)>
            PasswortInit;
    std::function<void(const QString &path, bool keepEncrypted)> CompactMemoDB;
    std::function<void(bool on)> Hourglass;
    // Global.ShowMsg with a prompt, a style and a title.
    std::function<int(const QString &prompt, int buttons, const QString &title)> showMsg;
    // Lets pending window messages run once.
    std::function<void()> processEvents;
    // The program folder, which holds "res/mem.tpl".
    std::function<QString()> programFolder;

    // The program's own dialogs, question box, pointer, event loop and folder.
    static DatabaseFileServices standard();
};

class DatabaseFileCommands final
{
public:
    DatabaseFileCommands(const MemoWindowAccess &memoWindows, DatabaseFileServices services);

    // The entry point for the router's database file keys.
    void run(platform::CommandTool &Command);

    void NewDB();
    void OpenPinMenu();
    void OpenDBFromDragDrop(const QString &path);
    void PasswortSetOrDel(const QString &WhatDo);
    void Reorg();
    // The shared opening step: a file path, or a server entry "<catalogue id>|...".
    void OpenDatabase(const QString &path);

    // The template below the program folder.
    QString templatePath() const;
    // The catalogue id of a server entry; 0 for anything else (a file path may hold "|").
    static int serverEntryId(const QString &path);

private:
    void askToForget(const QString &path);
    void hourglass(bool on) const;
    void showMsg(const QString &prompt, int buttons, const QString &title) const;

    const MemoWindowAccess &m_memoWindows;
    DatabaseFileServices m_services;
};

} // namespace qx
