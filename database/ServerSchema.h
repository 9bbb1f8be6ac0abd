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

// Brings the tables of an installation made by an older quillboxadm up to date: the
// configuration's archive password column; in a family, the cascades from elements to their
// archive entries and from entries to their history and text rows, and the history's sequence.
// Each script can run again on tables already up to date.
QString UpgradeCentralTables();
QString UpgradeFamilyTables(int dbListId);

// Drops the whole family of catalogue entry dbListId; tables already gone are skipped. A
// script: run it with ExecuteScript.
QString DropFamilyTables(int dbListId);

} // namespace qx::ServerSchema
