// The memo document (".qxo") of the current memo, for the editors' export commands: written by
// the archive feature through the memo window, which sits above the editors.
#pragma once

#include <core/Hook.h>

#include <QString>

namespace qx::MemoDocumentHooks {

// Writes the current memo of the active memo window to path; false when nothing was written
// (the reason shown).
inline Hook<bool(const QString &path)> ExportCurrentMemo{"MemoDocumentHooks::ExportCurrentMemo"};

} // namespace qx::MemoDocumentHooks
