// The command router: every command of the main window (menus, toolbars, context menus,
// markup links, shortcuts and code that runs a command by its tool) arrives here and goes to
// the one owner that runs it. Its table is the vocabulary of command keys.
#pragma once

#include "CommandOwners.h"

#include <QStringList>

#include <optional>

namespace qx {

struct MemoWindowAccess;

class CommandRouter final
{
public:
    // Where a key of the table goes. Commands "on M" need the current memo window: without one
    // they fail like a first access to it. Some commands run with their failures ignored.
    struct Route
    {
        CommandOwner owner;
        bool onMemoWindow = false;
        bool failuresIgnored = false;
    };

    CommandRouter(const CommandOwners &owners, const MemoWindowAccess &memoWindows);

    // frmMDI.Dock.CommandClick. Failures that reach it are reported as "Menu #" and the line.
    void Dock_CommandClick(platform::CommandTool &Command) const;

    // The table's row for key; nothing for keys the table does not name (template keys and
    // the editors' commands).
    static std::optional<Route> routeOf(const QString &key);
    // Every key of the table.
    static QStringList vocabulary();
    // The editor whose command handler takes the keys outside the table, by element type.
    static CommandOwner editorOf(int elementType);
    // The mail keys send a folder's chosen memos through the folder content window, which the
    // text editor's handler opens; a single memo, and a folder's memo link, go to the mail
    // senders.
    static CommandOwner mailOwnerOf(int elementType, const QString &key);
    static bool isTemplateKey(const QString &key);
    // The entries of the history buttons' drop-down lists ("his_B|" or "his_F|" and a position).
    static bool isHistoryKey(const QString &key);

    // The owner that would run the command now: for the editors' commands the editor of the
    // current element, nothing without a current memo window.
    std::optional<CommandOwner> ownerOf(const platform::CommandTool &Command) const;
    // That owner is registered: the command does more than report the program's error.
    bool hasOwner(const platform::CommandTool &Command) const;

private:
    // The owner by the key alone; byElementType: the editor of the current element decides.
    struct Choice
    {
        CommandOwner owner;
        bool onMemoWindow = false;
        bool failuresIgnored = false;
        bool byElementType = false;
    };
    static Choice choose(const platform::CommandTool &Command);
    void dispatch(platform::CommandTool &Command) const;

    const CommandOwners &m_owners;
    const MemoWindowAccess &m_memoWindows;
};

} // namespace qx
