// The page size of memo files. A new file has small pages, so that an empty one is small (each
// of its forty tables and indexes takes at least one page); once it holds enough memos it is
// rewritten with large pages: a memo's plain-text copy of one or two kilobytes leaves a fifth
// of a 4 KB page empty, but little of a 16 KB one.
#pragma once

#include <QtGlobal>

namespace qx::platform::ado {
class Connection;
}

namespace qx::MemoFilePages {

inline constexpr int LargePageSize = 16384;
// A file of small pages past this size is rewritten with large ones: a rewrite of some
// 20 ms, once.
inline constexpr qint64 GrowAtBytes = 1024 * 1024;

// Rewrites a memo file past GrowAtBytes that has small pages with large ones, outside any
// transaction. A file that cannot be rewritten now (another connection reading it) is left
// for a later call. True when the file was rewritten.
bool GrowWhenFull(platform::ado::Connection &db);

} // namespace qx::MemoFilePages
