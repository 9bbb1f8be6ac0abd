#include "MemoFileInspection.h"

#include "MemoSchema.h"

#include <core/FileHandling.h>
#include <core/ProgramFolder.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <QFileInfo>
#include <QMap>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoFileInspection {

namespace ado = platform::ado;

namespace {

// The tables by their upper-cased names: SQLite's names ignore the letter case.
struct Table
{
    // Keeps the spelling of the schema for messages, since the map's key is upper-cased.
    QString name;
    QStringList columns;
};
using Tables = QMap<QString, Table>;

Tables tablesOf(ado::Connection &db)
{
    // Only the schema's own rows: pragma_table_info compiles a view but never runs it.
    ado::Recordset rs = db.Execute(
            u"SELECT m.name, p.name FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS p "
            u"WHERE m.type='table' AND substr(m.name, 1, 7) <> 'sqlite_'"_s);
    Tables tables;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // The join gives one row per column, so the first row of a table creates its entry and
        // later rows add to it.
        Table &table = tables[rs.Value(0).toString().toUpper()];
        table.name = rs.Value(0).toString();
        table.columns.append(rs.Value(1).toString());
    }
    return tables;
}

QString quoted(const QString &name)
{
    return u"'"_s + name + u"'"_s;
}

} // namespace

QString ReferencePath()
{
    return FileHandling::AddPathSeparator(Global::ProgramFolder()) + u"res/mem.tpl"_s;
}

QStringList ForeignLogic(ado::Connection &db)
{
    ado::Recordset rs = db.Execute(
            u"SELECT type, name, tbl_name FROM sqlite_schema WHERE type IN ('trigger', 'view') "
            u"ORDER BY type, name"_s);
    QStringList found;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString type = rs.Value(0).toString();
        QString what = type + u' ' + quoted(rs.Value(1).toString());
        if (type == u"trigger")
            what += u" on "_s + rs.Value(2).toString();
        found.append(what);
    }
    return found;
}

QStringList MissingSchema(ado::Connection &db, const QString &referencePath)
{
    if (!QFileInfo::exists(referencePath))
        return {};
    Tables reference;
    try {
        ado::Connection own;
        ado::ConnectionOptions options;
        options.dataSource = referencePath;
        options.readOnly = true;
        own.Open(options);
        reference = tablesOf(own);
    } catch (const ado::DatabaseError &) {
        return {};
    }
    // Read outside the try block, so that an error in the file itself is not mistaken for an
    // unreadable reference, which would count as a fit.
    const Tables file = tablesOf(db);
    QStringList missing;
    for (auto table = reference.cbegin(); table != reference.cend(); ++table) {
        const auto found = file.constFind(table.key());
        if (found == file.cend()) {
            missing.append(u"the table %1 is missing"_s.arg(quoted(table->name)));
            // A missing table is reported once, without a finding for each of its columns.
            continue;
        }
        for (const QString &column : table->columns) {
            // Only what the reference has is looked up; extra tables or columns in the file are no
            // finding.
            if (!found->columns.contains(column, Qt::CaseInsensitive))
                missing.append(u"the table %1 has no column %2"_s.arg(quoted(table->name),
                                                                      quoted(column)));
        }
    }
    return missing;
}

bool LeftOpen(const QString &path)
{
    // size() is 0 for an absent file, so a rollback journal counts only when it has content, while
    // a write-ahead journal counts by its mere presence.
    return QFileInfo(path + u"-journal"_s).size() > 0 || QFileInfo::exists(path + u"-wal"_s);
}

