/*
 * Chooses the page size for compacting from the size and number of pages SQLite reports.
 */
#include "MemoFilePages.h"

#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoFilePages {

namespace {

qint64 pragmaNumber(platform::ado::Connection &db, const QString &name)
{
    platform::ado::Recordset rs = db.Execute(u"PRAGMA "_s + name);
    return rs.IsEOF() ? 0 : rs.Value(0).toLongLong();
}

} // namespace

int CompactedPageSize(platform::ado::Connection &db)
{
    const qint64 pageSize = pragmaNumber(db, u"page_size"_s);
    // With 4096-byte pages, 255 pages stay small, while 256 reach exactly 1048576 bytes and get
    // large ones.
    if (pageSize >= LargePageSize || pageSize * pragmaNumber(db, u"page_count"_s) < GrowAtBytes)
        return int(pageSize);
    return LargePageSize;
}

} // namespace qx::MemoFilePages
