/*
 * Works on plain facts about the current element: Choose picks the menu, PopupKey names its pop-up
 * and Prepare sets the entries. The rename and delete entries copy the enabled state of the tools
 * "Rename" and "Delete", so those must be up to date before Prepare runs.
 */
#include "TreeContextMenu.h"

#include "MemoTreeNodes.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/treeview/TreeView.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::TreeContextMenu {

namespace {

using platform::CommandBars;
using platform::CommandTool;

void setVisible(CommandBars &bars, const QString &key, bool visible)
{
    if (CommandTool *tool = bars.tool(key))
        tool->setVisible(visible);
}

void setEnabled(CommandBars &bars, const QString &key, bool enabled)
{
    if (CommandTool *tool = bars.tool(key))
        tool->setEnabled(enabled);
}

// A missing tool counts as disabled, so the entries that depend on it are hidden.
bool isEnabled(const CommandBars &bars, const QString &key)
{
    const CommandTool *tool = bars.tool(key);
    return tool && tool->Enabled();
}

void prepareElementMenu(const Facts &f, CommandBars &bars)
{
    // Picture numbers below TextMemo belong to folders and the like, the rest to memos. Expand and
    // collapse are offered from FolderPicture up, and just the one that fits the node's present
    // state is shown.
    const bool folder = f.picture < MemoTreeNodes::TextMemo;
    const bool openable = f.picture >= MemoTreeNodes::FolderPicture && folder;
    const bool memo = !folder;
    setVisible(bars, u"NeuMemoWas"_s, f.rEditTestObOK);
    setVisible(bars, u"SubAnsicht"_s, folder && f.rEdit);
    setVisible(bars, u"ExpandKtx"_s, !f.expanded && openable);
    setVisible(bars, u"CollapseKtx"_s, f.expanded && openable);
    setVisible(bars, u"RenameKtx"_s, isEnabled(bars, u"Rename"_s));
    setVisible(bars, u"DeleteKtx"_s, isEnabled(bars, u"Delete"_s));
    setVisible(bars, u"Expire"_s, memo && isEnabled(bars, u"Delete"_s));
    setVisible(bars, u"SubExport"_s, f.DokLockMode == 0 && f.rExp);
    setVisible(bars, u"SubImport"_s, f.rEditTestObOK);
    for (const QString &key : {u"SendMemoAsMailMSG"_s, u"OutlookElement"_s}) {
        setVisible(bars, key, f.rRead);
        setEnabled(bars, key, f.rExp);
    }
    setVisible(bars, u"QXPass"_s, memo);
    setVisible(bars, u"Rights"_s, f.IsSQLDB);
    if (CommandTool *remembered = bars.tool(u"MerkeLastMemo"_s)) {
        // With nothing remembered the root appears checked, since choosing the command on the root
        // clears the entry.
        const bool pressed = (f.MerkeLastDataKey.isEmpty() && f.isFirstNode)
                             || f.dataKey.compare(f.MerkeLastDataKey, Qt::CaseInsensitive) == 0;
        remembered->setChecked(pressed ? 1 : 0);
    }
    // Folders show the rights below a line of their own.
    if (CommandTool *popup = bars.tool(PopupKey(Menu::Element))) {
        if (platform::CommandEntry *rights = popup->item(u"Rights"_s))
            rights->setBeginGroup(folder);
    }
}

} // namespace

Menu Choose(const Facts &facts)
{
    // The bin is tested first, so its own menu appears whatever the access facts say.
    if (facts.isBin)
        return Menu::Trash;
    // Without access, the password mark decides: a marked element leads to the password prompt,
    // another one to the menu with the rights.
    if (facts.noAccess)
        return facts.tagPicture == MemoTreeNodes::PasswordMark ? Menu::PasswordPrompt
                                                               : Menu::RightsOnly;
    return Menu::Element;
}

QString PopupKey(Menu menu)
{
    switch (menu) {
    case Menu::Trash:
        return u"ktxTrash"_s;
    case Menu::RightsOnly:
        return u"ktxNurRechte"_s;
    case Menu::Element:
        return u"ktxTreePopup"_s;
    case Menu::PasswordPrompt:
        break;
    }
    return {};
}

void Prepare(Menu menu, const Facts &facts, CommandBars &bars)
{
    switch (menu) {
    case Menu::Trash:
        // "Recycle Bin (Empty)" ends in "y)"; a count there means something to empty.
        setEnabled(bars, u"TrashCLR"_s, !facts.text.endsWith(u"y)"_s));
        break;
    case Menu::Element:
        prepareElementMenu(facts, bars);
        break;
    // These two have no entries that depend on the facts.
    case Menu::RightsOnly:
    case Menu::PasswordPrompt:
        break;
    }
}

} // namespace qx::TreeContextMenu
