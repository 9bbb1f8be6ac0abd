// Tables, embedded input fields, pictures and text frames of the text control, and how they
// survive saving and loading.
#include "SampleDocument.h"

#include <platform/runtime/Twips.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextFrames.h>
#include <platform/textcontrol/TextProperties.h>
#include <platform/textcontrol/TextTables.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

constexpr int Ansi = TextControl::FormatStorageAnsi;

// A control whose owner gives it the input fields' windows, as the memo window does, and
// keeps what it was asked for.
struct FormOwner
{
    // The owner side of the form: every request for a field's window is answered with a new text
    // control, and the ids asked for and removed are logged in the order they arrive. Both
    // handlers capture this, and use the control as their context, so the connections end with it.
    FormOwner()
    {
        control.resize(700, 500);
        // The window travels back through the signal's reference argument, so the handler has to
        // run inside the emit. A queued call would fill it too late, hence the explicit direct
        // connection.
        QObject::connect(&control, &TextControl::InputFieldWindowWanted, &control,
                         [this](int id, QWidget *&window) {
                             auto *field = new TextControl;
                             // The tag marks the window as made here, for instance "Feld7" for id
                             // 7, so that a test can tell it from a window that came from
                             // elsewhere.
                             field->Tag = u"Feld"_s + QString::number(id);
                             window = field;
                             wanted.append(id);
                         }, Qt::DirectConnection);
        QObject::connect(&control, &TextControl::ObjectRemoved, &control,
                         [this](int id) { removed.append(id); });
    }

    TextControl control;
    QList<int> wanted;
    QList<int> removed;
};

// Collects the formats of the pictures in document order. Walking block by block also reaches the
// paragraphs inside table cells, since Qt keeps them in the same chain of blocks.
QList<QTextImageFormat> pictures(const TextControl &control)
{
    QList<QTextImageFormat> list;
    for (QTextBlock block = control.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                list.append(it.fragment().charFormat().toImageFormat());
        }
    }
    return list;
}

// Gives the zero-based document position of the object's character, or -1 if no fragment carries
// the id. Only ids above 0 make sense here: intProperty() returns 0 for a missing property, so
// asking for 0 would match ordinary text.
int objectPosition(const TextControl &control, int objectId)
{
    for (QTextBlock block = control.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().intProperty(TextProperty::ObjectId) == objectId)
                return it.fragment().position();
        }
    }
    return -1;
}

// An unknown id and a window of another class both give a null string, which compares equal to an
// empty one. Callers therefore compare with a text that is not empty.
QString windowText(const TextControl &control, int objectId)
{
    auto *field = qobject_cast<TextControl *>(control.objectWindow(objectId));
    return field ? field->text() : QString();
}

} // namespace

