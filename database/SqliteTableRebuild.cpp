/*
 * Rewrites a table's stored CREATE TABLE text and moves the rows into a table made from the
 * result. The setters only collect changes; rebuiltDefinition() applies them by cutting the text
 * into list items and the items into tokens, and run() carries out the SQL. The scanning functions
 * step over quoted texts and parenthesised groups as units, so that commas and keywords inside
 * them are not taken for structure.
 */
#include "SqliteTableRebuild.h"

#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;

namespace {

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// The index just past a quoted text or bracketed name starting at i.
qsizetype skipQuoted(const QString &s, qsizetype i)
{
    const QChar open = s.at(i);
    const QChar close = open == u'[' ? QChar(u']') : open;
    for (++i; i < s.size(); ++i) {
        if (s.at(i) != close)
            continue;
        // Brackets have no doubled closer, the other quotes do: in 'it''s' the pair at 3 and 4 is
        // skipped and the result is 7.
        if (close != u']' && i + 1 < s.size() && s.at(i + 1) == close) {
            ++i;   // doubled quote inside the text
            continue;
        }
        return i + 1;
    }
    // Without a closing quote, the rest of the text counts as quoted.
    return i;
}

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'`' || c == u'[';
}

// The index just past the parenthesised group starting at i.
qsizetype skipGroup(const QString &s, qsizetype i)
{
    // The character at i is the opening parenthesis, so depth is 1 after the first step and the
    // group ends where it returns to 0. An unclosed group runs to the end of the text.
    int depth = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (isQuote(c)) {
            i = skipQuoted(s, i);
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return i + 1;
        ++i;
    }
    return i;
}

// Words, quoted texts, parenthesised groups and single characters.
QStringList tokens(const QString &s)
{
    // Num REAL DEFAULT -1.5 gives Num, REAL, DEFAULT, - and 1.5. Quotes stay on their tokens, so
    // that a quoted name can be told from a keyword.
    QStringList out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        qsizetype end = i + 1;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (isQuote(c))
            end = skipQuoted(s, i);
        else if (c == u'(')
            end = skipGroup(s, i);
        else if (c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$') {
            while (end < s.size() && (s.at(end).isLetterOrNumber() || s.at(end) == u'_' || s.at(end) == u'.'
                                      || s.at(end) == u'$'))
                ++end;
        }
        out.append(s.mid(i, end - i));
        i = end;
    }
    return out;
}

// The items of a definition list, split at the commas outside groups and quotes.
QStringList topLevelItems(const QString &body)
{
    QStringList items;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < body.size()) {
        const QChar c = body.at(i);
        if (isQuote(c)) {
            i = skipQuoted(body, i);
        } else if (c == u'(') {
            i = skipGroup(body, i);
        } else {
            if (c == u',') {
                items.append(body.mid(start, i - start).trimmed());
                start = i + 1;
            }
            ++i;
        }
    }
    // The part after the last comma. An empty body gives one empty item, which rebuiltDefinition()
    // skips.
    items.append(body.mid(start).trimmed());
    return items;
}

QString unquotedName(const QString &token)
{
    if (token.isEmpty() || !isQuote(token.at(0)))
        return token;
    return token.mid(1, token.size() - 2);
}

bool isTableConstraint(const QString &firstWord)
{
    // Tokens arrive with their quotes, so a column named "Check" in quotes is not mistaken for a
    // constraint.
    static const QStringList words{u"CONSTRAINT"_s, u"PRIMARY"_s, u"FOREIGN"_s, u"UNIQUE"_s, u"CHECK"_s};
    return words.contains(firstWord.toUpper());
}

QString withDefault(const QStringList &columnTokens, const QString &expression)
{
    // The old DEFAULT is dropped with its value and the new one goes last: Num INTEGER DEFAULT -1
    // NOT NULL with expression 0 becomes Num INTEGER NOT NULL DEFAULT 0. A value in parentheses is
    // a single token.
    QStringList kept;
    for (qsizetype i = 0; i < columnTokens.size(); ++i) {
        if (columnTokens.at(i).compare(u"DEFAULT"_s, Qt::CaseInsensitive) != 0) {
            kept.append(columnTokens.at(i));
            continue;
        }
        ++i;   // the value; a signed number has its sign as a token of its own
        if (i < columnTokens.size() && (columnTokens.at(i) == u"-"_s || columnTokens.at(i) == u"+"_s))
            ++i;
    }
    if (!expression.isEmpty())
        kept << u"DEFAULT"_s << expression;
    return kept.join(u' ');
}

} // namespace

SqliteTableRebuild::SqliteTableRebuild(ado::Connection &conn, const QString &table)
    : m_conn(conn)
    , m_table(table)
{}

