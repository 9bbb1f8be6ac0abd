// What other programs drag onto a calculation memo's grid: the drop effects by rights, data
// and keys, the frame around the cell under a dragged text, the paste of a dropped text with
// its Undo, and the refusals.
#include "CalcMemoFixture.h"

#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>
#include <platform/runtime/ComError.h>

#include <support/GridDropEvents.h>
#include <support/MemoDatabaseFixture.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Simulates drags and drops on the grid of a StandInCalcWindow and compares the returned
// Qt::DropAction with what happened to the sheet, the cursor, the clipboard, the journal and the
// window's counters. Text is pasted as cells. Files go one of three ways: a memo database as the
// first file is opened, a server database archives the files, and otherwise they become rows of
// Memos_Links. The table tests build a new window per case, so that frame, journal and counters
// start fresh.
constexpr int DropTargetColor = 0x79316A;
// Copy and a dragged text share one SprSel object, so this colour is what tells the two uses of
// the frame apart.
constexpr int CopyFrameColor = 0x6400;

enum class Data { Files, Text, Picture };

// The picture is made after the switch, so the function returns data whichever way it runs. It
// carries neither text nor file addresses, which leaves the grid nothing to paste or link.
std::unique_ptr<QMimeData> dataOf(Data kind)
{
    switch (kind) {
    case Data::Files:
        return test::filesData({u"/tmp/Angebot für O'Neil.pdf"_s, u"/tmp/zwei.txt"_s});
    case Data::Text:
        return test::textData(u"Grüße"_s);
    case Data::Picture:
        break;
    }
    auto picture = std::make_unique<QMimeData>();
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    return picture;
}

// A new memo opened again with or without the edit right, as its window would.
void showWithEditRight(test::StandInCalcWindow &w, bool rEdit)
{
    // The window's constructor has already loaded a memo with the edit right on, so the right is
    // changed first and the memo loaded again under it.
    w.memo.rEdit = rEdit;
    w.editor->LoadCalcMemo(std::nullopt, /*memoVisible*/ true, {});
    w.show();
}

} // namespace

TEST(CalcGridDrops, TheDragOverEffectFollowsTheRightTheDataAndTheCtrlKey)
{
    // The right comes before the key: without it a text stays refused even with Ctrl. For text
    // Ctrl turns the move into a copy, while files are copied with or without Shift.
    const struct
    {
        const char *name;
        bool rEdit;
        Data data;
        Qt::KeyboardModifiers keys;
        Qt::DropAction expected;
    } cases[] = {
            {"FilesWithoutTheEditRight", false, Data::Files, {}, Qt::IgnoreAction},
            {"TextWithoutTheEditRight", false, Data::Text, Qt::ControlModifier, Qt::IgnoreAction},
            {"FilesAreCopied", true, Data::Files, {}, Qt::CopyAction},
            {"FilesWithShiftAreStillCopied", true, Data::Files, Qt::ShiftModifier, Qt::CopyAction},
            {"TextIsMoved", true, Data::Text, {}, Qt::MoveAction},
            {"TextWithCtrlIsCopied", true, Data::Text, Qt::ControlModifier, Qt::CopyAction},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::StandInCalcWindow w;
        showWithEditRight(w, c.rEdit);
        const auto data = dataOf(c.data);
        EXPECT_EQ(test::dragOverCell(w.grid(), 3, 4, *data, c.keys), c.expected);
        // Ends the drag that dragOverCell left open, before the data and the window are destroyed
        // at the end of the turn.
        test::leaveGrid(w.grid());
    }
}

