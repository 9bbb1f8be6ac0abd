// What a user puts into a text memo through the Insert and Table menus and the standard
// toolbar of the real window: time stamps, dates, lines, tables from the table-size chooser
// and the table dialogs, form fields, and what the database holds afterwards.
#include <editors/text/TableGridPicture.h>
#include <editors/text/TableSizeChooser.h>
#include <editors/text/frmTableInsert.h>
#include <editors/text/frmText2Table.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextFrames.h>
#include <platform/textcontrol/TextTables.h>

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBFormat.h>

#include "StoredForm.h"

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Gives the drawn grid inside the main window's chooser. The chooser belongs to the window, so the
// reference is valid only as long as the program object lives.
TableGridPicture &chooserSurface(test::RunningProgram &program)
{
    return *program.mainWindow().tableChooser()->picTableGrid();
}

// The cells drawn in the highlight colour: their top-left pixels, column by column.
int highlightedCells(const TableGridPicture &surface)
{
    // Cells are 23 pixels wide with one pixel between them, starting at 3. A picture of 126 x 126
    // leaves room up to 120 across and 78 down, which gives starts at 3, 27, 51 and 75 across and
    // 3, 27 and 51 down: twelve cells.
    const QImage image = surface.Image().toImage();
    const QColor highlight = surface.palette().color(QPalette::Highlight);
    int cells = 0;
    for (int x = 3; x + 23 <= image.width() - 6; x += 24)
        for (int y = 3; y + 23 <= image.height() - 48; y += 24)
            if (image.pixelColor(x + 5, y + 5) == highlight)
                ++cells;
    return cells;
}

} // namespace

// Follows the choice from the button to the stored table: hovering sets the size, releasing the
// mouse inserts the table and closes the chooser.
TEST(TextMemoInserting, TheTableButtonDropsTheChooserDownAndReleasingInsertsTheChosenTable)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Vor der Tabelle"_s);

    program.click(program.mainBars(), u"TableInsert"_s);
    TableGridPicture &surface = chooserSurface(program);
    ASSERT_TRUE(surface.isVisible());
    EXPECT_EQ(surface.size(), QSize(126, 126));
    EXPECT_EQ(surface.statusText(), u"1 x 1 Table"_s);
    // Before the mouse has moved, the status text already names 1 x 1 although no cell is
    // highlighted.
    EXPECT_EQ(highlightedCells(surface), 0);
    // Just below the button.
    const QWidget *button = test::RunningProgram::toolButton(program.mainBars(), u"TableInsert"_s);
    // The chooser hangs at the button's lower edge, four pixels in from its left side, in screen
    // coordinates.
    EXPECT_EQ(surface.pos(), button->mapToGlobal(QPoint(4, button->height())));

    // Over the third column and the second row, then the button goes down and up there.
    const QPoint cell(3 + 2 * 24 + 10, 3 + 24 + 10);
    QTest::mouseMove(&surface, cell);
    // A move without a held button, sent straight to the surface. Hovering alone must change the
    // size, before any press.
    QMouseEvent move(QEvent::MouseMove,
                     cell,
                     surface.mapToGlobal(cell),
                     Qt::NoButton,
                     Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&surface, &move);
    EXPECT_EQ(surface.statusText(), u"3 x 2 Table"_s);
    // Three columns by two rows, counted from the top-left cell, light up six cells.
    EXPECT_EQ(highlightedCells(surface), 6);
    QTest::mousePress(&surface, Qt::LeftButton, {}, cell);
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, cell);
    EXPECT_FALSE(surface.isVisible());

    TextControl &editor = program.editor();
    // The caret is expected inside the new table; 0 would mean that it stands in none.
    const int table = editor.tables().atInputPos();
    ASSERT_NE(table, 0);
    EXPECT_EQ(editor.tables().rows(table), 2);
    EXPECT_EQ(editor.tables().columns(table), 3);
    program.pressKey(QKeySequence::Save);
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    ASSERT_EQ(stored->tables().ids().size(), 1);
    EXPECT_EQ(stored->tables().columns(stored->tables().ids().first()), 3);
}

