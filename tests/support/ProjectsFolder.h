// A folder "Projekte" of ten elements of every kind below the root of a memo database, made
// and changed by three users (one of whom has no user row), for the tests of the list view.
#pragma once

#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <QDateTime>
#include <QHash>
#include <QList>

#include <algorithm>

namespace qx::test::ProjectsFolder {

struct Element
{
    QString title;
    int type;
    int pos;
    QDateTime created; // invalid: NULL
    QString creator;   // a user id
    QDateTime modified;
    QString editor;
};

inline const QString Anna = QStringLiteral("{A0000000-0000-4000-8000-00000000000A}");
inline const QString Bert = QStringLiteral("{B0000000-0000-4000-8000-00000000000B}");
inline const QString Gone = QStringLiteral("{C0000000-0000-4000-8000-00000000000C}");

inline QDateTime at(int month, int day, int hour)
{
    return QDateTime(QDate(2021, month, day), QTime(hour, 0));
}

// In position order.
inline QList<Element> elements()
{
    return {
            {QStringLiteral("Briefe"), 2, 1, at(3, 2, 9), Anna, at(3, 5, 9), Bert},
            {QStringLiteral("<Bold>Angebot</Bold> &amp; Co"), 10, 2, at(3, 12, 8), Bert,
             at(3, 12, 8), Bert},
            {QStringLiteral("Kosten"), 15, 3, at(3, 2, 18), Anna, at(4, 1, 7), Anna},
            {QStringLiteral("Handbuch.pdf"), 18, 4, at(2, 27, 11), Anna, at(2, 27, 11), Anna},
            {QStringLiteral("Skript"), 21, 5, at(3, 12, 10), Gone, at(3, 13, 10), Gone},
            {QStringLiteral("Notiz Ä"), 10, 6, {}, Bert, {}, Bert},
            {QStringLiteral("Archiv"), 2, 7, at(1, 5, 12), Bert, at(1, 5, 12), Bert},
            {QStringLiteral("Brief an O'Neil"), 10, 8, at(3, 12, 9), Anna, at(4, 1, 9), Bert},
            {QStringLiteral("Budget"), 15, 9, at(1, 5, 8), Bert, at(1, 6, 8), Anna},
            {QStringLiteral("Zuletzt"), 10, 10, at(4, 1, 6), Anna, at(4, 2, 6), Anna},
    };
}

// The user rows of Anna and Bert; Gone has none.
inline void addUsers(platform::ado::Connection &db)
{
    for (const auto &[id, name] : {std::pair{Anna, QStringLiteral("Anna Müller")},
                                   std::pair{Bert, QStringLiteral("Bert O'Neil")}}) {
        platform::ado::Command cmd(db,
                                   QStringLiteral(
                                           "INSERT INTO Benutzer (ID, WinUsr, Fullname) VALUES (?, ?, ?)"));
        for (const QString &value : {id, name, name})
            cmd.Parameters(cmd.Append(platform::ado::adVarChar, 255)).Value = value;
        cmd.Execute();
    }
}

inline void insert(platform::ado::Connection &db,
                   const QString &table,
                   const QString &id,
                   const QString &parent,
                   const Element &e)
{
    platform::ado::Command cmd(db,
                               QStringLiteral("INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,FirstEdit,"
                                              "FirstUsr,LastEdit,LastUsr) VALUES(?,?,?,?,?,?,?,?,?)")
                                       .arg(table));
    const auto when = [](const QDateTime &t) { return t.isValid() ? QVariant(t) : QVariant(); };
    cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
    cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = parent;
    cmd.Parameters(cmd.Append(platform::ado::adSmallInt)).Value = e.pos;
    cmd.Parameters(cmd.Append(platform::ado::adTinyInt)).Value = e.type;
    cmd.Parameters(cmd.Append(platform::ado::adVarChar, 255)).Value = e.title;
    cmd.Parameters(cmd.Append(platform::ado::adDate)).Value = when(e.created);
    cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = e.creator;
    cmd.Parameters(cmd.Append(platform::ado::adDate)).Value = when(e.modified);
    cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = e.editor;
    cmd.Execute();
}

// The folder at position 1 of the root with its ten elements, inserted in reverse so that only
// their positions order them; returns its id. ids gets each element's id by its title.
inline QString add(platform::ado::Connection &db,
                   const QString &table,
                   QHash<QString, QString> *ids = nullptr)
{
    const QString folder = MemoSchema::NewGuid();
    insert(db,
           table,
           folder,
           MemoSchema::RootID,
           {QStringLiteral("Projekte"), 2, 1, at(1, 1, 8), Anna, at(1, 1, 8), Anna});
    QList<Element> all = elements();
    std::reverse(all.begin(), all.end());
    for (const Element &e : all) {
        const QString id = MemoSchema::NewGuid();
        insert(db, table, id, folder, e);
        if (ids)
            ids->insert(e.title, id);
    }
    return folder;
}

} // namespace qx::test::ProjectsFolder
