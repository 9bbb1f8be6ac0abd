// The text commands of a docked text memo as a user reaches them: keys, menus, toolbar buttons
// and the context menu, through the router to the text command handler, and what the database
// holds afterwards.
#include "StoredForm.h"

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <features/options/frmColorPalette.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>
#include <platform/textcontrol/TextTables.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

enum { AnswerOk = 1 };

// Finds the editor's context menu by its command bar name. The caller checks whether it is
// visible, because the menu can be looked up while it is closed.
QMenu *textMenu(test::RunningProgram &program)
{
    return program.mainBars().popupMenu(u"ktxRTFPopup"_s);
}

} // namespace

// Runs select, copy, cut, paste, undo and redo as keys in one sequence, each step starting from
// the text and selection the one before left behind.
TEST(TextMemoCommands, TheEditorsKeysRunTheTextCommandHandler)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Grüße\nZoë"_s);
    TextControl &editor = program.editor();
    // Rows count from 1, while the column is the number of characters left of the caret: three
    // after typing Zoë.
    EXPECT_EQ(program.statusPane(u"StatZe"_s), u"Row 2"_s);
    EXPECT_EQ(program.statusPane(u"StatSp"_s), u"Col 3"_s);

    // Ctrl+A selects everything and, with a selection, takes it away again.
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Five letters, one line break and three letters make nine positions.
    EXPECT_EQ(editor.selLength(), 9);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(editor.selLength(), 0);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_A));

    // Emptied first, so that the text found afterwards can only come from Ctrl+C.
    QApplication::clipboard()->clear();
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(QApplication::clipboard()->text(), u"Grüße\nZoë"_s);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(editor.text(), QString());
    // The first paste brings back what was cut, the second adds a copy at the caret. The text has
    // no closing line break, so Zoë and Grüße meet on one line.
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_V));
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(editor.text(), u"Grüße\nZoëGrüße\nZoë"_s);
    // One undo takes back a whole paste, and one redo brings it back.
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(editor.text(), u"Grüße\nZoë"_s);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(editor.text(), u"Grüße\nZoëGrüße\nZoë"_s);
    EXPECT_TRUE(program.answers().shown().isEmpty());

    ASSERT_TRUE(program.saveEnabled());
    program.pressKey(QKeySequence::Save);
    EXPECT_EQ(program.storedText(id), u"Grüße\nZoëGrüße\nZoë"_s);
}

// Pastes the same clipboard twice, first with formats and then as plain text, and compares the
// same two letters of both copies in the stored document.
TEST(TextMemoCommands, PastedHtmlKeepsItsFormatsInTheStoredDocumentAndPlainPasteHasNone)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    // Copied elsewhere before the user types here.
    auto *data = new QMimeData;
    // Only the middle two letters are bold, so the check can look at a range that differs from its
    // neighbours.
    data->setHtml(u"<p>Gr<b>üß</b>e</p>"_s);
    data->setText(u"Grüße"_s);
    // The clipboard takes ownership of the data, which is why it is created with new and not
    // deleted here.
    QApplication::clipboard()->setMimeData(data);
    program.typeText(u"|"_s);
    program.click(program.mainBars(), u"Insert"_s);
    // Paste as plain text behind it (its key: Ctrl+Alt+V).
    program.pressKey(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    EXPECT_EQ(program.editor().text(), u"|GrüßeGrüße"_s);
    program.click(program.memoBars(), u"Save"_s);

    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    ASSERT_EQ(stored->text(), u"|GrüßeGrüße"_s);
    // With the bar at position 0 the first Grüße starts at 1 and the second at 6. Their letters üß
    // therefore start at 3 and 8, and two characters are selected from each.
    const struct
    {
        int start;
        int bold;
    } parts[] = {{3, TextControl::AttributeOn}, {8, TextControl::AttributeOff}};
    for (const auto &p : parts) {
        SCOPED_TRACE(p.start);
        stored->setSelStart(p.start);
        stored->setSelLength(2);
        EXPECT_EQ(stored->fontBold(), p.bold);
    }
}

