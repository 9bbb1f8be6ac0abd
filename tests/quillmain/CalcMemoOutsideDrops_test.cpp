// Files and text dragged from other programs onto a calculation memo in the running program:
// files become attachment links of the memo in the database, a memo database file opens that
// database, a text is pasted into the cell under the mouse and comes back out with Undo, and
// nothing is taken without the edit right.
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTreeNodes.h>

#include <support/GridDropEvents.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Each test starts its own copy of the program, makes a calculation memo and sends hand-built mime
// data to a grid cell, first as a drag over it, where that matters, and then as a drop. The action
// the grid returns is what the dragging program would get to see, so it is checked along with the
// result. That result is read from two places: the grid's sheet for pasted text and the
// Memos_Links table for attached files. Cells are given as column, then row.
enum { AnswerYes = 6, AnswerNo = 7 };

struct LinkRow
{
    QString id;
    QString path;
};

// Sorting by rowid gives the links in the order they were inserted, which lets the caller compare
// row i with the i-th dropped file. A memo without links gives an empty list.
QList<LinkRow> linkRows(test::RunningProgram &program, const QString &memoId)
{
    platform::ado::Command read(program.database(),
                                u"SELECT ID, Pfad FROM Memos_Links WHERE MemoID=? ORDER BY rowid"_s);
    read.Parameters(read.Append(platform::ado::adVarChar, 38)).Value = memoId;
    QList<LinkRow> rows;
    for (platform::ado::Recordset rs = read.Execute(); !rs.IsEOF(); rs.MoveNext())
        rows.append({rs.Value(0).toString(), rs.Value(1).toString()});
    return rows;
}

// Creates an empty file, making its parent folder first because one of the names below lies in a
// subfolder. The path is handed back so that the call can stand inside a list of files. A folder
// that can't be made shows up as the failed open.
QString touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    return path;
}

// Closing the program after a drop would ask to save the memo.
void dropChanges(test::RunningProgram &program)
{
    // The answer is queued only when a memo is open and has something to save, so none is left
    // over for a question that isn't asked.
    if (program.hasMemoWindow() && program.saveEnabled())
        program.answers().answer(AnswerNo);
}

void undo(test::RunningProgram &program)
{
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
}

} // namespace

TEST(CalcMemoOutsideDrops, DroppedFilesBecomeOneLinkRowEachWithTheirPathsKeptExactly)
{
    const struct
    {
        const char *name;
        bool relative;
    } cases[] = {{"RelativeToTheDatabaseFolder", true}, {"AsDropped", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is handed over at the start, so each case needs a program of its own; the
        // one before has ended by then.
        test::RunningProgram program({true, {{u"RelatPath"_s, c.relative ? 1 : 0}}, {}, {}});
        const QString memo = program.newCalcMemo();
        // The files lie below the database's folder, so the relative path of each is exactly its
        // entry in names, subfolder included.
        const QString folder = QFileInfo(program.databasePath()).absolutePath();
        // Umlauts, both kinds of quotes and a piece of SQL: a path pasted into the statement's
        // text instead of bound as a value would break the insert or alter the tables.
        const QStringList names = {u"Anhänge/Angebot für O'Neil's \"Büro\".pdf"_s,
                                   u"Preisliste '24.txt"_s, u"Zoë'); DELETE FROM Memos;--.odt"_s};
        QStringList files;
        for (const QString &name : names)
            files.append(touch(folder + u'/' + name));

        const auto data = test::filesData(files);
        EXPECT_EQ(test::dragOverCell(program.grid(), 2, 3, *data), Qt::CopyAction);
        EXPECT_EQ(test::dropOnCell(program.grid(), 2, 3, *data), Qt::CopyAction);

        const QList<LinkRow> rows = linkRows(program, memo);
        // The loop and the ID checks below index into rows, so a wrong count has to stop the test
        // here.
        ASSERT_EQ(rows.size(), names.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The second file is stored as "Preisliste '24.txt" in the first case and as the
            // database folder, a slash and that name in the second.
            EXPECT_EQ(rows[i].path, c.relative ? names[i] : files[i]);
            EXPECT_TRUE(MemoSchema::IsGuidText(rows[i].id)) << rows[i].id.toStdString();
        }
        EXPECT_NE(rows[0].id, rows[1].id);
        EXPECT_NE(rows[1].id, rows[2].id);
        // Attaching changes no cell of the memo.
        EXPECT_TRUE(program.grid().sheet().text(2, 3).isEmpty());
        EXPECT_FALSE(program.saveEnabled());
    }
}

TEST(CalcMemoOutsideDrops, AMemoDatabaseFileDroppedFirstOpensThatDatabase)
{
    test::RunningProgram program;
    const QString memo = program.newCalcMemo();
    QTemporaryDir other;
    // The suffix is in capitals, so the file must be recognised whatever the case of its ending.
    const QString database = other.filePath(u"Ablage für Müller.QXR"_s);
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, database));
    // QFile::copy takes over the permissions of its source; a read-only template would give a
    // database that can't be written.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    const QString letter = touch(other.filePath(u"Brief.txt"_s));

    // The database has to come first in the list. The letter behind it shows that the remaining
    // files aren't attached either.
    const auto data = test::filesData({database, letter});
    // Copy: the file manager keeps the file.
    EXPECT_EQ(test::dropOnCell(program.grid(), 2, 2, *data), Qt::CopyAction);
    // Lets anything the drop has posted to the event loop run before the open documents are
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(program.mainWindow().Documents->count(), 2);
    ASSERT_NE(Global::CurrentMemoWindow, nullptr);
    EXPECT_EQ(Global::CurrentMemoWindow->DBPfad, database);
    EXPECT_TRUE(linkRows(program, memo).isEmpty()) << "the database is opened, not attached";
}

