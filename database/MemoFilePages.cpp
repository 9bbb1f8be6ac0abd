#include "MemoFilePages.h"

#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/runtime/Trap.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoFilePages {

namespace {

qint64 pragmaNumber(platform::ado::Connection &db, const QString &name)
{
    platform::ado::Recordset rs = db.Execute(u"PRAGMA "_s + name);
    return rs.IsEOF() ? 0 : rs.Value(0).toLongLong();
}

} // namespace

bool GrowWhenFull(platform::ado::Connection &db)
{
    if (db.isServer() || db.options().readOnly || db.transactionLevel() > 0)
        return false;
    bool grown = false;
    platform::IgnoreErrors([&] {
        const qint64 pageSize = pragmaNumber(db, u"page_size"_s);
        if (pageSize <= 0 || pageSize >= LargePageSize
            || pageSize * pragmaNumber(db, u"page_count"_s) < GrowAtBytes)
            return;
        // A file that another connection is reading is left for later rather than waited for.
        db.Execute(u"PRAGMA busy_timeout=0"_s);
        platform::IgnoreErrors([&] {
            db.Execute(u"PRAGMA page_size=%1"_s.arg(LargePageSize));
            db.Execute(u"VACUUM"_s);
        });
        db.Execute(u"PRAGMA busy_timeout=%1"_s.arg(db.options().busyTimeoutMs));
        grown = pragmaNumber(db, u"page_size"_s) == LargePageSize;
    });
    return grown;
}

} // namespace qx::MemoFilePages