// Opens the chooser and presses beside it, which must close it without passing a size on.
TEST(TextMemoInserting, AClickOutsideTheChooserClosesItWithoutATable)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.click(program.mainBars(), u"TableInsert"_s);
    TableGridPicture &surface = chooserSurface(program);
    ASSERT_TRUE(surface.isVisible());
    // The point is in the surface's own coordinates, 20 pixels left of its edge. The press alone
    // already closes the chooser; the release that follows must not insert anything either.
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(-20, 40));
    EXPECT_FALSE(surface.isVisible());
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(-20, 40));
    EXPECT_EQ(program.editor().tables().ids().size(), 0);
}

// The three insertions follow each other at the caret without moving it, so each check of the
// text's end also shows where the caret was left.
TEST(TextMemoInserting, TheInsertMenuPutsATimeStampTheDateAndALineIntoTheMemo)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Notiz"_s);

    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"TimeStamp"_s);
    TextControl &editor = program.editor();
    // Expects an empty line after the typed word, then the stamp between dashes and a line break
    // behind it. Date and time may be any text, and the brackets may be empty.
    static const QRegularExpression stamp(u"^Notiz\\n\\n--- .+ \\(.*\\) ---\\n$"_s);
    EXPECT_TRUE(stamp.match(editor.text()).hasMatch()) << editor.text().toStdString();

    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertDate"_s);
    // Formatted with the program's own date setting, so the check does not depend on one fixed
    // notation.
    const QString date = platform::vb::Format(QDateTime::currentDateTime(), Global::DateFormat);
    EXPECT_TRUE(editor.text().endsWith(date)) << editor.text().toStdString();

    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertLine"_s);
    // The line stands below the date's paragraph; typing goes on in a new one without it.
    EXPECT_EQ(editor.paragraphFrame(), TextControl::FrameNone);
    program.typeText(u"Danach"_s);
    // Only one line break separates the date from the new word: the drawn line is a property of a
    // paragraph and adds no characters to the text.
    EXPECT_TRUE(editor.text().endsWith(date + u"\nDanach"_s)) << editor.text().toStdString();

    program.pressKey(QKeySequence::Save);
    const QString stored = program.storedText(id);
    EXPECT_TRUE(stored.contains(date)) << stored.toStdString();
    EXPECT_TRUE(stored.contains(u"Danach"_s));
    const std::unique_ptr<TextControl> document = program.storedDocument(id);
    EXPECT_TRUE(document->text().contains(u"--- "_s));
}

// Covers two states in which the text takes no insertion: a memo whose document cannot be read,
// and a locked form, where the date goes into the focused field instead.
TEST(TextMemoInserting, AMemoOpenedReadOnlyAndTheTextOfALockedFormTakeNoInsertions)
{
    test::RunningProgram program;
    const QString unreadable = program.newTextMemo();
    program.typeText(u"Grüße"_s);
    // The memo is left before its record is changed, so that the click below has to read the
    // changed record from the database.
    program.clickNode(MemoSchema::RootID);
    // The values fill the question marks in order, first the document and then the ID. The word
    // written here is no document the editor can read.
    platform::ado::ExecuteWith(program.database(),
                               u"UPDATE Memos_Texte SET RTF=? WHERE MemoID=?"_s,
                               {u"kaputt"_s, unreadable});
    enum { AnswerOk = 1, AnswerNo = 7 };
    program.answers().answer(AnswerOk); // "The document cannot be read"
    program.clickNode(unreadable);
    TextControl &editor = program.editor();
    ASSERT_EQ(editor.editMode(), TextControl::ReadOnly);
    const struct
    {
        const char *name;
        // Each entry carries its own action, so menu commands and keys go through the same checks
        // in one loop.
        std::function<void()> insert;
    } roads[] = {
            {"TimeStamp from the menu",
             [&] {
                 program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"TimeStamp"_s);
             }},
            {"InsertDate from the menu",
             [&] {
                 program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertDate"_s);
             }},
            {"Alt+Shift+D",
             [&] {
                 program.pressKey(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_D));
             }},
            {"Alt+Shift+T",
             [&] {
                 program.pressKey(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_T));
             }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        road.insert();
        // The unreadable memo is shown empty, and it must stay empty and unchanged on every one of
        // these ways.
        EXPECT_EQ(editor.text(), QString());
        EXPECT_FALSE(program.saveEnabled());
    }

    // A form opens locked: its text stays as it is, the field with the focus takes the date.
    test::storeFormMemo(program);
    ASSERT_EQ(editor.editMode(), TextControl::ReadAndSelect);
    const QString text = editor.text();
    // Fields count from 1, so this is the second input field. The click gives it the focus, which
    // decides where the date goes.
    TextControl *street = program.memoWindow().txIns.at(2);
    QTest::mouseClick(street->viewport(), Qt::LeftButton);
    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"TimeStamp"_s);
    EXPECT_EQ(editor.text(), text);
    // The menu took the window's activation; the user's click into the field brings it back.
    QApplication::setActiveWindow(street->window());
    QTest::mouseClick(street->viewport(), Qt::LeftButton);
    program.pressKey(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_D));
    EXPECT_EQ(editor.text(), text);
    const QString date = platform::vb::Format(QDateTime::currentDateTime(), Global::DateFormat);
    EXPECT_TRUE(street->text().contains(date)) << street->text().toStdString();
    // The one box is the message about the unreadable document. The refused insertions were
    // silent.
    EXPECT_EQ(program.answers().shown().size(), 1);
    program.answers().answer(AnswerNo); // the field's change, asked about at the end
}