TEST(CalcGridDrops, ADraggedTextIsFramedWhereItWouldLandAndLeavingTakesOnlyThatFrameAway)
{
    test::StandInCalcWindow w;
    w.show();
    const auto text = test::textData(u"x"_s);
    test::dragOverCell(w.grid(), 3, 4, *text);
    // A reference to the editor's own frame, so the checks after later drags see its current state
    // without fetching it again.
    const SprSel &frame = *w.editor->SprSel;
    ASSERT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.Color(), DropTargetColor);
    EXPECT_EQ(std::make_pair(frame.Col, frame.Row), std::make_pair(3, 4));
    // Col, Row and Col2, Row2 are the corners of the frame; equal corners mean that it surrounds a
    // single cell.
    EXPECT_EQ(std::make_pair(frame.Col2, frame.Row2), std::make_pair(3, 4));
    test::dragOverCell(w.grid(), 5, 2, *text);
    EXPECT_EQ(std::make_pair(frame.Col, frame.Row), std::make_pair(5, 2));
    test::leaveGrid(w.grid());
    EXPECT_FALSE(frame.isVisible());

    // The frame of a copied block stays when files only pass over the grid.
    w.grid().setActiveCell(1, 1);
    w.edit(u"Copy"_s);
    ASSERT_EQ(frame.Color(), CopyFrameColor);
    const auto files = test::filesData({u"/tmp/a.txt"_s});
    test::dragOverCell(w.grid(), 3, 4, *files);
    test::leaveGrid(w.grid());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.Color(), CopyFrameColor);
}

