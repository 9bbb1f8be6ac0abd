/*
 * Translates between tag numbers and the tools and entries of the command host. No copy of the
 * menu is kept: each call looks up the menu or the tool by its key again, and copes with its
 * absence. Order comes from the menu's entries, captions and presence from the tools.
 */
#include "TagQuickMenu.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/DataText.h>
#include <tree/TreeTags.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {
const QString MenuKey = u"NodeTag"_s;
constexpr int EntriesAfterTags = 2; // "T0" and "KennEdit"
} // namespace

TagQuickMenu::TagQuickMenu(platform::CommandBars &mainBars)
    : m_bars(mainBars)
{}

platform::CommandTool *TagQuickMenu::popup() const
{
    return m_bars.tool(MenuKey);
}

int TagQuickMenu::tagOfKey(const QString &key)
{
    // "T12" gives 12 and "T0" gives 0; "KennEdit", "Tx" and "T-3" all give -1.
    if (!key.startsWith(u'T'))
        return -1;
    bool ok = false;
    const int tag = key.mid(1).toInt(&ok);
    return ok && tag >= 0 ? tag : -1;
}

QString TagQuickMenu::keyOfTag(int tag)
{
    return u"T"_s + QString::number(tag);
}

QList<int> TagQuickMenu::entryTags(int dropped) const
{
    QList<int> tags;
    const platform::CommandTool *menu = popup();
    if (!menu)
        return tags;
    const QList<platform::CommandEntry *> &items = menu->items();
    // With fewer entries than dropped the bound is zero or negative, and the list stays empty.
    for (int i = 0; i < items.size() - dropped; ++i)
        tags.append(tagOfKey(items.at(i)->key()));
    return tags;
}

QList<int> TagQuickMenu::tags() const
{
    return entryTags(EntriesAfterTags);
}

QString TagQuickMenu::caption(int tag) const
{
    const platform::CommandTool *tool = m_bars.tool(keyOfTag(tag));
    return tool ? platform::typedCaption(tool->Caption()) : QString();
}

bool TagQuickMenu::contains(int tag) const
{
    return m_bars.tool(keyOfTag(tag)) != nullptr;
}

void TagQuickMenu::rename(int tag, const QString &caption)
{
    if (platform::CommandTool *tool = m_bars.tool(keyOfTag(tag)))
        tool->setCaption(platform::plainCaption(caption));
}

void TagQuickMenu::remove(int tag)
{
    m_bars.removeTool(keyOfTag(tag));
}

void TagQuickMenu::move(int from, int to)
{
    platform::CommandTool *menu = popup();
    if (!menu || from < 1 || from > menu->items().size())
        return;
    platform::CommandEntry *entry = menu->items().at(from - 1);
    // The tool is fetched before its entry leaves the menu, because the same tool is then inserted
    // again at the new place.
    platform::CommandTool *tool = entry->tool();
    menu->removeItem(entry);
    if (tool)
        menu->insertItem(to, tool);
}

bool TagQuickMenu::insert(int position,
                          int tag,
                          const QString &caption,
                          const platform::PropertyBag &program)
{
    platform::CommandTool *menu = popup();
    if (!menu || contains(tag))
        return false;
    menu->insertItem(position, TreeTags::AddTagTool(m_bars, tag, caption, program));
    return true;
}

int TagQuickMenu::endPosition() const
{
    const platform::CommandTool *menu = popup();
    // Three tags make five entries, so the result is 4, the place "Without Tag" holds now;
    // inserting there pushes it down.
    return menu ? int(menu->items().size()) - 1 : 1;
}

QList<TagsFile::MenuEntry> TagQuickMenu::fileEntries() const
{
    QList<TagsFile::MenuEntry> entries;
    // Dropping just one entry keeps "T0", which is stored as tag 0.
    for (const int tag : entryTags(1))
        entries.append({tag, caption(tag)});
    return entries;
}

} // namespace qx