// Uses both dialogs in one memo: three lines of typing become a table by their separators, or
// rather two lines with two parts each, and a second table gets its style and headers from the
// table dialog.
TEST(TextMemoInserting, TheTableMenusDialogsBuildAStyledTableAndTurnLinesIntoOne)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"eins;zwei\ndrei;vier"_s);

    // The lines become a table of two rows and two columns.
    program.pressKey(QKeySequence::SelectAll);
    // The callback works the dialog once it opens, so it is queued before the menu command. The
    // cast to a reference throws if a different dialog appears.
    program.answers().answerWith([](QDialog &d) {
        auto &dialog = dynamic_cast<frmText2Table &>(d);
        dialog.optTrenn[1]->click();
        dialog.txtTrenn->setText(u";"_s);
        dialog.cmdAction[0]->click();
    });
    program.clickMenuItem(program.mainBars(), u"mnuTabelle"_s, u"ConvertText2Table"_s);
    TextControl &editor = program.editor();
    ASSERT_EQ(editor.tables().ids().size(), 1);
    const int converted = editor.tables().ids().first();
    // The semicolon splits each line into two cells, so vier, the second part of the second line,
    // ends up in row 2, column 2.
    EXPECT_EQ(editor.tables().cellText(converted, 2, 2), u"vier"_s);

    // Behind it a styled table from the table dialog, the caret in its first data cell.
    editor.setSelStart(editor.textLength());
    // The first button confirms, as in the dialog before. The values are set through the widgets,
    // so they pass through the dialog's own handling.
    program.answers().answerWith([](QDialog &d) {
        auto &dialog = dynamic_cast<frmTableInsert &>(d);
        dialog.lstStil->setCurrentRow(1); // Blue
        dialog.cboHeaders->setCurrentText(u"Letters and Numbers"_s);
        dialog.cboRows->setCurrentText(u"3"_s);
        dialog.cboCols->setCurrentText(u"4"_s);
        dialog.cmdAction[0]->click();
    });
    program.clickMenuItem(program.mainBars(), u"TableIns"_s, u"MakeTable"_s);
    ASSERT_EQ(editor.tables().ids().size(), 2);
    const int styled = editor.tables().atInputPos();
    ASSERT_NE(styled, 0);
    // Row 1 and column 1 hold the headers, which makes (2, 2) the first cell for data. The word
    // typed below must land there.
    EXPECT_EQ(editor.tables().rowAtInputPos(), 2);
    EXPECT_EQ(editor.tables().columnAtInputPos(), 2);
    program.typeText(u"Wert"_s);

    program.pressKey(QKeySequence::Save);
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    // The converted table comes first in the list and the styled one second. In the latter,
    // numbers run along the top row from column 2 and letters down the first column, with B in row
    // 3.
    const QList<int> ids = stored->tables().ids();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(stored->tables().cellText(ids[0], 1, 1), u"eins"_s);
    EXPECT_EQ(stored->tables().cellText(ids[1], 1, 2), u" 1"_s);
    EXPECT_EQ(stored->tables().cellText(ids[1], 3, 1), u"B"_s);
    EXPECT_EQ(stored->tables().cellText(ids[1], 2, 2), u"Wert"_s);
    EXPECT_EQ(stored->tables()
                      .cellAttribute(ids[1], 1, 2, platform::TextTables::CellBackColor)
                      .toInt(),
              0x815544);
}