// Runs the chain save, load, save, load, save and compares the bytes. That the third save equals
// the second shows that the format has settled; that the second equals the first shows that the
// very first load lost nothing. The single values checked afterwards tell what is missing if the
// bytes differ.
TEST(TextControlObjects, FormDocumentSurvivesSaveAndLoadByteForByte)
{
    TextControl original;
    original.resize(700, 500);
    qx::test::fillFormDocument(original);
    const QByteArray first = original.saveToMemory(Ansi);

    FormOwner loaded;
    loaded.control.loadFromMemory(first, Ansi);
    const QByteArray second = loaded.control.saveToMemory(Ansi);
    FormOwner again;
    again.control.loadFromMemory(second, Ansi);
    // Compared inside EXPECT_TRUE, so a failure does not print both documents; the next check
    // reports just their sizes.
    EXPECT_TRUE(again.control.saveToMemory(Ansi) == second);
    EXPECT_TRUE(second == first) << first.size() << " and " << second.size() << " bytes";

    // What came back: three tables with ids of their own, the second one split.
    TextTables &tables = loaded.control.tables();
    const QList<int> ids = tables.ids();
    // Must stop the test on a mismatch, because the lines below index the list up to ids[2].
    ASSERT_EQ(ids.size(), 3);
    // The set drops duplicates, so it has three entries only if the three ids differ.
    EXPECT_EQ(QSet<int>(ids.cbegin(), ids.cend()).size(), 3);
    EXPECT_EQ(ids, original.tables().ids());
    EXPECT_EQ(tables.rows(ids[0]), 2);
    EXPECT_EQ(tables.rows(ids[1]), 2);
    EXPECT_EQ(tables.rows(ids[2]), 2);
    EXPECT_EQ(tables.cellText(ids[0], 1, 1), u"Kopf ä"_s);
    EXPECT_EQ(tables.cellText(ids[2], 2, 1), u"Zeile 4"_s);
    EXPECT_EQ(tables.cellAttribute(ids[2], 1, 2, TextTables::CellWidth).toDouble(), 2400.0);
    EXPECT_EQ(tables.cellAttribute(ids[0], 1, 2, TextTables::CellBackColor).toInt(), 0xE0F0FF);

    // Three input fields with their texts, in text order; two pictures; the frame.
    EXPECT_EQ(loaded.control.embeddedTexts(),
              (QStringList{u"Jürgen O'Neil"_s, u"Straße 1"_s, u"Bemerkung\nzweite Zeile"_s}));
    const QList<QTextImageFormat> images = pictures(loaded.control);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(loaded.control.objectScaleX(images[1].intProperty(TextProperty::ObjectId)), 50);
    EXPECT_EQ(loaded.control.objectScaleY(images[1].intProperty(TextProperty::ObjectId)), 75);
    // The stored height already includes the scaling: 36 at 75 per cent corresponds to 48 at full
    // size.
    EXPECT_DOUBLE_EQ(images[1].height(), 36);
    const QList<int> frames = loaded.control.frames().ids();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(loaded.control.frames().content(frames[0])->toPlainText(), u"Rahmen – Notiz"_s);
    EXPECT_EQ(loaded.control.frames().geometry(frames[0]),
              (TextFrameGeometry{4000, 300, 2600, 900, 15, 40, 40, 40, 40}));
    EXPECT_EQ(loaded.control.headerDocument()->toPlainText(), u"Formular"_s);
}

// Loading must ask for each field's window once, in stored order and under the stored id, since
// the list of requests is compared as a whole. The control is shown before loading because the
// visibility and line height checks depend on it being on screen.
TEST(TextControlObjects, LoadedFormAsksItsOwnerForEveryInputFieldWindow)
{
    TextControl original;
    qx::test::fillFormDocument(original);
    const QList<int> stored = original.embeddedWindowIds();
    ASSERT_EQ(stored.size(), 3);

    FormOwner owner;
    owner.control.show();
    owner.control.loadFromMemory(original.saveToMemory(Ansi), Ansi);
    EXPECT_EQ(owner.wanted, stored);
    for (const int id : stored) {
        SCOPED_TRACE(id);
        auto *field = qobject_cast<TextControl *>(owner.control.objectWindow(id));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->Tag, u"Feld"_s + QString::number(id));
        // As a child of the viewport the field has its geometry in viewport coordinates, the same
        // ones cursorRect() uses, so the two can be compared directly below.
        EXPECT_EQ(field->parentWidget(), owner.control.viewport());
        EXPECT_TRUE(field->isVisible());
        // The window lies over its character: its bottom on the line's baseline.
        QTextCursor at(owner.control.document());
        // One position behind the object's character the caret stands at its right edge. The
        // field's left edge is therefore the caret's left minus the field's width, give or take
        // three pixels.
        at.setPosition(objectPosition(owner.control, id) + 1);
        const QRect caret = owner.control.cursorRect(at);
        EXPECT_NEAR(field->geometry().left(), caret.left() - field->width(), 3);
        EXPECT_LE(field->geometry().top(), caret.bottom());
        // A control already on screen lays the character out at the window's size, so that
        // the windows of the following lines stand below it.
        const QTextBlock line
                = owner.control.document()->findBlock(objectPosition(owner.control, id));
        EXPECT_GE(owner.control.document()->documentLayout()->blockBoundingRect(line).height(),
                  field->height());
    }
    EXPECT_EQ(owner.control.embeddedTexts().value(1), u"Straße 1"_s);

    // What the user types into a field is stored with the document.
    auto *second = qobject_cast<TextControl *>(owner.control.objectWindow(stored[1]));
    second->setText(u"Weg 7"_s);
    // No handler is connected to this control, so it has to come up with the field's window by
    // itself and still show the stored text.
    TextControl reloaded;
    reloaded.loadFromMemory(owner.control.saveToMemory(Ansi), Ansi);
    EXPECT_EQ(windowText(reloaded, stored[1]), u"Weg 7"_s);
}

