// The tables of the central server database and of one catalogue entry's memo table family.
#pragma once

#include <QString>

namespace qx::ServerSchema {

// Central tables: Konfig, Benutzer, Gruppen, Benutzer_Gruppen, DBList and its two side tables,
// BMPng. One script, run inside a transaction.
QString CentralTables();

// The family of catalogue entry dbListId: "Memos" + id and its suffixed tables, with the
// root and recycle-bin rows.
QString FamilyTables(int dbListId);

// Drops the whole family of catalogue entry dbListId; tables already gone are skipped.
QString DropFamilyTables(int dbListId);

} // namespace qx::ServerSchema
