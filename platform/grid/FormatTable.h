// The distinct format layers of a sheet, each stored once and named by an id.
#pragma once

#include "CellFormat.h"

#include <QHash>

#include <vector>

namespace qx::platform::grid {

class FormatTable final
{
public:
    FormatTable();

    // The id of a layer equal to this one, added when new; 0 is the empty layer.
    quint32 intern(const FormatLayer &layer);
    // Unknown ids read as the empty layer.
    const FormatLayer &at(quint32 id) const
    {
        return id < m_layers.size() ? m_layers[id] : m_layers[0];
    }
    size_t size() const { return m_layers.size(); }
    void clear();

private:
    std::vector<FormatLayer> m_layers;
    QHash<FormatLayer, quint32> m_ids;
};

} // namespace qx::platform::grid