// A deleted field used to leave its editor loaded and counted.
TEST(TextControlObjects, DeletedInputFieldTakesItsWindowAlongAndUndoBringsItBack)
{
    FormOwner owner;
    owner.control.show();
    // Five characters in front keep the field away from position 0, so the position looked up
    // later is a real one.
    owner.control.setSelText(u"vorn "_s);
    auto *window = new TextControl;
    window->resize(100, 20);
    window->setText(u"Inhalt"_s);
    const int id = owner.control.objectInsertAsWindow(window);
    ASSERT_GT(id, 0);
    // QPointer turns null by itself when the widget is destroyed, which makes the deletion visible
    // without touching a dangling pointer.
    QPointer<QWidget> watched = window;

    // Selects just the object's one character and then deletes it by key, the way a user would,
    // not through objectRemove(), which is tried at the end.
    owner.control.setSelStart(objectPosition(owner.control, id));
    owner.control.setSelLength(1);
    QTest::keyClick(owner.control.viewport(), Qt::Key_Delete);
    // The test runs no event loop that would carry out a deleteLater(), so the pending deletions
    // have to be delivered explicitly before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owner.removed, QList<int>{id});
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(owner.control.embeddedWindowIds().isEmpty());

    owner.control.undo();
    // The old window is gone for good, so undo has to request a new one under the same id and fill
    // it with the text kept from the deleted one.
    EXPECT_EQ(owner.wanted, QList<int>{id});
    EXPECT_EQ(windowText(owner.control, id), u"Inhalt"_s);

    EXPECT_TRUE(owner.control.objectRemove(id));
    // The id appears twice: once for the key and once for this call. A removal after an undo is
    // reported like the first.
    EXPECT_EQ(owner.removed, (QList<int>{id, id}));
    EXPECT_EQ(owner.control.objectWindow(id), nullptr);
}