// Follows a form from its making through its locked state to the lifted lock. The lock comes with
// reopening the memo, not with inserting the field.
TEST(TextMemoCommands, ALockedFormTakesTypingOnlyInItsFieldsUntilTheLockIsLifted)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Name: "_s);
    TextControl &editor = program.editor();
    // The form's one input field, as inserting a field makes it.
    ASSERT_TRUE(editor.fieldInsert(u"…"_s));
    editor.setFieldKind(TextControl::FieldInput);
    program.click(program.memoBars(), u"Save"_s);
    // Leaving the memo and coming back loads it from the database. On this way a memo with an
    // input field gets its lock.
    program.clickNode(MemoSchema::RootID);
    program.clickNode(id);

    const platform::CommandTool *lock = program.mainBars().tool(u"DokLock"_s);
    EXPECT_EQ(lock->Checked(), 1);
    EXPECT_EQ(editor.editMode(), TextControl::ReadAndSelect);
    EXPECT_EQ(editor.backColor(), 0xE5F1F3);
    // Position 0 lies in the fixed text before the field, so the X must not arrive.
    editor.setSelStart(0);
    program.typeText(u"X"_s);
    EXPECT_EQ(editor.text(), u"Name: …"_s);
    // The field's character stands at position 6, behind the six characters of the label. Position
    // 7 is its end, where typing still belongs to the field.
    editor.setSelStart(7);
    program.typeText(u"Zoë"_s);
    EXPECT_EQ(editor.text(), u"Name: …Zoë"_s);
    // No context menu in a locked form.
    program.clickText(2, Qt::RightButton);
    EXPECT_FALSE(textMenu(program)->isVisible());

    // The same button that shows the lock lifts it. The text in front of the field then takes
    // typing, which the "Ihr " below proves.
    program.click(program.mainBars(), u"DokLock"_s);
    EXPECT_EQ(lock->Checked(), 0);
    EXPECT_EQ(editor.editMode(), TextControl::Editable);
    editor.setSelStart(0);
    program.typeText(u"Ihr "_s);
    EXPECT_EQ(editor.text(), u"Ihr Name: …Zoë"_s);
    program.click(program.memoBars(), u"Save"_s);
    EXPECT_EQ(program.storedDocument(id)->text(), u"Ihr Name: …Zoë"_s);
}

// Sends table commands for sizing, deleting and inserting to a locked form, and expects neither a
// changed document nor a message.
TEST(TextMemoCommands, TheTableMenuLeavesTheTablesOfALockedFormAsTheyAre)
{
    test::RunningProgram program;
    test::storeFormMemo(program);
    TextControl &editor = program.editor();
    ASSERT_EQ(editor.editMode(), TextControl::ReadAndSelect);
    const int table = editor.tables().ids().first();
    // The whole document is compared as saved bytes, so a changed column width would show up as
    // well as a missing row.
    const QByteArray before = editor.saveToMemory(TextControl::FormatStorageUnicode);
    const struct
    {
        const char *menu;
        const char *command;
    } commands[] = {
            {"TableAutoSize", "AutoSizeContent"},
            {"TableAutoSize", "AutoSizePaperWidth"},
            {"TableAutoSize", "AutoSizeColPaperWidth"},
            {"TableAutoSize", "AutoSizeColumns"},
            {"TableDel", "TableRowDel"},
            {"TableDel", "TableColDel"},
            {"TableIns", "TableRowUnten"},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.command);
        // The caret goes back into the first cell before each command, so that each one finds a
        // table to work on, wherever the previous one left the caret.
        editor.setSelStart(editor.tables().cellStart(table, 1, 1));
        program.clickMenuItem(program.mainBars(),
                              QString::fromLatin1(c.menu),
                              QString::fromLatin1(c.command));
        EXPECT_EQ(editor.saveToMemory(TextControl::FormatStorageUnicode), before);
        // The memo must not count as changed either; otherwise leaving it would save or ask about
        // a document that is the same.
        EXPECT_FALSE(program.saveEnabled());
    }
    // The message is only evaluated when the check fails, so first() is not called on an empty
    // list.
    EXPECT_TRUE(program.answers().shown().isEmpty())
            << program.answers().shown().first().prompt.toStdString();
}

