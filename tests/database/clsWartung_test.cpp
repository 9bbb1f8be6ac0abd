// The upgrade of older memo files: the schema it leaves is the template's, data move where the
// later builds keep them, and a failure leaves the file as it was.
#include "OldMemoFile.h"
#include "ScriptedMessages.h"

#include <database/MemoSchema.h>
#include <database/clsWartung.h>
#include <platform/ado/Command.h>

#include <support/QtGtest.h>

#include <QStringList>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::clsWartung;
using qx::test::OldMemoFile;
using qx::test::ScriptedMessages;

namespace {

// Turns each row into one line, its fields joined by a blank, and sorts the lines, so comparisons
// do not depend on the order in which SQLite returns rows. An empty value still leaves its blank:
// an ID beside an empty colour reads as the ID followed by one blank.
QStringList rows(ado::Connection &conn, const QString &sql)
{
    QStringList out;
    for (ado::Recordset rs = conn.Execute(sql); !rs.IsEOF(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.FieldCount(); ++i)
            fields.append(rs.Fields(i).Value.toString());
        out.append(fields.join(u' '));
    }
    out.sort();
    return out;
}

// Tables with their columns (type, not null, default, key), foreign keys and own indexes,
// independent of column order.
QStringList schemaOf(ado::Connection &conn)
{
    // Everything arrives sorted from rows(), so two files with the same schema give identical
    // lists however their tables were built. Only entries of type 'table' are read; a view does
    // not show up in the result.
    QStringList out;
    for (const QString &table : rows(conn, u"SELECT name FROM sqlite_master WHERE type='table' "
                                           u"AND name NOT LIKE 'sqlite_%'"_s)) {
        out.append(u"table "_s + table);
        for (const QString &column : rows(conn, u"SELECT name, type, \"notnull\", dflt_value, pk "
                                                u"FROM pragma_table_info('%1')"_s.arg(table)))
            out.append(table + u" column "_s + column);
        for (const QString &key : rows(conn, u"SELECT \"from\", \"table\", \"to\", on_delete "
                                             u"FROM pragma_foreign_key_list('%1')"_s.arg(table)))
            out.append(table + u" key "_s + key);
        // origin='c' keeps the indexes made by CREATE INDEX; the automatic ones behind UNIQUE and
        // PRIMARY KEY constraints stay out.
        for (const QString &index : rows(conn, u"SELECT name, \"unique\" FROM pragma_index_list('%1') "
                                               u"WHERE origin='c'"_s.arg(table)))
            out.append(table + u" index "_s + index);
    }
    return out;
}

int buildOf(ado::Connection &conn)
{
    return conn.Execute(u"SELECT Build FROM Konfig"_s).Fields(0).Value.toInt();
}

bool hasColumn(ado::Connection &conn, const QString &table, const QString &column)
{
    return !rows(conn, u"SELECT name FROM pragma_table_info('%1') WHERE name='%2'"_s.arg(table, column)).isEmpty();
}

// A file created at build 203 serves as the template, and the older builds are upgraded one by one
// and compared with it line by line.
TEST(clsWartung, UpgradedFileHasTheTemplateSchema)
{
    OldMemoFile current(203);
    // The connection is a temporary that closes at the end of this statement; the list holds
    // copies of the strings and outlives it.
    const QStringList expected = schemaOf(*current.open());
    for (int build : {199, 200, 201}) {
        SCOPED_TRACE(build);
        OldMemoFile file(build);
        auto conn = file.open();
        // The old schema has to differ first, otherwise the comparison after the upgrade would
        // also pass if Init changed nothing.
        ASSERT_NE(schemaOf(*conn), expected);
        EXPECT_TRUE(clsWartung().Init(*conn, build));
        EXPECT_EQ(buildOf(*conn), 203);
        EXPECT_EQ(schemaOf(*conn), expected);
        // SQLite keeps foreign key enforcement per connection, so the upgrade must hand this same
        // connection back with it switched on, or later cascades would silently not run.
        EXPECT_EQ(conn->Execute(u"PRAGMA foreign_keys"_s).Fields(0).Value.toInt(), 1);
    }
}

TEST(clsWartung, Build199DataMoveToTheirNewPlaces)
{
    OldMemoFile file(199);
    auto conn = file.open();
    const QString user = u"{5E5E5E5E-0000-4000-8000-00000000AAAA}"_s;
    const QString white = u"{5E5E5E5E-0000-4000-8000-000000000001}"_s;
    const QString red = u"{5E5E5E5E-0000-4000-8000-000000000002}"_s;
    conn->Execute(u"INSERT INTO Benutzer (ID, WinUsr, ErwSuche) VALUES ('%1', 'jörg', 1)"_s.arg(user));
    // One element has the colour 16777215 (0xFFFFFF) and one has 255, because the upgrade treats
    // the two differently.
    conn->Execute(u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel, Clr, LastEdit, LastUsr) VALUES "
                  u"('%1', '%3', 1, 10, 'Müller''s Notiz', 16777215, '2024-02-29 13:14:15', '%4'), "
                  u"('%2', '%3', 2, 10, 'Rot', 255, '2023-01-02 03:04:05', '%4')"_s
                          .arg(white, red, qx::MemoSchema::RootID, user));
    // The second text belongs to no element. It must be left behind when the plain text moves,
    // since Memos_Raw is tied to Memos by a key.
    conn->Execute(u"INSERT INTO Memos_Texte (MemoID, RTF, Raw) VALUES ('%1', x'00', 'Straße und Fluß'), "
                  u"('{5E5E5E5E-0000-4000-8000-0000000000FF}', x'00', 'verwaist')"_s.arg(white));

