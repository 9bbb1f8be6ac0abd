/*
 * Answers the context menu event of a combo box and its edit field with a menu that edits the
 * tool's favourites. The event filter looks up the tool through the entry each time and compares
 * the box's text with the items and favourites. The chosen action writes a changed list back
 * through setFavourites(), which notifies whoever shows the tool.
 */
#include "FavouritesMenu.h"

#include "CommandEntry.h"
#include "CommandTool.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// The box's text as its item list spells it; empty when it names no item.
QString listedItem(const CommandTool &tool)
{
    // Spaces around the text and its case do not count: " arial " finds the item "Arial", and that
    // spelling is what becomes the favourite.
    const QString text = tool.Text().trimmed();
    for (const QString &item : tool.ComboItems())
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return item;
    return {};
}

QString favouriteOf(const CommandTool &tool)
{
    const QString text = tool.Text().trimmed();
    for (const QString &favourite : tool.Favourites())
        if (favourite.compare(text, Qt::CaseInsensitive) == 0)
            return favourite;
    return {};
}

} // namespace

// As a child of the box, the filter does not outlive it, so a plain pointer to the box is enough.
FavouritesMenu::FavouritesMenu(QComboBox *combo, CommandEntry *entry)
    : QObject(combo)
    , m_combo(combo)
    , m_entry(entry)
{
    watch();
}

void FavouritesMenu::watch()
{
    // Removing the filter first makes repeated calls harmless: it sits once on each object.
    m_combo->removeEventFilter(this);
    m_combo->installEventFilter(this);
    if (QLineEdit *edit = m_combo->lineEdit()) {
        edit->removeEventFilter(this);
        edit->installEventFilter(this);
    }
}

bool FavouritesMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The entry can be deleted while its box still exists; the event then takes its normal course.
    if (event->type() != QEvent::ContextMenu || !m_entry)
        return false;
    CommandTool *tool = m_entry->tool();
    if (!tool || !tool->FavouritesEditable())
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    QMenu *menu = edit ? edit->createStandardContextMenu() : new QMenu(m_combo);
    // popup() returns at once and nothing here keeps the menu, so it has to delete itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->isEmpty())
        menu->addSeparator();
    const QString item = listedItem(*tool);
    const QString favourite = favouriteOf(*tool);
    QAction *add = menu->addAction(u"Add to Favourites"_s);
    add->setObjectName(u"AddToFavourites"_s);
    add->setEnabled(!item.isEmpty() && favourite.isEmpty());
    QPointer<CommandTool> target(tool);
    // The item is captured as it was when the menu opened, so later typing does not change what is
    // added.
    connect(add, &QAction::triggered, tool, [target, item] {
        if (target)
            target->setFavourites(target->Favourites() << item);
    });
    QAction *remove = menu->addAction(u"Remove from Favourites"_s);
    remove->setObjectName(u"RemoveFromFavourites"_s);
    remove->setEnabled(!favourite.isEmpty());
    connect(remove, &QAction::triggered, tool, [target, favourite] {
        if (!target)
            return;
        QStringList favourites = target->Favourites();
        favourites.removeAll(favourite);
        target->setFavourites(favourites);
    });
    menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
    // Consumes the event; otherwise the edit field would open its own menu as well.
    return true;
}

} // namespace qx::platform
