// The context menu of the memo tree: which pop-up of the main window fits the current
// element, and which of its entries the element's kind and the user's rights show or enable.
#pragma once

#include <QString>

namespace qx::platform {
class CommandBars;
}

namespace qx::TreeContextMenu {

// What the choice depends on: the current element's node and the user's rights on it.
struct Facts
{
    bool isBin = false;   // the recycle-bin node
    QString text;         // the node's label ("Recycle Bin (Empty)", ...)
    bool noAccess = false; // the element is not shown: no read right or a memo password
    int tagPicture = 0;
    int picture = 0;
    bool expanded = false;
    bool isFirstNode = false; // the tree root
    QString dataKey;
    QString MerkeLastDataKey;
    bool rRead = false;
    bool rEdit = false;
    bool rEditTestObOK = false;
    bool rExp = false;
    int DokLockMode = 0;
    bool IsSQLDB = false;
};

enum class Menu {
    Trash,          // "ktxTrash"
    RightsOnly,     // "ktxNurRechte"
    Element,        // "ktxTreePopup"
    PasswordPrompt, // no menu: the memo password is asked for instead
};

Menu Choose(const Facts &facts);
// The pop-up's key; empty for the password prompt.
QString PopupKey(Menu menu);
// Sets the entries of the chosen pop-up on the main window's bars. Entries whose tools are
// missing are left out.
void Prepare(Menu menu, const Facts &facts, platform::CommandBars &bars);

} // namespace qx::TreeContextMenu
