// Which of the main window's commands the user may use on a memo window's current element:
// the states its rights, kind and place give the toolbars, tools and menus, and the rights
// indicators of the status bar. Only rights-bound states are set; the rest belongs to the
// main window's command enabling.
#pragma once

#include <database/ElementRights.h>

#include <QString>

namespace qx::platform {
class CommandBars;
}

namespace qx::RightsCommandState {

struct Input
{
    QString dataKey; // the current element
    int type = 0;    // its type code: 1 root, 2 folder, 5 and 6 bin, 10 and above memos
    ElementRights::UserRights rights;
    bool noAccess = false;          // the no-access notice stands in for the content
    bool IsRegularElement = false;  // neither the root nor a special folder
    bool IsFolderElement = false;   // a folder kind (type below 10)
    bool hasPreviousSibling = false;
    bool hasNextSibling = false;
    bool inRecycleBin = false;
    bool treeTabShown = true;       // the navigation shows its tree tab
};

// Equal signatures mean that nothing the states depend on changed.
QString Signature(const Input &input);

// Sets the states on the main window's bars; a tool, menu or bar that is missing is skipped.
// With the edit right the edit-bound insert and format commands are left to the command
// enabling, which gives them back.
void Apply(const Input &input, platform::CommandBars &dock);

} // namespace qx::RightsCommandState
