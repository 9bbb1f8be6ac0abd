// Builds the example database that the first run copies into the user's data folder: a copy of
// the template with a few folders and text memos, written through the memo storage so that
// their content is in the real stored format.
//   MakeExampleDatabase <template mem.tpl> <output ExampleDatabase.qxr>
#include "GeneratorStart.h"

#include <database/MemoSchema.h>
#include <memosession/MemoCommands.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoStorage.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QFile>
#include <QTextCursor>
#include <QTextTable>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using qx::platform::TextControl;
namespace ado = qx::platform::ado;

// The author of the example elements; no login matches a row without a login name.
const QString Author = u"{E7A4B1E0-0000-4000-8000-000000000001}"_s;

// One row of the example tree: parent holds the id of a folder in the list or of the root. An
// empty write marks a row without content of its own, which fill() inserts but skips when it saves
// the contents.
struct Example
{
    QString id;
    QString parent;
    int type;
    QString title;
    std::function<void(TextControl &)> write; // text memos only
};

// Appends at the end, wherever the caret was before. Bold is set on every call, off included, so
// the text after a heading does not depend on what the heading left behind.
void paragraph(TextControl &t, const QString &text, bool bold = false)
{
    t.setSelStart(t.textLength());
    t.setFontBold(bold);
    t.setSelText(text + u'\n');
}

void writeWelcome(TextControl &t)
{
    paragraph(t, u"Welcome to Quillbox"_s, true);
    paragraph(t,
              u"Quillbox keeps your notes as memos in a tree of folders. Click a memo in the tree "
              u"to open it; your changes are saved when you leave it."_s);
    paragraph(t, u"Memos can hold formatted text, tables and pictures:"_s);
    t.setSelStart(t.textLength());
    t.tableInsert(2, 2);
    // The lookup relies on the insert leaving the control's cursor inside the new table:
    // currentTable() gives null for a cursor outside one.
    QTextTable *table = t.textCursor().currentTable();
    const QString cells[2][2] = {{u"Kind"_s, u"What it holds"_s},
                                 {u"Text memo"_s, u"Formatted text"_s}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column)
            table->cellAt(row, column).firstCursorPosition().insertText(cells[row][column]);
    }
}

void writeShopping(TextControl &t)
{
    paragraph(t, u"Shopping list"_s, true);
    for (const QString &item : {u"Äpfel"_s, u"Brötchen"_s, u"Crème fraîche"_s})
        paragraph(t, u"– "_s + item);
}

void writeIdeas(TextControl &t)
{
    paragraph(t, u"Ideas"_s, true);
    paragraph(t, u"Use folders for projects, and drag memos between them to sort your notes."_s);
}

void run(ado::Connection &db, const QString &sql, const QVariantList &values)
{
    ado::ExecuteWith(db, sql, values);
}

// Works in two passes: the rows of all examples first, in one transaction, then the contents
// through Save() with the session prepared here. Errors are not caught here; a ComError goes up to
// main(), which deletes the unfinished file.
void fill(const QString &path)
{
    auto db = std::make_unique<ado::Connection>();
    ado::ConnectionOptions options;
    options.dataSource = path;
    db->Open(options);

    qx::MemoSession session;
    session.DB = db.get();
    session.MemoTable = qx::MemoSchema::FamilyBaseName(0);
    session.UserID = Author;
    qx::PrepareMemoCommands(session, {});

    const QString root = qx::MemoSchema::RootID;
    const QString notes = u"{E7A4B1E0-0000-4000-8000-000000000010}"_s;
    const QString privat = u"{E7A4B1E0-0000-4000-8000-000000000011}"_s;
    // Each folder stands before the memos inside it, so a parent row is inserted before its
    // children. The ids are constants, so a memo can name its folder and repeated builds give the
    // same ids.
    const Example examples[] = {
            {u"{E7A4B1E0-0000-4000-8000-000000000020}"_s,
             root,
             qx::MemoContent::TextMemo,
             u"Welcome"_s,
             writeWelcome},
            {notes, root, qx::MemoContent::FolderType, u"Notes"_s, {}},
            {u"{E7A4B1E0-0000-4000-8000-000000000021}"_s,
             notes,
             qx::MemoContent::TextMemo,
             u"Ideas"_s,
             writeIdeas},
            {privat, root, qx::MemoContent::FolderType, u"Private"_s, {}},
            {u"{E7A4B1E0-0000-4000-8000-000000000022}"_s,
             privat,
             qx::MemoContent::TextMemo,
             u"Shopping list"_s,
             writeShopping},
    };

    db->BeginTrans();
    run(*db, u"INSERT INTO Benutzer (ID, Fullname) VALUES (?, ?)"_s, {Author, u"Quillbox"_s});
    // One counter runs through the whole list, not one per folder: Welcome gets 1, Notes 2, Ideas
    // 3, Private 4 and Shopping list 5. Siblings still follow the list's order, as the root's
    // children show with 1, 2 and 4.
    int pos = 0;
    for (const Example &e : examples) {
        run(*db,
            u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel, FirstUsr, LastUsr) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {e.id, e.parent, ++pos, e.type, e.title, Author, Author});
    }
    db->CommitTrans();

    for (const Example &e : examples) {
        if (!e.write)
            continue;
        // A new control for each memo, so no text or formatting of the previous one gets into it.
        TextControl editor;
        e.write(editor);
        qx::MemoStorage::SaveRequest request;
        request.ElementId = e.id;
        request.ParentId = e.parent;
        request.ErzwingeInsert = true; // the rows are new; their stamps are the ones just made
        request.Now = QDateTime::currentDateTime();
        // The stored bytes and the plain text are taken from the same editor, so both describe the
        // same content.
        request.Rows = qx::MemoStorage::ContentRows{editor.saveToMemory(
                                                            TextControl::FormatStorageAnsi),
                                                    qx::MemoContent::TextMemoPlainText(editor),
                                                    true};
        qx::MemoStorage::Save(session, request);
    }
    session.Commands.release();
    // Comes after CommitTrans() because VACUUM cannot run inside a transaction.
    db->Execute(u"VACUUM"_s);
    db->Close();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which chooses its platform plugin while it is constructed.
    UseOffscreenUnlessNamed();
    QApplication app(argc, argv);
    const QStringList args = GeneratorArguments(3, "MakeExampleDatabase <template> <output>");
    if (args.isEmpty())
        return 2;
    // Made beside the output and moved in place: a failed run never leaves half a database.
    const QString output = args.at(2);
    const QString partial = output + u".tmp"_s;
    // QFile::copy() does not overwrite, so a file left by an interrupted run would make the copy
    // below fail.
    QFile::remove(partial);
    if (!QFile::copy(args.at(1), partial)) {
        std::fprintf(stderr, "cannot copy the template %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // QFile::copy() takes over the template's permissions; from a read-only template the copy
    // could not be written by fill().
    QFile::setPermissions(partial,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                  | QFile::ReadOther);
    try {
        fill(partial);
    } catch (const qx::platform::ComError &error) {
        std::fprintf(stderr, "example database: %s\n", qPrintable(error.Description));
        QFile::remove(partial);
        return 1;
    }
    // QFile::rename() does not replace an existing file, so the old output has to go first. This
    // point is reached only after fill() succeeded; a failure there leaves the old output as it
    // was.
    QFile::remove(output);
    return QFile::rename(partial, output) ? 0 : 1;
}
