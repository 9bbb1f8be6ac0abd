// One piece of work on a connection, all or nothing.
#pragma once

#include <platform/ado/Connection.h>

#include <type_traits>

namespace qx {

// Runs work inside a transaction of conn and returns what work returns: committed when work
// returns, rolled back when it (or the commit) throws. A rollback that fails as well does not
// hide the first failure, which is thrown on.
template<typename Work>
auto inTransaction(platform::ado::Connection &conn, Work &&work)
{
    conn.BeginTrans();
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work &>>) {
            work();
            conn.CommitTrans();
        } else {
            auto result = work();
            conn.CommitTrans();
            return result;
        }
    } catch (...) {
        try {
            conn.RollbackTrans();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
}

} // namespace qx
