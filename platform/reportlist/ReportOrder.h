// The sort order and the group order of a report list: columns (by position) with directions.
#pragma once

#include <QList>

namespace qx::platform {

struct ReportOrderEntry
{
    int column = 0;
    bool ascending = true;
    bool operator==(const ReportOrderEntry &) const = default;
};

using ReportOrder = QList<ReportOrderEntry>;

} // namespace qx::platform
