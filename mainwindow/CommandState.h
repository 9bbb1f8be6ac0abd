// The command state of the main window for the current memo window's element: which tools are
// enabled, shown and enabled on the standard toolbar, as one pure decision and its application
// to the command hosts.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qx::platform {
class CommandBars;
}

namespace qx {

// What EnableDisableIcons reads of the current memo window and of the main window's buttons.
struct CommandStateInput
{
    int elementType = 0;         // type code of the selected node; 0 = no window or no node
    bool noAccessShown = false;  // the no-access notice is active
    bool editRight = false;      // rEditTestObOK
    bool docLockChecked = false; // "DokLock" button checked
    bool ctrlCharsChecked = false;
    bool focusOnTree = false;
};

struct CommandConditions
{
    bool Access = false;
    bool Edit = false;
    bool Unlocked = true;
    bool CalcType = false;
    bool CodeType = false;
    bool NotCalcOrCode = true;

    static CommandConditions of(const CommandStateInput &input);
};

// One change of a tool's own state, in the order they are made (a later one wins).
struct ToolStateChange
{
    enum Property { Enabled, Visible };
    QString key;
    Property property = Enabled;
    bool value = false;

    friend bool operator==(const ToolStateChange &, const ToolStateChange &) = default;
};

struct CommandState
{
    CommandConditions conditions;
    // Text memos only: the editor's control characters and the format bar's entries after "Save".
    std::optional<bool> showControlChars;
    std::optional<bool> formatBarEnabled;
    bool quickSearchEnabled = false;
    QList<ToolStateChange> toolChanges;

    // The tool's own state after all changes; nullopt when no change names it.
    std::optional<bool> toolState(const QString &key, ToolStateChange::Property property) const;
};

CommandState DecideCommandState(const CommandStateInput &input);

// The enabled state on "tbStandard" of the entry of the tool key; nullopt = not touched. The
// rule goes by key, never by position.
std::optional<bool> StandardBarEntryEnabled(const QString &key, const CommandConditions &c);

// Applies the state with both hosts' redrawing off: the standard toolbar from its fifth entry on,
// the quick search tools, the tools of dock, and (when given) the format bar of the memo
// window's own host, whose redrawing ends as formatRedraw (the window's AllowUpdateToolbar).
// Tools or bars a host does not have are skipped.
void ApplyCommandState(const CommandState &state,
                       platform::CommandBars &dock,
                       platform::CommandBars *dockSuch,
                       platform::CommandBars *dockFormat,
                       bool formatRedraw = true);

} // namespace qx
