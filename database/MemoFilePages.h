// The page size of memo files. A new file has small pages, so that an empty one is small (each
// of its forty tables and indexes takes at least one page); once it holds enough memos its
// compacted copy gets large pages: a memo's plain-text copy of one or two kilobytes leaves a
// fifth of a 4 KB page empty, but little of a 16 KB one. The change of page size rewrites the
// whole file, so it is made only where the user expects long work, never inside a save.
#pragma once

#include <QtGlobal>

namespace qx::platform::ado {
class Connection;
}

namespace qx::MemoFilePages {

inline constexpr int LargePageSize = 16384;
// A file of small pages past this size gets large ones when it is compacted.
inline constexpr qint64 GrowAtBytes = 1024 * 1024;

// The page size for a compacted copy of the memo file: large once the file has passed
// GrowAtBytes, otherwise the file's own (a small file stays small).
int CompactedPageSize(platform::ado::Connection &db);

} // namespace qx::MemoFilePages
