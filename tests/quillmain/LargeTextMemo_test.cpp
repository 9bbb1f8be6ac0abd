// A large text memo as a user makes it in the real window: a table of the dialog's largest
// size is saved, opened again and the same, and opening it lays it out once.
#include <editors/text/frmTableInsert.h>
#include <memowindow/frmMemo.h>
#include <platform/textcontrol/FlowLayout.h>
#include <platform/textcontrol/SampleDocument.h>
#include <platform/textcontrol/TableEdges.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <support/CpuClock.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/ViewportResizes.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// The size typed into a box of the dialog, and the box left as a user leaves it.
void enterSize(QComboBox &box, int size)
{
    box.setCurrentText(QString::number(size));
    QFocusEvent left(QEvent::FocusOut);
    QApplication::sendEvent(box.lineEdit(), &left);
}

// The event loop run for a while, as a window stands open: time for layout steps on timers.
void standOpen()
{
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(10);
        QApplication::processEvents();
    }
}

} // namespace

TEST(LargeTextMemo, ATableOf400By50CellsFromTheDialogIsSavedAndOpenedAgainAsItWas)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Vorher"_s);
    program.answers().answerWith([](QDialog &d) {
        auto &dialog = dynamic_cast<frmTableInsert &>(d);
        enterSize(*dialog.cboRows, 400);
        enterSize(*dialog.cboCols, 50);
        dialog.cmdAction[0]->click();
    });
    program.clickMenuItem(program.mainBars(), u"TableIns"_s, u"MakeTable"_s);
    TextControl &editor = program.editor();
    ASSERT_EQ(editor.tables().ids().size(), 1);
    const int table = editor.tables().ids().first();
    ASSERT_EQ(editor.tables().rows(table), 400);
    ASSERT_EQ(editor.tables().columns(table), 50);
    program.typeText(u"Wert"_s);
    const QString made = editor.text();

    program.pressKey(QKeySequence::Save);
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    ASSERT_EQ(stored->tables().ids().size(), 1);
    const int storedTable = stored->tables().ids().first();
    EXPECT_EQ(stored->tables().rows(storedTable), 400);
    EXPECT_EQ(stored->tables().columns(storedTable), 50);
    EXPECT_EQ(stored->tables().cellText(storedTable, 2, 2), u"Wert"_s);
    EXPECT_EQ(stored->text(), made);

    // Another memo shown, then this one again: the window shows what was made.
    program.newTextMemo();
    program.clickNode(id);
    ASSERT_EQ(program.editor().tables().ids().size(), 1);
    const int shown = program.editor().tables().ids().first();
    EXPECT_EQ(program.editor().tables().rows(shown), 400);
    EXPECT_EQ(program.editor().tables().columns(shown), 50);
    EXPECT_EQ(program.editor().text(), made);
    EXPECT_FALSE(program.saveEnabled());
    // Its lines as the dialog drew them: each cell's left and top edge, and the table's sides.
    auto *shownTable = qobject_cast<QTextTable *>(
            program.editor().document()->rootFrame()->childFrames().first());
    ASSERT_TRUE(shownTable);
    const auto edges = [&](int row, int column) {
        return platform::TableEdges::DrawnWidths(
                shownTable->cellAt(row, column).format().toTableCellFormat());
    };
    EXPECT_EQ(edges(0, 0).left, 1);
    EXPECT_EQ(edges(0, 0).top, 1);
    EXPECT_EQ(edges(0, 0).right, 0);
    EXPECT_EQ(edges(399, 49).right, 1);
    EXPECT_EQ(edges(399, 49).bottom, 1);
    EXPECT_EQ(edges(398, 49).bottom, 0);
}

// Qt lays out a table as a whole, which for the largest tables takes seconds: opening the memo
// from the tree lays it out at the width the window shows it at, not once more after that.
TEST(LargeTextMemo, AMemoWithALargeTableOpensFromTheTreeLaidOutAtItsWidthOnly)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    ASSERT_TRUE(program.editor().tableInsert(200, 20));
    program.typeText(u"Zelle"_s);
    program.pressKey(QKeySequence::Save);
    program.newTextMemo();

    test::ViewportResizes resizes(program.editor());
    program.clickNode(id);
    TextControl &editor = program.editor();
    ASSERT_EQ(editor.tables().ids().size(), 1);
    EXPECT_TRUE(editor.verticalScrollBar()->isVisible());
    EXPECT_FALSE(resizes.changedUnder(*editor.document()));
    EXPECT_EQ(editor.tables().cellText(editor.tables().ids().first(), 1, 1), u"Zelle"_s);
}