TEST(CalcMemoOutsideDrops, ADroppedTextIsPastedIntoTheCellUnderTheMouseTheClipboardStaysAndUndoRestoresIt)
{
    test::RunningProgram program;
    program.newCalcMemo();
    // The old text gives Undo something to bring back. The click on another cell afterwards makes
    // sure that the drop follows the mouse and not the active cell.
    program.typeIntoCell(3, 4, u"alt"_s);
    program.clickCell(1, 1);
    QApplication::clipboard()->setText(u"vorher"_s);

    // The line break splits the text over two rows: the first line lands in column 3, row 4, the
    // second below it in row 5.
    const auto text = test::textData(u"Grüße\nzweite Zeile"_s);
    EXPECT_EQ(test::dragOverCell(program.grid(), 3, 4, *text), Qt::MoveAction);
    EXPECT_EQ(test::dropOnCell(program.grid(), 3, 4, *text), Qt::MoveAction);
    const platform::grid::Sheet &sheet = program.grid().sheet();
    EXPECT_EQ(sheet.text(3, 4), u"Grüße"_s);
    EXPECT_EQ(sheet.text(3, 5), u"zweite Zeile"_s);
    EXPECT_EQ(std::make_pair(program.grid().activeCol(), program.grid().activeRow()),
              std::make_pair(3, 4));
    EXPECT_EQ(QApplication::clipboard()->text(), u"vorher"_s);
    EXPECT_TRUE(program.saveEnabled());

    // A single Undo has to take back both cells the drop filled.
    undo(program);
    EXPECT_EQ(sheet.text(3, 4), u"alt"_s);
    EXPECT_TRUE(sheet.text(3, 5).isEmpty());

    // With Ctrl held the dragging program keeps its text.
    const auto copied = test::textData(u"Kopie"_s);
    EXPECT_EQ(test::dropOnCell(program.grid(), 2, 2, *copied, Qt::ControlModifier),
              Qt::CopyAction);
    EXPECT_EQ(sheet.text(2, 2), u"Kopie"_s);
    dropChanges(program);
}

TEST(CalcMemoOutsideDrops, NothingIsDroppedOnAMemoWithoutTheEditRight)
{
    test::RunningProgram program;
    const QString memo = program.newCalcMemo();
    // Deleting moves it into the recycle bin, where nothing may be edited.
    program.answers().answer(AnswerYes);
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Delete"_s);
    // The memo's node lies below the bin, which has to be open before the node can be clicked.
    program.tree().node(MemoTreeNodes::BinKey).setExpanded(true);
    QCoreApplication::processEvents();
    program.clickNode(memo);
    // Both conditions must hold first, or the refusals below would prove nothing about the missing
    // right.
    ASSERT_EQ(program.memoWindow().aktNode.DataKey, memo);
    ASSERT_FALSE(program.memoWindow().rEdit);
    const QString before = program.grid().sheet().text(2, 2);

    const QString folder = QFileInfo(program.databasePath()).absolutePath();
    const auto files = test::filesData({touch(folder + u"/Anlage.txt"_s)});
    const auto text = test::textData(u"neu"_s);
    // The loop only borrows the pointers; files and text keep owning the data until the test ends.
    for (const QMimeData *data : {files.get(), text.get()}) {
        EXPECT_EQ(test::dragOverCell(program.grid(), 2, 2, *data), Qt::IgnoreAction);
        EXPECT_EQ(test::dropOnCell(program.grid(), 2, 2, *data), Qt::IgnoreAction);
    }
    EXPECT_EQ(program.grid().sheet().text(2, 2), before);
    EXPECT_TRUE(linkRows(program, memo).isEmpty());
    EXPECT_FALSE(program.saveEnabled());
}