TEST(CalcGridDrops, DroppedLinesArePastedAtTheCellUnderTheMouseLeavingTheClipboardAndUndoTakesThemAllBack)
{
    test::StandInCalcWindow w;
    w.show();
    // Lies within the block that the drop fills: from (2, 4) on, the second field of the second
    // line lands at (3, 5) and overwrites this with 4. Undo therefore has to restore a text here
    // and not just clear the cell.
    w.sheet().setText(3, 5, u"bleibt"_s);
    w.grid().setActiveCell(1, 1);
    // The clipboard is shared with other programs, so a drop that left its own text there would
    // cost the user what was copied before.
    QApplication::clipboard()->setText(u"vorher"_s);
    // Lines of this system's programs end in LF only.
    const auto text = test::textData(u"Äpfel\t3\nBirnen\t4\nKirschen\t5"_s);
    EXPECT_EQ(test::dropOnCell(w.grid(), 2, 4, *text), Qt::MoveAction);
    EXPECT_EQ(std::make_pair(w.grid().activeCol(), w.grid().activeRow()), std::make_pair(2, 4));
    EXPECT_EQ(w.sheet().text(2, 4), u"Äpfel"_s);
    EXPECT_EQ(w.sheet().text(3, 5), u"4"_s);
    EXPECT_EQ(w.sheet().text(2, 6), u"Kirschen"_s);
    EXPECT_EQ(QApplication::clipboard()->text(), u"vorher"_s);
    EXPECT_FALSE(w.editor->SprSel->isVisible());
    EXPECT_TRUE(w.saveEnabled());

    // A single Undo has to take back the six pasted cells, three lines of two fields, so the paste
    // must be one step in the journal.
    w.edit(u"Undo"_s);
    for (int row = 4; row <= 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(w.sheet().text(2, row).isEmpty());
    }
    EXPECT_EQ(w.sheet().text(3, 5), u"bleibt"_s);
    EXPECT_TRUE(w.sheet().text(3, 6).isEmpty());

    const auto copied = test::textData(u"Kopie"_s);
    EXPECT_EQ(test::dropOnCell(w.grid(), 4, 2, *copied, Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(w.sheet().text(4, 2), u"Kopie"_s);
}

// With the edit right the cursor ends on the cell under the mouse although nothing is pasted;
// without it the cursor stays at (1, 1).
TEST(CalcGridDrops, EmptyTextPicturesAndDropsWithoutTheRightAreRefused)
{
    const struct
    {
        const char *name;
        // A maker instead of the data itself, so that the object is created within its own turn of
        // the loop.
        std::function<std::unique_ptr<QMimeData>()> data;
        bool rEdit;
        int col, row;       // where it is dropped
        int activeCol, activeRow; // where the cursor is afterwards
    } cases[] = {
            {"EmptyText", [] { return test::textData(QString()); }, true, 3, 4, 3, 4},
            {"Picture", [] { return dataOf(Data::Picture); }, true, 3, 4, 3, 4},
            {"TextWithoutTheEditRight", [] { return dataOf(Data::Text); }, false, 3, 4, 1, 1},
            {"FilesWithoutTheEditRight", [] { return dataOf(Data::Files); }, false, 3, 4, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::StandInCalcWindow w;
        showWithEditRight(w, c.rEdit);
        w.grid().setActiveCell(1, 1);
        QApplication::clipboard()->setText(u"vorher"_s);
        const auto data = c.data();
        EXPECT_EQ(test::dropOnCell(w.grid(), c.col, c.row, *data), Qt::IgnoreAction);
        EXPECT_EQ(std::make_pair(w.grid().activeCol(), w.grid().activeRow()),
                  std::make_pair(c.activeCol, c.activeRow));
        EXPECT_TRUE(w.sheet().text(c.col, c.row).isEmpty());
        EXPECT_FALSE(w.spread().CanUndo());
        EXPECT_EQ(QApplication::clipboard()->text(), u"vorher"_s);
        // Both counters can just grow, so a sum of 0 proves that neither way for files was taken.
        EXPECT_EQ(w.databasesOpened + w.folderViews, 0);
    }
}

TEST(CalcGridDrops, OnlyAFirstMemoDatabaseFileOpensAndAServerDatabaseChecksTheFilesIn)
{
    test::StandInCalcWindow w;
    w.show();
    const auto database = test::filesData({u"/tmp/Ablage.QXR"_s, u"/tmp/brief.txt"_s});
    EXPECT_EQ(test::dropOnCell(w.grid(), 2, 2, *database), Qt::CopyAction);
    EXPECT_EQ(w.databasesOpened, 1);

    // On a server database every file goes into the document archive, after the drop has
    // ended, and stays where it is; no link is made.
    w.memo.IsSQLDB = true;
    // The memo database is second here and goes to the archive like the letter, in the order of
    // the drop.
    const auto files = test::filesData({u"/tmp/brief.txt"_s, u"/tmp/Ablage.qxr"_s});
    EXPECT_EQ(test::dropOnCell(w.grid(), 2, 2, *files), Qt::CopyAction);
    EXPECT_TRUE(w.archived.isEmpty());
    // Runs the archiving that waits in the event queue; the list was still empty directly after
    // the drop.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.archived, (QStringList{u"/tmp/brief.txt"_s, u"/tmp/Ablage.qxr"_s}));
    EXPECT_EQ(w.databasesOpened, 1);
    EXPECT_EQ(w.folderViews, 0);
}

TEST(CalcGridDrops, FilesBecomeLinksOfTheMemoAtOnceAndAFailingRowIsReportedWithNothingWritten)
{
    // Declared before the window, whose session points to this connection, so that it is destroyed
    // after the window.
    test::TempMemoFile file;
    test::StandInCalcWindow w;
    w.memo.DB = &file.conn();
    w.memo.DBPfad = file.path();
    w.memo.MemoTable = u"Memos"_s;
    w.show();
    // Reads the table anew at each call, which shows what was really stored for this memo. The 38
    // characters are the length of its key, a GUID with braces.
    const auto count = [&] {
        platform::ado::Command read(file.conn(),
                                    u"SELECT COUNT(*) FROM Memos_Links WHERE MemoID=?"_s);
        read.Parameters(read.Append(platform::ado::adVarChar, 38)).Value = w.memo.aktNode.DataKey;
        return read.Execute().Value(0).toInt();
    };
    // The memo database comes third, so it is linked like the other two files and not opened.
    const auto three = test::filesData({u"/tmp/eins.txt"_s, u"/tmp/zwei.txt"_s, u"/tmp/drei.qxr"_s});
    EXPECT_EQ(test::dropOnCell(w.grid(), 2, 2, *three), Qt::CopyAction);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(w.folderViews, 1) << "the list is refilled once per drop";

    // The database refuses the second file of the next drop, as a full disk would.
    file.conn().Execute(u"CREATE TRIGGER refuse BEFORE INSERT ON Memos_Links "
                        u"WHEN NEW.Pfad LIKE '%kaputt%' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    // The error object outlives a single call; cleared here, the description below can only come
    // from this drop.
    platform::Err().Clear();
    const auto failing = test::filesData({u"/tmp/vier.txt"_s, u"/tmp/kaputt.txt"_s});
    EXPECT_EQ(test::dropOnCell(w.grid(), 2, 2, *failing), Qt::IgnoreAction);
    EXPECT_TRUE(platform::Err().Description.contains(u"refused"_s)) << "reported by the drop's trap";
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(w.folderViews, 1);
    EXPECT_FALSE(w.spread().CanUndo());
}