// Undo and Redo work on the part being edited, while the two "all" commands cover header and text
// together. The body is typed first, so it has a step of its own that the single Undo must leave
// alone.
TEST(TextMemoCommands, UndoAndRedoFromTheMenusStepInTheHeaderBeingEditedAndUndoAllEnds)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Grüße"_s);
    TextControl &editor = program.editor();
    program.clickMenuItem(program.mainBars(), u"mnuAnsicht"_s, u"HeadFoot"_s);
    ASSERT_EQ(editor.headerFooterActive(), TextControl::Header);
    // The command has moved the focus into the header, and the keys below go to that widget
    // directly.
    QWidget *header = QApplication::focusWidget();
    ASSERT_TRUE(header);
    QTest::keyClicks(header, u"Kopfzeile"_s);
    // Asks for the header document on each call instead of keeping a pointer to it across undo and
    // redo.
    const auto headerText = [&] {
        return editor.headerDocument()->toPlainText();
    };
    ASSERT_EQ(headerText(), u"Kopfzeile"_s);

    // The nine typed letters form one undo step, so a single Undo empties the header.
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    EXPECT_EQ(headerText(), QString());
    EXPECT_EQ(editor.text(), u"Grüße"_s);
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Redo"_s);
    EXPECT_EQ(headerText(), u"Kopfzeile"_s);

    // Every step of every part, the text's too.
    program.clickMenuItem(program.mainBars(), u"Rueckg"_s, u"RueckgAlle"_s);
    EXPECT_EQ(headerText(), QString());
    EXPECT_EQ(editor.text(), QString());
    EXPECT_FALSE(editor.canUndo());
    // Redo all restores both parts from the same command, although the header is the one being
    // edited.
    program.clickMenuItem(program.mainBars(), u"Wdhlng"_s, u"WdhlngAlle"_s);
    EXPECT_EQ(headerText(), u"Kopfzeile"_s);
    EXPECT_EQ(editor.text(), u"Grüße"_s);

    program.click(program.memoBars(), u"Save"_s);
    EXPECT_FALSE(program.saveEnabled()) << "the header's steps are saved with it";
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    ASSERT_TRUE(stored->headerDocument());
    EXPECT_EQ(stored->headerDocument()->toPlainText(), u"Kopfzeile"_s);
    EXPECT_EQ(stored->text(), u"Grüße"_s);
}

// Opens the menu with a real right click and picks an entry with the mouse, so the position of the
// click, the menu and the command behind it are tested together.
TEST(TextMemoCommands, TheContextMenuOpensAtTheClickedWordAndRunsItsCommands)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"eins zwei"_s);
    TextControl &editor = program.editor();
    // The caret starts away from the target, so the 6 found below can only come from the right
    // click. Position 6 lies inside zwei, which starts at 5.
    editor.setSelStart(0);
    program.clickText(6, Qt::RightButton);
    EXPECT_EQ(editor.selStart(), 6);
    QMenu *menu = textMenu(program);
    ASSERT_TRUE(menu->isVisible());
    QAction *selectAll = nullptr;
    // The entry is found by its object name and must be visible, since a hidden action has no
    // place to click on.
    for (QAction *action : menu->actions())
        if (action->objectName() == u"SelectAll" && action->isVisible())
            selectAll = action;
    ASSERT_TRUE(selectAll);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(selectAll).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.selLength(), 9);
    // Saving leaves no change for the program to ask about when it ends.
    program.click(program.memoBars(), u"Save"_s);
}

// A single click on the painter serves one selection. The second word, dragged over afterwards,
// shows that the format is not applied again.
TEST(TextMemoCommands, TheFormatPainterCarriesAFormatToTheNextSelectionOnce)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Quelle Ziel Rest"_s);
    TextControl &editor = program.editor();
    // Quelle takes positions 0 to 6 and turns italic; it is still selected when the painter button
    // picks up its format.
    editor.setSelStart(0);
    editor.setSelLength(6);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_I));
    const platform::CommandTool *painter = program.mainBars().tool(u"FormatUE"_s);
    program.click(program.mainBars(), u"FormatUE"_s);
    ASSERT_EQ(painter->Checked(), 1);
    // Ziel runs from 7 to 11. Selecting it with the mouse applies the format and switches the
    // painter off.
    program.dragText(7, 11);
    EXPECT_EQ(editor.selText(), u"Ziel"_s);
    EXPECT_EQ(editor.fontItalic(), TextControl::AttributeOn);
    EXPECT_EQ(painter->Checked(), 0);
    // Rest runs from 12 to 16 and keeps its upright letters, as the painter is already used up.
    program.dragText(12, 16);
    EXPECT_EQ(editor.fontItalic(), TextControl::AttributeOff);

    program.click(program.memoBars(), u"Save"_s);
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    stored->setSelStart(7);
    stored->setSelLength(4);
    EXPECT_EQ(stored->fontItalic(), TextControl::AttributeOn);
}

