// Fixed values of the memo database schema shared by the file and the server databases.
#pragma once

#include <QString>

namespace qx::MemoSchema {

inline constexpr int CurrentBuild = 203;
inline const QString RootID = QStringLiteral("{00000001-0000-0000-0000-000000000000}");
inline const QString TrashID = QStringLiteral("{11111111-0000-0000-0000-000000000000}");
// Marks the file provider in the user argument of ADOZeugs::OpenConnection.
inline const QString JetMarkerUser = QStringLiteral("~.~");

// The base name of a memo database's table family: "Memos" in a file, "Memos" and the
// catalogue number on the server (catalogue entry 12 uses Memos12, Memos12_Texte, ...).
QString FamilyBaseName(int dbListId);
// True for a name of that form: table family names are spliced into statements, so only ours
// pass.
bool IsFamilyBaseName(const QString &name);

// A new element or user id: 38 characters, upper case, in braces.
QString NewGuid();

// True for text of the 38-character GUID form (any letter case); ids from links, files and
// the command line are checked with it before they reach SQL.
bool IsGuidText(const QString &text);

} // namespace qx::MemoSchema