TEST(TextControlObjects, TablesAreFoundByIdAndTheirCellsCountFromOne)
{
    TextControl control;
    control.resize(700, 500);
    TextTables &tables = control.tables();
    control.setSelText(u"Vor den Tabellen\n"_s);
    const int first = tables.insert(2, 3);
    // After an insertion the caret need not be behind the table. Moving it to the end of the
    // document puts the second table after the first, which the expected order of the ids relies
    // on.
    QTextCursor end = control.textCursor();
    end.movePosition(QTextCursor::End);
    control.setTextCursor(end);
    const int second = tables.insert(1, 1);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(tables.ids(), (QList<int>{first, second}));

    EXPECT_TRUE(tables.setCellText(first, 2, 3, u"unten rechts"_s));
    // Cell starts count from one, which leaves 0 free to mean that there is no such cell.
    // QString::mid() and setSelStart() count from zero, hence the - 1 wherever a start is passed
    // on.
    const int start = tables.cellStart(first, 2, 3);
    EXPECT_EQ(tables.cellLength(first, 2, 3), 12);
    EXPECT_EQ(control.text().mid(start - 1, 12), u"unten rechts"_s);
    control.setSelStart(start - 1);
    EXPECT_EQ(tables.atInputPos(), first);
    EXPECT_EQ(tables.rowAtInputPos(), 2);
    EXPECT_EQ(tables.columnAtInputPos(), 3);
    // Position 0 lies in the paragraph before the first table, and 0 is the answer for a caret
    // outside any table.
    control.setSelStart(0);
    EXPECT_EQ(tables.atInputPos(), 0);

    // Addresses just outside a table of two rows and three columns. Row 0 needs its own case
    // because setCellAttribute() accepts 0, 0 as the whole table, whereas reading a start or
    // setting a text needs a real cell.
    const struct
    {
        const char *what;
        int row, column;
    } nowhere[] = {{"row 0 as a cell", 0, 1}, {"a row too far", 3, 1}, {"a column too far", 1, 4},
                   {"negative", -1, 1}};
    for (const auto &n : nowhere) {
        SCOPED_TRACE(n.what);
        EXPECT_EQ(tables.cellStart(first, n.row, n.column), 0);
        EXPECT_FALSE(tables.setCellText(first, n.row, n.column, u"x"_s));
    }
    EXPECT_EQ(tables.rows(4711), 0);
}

TEST(TextControlObjects, CellWidthsAddUpToTheTableAndColumnsShareTheTextWidth)
{
    TextControl control;
    control.resize(900, 500);
    TextTables &tables = control.tables();
    const int id = tables.insert(2, 3);
    // The column insertion's arithmetic: 9,000 twips of text width over four columns.
    const double width = 9000.0 / 4 - 1;
    // Row 0 and column 0 address all cells at once. The value is read back from row 2, so a width
    // stored only in the first row would be noticed.
    ASSERT_TRUE(tables.setCellAttribute(id, 0, 0, TextTables::CellWidth, width));
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(tables.cellAttribute(id, 2, column, TextTables::CellWidth).toDouble(), 2249.0);
    // Asking for the document's size makes Qt finish its layout; the cell positions read next come
    // from that layout.
    control.document()->documentLayout()->documentSize();
    const int second = tables.cellAttribute(id, 1, 2, TextTables::CellPosition).toInt();
    const int third = tables.cellAttribute(id, 1, 3, TextTables::CellPosition).toInt();
    // The distance between two columns' positions should be one cell width. The layout works in
    // pixels and the result is in twips, so two pixels of deviation are allowed.
    EXPECT_NEAR(third - second, 2249, 2 * TwipsPerPixel);

    // One row's width is kept with its cells (Qt lays out all rows by the first row).
    ASSERT_TRUE(tables.setCellAttribute(id, 2, 1, TextTables::CellWidth, 3000.0));
    EXPECT_EQ(tables.cellAttribute(id, 2, 1, TextTables::CellWidth).toDouble(), 3000.0);
    EXPECT_EQ(tables.cellAttribute(id, 1, 1, TextTables::CellWidth).toDouble(), 2249.0);
    // A collapsed border of one pixel, shared by the cells on both of its sides.
    EXPECT_NEAR(tables.cellSpacing(1) + tables.cellSpacing(2), TwipsPerPixel, 1);
    EXPECT_EQ(tables.cellSpacing(3), 0);
}