// The field is a window embedded in the editor. It is checked in three places: the editor's list,
// the memo window's count and the stored document.
TEST(TextMemoInserting, TheFieldButtonPutsAnInputFieldIntoTheText)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Name: "_s);
    program.click(program.mainBars(), u"FieldInsertShort"_s);
    TextControl &editor = program.editor();
    ASSERT_EQ(editor.embeddedWindowIds().size(), 1);
    const int field = editor.embeddedWindowIds().first();
    QWidget *window = editor.objectWindow(field);
    ASSERT_NE(window, nullptr);
    // 1800 x 315 twips, give or take the pixel of rounding.
    EXPECT_NEAR(window->width(), platform::twipsToPixels(1800), 1);
    EXPECT_NEAR(window->height(), platform::twipsToPixels(315), 1);
    EXPECT_EQ(program.memoWindow().nTextControls, 1);
    program.pressKey(QKeySequence::Save);
    EXPECT_EQ(program.storedDocument(id)->embeddedWindowIds().size(), 1);
}

namespace {

// The left button pressed, moved and released over the editor's view, as a user draws.
void drawWithMouse(TextControl &editor, const QRect &band)
{
    QWidget *view = editor.viewport();
    // The held buttons are those down after the event, which is why the release passes none
    // although it names the left button.
    const auto send = [view](QEvent::Type type, const QPoint &at, Qt::MouseButtons held) {
        QMouseEvent event(type,
                          QPointF(at),
                          QPointF(view->mapToGlobal(at)),
                          Qt::LeftButton,
                          held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, band.topLeft(), Qt::LeftButton);
    send(QEvent::MouseMove, band.center(), Qt::LeftButton);
    // QRect's bottom right corner lies one pixel inside the real edge: a band at 50 with width 120
    // ends at 169. The added pixel makes the drag cover the full 120.
    send(QEvent::MouseMove, band.bottomRight() + QPoint(1, 1), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, band.bottomRight() + QPoint(1, 1), Qt::NoButton);
}

// Types the percentage into the memo window's zoom box and confirms it with Enter, as a user does.
void zoomTo(test::RunningProgram &program, int percent)
{
    auto *combo = program.memoWindow().findChild<QComboBox *>(u"Zoom"_s);
    // A failed assertion leaves only this helper and not the test that called it. The caller
    // therefore checks the editor's zoom itself.
    ASSERT_TRUE(combo);
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QString::number(percent));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

// Draws one frame for each pair of zoom and page, four in all, and compares the frame on screen
// with the band the mouse described.
TEST(TextMemoInserting, AFrameDrawnInPageViewLandsWhereItWasDrawnAtEveryZoomAndOnEveryPage)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    TextControl &editor = program.editor();
    // Two pages of lines, so that the bands lie over text on either page.
    program.clickMenuItem(program.mainBars(), u"mnuAnsicht"_s, u"PageLayout"_s);
    int line = 1;
    // Types until a second page appears, since the number of lines on a page depends on the font.
    // The limit of 400 keeps the loop from running on if no page break comes.
    for (; editor.pageCount() < 2; ++line) {
        program.typeText(u"Zeile %1 über den Rahmen\n"_s.arg(line));
        ASSERT_LT(line, 400);
    }
    // Fifteen more lines push the caret down the second page, because the band there is drawn
    // above it.
    for (const int last = line + 15; line < last; ++line)
        program.typeText(u"Zeile %1 über den Rahmen\n"_s.arg(line));
    ASSERT_EQ(editor.viewMode(), TextControl::PageView);
    ASSERT_EQ(editor.pageCount(), 2);

    // Counts the frames drawn so far. It shifts each new band by ten pixels and gives the expected
    // number of frames.
    int drawn = 0;
    for (const int zoom : {100, 150}) {
        zoomTo(program, zoom);
        ASSERT_EQ(editor.zoom(), zoom);
        for (const int page : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("zoom %1, page %2").arg(zoom).arg(page + 1).toStdString());
            // The caret's page comes into view: the band goes over the lines near the caret.
            editor.setSelStart(page == 0 ? 0 : editor.textLength());
            QCoreApplication::processEvents();
            const QRect caret = editor.cursorRect();
            // On the first page the band starts 10 below the caret's top. On the second the caret
            // is at the text's end, so the band starts 90 above it and, being 60 high, ends 30
            // above it.
            const QRect band(caret.left() + 40 + 10 * drawn,
                             page == 0 ? caret.top() + 10 : caret.top() - 90,
                             120,
                             60);
            // Both conditions are needed for the mouse to hit the page: the band must be visible,
            // and its corner must lie in that page's text area.
            ASSERT_TRUE(editor.viewport()->rect().contains(band)) << "the page is in view";
            ASSERT_TRUE(editor.textArea(page).contains(band.topLeft()));
            // The command only arms the drawing. DrawingFrame stays set until the mouse is
            // released over the editor.
            program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertTextframe"_s);
            ASSERT_TRUE(program.memoWindow().DrawingFrame);
            drawWithMouse(editor, band);
            EXPECT_FALSE(program.memoWindow().DrawingFrame);
            const QList<int> frames = editor.frames().ids();
            ASSERT_EQ(frames.size(), drawn + 1);
            // A frame is shown as an editor of its own, a child of the viewport named after its
            // ID. The last ID belongs to the frame just drawn.
            auto *shown = editor.viewport()->findChild<TextControl *>(
                    u"TextFrame%1"_s.arg(frames.last()));
            ASSERT_TRUE(shown);
            // Position may differ by one pixel from rounding, and a size by two, because both of
            // its edges are rounded.
            EXPECT_NEAR(shown->geometry().left(), band.left(), 1);
            EXPECT_NEAR(shown->geometry().top(), band.top(), 1);
            EXPECT_NEAR(shown->geometry().width(), band.width(), 2);
            EXPECT_NEAR(shown->geometry().height(), band.height(), 2);
            ++drawn;
        }
    }

