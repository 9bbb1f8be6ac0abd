/*
 * Looks a layer up by value and appends it when new, its index in the vector becoming its id;
 * index 0 is kept for the empty layer.
 */
#include "FormatTable.h"

namespace qx::platform::grid {

FormatTable::FormatTable()
{
    clear();
}

void FormatTable::clear()
{
    m_layers.assign(1, FormatLayer());
    m_ids.clear();
    m_ids.insert(FormatLayer(), 0);
}

quint32 FormatTable::intern(const FormatLayer &layer)
{
    if (layer.isEmpty())
        return 0;
    const auto it = m_ids.constFind(layer);
    if (it != m_ids.cend())
        return *it;
    const auto id = quint32(m_layers.size());
    m_layers.push_back(layer);
    m_ids.insert(layer, id);
    return id;
}

} // namespace qx::platform::grid