// Each case starts from a new table of three rows and two columns with the caret in row 2, because
// the edits take no position and work where the caret is. Splitting before that row leaves one row
// in the first table, splitting behind it leaves two; two rows added above make 3 + 2 = 5.
TEST(TextControlObjects, RowsAndColumnsAreInsertedSplitAndDeletedAtTheCaret)
{
    const struct
    {
        const char *what;
        std::function<bool(TextTables &)> edit;
        int tables, rows, columns; // of the caret's table afterwards (rows of the first)
    } cases[] = {
            {"two rows above", [](TextTables &t) { return t.insertRows(2, TextTables::Before); }, 1, 5, 2},
            {"a row below", [](TextTables &t) { return t.insertRows(1, TextTables::After); }, 1, 4, 2},
            {"a column left", [](TextTables &t) { return t.insertColumn(TextTables::Before); }, 1, 3, 3},
            {"a column right", [](TextTables &t) { return t.insertColumn(TextTables::After); }, 1, 3, 3},
            {"split before the row", [](TextTables &t) { return t.split(TextTables::Before); }, 2, 1, 2},
            {"split behind the row", [](TextTables &t) { return t.split(TextTables::After); }, 2, 2, 2},
            {"the column", [](TextTables &t) { return t.deleteColumn(); }, 1, 3, 1},
            {"the row", [](TextTables &t) { return t.deleteRows(); }, 1, 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TextControl control;
        TextTables &tables = control.tables();
        const int id = tables.insert(3, 2);
        tables.setCellText(id, 2, 1, u"Mitte"_s);
        tables.setCellText(id, 3, 1, u"unten"_s);
        QTextCursor caret(control.document());
        // Document cursors count from zero, so the cell's start is reduced by one to land at the
        // beginning of row 2, column 1.
        caret.setPosition(tables.cellStart(id, 2, 1) - 1);
        control.setTextCursor(caret);
        ASSERT_TRUE(c.edit(tables));
        const QList<int> ids = tables.ids();
        ASSERT_EQ(ids.size(), c.tables);
        EXPECT_EQ(tables.rows(ids.first()), c.rows);
        EXPECT_EQ(tables.columns(ids.first()), c.columns);
        // One undo step takes the edit back.
        control.undo();
        // For the split cases this also demands that both halves become one table again under the
        // old id.
        EXPECT_EQ(tables.ids(), QList<int>{id});
        EXPECT_EQ(tables.rows(id), 3);
        EXPECT_EQ(tables.cellText(id, 3, 1), u"unten"_s);
    }
}

// With the caret in row 3 of 4, rows 3 and 4 move to a new table and become its rows 1 and 2. The
// upper part keeps the id, and texts and cell attributes must move along: the colour set on row 4
// is expected on row 2 of the new table.
TEST(TextControlObjects, SplitTableKeepsItsCellsAndTheirTexts)
{
    TextControl control;
    TextTables &tables = control.tables();
    const int id = tables.insert(4, 2);
    for (int row = 1; row <= 4; ++row)
        tables.setCellText(id, row, 2, u"Größe %1"_s.arg(row));
    tables.setCellAttribute(id, 4, 2, TextTables::CellBackColor, 0x00FF00);
    QTextCursor caret(control.document());
    caret.setPosition(tables.cellStart(id, 3, 2) - 1);
    control.setTextCursor(caret);
    ASSERT_TRUE(tables.split(TextTables::Before));
    const QList<int> ids = tables.ids();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids.first(), id);
    EXPECT_EQ(tables.cellText(ids[1], 1, 2), u"Größe 3"_s);
    EXPECT_EQ(tables.cellText(ids[1], 2, 2), u"Größe 4"_s);
    EXPECT_EQ(tables.cellAttribute(ids[1], 2, 2, TextTables::CellBackColor).toInt(), 0x00FF00);
    // The caret stays in its cell, now in the second table.
    EXPECT_EQ(tables.atInputPos(), ids[1]);
    EXPECT_EQ(tables.rowAtInputPos(), 1);
    // The end of the first table, a paragraph between, the second table's empty first cell.
    EXPECT_TRUE(control.text().contains(u"Größe 2\n\n\nGröße 3"_s));
}

