// What the opening of a memo file finds wrong in it before anything is written: logic of its
// own (triggers, views), a schema that does not fit the program's, damaged pages and element
// rows that the tree cannot show. Each finding is a text that names what is wrong; none of the
// checks writes or runs the file's own logic.
#pragma once

#include <QString>
#include <QStringList>

namespace qx::platform::ado {
class Connection;
}

namespace qx::MemoFileInspection {

// The template of the current build, which every memo file is a copy of.
QString ReferencePath();

// The triggers and views of the file ("trigger 'x' on Benutzer", "view 'Memos'"). The
// program's schema of every build defines none, so each one is foreign.
QStringList ForeignLogic(platform::ado::Connection &db);

// What the file lacks of the reference's tables and columns ("the table 'Benutzer' has no
// column 'PLT'"). Empty when it fits, and when the reference cannot be read.
QStringList MissingSchema(platform::ado::Connection &db, const QString &referencePath);

// The file was left open by a writer that never finished: its rollback journal or its
// write-ahead journal lies beside it.
bool LeftOpen(const QString &path);

// Why the file is damaged: pages cut off, a table whose first pages do not read, or, with
// fullCheck, the first finding of SQLite's quick check (it reads every page, so it is run only
// where damage is to be feared). Empty when nothing was found.
QString Damage(platform::ado::Connection &db, const QString &path, bool fullCheck);

// The first finding of SQLite's quick check of every page; empty when it found nothing.
QString QuickCheck(platform::ado::Connection &db);

// Element rows the tree cannot show: no root element, a root or recycle bin filed inside a
// folder (the folders then form a loop). Empty when there are none.
QString ElementFault(platform::ado::Connection &db);

// Element ids that differ only in letter case, which the tree takes for one. It reads the whole
// index of the ids, so it is left to the check that runs after the opening. Empty when there are
// none.
QString IdsDifferingInCase(platform::ado::Connection &db);

} // namespace qx::MemoFileInspection