    // The checks below read tables and columns that the upgrade creates, so there is no point in
    // going on if it failed.
    ASSERT_TRUE(clsWartung().Init(*conn, 199));

    EXPECT_EQ(rows(*conn, u"SELECT MemoID, Raw FROM Memos_Raw"_s), QStringList{white + u" Straße und Fluß"_s});
    EXPECT_FALSE(hasColumn(*conn, u"Memos_Texte"_s, u"Raw"_s));
    EXPECT_FALSE(hasColumn(*conn, u"Benutzer"_s, u"ErwSuche"_s));
    // IS NOT treats two NULLs as equal and NULL against a value as different; with <> a row
    // missing just one of its stamps would slip through.
    EXPECT_EQ(rows(*conn, u"SELECT ID FROM Memos WHERE FirstEdit IS NOT LastEdit OR FirstUsr IS NOT LastUsr"_s),
              QStringList());
    // 16777215 has been emptied, which leaves the ID with its trailing blank, while 255 is kept.
    EXPECT_EQ(rows(*conn, u"SELECT ID, Clr FROM Memos WHERE ID IN ('%1', '%2')"_s.arg(white, red)),
              (QStringList{white + u" "_s, red + u" 255"_s}));
    EXPECT_EQ(rows(*conn, u"SELECT Titel FROM Memos WHERE ID='%1'"_s.arg(qx::MemoSchema::TrashID)),
              QStringList{u"BIN"_s});
    // The single blank in the expected line separates the two columns; the bars belong to the
    // values.
    EXPECT_EQ(rows(*conn, u"SELECT PageSizeGrd, PageSizeCode FROM Benutzer"_s),
              QStringList{u"1418|1134|1134|1418|1|0|0|0 1000|1000|1000|1000|0|0|0"_s});

    // The new keys cascade: the element's plain text and expiry go with it, a user's expiries
    // go with the user.
    conn->Execute(u"INSERT INTO Memos_Verfall (MemoID, UserID, Verfall, Aktion) VALUES ('%1', '%2', 46000, 0)"_s
                          .arg(white, user));
    conn->Execute(u"DELETE FROM Memos WHERE ID='%1'"_s.arg(white));
    EXPECT_EQ(rows(*conn, u"SELECT MemoID FROM Memos_Raw UNION ALL SELECT MemoID FROM Memos_Verfall"_s), QStringList());
    // White and its rows are gone by now, so the user's cascade is tried with an expiry on the red
    // element.
    conn->Execute(u"INSERT INTO Memos_Verfall (MemoID, UserID, Verfall, Aktion) VALUES ('%1', '%2', 46000, 0)"_s
                          .arg(red, user));
    conn->Execute(u"DELETE FROM Benutzer WHERE ID='%1'"_s.arg(user));
    EXPECT_EQ(rows(*conn, u"SELECT MemoID FROM Memos_Verfall"_s), QStringList());
    // The rebuilt element table still fills its stamps itself.
    conn->Execute(u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES ('%1', '%2', 3, 2, 'Neu')"_s
                          .arg(u"{5E5E5E5E-0000-4000-8000-000000000003}"_s, qx::MemoSchema::RootID));
    EXPECT_EQ(rows(*conn, u"SELECT COUNT(*) FROM Memos WHERE Titel='Neu' AND FirstEdit IS NOT NULL "
                          u"AND LastEdit IS NOT NULL"_s),
              QStringList{u"1"_s});
}

// Each case prepares the file so that a different part of the upgrade fails, then checks that Init
// reports it and that build, tables and connection state are as before.
TEST(clsWartung, FailedStepLeavesTheFileUnchanged)
{
    struct Case
    {
        const char *name;
        QString sabotage;
        // The titles of the message boxes in the order they appear; a failing relation reports
        // itself first and the failed update second.
        QStringList titles;
    };
    const Case cases[] = {
            // A view that needs the column the upgrade drops.
            {"statement", u"CREATE VIEW Suche AS SELECT ErwSuche FROM Benutzer"_s,
             {u"The update 2.0 was not successful."_s}},
            // The name the relation's table rebuild works under is taken.
            {"relation", u"CREATE TABLE qx_rebuild_Memos_Raw (x)"_s,
             {u"Error while creating relations."_s, u"The update 2.0 was not successful."_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OldMemoFile file(199);
        auto conn = file.open();
        conn->Execute(c.sabotage);
        // Taken after the sabotage, so the extra table of the second case counts as part of the
        // unchanged file.
        const QStringList before = schemaOf(*conn);
        ScriptedMessages messages;
        // One OK is queued for each expected box before Init runs, because Init shows the boxes
        // while it works.
        for (int i = 0; i < c.titles.size(); ++i)
            messages.answer(1);

        EXPECT_FALSE(clsWartung().Init(*conn, 199));

        EXPECT_EQ(messages.titles(), c.titles);
        EXPECT_EQ(buildOf(*conn), 199);
        EXPECT_EQ(schemaOf(*conn), before);
        // Level 0 means that no transaction was left open; later statements on this connection
        // would otherwise join the failed one.
        EXPECT_EQ(conn->transactionLevel(), 0);
        EXPECT_EQ(conn->Execute(u"PRAGMA foreign_keys"_s).Fields(0).Value.toInt(), 1);
    }
}

} // namespace