TEST(TextControlObjects, DeletingAllRowsRemovesTheTable)
{
    TextControl control;
    TextTables &tables = control.tables();
    const int id = tables.insert(3, 3);
    QTextCursor all(control.document());
    // The selection runs from the first cell to the last and so touches all three rows. Deleting
    // them leaves nothing, and the table itself must go, not stay behind without rows.
    all.setPosition(tables.cellStart(id, 1, 1) - 1);
    all.setPosition(tables.cellStart(id, 3, 3) - 1, QTextCursor::KeepAnchor);
    control.setTextCursor(all);
    ASSERT_TRUE(tables.deleteRows());
    EXPECT_TRUE(tables.ids().isEmpty());
}

// In Qt a cursor that leaves a cell selects whole cells. The control therefore has to count the
// end mark in the selection's length without moving the cursor over it: "Öl" has two characters,
// and selecting three must report 3 while the cursor stays inside the cell.
TEST(TextControlObjects, ASelectionTakesInACellsEndMarkAsOneCharacter)
{
    TextControl control;
    TextTables &tables = control.tables();
    const int id = tables.insert(2, 2);
    tables.setCellText(id, 1, 1, u"Öl"_s);
    const struct
    {
        const char *name;
        int row, column;
        int length;
    } cases[] = {{"an empty cell", 1, 2, 1}, {"a cell with text", 1, 1, 3}, {"the last cell", 2, 2, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        control.setSelStart(tables.cellStart(id, c.row, c.column) - 1);
        control.setSelLength(tables.cellLength(id, c.row, c.column) + 1);
        EXPECT_EQ(control.selLength(), c.length);
        // The selection stays inside the cell: no other cell is selected.
        EXPECT_FALSE(control.textCursor().hasComplexSelection());
        EXPECT_EQ(tables.rowAtInputPos(), c.row);
        EXPECT_EQ(tables.columnAtInputPos(), c.column);
    }
    // A selection over cells ends behind its last cell's text, its mark taken in.
    control.setSelStart(tables.cellStart(id, 1, 1) - 1);
    // The last cell is empty, so the length reaches from the start of the first cell to just
    // behind the last cell's mark. Counted by cells it is 3 for "Öl" with its mark and 1 for each
    // of the three empty cells, 6 in all.
    control.setSelLength(tables.cellStart(id, 2, 2) + tables.cellLength(id, 2, 2)
                         - (tables.cellStart(id, 1, 1) - 1));
    EXPECT_TRUE(control.textCursor().hasComplexSelection());
    EXPECT_EQ(control.selLength(), tables.cellStart(id, 2, 2) - tables.cellStart(id, 1, 1) + 1);
    // Once the caret moves, the mark counts no more.
    control.setSelStart(tables.cellStart(id, 1, 2) - 1);
    EXPECT_EQ(control.selLength(), 0);
}

// Both the queries and the edits themselves must refuse, since a caller may edit without asking
// first. The table is inserted before the mode changes, as afterwards it could not be.
TEST(TextControlObjects, TableEditsAreRefusedWhereTheTextIsNotEditable)
{
    for (const int mode : {int(TextControl::ReadAndSelect), int(TextControl::ReadOnly)}) {
        SCOPED_TRACE(mode);
        TextControl control;
        TextTables &tables = control.tables();
        const int id = tables.insert(2, 2);
        control.setEditMode(mode);
        EXPECT_FALSE(tables.canInsert());
        EXPECT_FALSE(tables.canInsertRows());
        EXPECT_FALSE(tables.canInsertColumn());
        EXPECT_FALSE(tables.canSplit());
        EXPECT_FALSE(tables.canDeleteRows());
        EXPECT_EQ(tables.insert(1, 1), 0);
        EXPECT_FALSE(tables.insertRows(1, TextTables::After));
        EXPECT_FALSE(tables.deleteColumn());
        EXPECT_FALSE(tables.setCellAttribute(id, 0, 0, TextTables::CellWidth, 1000.0));
        EXPECT_EQ(tables.rows(id), 2);
    }
    // The counterpart in an editable control: with the caret outside a table a new one can be
    // inserted, but whatever needs a current row is refused.
    TextControl outside;
    outside.setText(u"kein Tisch"_s);
    EXPECT_TRUE(outside.tables().canInsert());
    EXPECT_FALSE(outside.tables().canInsertRows());
    EXPECT_FALSE(outside.tables().split(TextTables::Before));
}

TEST(TextControlObjects, GridLinesShowWhereATableDrawsNoBorders)
{
    TextControl control;
    control.resize(400, 200);
    control.setFrameStyle(QFrame::NoFrame);
    TextTables &tables = control.tables();
    const int id = tables.insert(2, 2);
    tables.setCellAttribute(id, 0, 0, TextTables::CellBorders, 0);
    control.show();
    // Counts the pixels of a medium grey: all three channels equal and between 121 and 199. A
    // value of 160 counts, while a white background at 255 and black at 0 do not, so the figure
    // stands for the grid lines alone.
    const auto greyPixels = [&] {
        const QImage image = control.viewport()->grab().toImage();
        int grey = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The condition adds 1 or 0 to the count.
                grey += c.red() == c.green() && c.green() == c.blue() && c.red() > 120
                        && c.red() < 200;
            }
        }
        return grey;
    };
    control.setTableGridLines(true);
    const int withGrid = greyPixels();
    control.setTableGridLines(false);
    const int without = greyPixels();
    EXPECT_GT(withGrid, 100);
    EXPECT_EQ(without, 0);
    // A table with borders draws its own lines, not the grid's.
    tables.setCellAttribute(id, 0, 0, TextTables::CellBorders, 1);
    control.setTableGridLines(true);
    // Zero is expected with the grid switched on, so this also relies on the table's own borders
    // being drawn outside the counted range of grey.
    EXPECT_EQ(greyPixels(), 0);
}

