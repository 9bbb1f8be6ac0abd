// Changes to a memo file's table that SQLite's ALTER TABLE cannot make (a column's default, a
// foreign key): the table is made again from its own definition with the changes applied, its
// rows copied and its indexes restored. Names of columns, keys and indexes stay as they were.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace qx::platform::ado {
class Connection;
}

namespace qx {

class SqliteTableRebuild final
{
public:
    SqliteTableRebuild(platform::ado::Connection &conn, const QString &table);

    // expression is an SQL default ("0", "(datetime('now', 'localtime'))"); empty removes it.
    SqliteTableRebuild &setDefault(const QString &column, const QString &expression);
    // A foreign key with cascading delete; a table-level key of the same name is replaced.
    SqliteTableRebuild &setForeignKey(const QString &name, const QString &column, const QString &relatedTable,
                                      const QString &relatedColumn);

    // Runs inside the caller's transaction with foreign keys switched off (dropping a parent
    // table would otherwise delete its children's rows). Raises a ComError on failure.
    void run();

    // The table definition with the changes applied, for a given CREATE TABLE text.
    QString rebuiltDefinition(const QString &createTable, const QString &newName) const;

private:
    struct ForeignKey
    {
        QString name, column, relatedTable, relatedColumn;
    };

    platform::ado::Connection &m_conn;
    QString m_table;
    QMap<QString, QString> m_defaults;   // upper-case column name -> expression
    QList<ForeignKey> m_foreignKeys;
};

} // namespace qx