SqliteTableRebuild &SqliteTableRebuild::setDefault(const QString &column, const QString &expression)
{
    // The upper-case key makes the match ignore case; a second call for the same column replaces
    // the first.
    m_defaults.insert(column.toUpper(), expression);
    return *this;
}

SqliteTableRebuild &SqliteTableRebuild::setForeignKey(const QString &name, const QString &column,
                                                      const QString &relatedTable, const QString &relatedColumn)
{
    m_foreignKeys.append({name, column, relatedTable, relatedColumn});
    return *this;
}

QString SqliteTableRebuild::rebuiltDefinition(const QString &createTable, const QString &newName) const
{
    // The outermost parentheses enclose the definition list. If either is missing, its index is -1
    // and the check below raises the error.
    const qsizetype open = createTable.indexOf(u'(');
    const qsizetype close = createTable.lastIndexOf(u')');
    if (open < 0 || close < open)
        throw platform::ComError(ado::DB_E_NOTABLE, u"The definition of table '%1' cannot be read."_s.arg(m_table),
                                 u"SqliteTableRebuild"_s);
    QStringList items;
    for (const QString &item : topLevelItems(createTable.mid(open + 1, close - open - 1))) {
        const QStringList t = tokens(item);
        if (t.isEmpty())
            continue;
        if (isTableConstraint(t.first())) {
            // Only a constraint that carries a name can be replaced; an unnamed FOREIGN KEY clause
            // stays in the list.
            const bool replaced = t.size() > 1 && t.first().compare(u"CONSTRAINT"_s, Qt::CaseInsensitive) == 0
                                  && std::any_of(m_foreignKeys.begin(), m_foreignKeys.end(), [&](const ForeignKey &k) {
                                         return unquotedName(t.at(1)).compare(k.name, Qt::CaseInsensitive) == 0;
                                     });
            if (!replaced)
                items.append(item);
            continue;
        }
        // An empty expression still counts as a change here: withDefault() then leaves the column
        // without a default.
        const auto d = m_defaults.constFind(unquotedName(t.first()).toUpper());
        items.append(d == m_defaults.constEnd() ? item : withDefault(t, d.value()));
    }
    // The new keys go last because SQLite accepts table constraints only after the column
    // definitions.
    for (const ForeignKey &k : m_foreignKeys) {
        items.append(u"CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4) ON DELETE CASCADE"_s.arg(
                quoted(k.name), quoted(k.column), quoted(k.relatedTable), quoted(k.relatedColumn)));
    }
    return u"CREATE TABLE "_s + quoted(newName) + u" ("_s + items.join(u", "_s) + u')';
}

void SqliteTableRebuild::run()
{
    ado::Command readTable(m_conn, u"SELECT sql FROM sqlite_master WHERE type='table' AND name=?"_s);
    readTable.Append(ado::adVarWChar, 255);
    readTable.Parameters(0).Value = m_table;
    ado::Recordset table = readTable.Execute();
    if (table.IsEOF())
        throw platform::ComError(ado::DB_E_NOTABLE, u"no such table: "_s + m_table, u"SqliteTableRebuild"_s);
    const QString temporary = u"qx_rebuild_"_s + m_table;
    const QString definition = rebuiltDefinition(table.Fields(0).Value.toString(), temporary);

    // Read before the DROP, which removes these entries together with the table. The automatic
    // indexes of UNIQUE and PRIMARY KEY have no sql text; the new CREATE TABLE makes them again.
    ado::Command readIndexes(
            m_conn, u"SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name=? AND sql IS NOT NULL"_s);
    readIndexes.Append(ado::adVarWChar, 255);
    readIndexes.Parameters(0).Value = m_table;
    QStringList restore;
    for (ado::Recordset rs = readIndexes.Execute(); !rs.IsEOF(); rs.MoveNext())
        restore.append(rs.Fields(0).Value.toString());

    m_conn.Execute(definition);
    // SELECT * pairs columns by position, so rebuiltDefinition() must keep their number and order.
    m_conn.Execute(u"INSERT INTO %1 SELECT * FROM %2"_s.arg(quoted(temporary), quoted(m_table)));
    // From here to the rename the rows exist only in the temporary table; after a failure it takes
    // the caller's rollback to bring the old table back.
    m_conn.Execute(u"DROP TABLE "_s + quoted(m_table));
    m_conn.Execute(u"ALTER TABLE %1 RENAME TO %2"_s.arg(quoted(temporary), quoted(m_table)));
    // The saved statements refer to the table by its own name, and the index names are free only
    // after the DROP, so they run last.
    for (const QString &sql : restore)
        m_conn.Execute(sql);
}

} // namespace qx