// Scales are percentages of the picture's own size, not of its present one. From 80 by 40, shown
// at 50 per cent, a scale of 200 and 25 gives 160 by 10; taken from the present 40 by 20 it would
// be 80 by 5.
TEST(TextControlObjects, PicturesAreScaledAndRescaledInOneStep)
{
    TextControl control;
    const int id = control.imageInsert(qx::test::samplePicture(80, 40, Qt::red), -1, 50);
    EXPECT_EQ(control.objectScaleX(id), 50);
    EXPECT_EQ(control.objectScaleY(id), 50);
    ASSERT_TRUE(control.setObjectScale(id, 200, 25));
    // value(0) yields an empty format if there is no picture, so the checks fail instead of
    // reading past the end of the list.
    const QTextImageFormat format = pictures(control).value(0);
    EXPECT_DOUBLE_EQ(format.width(), 160);
    EXPECT_DOUBLE_EQ(format.height(), 10);
    // A single undo must restore the width to 40, half of 80; width and height are changed in one
    // step.
    control.undo();
    EXPECT_DOUBLE_EQ(pictures(control).value(0).width(), 40);
    EXPECT_EQ(control.objectScaleX(4711), 0);
    EXPECT_FALSE(control.setObjectScale(4711, 10, 10));
}

TEST(TextControlObjects, APictureGivesBackItsBytesAlsoAfterLoadingAndOtherObjectsNone)
{
    TextControl control;
    const QByteArray encoded = qx::test::samplePicture(30, 20, Qt::blue);
    const int id = control.imageInsert(encoded);
    // The very bytes that were inserted are expected, not a picture encoded anew, which could look
    // the same and still differ.
    EXPECT_EQ(control.objectPicture(id), encoded);

    TextControl loaded;
    loaded.loadFromMemory(control.saveToMemory(Ansi), Ansi);
    // The id is taken from the loaded document itself, so the test does not depend on loading
    // keeping the number.
    const int loadedId = pictures(loaded).value(0).intProperty(TextProperty::ObjectId);
    EXPECT_EQ(loaded.objectPicture(loadedId), encoded);

    // An embedded window has a valid id but no picture; it must give the same empty result as an
    // id that does not exist.
    const int window = control.objectInsertAsWindow(new TextControl);
    EXPECT_TRUE(control.objectPicture(window).isEmpty());
    EXPECT_TRUE(control.objectPicture(4711).isEmpty());
}

