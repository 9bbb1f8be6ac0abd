// The format layers of the grid's stored form: each layer as the properties it sets, and the
// ids by which cells, columns, rows and sheets name them.
#pragma once

#include "BlockCodecStream.h"
#include "FormatTable.h"

#include <QHash>

#include <vector>

namespace qx::platform::grid::blockcodec {

// Format ids of the stored form: the used layers of a sheet, numbered from 1 in first use.
class LayerIds final
{
public:
    explicit LayerIds(const FormatTable &table)
        : m_table(table)
    {}
    quint32 id(quint32 sheetId)
    {
        if (sheetId == 0)
            return 0;
        const auto it = m_ids.constFind(sheetId);
        if (it != m_ids.cend())
            return *it;
        m_order.push_back(sheetId);
        const auto stored = quint32(m_order.size());
        m_ids.insert(sheetId, stored);
        return stored;
    }
    // The used layers in the order of their ids.
    void write(Writer &w) const;

private:
    const FormatTable &m_table;
    QHash<quint32, quint32> m_ids;
    std::vector<quint32> m_order;
};

std::vector<FormatLayer> readLayers(Reader &r);
// A stored id: 0 (no format) up to layerCount.
quint32 readLayerId(Reader &r, size_t layerCount);

} // namespace qx::platform::grid::blockcodec