    // Stored where they were drawn.
    program.pressKey(QKeySequence::Save);
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    const QList<int> storedFrames = stored->frames().ids();
    const QList<int> frames = editor.frames().ids();
    ASSERT_EQ(storedFrames.size(), 4);
    // The frames are paired by their place in the list and not by ID, so the test does not rely on
    // the stored document using the same numbers.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stored->frames().geometry(storedFrames[i])->Top,
                  editor.frames().geometry(frames[i])->Top);
    }
}

// Starts a frame in one memo, leaves it without drawing and checks that the other memo has a
// normal pointer, takes typing and makes no frame from a mouse drag.
TEST(TextMemoInserting, AFrameNotYetDrawnEndsWithItsMemoAndTheNextMemoTakesTypingAndTheMouse)
{
    test::RunningProgram program;
    const QString first = program.newTextMemo();
    program.clickMenuItem(program.mainBars(), u"mnuAnsicht"_s, u"PageLayout"_s);
    program.typeText(u"Erstes"_s);
    const QString second = program.newTextMemo();
    program.typeText(u"Zweites Memo über Rahmen"_s);
    program.clickNode(first);
    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertTextframe"_s);
    ASSERT_TRUE(program.memoWindow().DrawingFrame);

    // Changing the memo is what ends the pending drawing; no mouse event has reached the editor
    // since the command.
    program.clickNode(second);
    EXPECT_FALSE(program.memoWindow().DrawingFrame);
    TextControl &editor = program.editor();
    EXPECT_EQ(editor.mousePointer(), TextControl::PointerDefault);
    editor.setSelStart(editor.textLength());
    program.typeText(u"!"_s);
    EXPECT_EQ(editor.text(), u"Zweites Memo über Rahmen!"_s);
    const QRect caret = editor.cursorRect();
    // The band lies to the left of the caret at the text's end. It is the same gesture that would
    // draw a frame if the mode were still on.
    drawWithMouse(editor, QRect(caret.left() - 100, caret.top() + 2, 80, 40));
    EXPECT_TRUE(editor.frames().ids().isEmpty());

    // Leaving the memo saves it, so the stored text is read without a click on Save.
    program.clickNode(MemoSchema::RootID);
    EXPECT_EQ(program.storedText(second), u"Zweites Memo über Rahmen!"_s);
    EXPECT_TRUE(program.storedDocument(second)->frames().ids().isEmpty());
}