TEST(TextControlObjects, TextFramesComeAndGoAsUndoStepsAndKeepTheirText)
{
    TextControl control;
    control.resize(600, 400);
    control.show();
    QSignalSpy changes(&control, &TextControl::Change);
    // Left, top, width and height in twips. With 1440 twips to the inch and 96 pixels to the inch,
    // 15 twips make a pixel, so the editor checked below is 1440 / 15 = 96 pixels from the left,
    // 720 / 15 = 48 down and 2880 / 15 = 192 wide.
    const int id = control.textFrameInsert(1440, 720, 2880, 1440);
    ASSERT_GT(id, 0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(control.canUndo());
    QTextCursor(control.frames().content(id)).insertText(u"Notiz im Rahmen"_s);
    // The frame's editor is found through its object name, "TextFrame" followed by the id, among
    // the viewport's children.
    auto *editor = control.viewport()->findChild<TextControl *>(u"TextFrame%1"_s.arg(id));
    ASSERT_TRUE(editor);
    // At its place: an inch from the text's left, half an inch down.
    const QPointF origin = control.textOrigin();
    EXPECT_NEAR(editor->geometry().left(), origin.x() + 96, 1);
    EXPECT_NEAR(editor->geometry().top(), origin.y() + 48, 1);
    EXPECT_EQ(editor->width(), 192);

    control.undo(); // the frame goes; its text goes with the step
    EXPECT_TRUE(control.frames().ids().isEmpty());
    control.redo();
    // Redo must bring the frame back under its old id, as the calls that follow still use it.
    ASSERT_EQ(control.frames().ids(), QList<int>{id});
    EXPECT_EQ(control.frames().content(id)->toPlainText(), u"Notiz im Rahmen"_s);

    EXPECT_TRUE(control.frames().setGeometry(id, {100, 200, 300, 400, 0, 0, 0, 0, 0}));
    // A change of geometry is a step of its own: undoing it returns the left edge from 100 to 1440
    // and leaves the frame in place.
    control.undo();
    EXPECT_EQ(control.frames().geometry(id)->Left, 1440);
    // Outside the limits of a stored document, a frame is not made.
    EXPECT_EQ(control.textFrameInsert(0, 0, 0, 100), 0);
    control.setEditMode(TextControl::ReadOnly);
    EXPECT_EQ(control.textFrameInsert(10, 10, 500, 500), 0);
}

TEST(TextControlObjects, PastedTablesAndFieldsGetIdsOfTheirOwn)
{
    TextControl control;
    control.resize(600, 400);
    qx::test::fillFormDocument(control);
    const QList<int> tablesBefore = control.tables().ids();
    const QList<int> fieldsBefore = control.embeddedWindowIds();
    control.selectAll();
    control.copy();
    // Moving to the end also drops the selection left by selectAll(). Pasting with it in place
    // would replace the originals instead of adding copies.
    QTextCursor end = control.textCursor();
    end.movePosition(QTextCursor::End);
    control.setTextCursor(end);
    control.paste();
    const QList<int> tables = control.tables().ids();
    const QList<int> fields = control.embeddedWindowIds();
    EXPECT_EQ(tables.size(), 2 * tablesBefore.size());
    // Originals and copies are counted together, so a copy that kept the id of its original would
    // make the set smaller than the list.
    EXPECT_EQ(QSet<int>(tables.cbegin(), tables.cend()).size(), tables.size());
    EXPECT_EQ(fields.size(), 6);
    EXPECT_EQ(QSet<int>(fields.cbegin(), fields.cend()).size(), 6);
    // The pasted fields bring their texts.
    EXPECT_EQ(control.embeddedTexts().mid(3), control.embeddedTexts().mid(0, 3));
}
