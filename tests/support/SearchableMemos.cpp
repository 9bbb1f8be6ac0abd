/*
 * Puts memo elements straight into the database for the search tests. add writes the element's row
 * first, then its text according to the type: a text memo goes through the memo storage's own
 * save, with a session built for that one call, another non-folder kind gets a row in Memos_Raw,
 * and a folder gets no text row. The optional date goes in last, as an update of its own.
 */
#include "SearchableMemos.h"

#include <database/MemoSchema.h>
#include <memosession/MemoCommands.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoStorage.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/textcontrol/TextControl.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::test::SearchableMemos {

namespace ado = platform::ado;

namespace {

const QString Author = u"{A0000000-0000-4000-8000-00000000000A}"_s;

// Binds each value as wide text, numbers too, in list order, so the list must follow the order of
// the question marks in sql.
void run(ado::Connection &db, const QString &sql, const QList<QVariant> &values)
{
    ado::Command cmd(db, sql);
    for (const QVariant &v : values)
        cmd.Parameters(cmd.Append(ado::adVarWChar)).Value = v;
    cmd.Execute();
}

void saveText(ado::Connection &db, const QString &id, const QString &parent, const QString &text)
{
    MemoSession session;
    session.DB = &db;
    session.MemoTable = u"Memos"_s;
    session.UserID = Author;
    PrepareMemoCommands(session, {});
    platform::TextControl editor;
    editor.setText(text);
    MemoStorage::SaveRequest request;
    request.ElementId = id;
    request.ParentId = parent;
    request.ErzwingeInsert = true;
    request.Now = QDateTime::currentDateTime();
    // Both forms of the text come from the one editor, so the stored content and the plain text
    // agree.
    request.Rows = MemoStorage::ContentRows{editor.saveToMemory(
                                                    platform::TextControl::FormatStorageAnsi),
                                            MemoContent::TextMemoPlainText(editor),
                                            true};
    MemoStorage::Save(session, request);
    session.Commands.release();
}

} // namespace

QString add(ado::Connection &db, const QString &parent, int pos, const Element &e)
{
    const QString id = MemoSchema::NewGuid();
    run(db,
        u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel, FirstUsr, LastUsr) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
        {id, parent, pos, e.type, e.title, Author, Author});
    if (e.type == MemoContent::TextMemo)
        saveText(db, id, parent, e.text);
    else if (!MemoContent::IsFolderKind(e.type))
        run(db, u"INSERT INTO Memos_Raw (MemoID, Raw) VALUES (?, ?)"_s, {id, e.text});
    // An invalid date leaves the row's dates as the inserts made them; a valid one becomes both
    // first and last edit.
    if (e.created.isValid()) {
        ado::Command stamp(db, u"UPDATE Memos SET FirstEdit=?, LastEdit=? WHERE ID=?"_s);
        stamp.Parameters(stamp.Append(ado::adDate)).Value = e.created;
        stamp.Parameters(stamp.Append(ado::adDate)).Value = e.created;
        stamp.Parameters(stamp.Append(ado::adGUID)).Value = id;
        stamp.Execute();
    }
    return id;
}

} // namespace qx::test::SearchableMemos
