#include "FontNameTool.h"

#include <core/GlobalWindows.h>
#include <platform/commandbars/CommandTool.h>

#include <QStringList>

namespace qx::FontNameTool {

namespace {

// The box's list as the font list helper fills a list.
struct FontItems
{
    QStringList items;
    void clear() { items.clear(); }
    void addItem(const QString &item) { items.append(item); }
};

} // namespace

void Fill(platform::CommandTool &fonts, bool emptyFirst)
{
    FontItems list;
    if (!emptyFirst)
        list.items = fonts.ComboItems();
    Global::FillFontList(list);
    fonts.setComboItems(list.items);
}

} // namespace qx::FontNameTool