// Fills most of the document's budget with one table, then asks the dialog for one that no longer
// fits. The refusal must come as a message, with the dialog still open and the document unchanged.
TEST(TextMemoInserting, TheTableDialogRefusesATableTheMemoCouldNotStoreAndChangesNothing)
{
    using platform::DocumentLimits::MaxCost;
    using platform::DocumentLimits::TableCost;
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Außen"_s);
    TextControl &editor = program.editor();
    // A long table of one column leaves room for less than the dialog's largest table.
    const qint64 left = qint64(frmTableInsert::MaxRows / 2) * frmTableInsert::MaxColumns;
    ASSERT_TRUE(editor.tableInsert(int(MaxCost - TableCost(left, 1)), 1));
    const auto cellsThatFit = [&] { return left; };
    const int columns = frmTableInsert::MaxColumns;
    // The room is a whole multiple of the columns, so this comes to half of MaxRows plus one: a
    // full row more than the room was planned for.
    const int rows = int((cellsThatFit() + columns) / columns); // one cell more than fits, or so
    ASSERT_LE(rows, frmTableInsert::MaxRows);
    const QByteArray before = editor.saveToMemory(TextControl::FormatOwn);

    bool stayedOpen = false;
    program.answers()
            .answerWith([&](QDialog &d) {
                auto &dialog = dynamic_cast<frmTableInsert &>(d);
                dialog.cboRows->setCurrentText(QString::number(rows));
                dialog.cboCols->setCurrentText(QString::number(columns));
                dialog.cmdAction[0]->click();
                // The click on the first button returns only after the message has been answered,
                // so this records whether the dialog outlived the refusal. The second button then
                // closes it without a table.
                stayedOpen = dialog.isVisible();
                dialog.cmdAction[1]->click();
            })
            .answer(1);
    program.clickMenuItem(program.mainBars(), u"TableIns"_s, u"MakeTable"_s);
    // The dialog counts as the first box shown and the message as the second, hence index 1 below.
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().at(1).prompt,
              u"This cannot be added to the text: tables in the text would then hold more than %L1 cells."_s
                      .arg(MaxCost / TableCost(1, 1)));
    EXPECT_TRUE(stayedOpen) << "for other numbers";
    // Saved bytes are compared, so a table inserted and removed again would also have to leave no
    // trace.
    EXPECT_EQ(editor.saveToMemory(TextControl::FormatOwn), before);

    program.click(program.memoBars(), u"Save"_s);
    EXPECT_EQ(program.storedDocument(id)->tables().ids().size(), 1);
    EXPECT_EQ(program.storedText(id).left(5), u"Außen"_s);
}

// The paste is refused as a whole: neither the tables nor the plain text lying beside them on the
// clipboard may reach the memo.
TEST(TextMemoInserting, PastedHtmlNestedTwentyTablesDeepIsRefusedAndTheMemoSaves)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Vor dem Einfügen"_s);
    QString html = u"<html><body>"_s;
    // Builds twenty tables, each in the only cell of the one before, with a single letter in the
    // innermost.
    for (int i = 0; i < 20; ++i)
        html += u"<table><tr><td>"_s;
    html += u"x"_s;
    for (int i = 0; i < 20; ++i)
        html += u"</td></tr></table>"_s;
    auto *data = new QMimeData;
    data->setHtml(html + u"</body></html>"_s);
    data->setText(u"x"_s);
    QApplication::clipboard()->setMimeData(data);

    // Queued before the paste, because the message appears while the key press is still being
    // handled.
    program.answers().answer(1);
    QElapsedTimer clock;
    clock.start();
    program.pressKey(QKeySequence::Paste);
    const qint64 took = clock.elapsed();
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().prompt,
              u"This cannot be added to the text: its tables are nested more than %L1 deep."_s.arg(
                      platform::DocumentLimits::MaxTableNesting));
    // The time is only recorded with the test's result. No limit is checked, so a slow machine
    // does not fail the test.
    RecordProperty("pasteMilliseconds", int(took));
    TextControl &editor = program.editor();
    EXPECT_EQ(editor.text(), u"Vor dem Einfügen"_s);
    EXPECT_TRUE(editor.tables().ids().isEmpty());

    // Saving after the refusal shows that the memo can still be stored and that nothing of the
    // paste is left waiting as a change.
    program.click(program.memoBars(), u"Save"_s);
    EXPECT_EQ(program.storedText(id), u"Vor dem Einfügen"_s);
    EXPECT_FALSE(program.saveEnabled());
}
