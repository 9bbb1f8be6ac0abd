// The program's long texts: the storage-format list entries, the mail attachment notes and the
// markup panels the memo window shows in place of a memo.
#pragma once

#include <QString>

namespace qx::Langtexte {

// The text of the key, compared exactly (case-sensitive); the empty text for any other key.
QString GetLangText(const QString &key);

} // namespace qx::Langtexte