QString Damage(ado::Connection &db, const QString &path, bool fullCheck)
{
    const qint64 fileSize = QFileInfo(path).size();
    // A write-ahead journal may hold pages beyond the file's end.
    if (!QFileInfo::exists(path + u"-wal"_s)) {
        // With 10 pages of 4096 bytes, 40960 bytes are expected; a file of 38000 bytes is reported
        // as holding 9 of its 10 pages, the cut page not counted.
        const qint64 pages = db.Execute(u"PRAGMA page_count"_s).Value(0).toLongLong();
        const qint64 pageSize = db.Execute(u"PRAGMA page_size"_s).Value(0).toLongLong();
        if (pageSize > 0 && pages * pageSize > fileSize)
            return u"pages are cut off: the file holds %1 of its %2 pages"_s
                    .arg(fileSize / pageSize)
                    .arg(pages);
    }
    try {
        // The root and the first leaf of every table: a few pages each, however large the file.
        ado::Recordset tables = db.Execute(
                u"SELECT name FROM sqlite_schema WHERE type='table' AND rootpage > 0"_s);
        QStringList names;
        for (; !tables.IsEOF(); tables.MoveNext())
            names.append(tables.Value(0).toString());
        for (const QString &name : std::as_const(names)) {
            QString identifier = name;
            // Doubled quotes keep a name such as a"b one identifier within the statement.
            identifier.replace(u'"', u"\"\""_s);
            // NOT INDEXED makes SQLite read the table itself; otherwise it could answer from an
            // index and leave the table's pages untouched.
            db.Execute(u"SELECT 1 FROM \"%1\" NOT INDEXED LIMIT 1"_s.arg(identifier));
        }
        return fullCheck ? QuickCheck(db) : QString();
    } catch (const ado::DatabaseError &e) {
        // Other errors say nothing about damage and are thrown on.
        if (e.Kind == ado::ErrorKind::Damaged)
            return e.Description;
        throw;
    }
}

QString QuickCheck(ado::Connection &db)
{
    const ado::Recordset rs = db.Execute(u"PRAGMA quick_check(1)"_s);
    const QString finding = rs.IsEOF() ? QString() : rs.Value(0).toString();
    return finding.compare(u"ok"_s, Qt::CaseInsensitive) == 0 ? QString() : finding;
}

QString ElementFault(ado::Connection &db)
{
    ado::Command root(db, u"SELECT COUNT(*) FROM Memos WHERE ID=?"_s);
    root.Parameters(root.Append(ado::adVarWChar, 38)).Value = MemoSchema::RootID;
    if (root.Execute().Value(0).toInt() == 0)
        return u"the root element of the memo database is missing"_s;
    // Matches only when Parent names an existing element. The root's id sorts before the recycle
    // bin's, so the root is the one reported when both are misfiled.
    ado::Command filed(
            db,
            u"SELECT ID, Parent FROM Memos WHERE ID IN (?, ?) AND Parent IN (SELECT ID FROM Memos) "
            u"ORDER BY ID LIMIT 1"_s);
    filed.Parameters(filed.Append(ado::adVarWChar, 38)).Value = MemoSchema::RootID;
    filed.Parameters(filed.Append(ado::adVarWChar, 38)).Value = MemoSchema::TrashID;
    const ado::Recordset rs = filed.Execute();
    if (rs.IsEOF())
        return {};
    const QString element = rs.Value(0).toString() == MemoSchema::RootID ? u"the root element"_s
                                                                         : u"the recycle bin"_s;
    return u"%1 is filed inside the element %2, so the folders form a loop"_s
            .arg(element, rs.Value(1).toString());
}

QString IdsDifferingInCase(ado::Connection &db)
{
    // Ids ending in "a}" and "A}" fall into one group of two, from which MIN and MAX supply the
    // names for the message.
    const ado::Recordset twins = db.Execute(
            u"SELECT MIN(ID), MAX(ID) FROM Memos GROUP BY UPPER(ID) HAVING COUNT(*) > 1 LIMIT 1"_s);
    if (twins.IsEOF())
        return {};
    return u"the element ids %1 and %2 differ only in letter case"_s.arg(
            twins.Value(0).toString(), twins.Value(1).toString());
}

} // namespace qx::MemoFileInspection
