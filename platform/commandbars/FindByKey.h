// Lookup of a bar, entry or tool by its key in the lists that own them.
#pragma once

#include <QList>
#include <QString>

namespace qx::platform {

// The first item whose key() is key; nullptr when there is none.
template<typename Item>
Item *findByKey(const QList<Item *> &items, const QString &key)
{
    for (Item *item : items) {
        if (item->key() == key)
            return item;
    }
    return nullptr;
}

} // namespace qx::platform