// Unlike the single click, a double click holds the painter on until the button is clicked again.
TEST(TextMemoCommands, ADoubleClickKeepsTheFormatPainterOnForEverySelection)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"Quelle eins zwei"_s);
    TextControl &editor = program.editor();
    editor.setSelStart(0);
    editor.setSelLength(6);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_B));
    QWidget *button = test::RunningProgram::toolButton(program.mainBars(), u"FormatUE"_s);
    ASSERT_TRUE(button);
    // A user's double click: a click, then the second press as a double click and its release.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseDClick(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    const platform::CommandTool *painter = program.mainBars().tool(u"FormatUE"_s);
    // If the second press counted as an ordinary click, it would have switched the painter off
    // again.
    ASSERT_EQ(painter->Checked(), 1);
    // The ranges are eins and zwei, at 7 to 11 and 12 to 16. Both turn bold, and the button stays
    // checked after each.
    for (const auto &[from, to] : {std::pair{7, 11}, std::pair{12, 16}}) {
        SCOPED_TRACE(from);
        program.dragText(from, to);
        EXPECT_EQ(editor.fontBold(), TextControl::AttributeOn);
        EXPECT_EQ(painter->Checked(), 1);
    }
    // A click on it switches it off.
    program.click(program.mainBars(), u"FormatUE"_s);
    EXPECT_EQ(painter->Checked(), 0);
    program.click(program.memoBars(), u"Save"_s);
}

// The counterpart to the locked form, whose editor gets a colour of its own: a memo without input
// fields reopens unlocked and in its stored page colour.
TEST(TextMemoCommands, AnUnlockedMemoShowsItsPageColourAgain)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"grün"_s);
    program.editor().setPageColor(0xC0FFC0);
    program.click(program.memoBars(), u"Save"_s);
    // Going to the root and back makes the editor load the memo again, so the colour below comes
    // from the database and not from the call above.
    program.clickNode(MemoSchema::RootID);
    program.clickNode(id);
    EXPECT_EQ(program.editor().backColor(), 0xC0FFC0);
    EXPECT_EQ(program.mainBars().tool(u"DokLock"_s)->Checked(), 0);
}

