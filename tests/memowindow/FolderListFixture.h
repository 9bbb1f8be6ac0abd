// A memo database with a folder "Projekte" of ten elements of every kind, made and changed by
// three users (one of whom has no user row any more), for the tests of the list view.
#pragma once

#include "MemoSessionFixture.h"

#include <database/MemoSchema.h>

#include <QDateTime>

namespace qx::test {

class FolderListFixture : public MemoSessionTest
{
protected:
    struct Element
    {
        QString title;
        int type;
        int pos;
        QDateTime created;  // invalid: NULL
        QString creator;    // a user id
        QDateTime modified;
        QString editor;
    };

    static inline const QString Anna = QStringLiteral("{A0000000-0000-4000-8000-00000000000A}");
    static inline const QString Bert = QStringLiteral("{B0000000-0000-4000-8000-00000000000B}");
    static inline const QString Gone = QStringLiteral("{C0000000-0000-4000-8000-00000000000C}");

    static QDateTime at(int month, int day, int hour)
    {
        return QDateTime(QDate(2021, month, day), QTime(hour, 0));
    }

    // In position order; inserted in another order so that only Pos orders them.
    static QList<Element> elements()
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

    void SetUp() override
    {
        MemoSessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const auto &[id, name] : {std::pair{Anna, QStringLiteral("Anna Müller")},
                                       std::pair{Bert, QStringLiteral("Bert O'Neil")}})
            run(QStringLiteral("INSERT INTO Benutzer (ID, WinUsr, Fullname) VALUES (?, ?, ?)"),
                {id, name, name});
    }

    // The folder with its ten elements; returns its id. ids gets each element's id by title.
    QString addProjects(QHash<QString, QString> *ids = nullptr)
    {
        const QString folder = MemoSchema::NewGuid();
        insert(folder, MemoSchema::RootID, {QStringLiteral("Projekte"), 2, 1, at(1, 1, 8), Anna,
                                            at(1, 1, 8), Anna});
        QList<Element> all = elements();
        std::reverse(all.begin(), all.end());
        for (const Element &e : all) {
            const QString id = MemoSchema::NewGuid();
            insert(id, folder, e);
            if (ids)
                ids->insert(e.title, id);
        }
        return folder;
    }

    void insert(const QString &id, const QString &parent, const Element &e)
    {
        platform::ado::Command cmd(
                conn(),
                QStringLiteral("INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,FirstEdit,FirstUsr,"
                               "LastEdit,LastUsr) VALUES(?,?,?,?,?,?,?,?,?)")
                        .arg(table()));
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = parent;
        cmd.Parameters(cmd.Append(platform::ado::adSmallInt)).Value = e.pos;
        cmd.Parameters(cmd.Append(platform::ado::adTinyInt)).Value = e.type;
        cmd.Parameters(cmd.Append(platform::ado::adVarChar, 255)).Value = e.title;
        cmd.Parameters(cmd.Append(platform::ado::adDate)).Value = e.created.isValid()
                                                                          ? QVariant(e.created)
                                                                          : QVariant();
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = e.creator;
        cmd.Parameters(cmd.Append(platform::ado::adDate)).Value = e.modified.isValid()
                                                                          ? QVariant(e.modified)
                                                                          : QVariant();
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = e.editor;
        cmd.Execute();
    }

    // The name a row of a gone user shows.
    QString goneName() const { return isSQL() ? QStringLiteral("<Unknown>") : QString(); }
};

} // namespace qx::test