// A table from the dialog that makes the memo taller than the window: the scroll bar is there
// before Qt lays the table out, which then happens at the width it keeps.
TEST(LargeTextMemo, ALargeTableFromTheDialogIsLaidOutAtTheWidthItKeeps)
{
    test::RunningProgram program;
    program.newTextMemo();
    TextControl &editor = program.editor();
    ASSERT_FALSE(editor.verticalScrollBar()->isVisible());
    test::ViewportResizes resizes(editor);
    program.answers().answerWith([](QDialog &d) {
        auto &dialog = dynamic_cast<frmTableInsert &>(d);
        enterSize(*dialog.cboRows, 200);
        enterSize(*dialog.cboCols, 20);
        dialog.cmdAction[0]->click();
    });
    program.clickMenuItem(program.mainBars(), u"TableIns"_s, u"MakeTable"_s);
    QApplication::processEvents();
    ASSERT_EQ(editor.tables().ids().size(), 1);
    EXPECT_EQ(editor.tables().rows(editor.tables().ids().first()), 200);
    EXPECT_TRUE(editor.verticalScrollBar()->isVisible());
    EXPECT_EQ(editor.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_FALSE(resizes.changedUnder(*editor.document()));
    program.pressKey(QKeySequence::Save);
}

// A text of about 1 MB opened from the tree: the window lays out its first screens and leaves
// the rest until it is scrolled to, with a scroll bar of about its length; what is typed at its
// end after Ctrl+End and in its middle after a drag of the scroll bar and a click is saved.
TEST(LargeTextMemo, ALongTextOpensLaidOutAtItsTopAndWhatIsTypedAtItsEndAndMiddleIsSaved)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    {
        TextControl source;
        test::fillLargeDocument(source, 850 * 1024, /*tableAndPictures*/ true);
        program.memoWindow().rtfText->loadFromMemory(source.saveToMemory(
                                                             TextControl::FormatStorageAnsi),
                                                     TextControl::FormatStorageAnsi);
    }
    program.typeText(u"Anfang "_s);
    program.pressKey(QKeySequence::Save);
    program.newTextMemo();

    const test::CpuClock clock;
    program.clickNode(id);
    standOpen();
    const double opening = clock.elapsed();
    RecordProperty("open_cpu_ms", int(opening));
    // Qt's layout took a quarter of a second for the text alone, in its timer steps.
    EXPECT_LT(opening, 150) << "the opening with everything it set off, in milliseconds";
    TextControl &editor = program.editor();
    QTextDocument &document = *editor.document();
    ASSERT_TRUE(document.toPlainText().startsWith(u"Anfang "_s));
    ASSERT_TRUE(qobject_cast<platform::FlowLayout *>(document.documentLayout()));
    EXPECT_EQ(document.lastBlock().layout()->lineCount(), 0)
            << "the text's end waits until it is scrolled to";
    QScrollBar &bar = *editor.verticalScrollBar();
    const int estimated = bar.maximum();

    editor.setFocus(Qt::MouseFocusReason);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_End));
    standOpen();
    EXPECT_GE(bar.value(), bar.maximum() - editor.cursorRect().height())
            << "the view shows the end";
    EXPECT_TRUE(editor.viewport()->rect().contains(editor.cursorRect()));
    EXPECT_NEAR(estimated, bar.maximum(), bar.maximum() / 4)
            << "the scroll bar was about as long before the end was laid out";
    program.typeText(u" Schluss"_s);
    EXPECT_TRUE(editor.viewport()->rect().contains(editor.cursorRect()));

    bar.setValue(bar.maximum() / 2);
    QApplication::processEvents();
    const QPoint middle = editor.viewport()->rect().center();
    editor.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, middle);
    const int clicked = editor.textCursor().position();
    EXPECT_GT(clicked, document.characterCount() / 4);
    EXPECT_LT(clicked, document.characterCount() * 3 / 4);
    EXPECT_LE(std::abs(editor.cursorRect().center().y() - middle.y()), editor.cursorRect().height())
            << "the cursor is where the click was";
    program.typeText(u"Mitte"_s);
    EXPECT_EQ(document.toPlainText().mid(clicked, 5), u"Mitte"_s);
    EXPECT_TRUE(editor.cursorRect().intersects(editor.viewport()->rect()));

    program.pressKey(QKeySequence::Save);
    EXPECT_FALSE(program.saveEnabled());
    const QString made = editor.text();
    EXPECT_TRUE(made.startsWith(u"Anfang "_s));
    EXPECT_TRUE(made.endsWith(u" Schluss"_s) || made.endsWith(u" Schluss\n"_s));
    EXPECT_TRUE(program.storedDocument(id)->text() == made) << "the stored text is the shown one";
}