// Changes two of three fields by keyboard, with Tab, Shift+Tab and Enter moving the focus, and
// then takes both changes back with a single Ctrl+Z.
TEST(TextMemoCommands, TabGoesBetweenAFormsFieldsAndOneUndoTakesBackEveryFieldsTyping)
{
    test::RunningProgram program;
    test::storeFormMemo(program);
    frmMemo &memo = program.memoWindow();
    ASSERT_EQ(memo.nTextControls, 3);
    // The fields are numbered from 1, so the last index equals nTextControls.
    TextControl *name = memo.txIns.at(1);
    TextControl *street = memo.txIns.at(2);
    TextControl *remark = memo.txIns.at(3);
    // A widget only reports focus while its window is the active one, and the checks on hasFocus()
    // below depend on that.
    QApplication::setActiveWindow(&program.mainWindow());
    QTest::mouseClick(name->viewport(), Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_TRUE(street->hasFocus());
    EXPECT_EQ(street->selText(), u"Straße 1"_s) << "typing replaces the field's text";
    QTest::keyClicks(street, u"Weg 7"_s);
    // In a field of one line Enter goes on to the next field like Tab. The larger field below
    // keeps the focus instead.
    QTest::keyClick(street, Qt::Key_Return);
    EXPECT_TRUE(remark->hasFocus());
    QTest::keyClicks(remark, u"neu"_s);
    QTest::keyClick(remark, Qt::Key_Return);
    EXPECT_TRUE(remark->hasFocus()) << "the larger field takes Enter as a line break";
    // The focus is still in the larger field, so street is clicked first to make Shift+Tab lead
    // from the second field to the first.
    QTest::mouseClick(street->viewport(), Qt::LeftButton);
    QTest::keyClick(street, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(name->hasFocus());
    ASSERT_EQ(street->text(), u"Weg 7"_s);
    EXPECT_TRUE(program.saveEnabled());

    // Under the lock one step back takes back what every field got.
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(street->text(), u"Straße 1"_s);
    EXPECT_EQ(remark->text(), u"Bemerkung\nzweite Zeile"_s);
    // The name was only visited, not changed. It is checked so that an undo reaching too far would
    // be noticed.
    EXPECT_EQ(name->text(), u"Jürgen O'Neil"_s);
    EXPECT_FALSE(program.saveEnabled()) << "nothing is changed any more";
}

// Drags over the ruler as if to move the left margin. In the locked form this brings a warning,
// and the margin keeps its value.
TEST(TextMemoCommands, APressOnTheRulerOfAFormWarnsAndLeavesThePage)
{
    test::RunningProgram::Start start;
    // The ruler is switched on through the settings the program starts with, so that TXRuler is
    // there to be pressed.
    start.settings = {{u"Ruler"_s, 1}};
    test::RunningProgram program(start);
    test::storeFormMemo(program);
    frmMemo &memo = program.memoWindow();
    ASSERT_EQ(memo.DokLockMode, 1);
    // Keeps a copy of the values, since the page settings are read again after the drag for
    // comparison.
    const platform::PageSettings before = program.editor().pageSettings();
    // The answer has to be waiting before the mouse goes down, because the box comes up while the
    // mouse events are being handled.
    program.answers().answer(AnswerOk);
    // The press lands a tenth of the ruler's width from its left end and halfway down. The move of
    // 60 pixels to the right would shift the margin if the form allowed it.
    const QPoint margin(memo.TXRuler->width() / 10, memo.TXRuler->height() / 2);
    QTest::mousePress(memo.TXRuler, Qt::LeftButton, {}, margin);
    QTest::mouseMove(memo.TXRuler, margin + QPoint(60, 0));
    QTest::mouseRelease(memo.TXRuler, Qt::LeftButton, {}, margin + QPoint(60, 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().title, u"Action not executable."_s);
    EXPECT_EQ(program.answers().shown().first().prompt,
              u"The page adjustment is not possible in the form mode."_s);
    EXPECT_EQ(program.editor().pageSettings().MarginLeft, before.MarginLeft);
    EXPECT_TRUE(memo.TXRuler->isEnabled());
}

// Takes the way from the menu through the popup palette to the editor's background, with the mouse
// on the cell itself.
TEST(TextMemoCommands, ThePageColourOfTheFormatMenuComesFromThePalette)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"grün"_s);
    program.clickMenuItem(program.mainBars(), u"mnuFormat"_s, u"PageColor"_s);
    QCoreApplication::processEvents();
    // The palette is the popup open at this moment. The cast gives null if some other popup is
    // open, and the test stops there.
    auto *palette = qobject_cast<frmColorPalette *>(QApplication::activePopupWidget());
    ASSERT_TRUE(palette);
    // The light green of the first row, fifth column of the standard table.
    const int lightGreen = 6;
    // Checked before the click, so that a reordered colour table fails here and not as a wrong
    // background at the end.
    ASSERT_EQ(palette->CellColour(lightGreen), 0xC0FFC0);
    const QPoint at = palette->layout().cells[lightGreen].center();
    QTest::mousePress(palette, Qt::LeftButton, {}, at);
    QTest::mouseRelease(palette, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(program.editor().backColor(), 0xC0FFC0);
    program.click(program.memoBars(), u"Save"_s);
}

// The palette stays open while the current memo window is taken away, so the choice has no window
// to go to and must leave the editor as it was.
TEST(TextMemoCommands, APageColourChosenWithoutAMemoWindowChangesNothing)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.clickMenuItem(program.mainBars(), u"mnuFormat"_s, u"PageColor"_s);
    QCoreApplication::processEvents();
    auto *palette = qobject_cast<frmColorPalette *>(QApplication::activePopupWidget());
    ASSERT_TRUE(palette);
    const int before = program.editor().backColor();
    // The memo window has gone by the time the colour is chosen.
    frmMemo *memo = Global::CurrentMemoWindow;
    // Only the global pointer is cleared; the window itself lives on. That lets the test still
    // read the editor's colour afterwards.
    Global::CurrentMemoWindow = nullptr;
    const int lightRed = 3;
    const QPoint at = palette->layout().cells[lightRed].center();
    QTest::mousePress(palette, Qt::LeftButton, {}, at);
    QTest::mouseRelease(palette, Qt::LeftButton, {}, at);
    // Put back before the program ends, so that closing finds its current memo window again.
    Global::CurrentMemoWindow = memo;
    EXPECT_EQ(program.editor().backColor(), before);
}
