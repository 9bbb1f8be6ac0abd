/*
 * Builds the template menu in two stages, each when its pop-up is filled. The first stage replaces
 * the group sub-menus and stores each folder name as the sub-menu's parameter. The second reads
 * that parameter back, lists the folder's templates and gives each entry the text that
 * NewMemoFromTemplate later takes apart. The tools belong to the dock and are found by key, so the
 * keys must stay unique and old tools must go before their numbers are used again.
 */
#include "TemplateMenu.h"

#include <features/templates/TemplateFiles.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/icons/Icons.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::TemplateMenu {

namespace {

using platform::CommandTool;
using platform::ToolKind;

const QString GroupKeyPrefix = u"SubVLO"_s;

// Folder and file names are shown as they are: an "&" in them is no accelerator mark.
QString captionOf(const QString &name)
{
    // The copy is needed because replace() changes the string it is called on; "R&D" becomes
    // "R&&D".
    return QString(name).replace(u'&', u"&&"_s);
}

void removeGroups(platform::CommandBars &dock, CommandTool &menu)
{
    // The keys are copied out first, so that no loop runs over an item list while its tools are
    // being removed.
    QStringList groupKeys;
    for (const platform::CommandEntry *entry : menu.items())
        if (entry->tool())
            groupKeys.append(entry->tool()->key());
    for (const QString &key : std::as_const(groupKeys)) {
        if (CommandTool *group = dock.tool(key)) {
            QStringList entryKeys;
            for (const platform::CommandEntry *entry : group->items())
                if (entry->tool())
                    entryKeys.append(entry->tool()->key());
            // Entries go before their group, since the group's item list is what leads to their
            // keys.
            for (const QString &entryKey : std::as_const(entryKeys))
                dock.removeTool(entryKey);
        }
        dock.removeTool(key);
    }
    menu.clearItems();
}

void fillGroups(platform::CommandBars &dock, CommandTool &menu, const QString &vorlPath)
{
    // Numbering starts at 1 again below, so tools left from the last filling would have the same
    // keys as the new ones.
    removeGroups(dock, menu);
    QList<CommandTool *> groups;
    int number = 0;
    for (const QString &name : TemplateFiles::Groups(vorlPath)) {
        CommandTool *group = dock.addTool(GroupKeyPrefix + QString::number(++number),
                                          ToolKind::Popup);
        group->setCaption(captionOf(name));
        // The folder name as it is; the caption may differ from it.
        group->setParameter(name);
        groups.append(group);
    }
    menu.addItems(groups);
}

void fillGroup(platform::CommandBars &dock, CommandTool &group, const QString &vorlPath)
{
    // A filled group is kept until fillGroups makes it anew. A group whose folder gave no
    // templates stays empty, so its folder is read again on the next call.
    if (!group.items().isEmpty())
        return;
    // The number cut from "SubVLO3" is "3", and its entries become "VLM3_0", "VLM3_1" and so on,
    // distinct from those of other groups.
    const QString groupNumber = group.key().mid(GroupKeyPrefix.size());
    const QString folder = group.Parameter().toString();
    QList<CommandTool *> entries;
    int number = 0;
    for (const QString &file : TemplateFiles::TemplatesOf(vorlPath, folder)) {
        const QString title = TemplateFiles::TitleOf(file);
        // Takes a dot and three characters for granted: "Offer.abc" gives ".abc".
        const QString extension = file.right(4);
        CommandTool *entry = dock.addTool(u"VLM%1_%2"_s.arg(groupNumber).arg(number++),
                                          ToolKind::Button);
        entry->setCaption(captionOf(title));
        const QString picture = TemplateFiles::TypeOfExtension(extension) == MemoContent::TextMemo
                                        ? u"Memo"_s
                                        : u"MemoGrid"_s;
        entry->setPicture(picture, platform::Icons::picture(picture));
        // Uses the plain folder and title, not the captions, whose doubled "&" would no longer
        // match the names on disk.
        entry->setParameter(folder + u'|' + title + u'|' + extension);
        entries.append(entry);
    }
    group.addItems(entries);
}

} // namespace

void FillTemplateMenu(platform::CommandBars &dock,
                      CommandTool &popup,
                      bool newMemoMenu,
                      const QString &vorlPath)
{
    if (newMemoMenu)
        fillGroups(dock, popup, vorlPath);
    else
        fillGroup(dock, popup, vorlPath);
}

} // namespace qx::TemplateMenu
