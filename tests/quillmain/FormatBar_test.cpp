// The memo window's format bar on a docked text memo, as a user works it: its buttons and
// keys, its boxes and drop-down menus, the state it shows for the caret, and the stored
// document.
#include <core/GlobalSettings.h>
#include <database/MemoSchema.h>
#include <features/options/frmColorPalette.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextList>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

enum { AnswerOk = 1 };

// False means either that the button is up or that there is no such button, so a test should also
// see it pressed once.
bool pressed(test::RunningProgram &program, const QString &key)
{
    auto *button = qobject_cast<QToolButton *>(
            test::RunningProgram::toolButton(program.memoBars(), key));
    return button && button->isChecked();
}

// Finds the box by its object name, which is the key of its tool, and returns null when there is
// none.
QComboBox *box(test::RunningProgram &program, const QString &key)
{
    return program.memoWindow().findChild<QComboBox *>(key);
}

// Text typed into a box of the format bar, then Enter.
void enter(test::RunningProgram &program, const QString &key, const QString &text)
{
    QComboBox *combo = box(program, key);
    ASSERT_TRUE(combo);
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    // Selecting everything first makes the typed text replace the old entry and not add to it.
    // Return then commits it, and the event loop runs once so that the change has arrived when the
    // caller looks.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The entry of the font box's context menu (opened by a right click into its text) clicked
// when it can be; whether it could. The menu is closed either way.
bool clickFontBoxMenuItem(test::RunningProgram &program, const QString &action)
{
    QComboBox *combo = box(program, u"FontName"_s);
    if (!combo || !combo->lineEdit())
        return false;
    const QPoint at = combo->lineEdit()->rect().center();
    // The event is sent straight to the line edit, and the menu it opens is then found as the
    // application's active popup. Without a popup the helper returns false.
    QContextMenuEvent right(QContextMenuEvent::Mouse, at, combo->lineEdit()->mapToGlobal(at));
    QApplication::sendEvent(combo->lineEdit(), &right);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction *item = menu->findChild<QAction *>(action);
    // Clicking a disabled entry would leave the menu open, so such an entry is not clicked and the
    // menu is closed by hand. Clicking an enabled one closes the menu by itself.
    const bool clickable = item && item->isEnabled();
    if (clickable)
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    else
        menu->close();
    QCoreApplication::processEvents();
    return clickable;
}

// The favourites the font box lists above its separator.
QStringList listedFavourites(test::RunningProgram &program)
{
    QStringList favourites;
    QComboBox *combo = box(program, u"FontName"_s);
    for (int row = 0; combo && row < combo->count(); ++row) {
        // A QComboBox marks a separator with this text under the accessible description role. Rows
        // are collected until it turns up; a list without a separator has no favourites, so the
        // rows gathered up to then are dropped.
        if (combo->itemData(row, Qt::AccessibleDescriptionRole) == u"separator"_s)
            return favourites;
        favourites << combo->itemText(row);
    }
    return {};
}

// The fallback is an empty string, so a setting never written and one written empty look the same
// to the tests.
QString storedFavourites()
{
    return Global::ReadSetting(u"FontFav"_s, QString()).toString();
}

// The start is set before the length, which counts from it: 5 and 5 select characters 5 to 9.
// Tests call this again after a command or an undo, so that they do not depend on the selection it
// leaves.
void select(TextControl &editor, int start, int length)
{
    editor.setSelStart(start);
    editor.setSelLength(length);
}

} // namespace

TEST(FormatBar, ButtonsAndTheirKeysFormatTheSelectionAsOneUndoStepEach)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"Grüße an Zoë"_s);
    TextControl &editor = program.editor();
    // One row for each command, with a pointer to the editor's method that reports its state. An
    // empty button name means that the case is driven by its keys. Each case ends with its format
    // off again, so the next one starts from the same text.
    const struct
    {
        const char *name;
        QString button;
        QKeySequence keys;
        int (TextControl::*state)() const;
    } cases[] = {
            {"Ctrl+B", {}, QKeySequence(Qt::CTRL | Qt::Key_B), &TextControl::fontBold},
            {"Ctrl+I", {}, QKeySequence(Qt::CTRL | Qt::Key_I), &TextControl::fontItalic},
            {"Ctrl+U", {}, QKeySequence(Qt::CTRL | Qt::Key_U), &TextControl::fontUnderline},
            {"Bold button", u"Bold"_s, {}, &TextControl::fontBold},
            {"Strikeout button", u"Strikeout"_s, {}, &TextControl::fontStrikeout},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Partly formatted first: the command makes the whole selection so.
        select(editor, 0, 5);
        if (c.button.isEmpty())
            program.pressKey(c.keys);
        else
            program.click(program.memoBars(), c.button);
        // The text has 12 characters and only the first 5 carry the format, so the whole selection
        // reports a mixed state.
        select(editor, 0, 12);
        ASSERT_EQ((editor.*c.state)(), TextControl::AttributeMixed);
        if (c.button.isEmpty())
            program.pressKey(c.keys);
        else
            program.click(program.memoBars(), c.button);
        // On a mixed selection the command must switch the format on everywhere, not reverse each
        // part.
        EXPECT_EQ((editor.*c.state)(), TextControl::AttributeOn);
        EXPECT_EQ(editor.text(), u"Grüße an Zoë"_s) << "the key types nothing";
        // The first undo takes back only the second command, which returns the mixed state; the
        // next one takes back the first command and leaves no format. More or fewer undo steps for
        // each command would break one of the two checks.
        program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
        select(editor, 0, 12);
        EXPECT_EQ((editor.*c.state)(), TextControl::AttributeMixed);
        program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
        select(editor, 0, 12);
        EXPECT_EQ((editor.*c.state)(), TextControl::AttributeOff);
    }
    select(editor, 0, 0);
    program.click(program.memoBars(), u"Center"_s);
    EXPECT_EQ(editor.paragraphAlignment(), TextControl::AlignCenter);
    EXPECT_TRUE(pressed(program, u"Center"_s));
    // A second click on the pressed button returns the paragraph to left alignment. Both clicks
    // work with a bare caret, as alignment belongs to the paragraph and needs no selection.
    program.click(program.memoBars(), u"Center"_s);
    EXPECT_EQ(editor.paragraphAlignment(), TextControl::AlignLeft);
    EXPECT_TRUE(program.answers().shown().isEmpty());
    program.click(program.memoBars(), u"Save"_s);
}

TEST(FormatBar, NumberingThreeParagraphsIsOneUndoStepAndTheStoredDocumentKeepsIt)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"eins\nzwei\ndrei"_s);
    TextControl &editor = program.editor();
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_A));
    program.click(program.memoBars(), u"SplNumbering"_s);
    // Three words of 4 characters and two paragraph breaks make 14.
    EXPECT_EQ(editor.selLength(), 14) << "the three paragraphs stay selected";
    // Counts the paragraphs that belong to a list. It takes the control as a parameter, so the
    // same count serves the open editor and the document read back from the database.
    const auto numbered = [](const TextControl &text) {
        int count = 0;
        for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next())
            count += block.textList() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(numbered(editor), 3);
    // A single undo must clear all three paragraphs and a single redo must number them again; one
    // step for each paragraph would leave 2 here.
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(numbered(editor), 0);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(numbered(editor), 3);
    program.click(program.memoBars(), u"Save"_s);
    // Read back from the stored memo, so this checks what saving and loading keep and not what the
    // editor still holds.
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    EXPECT_EQ(numbered(*stored), 3);
    EXPECT_EQ(stored->document()->begin().textList()->format().style(),
              QTextListFormat::ListDecimal);
}

TEST(FormatBar, TheBarShowsTheFormatWhereTheCaretIsAndItsBoxesSetIt)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"fett mager"_s);
    TextControl &editor = program.editor();
    select(editor, 0, 4);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_B));
    // Position 2 lies in "fett", characters 0 to 3, and position 7 in "mager", characters 5 to 9.
    // The button has to follow the caret in both directions.
    program.clickText(2);
    EXPECT_TRUE(pressed(program, u"Bold"_s));
    program.clickText(7);
    EXPECT_FALSE(pressed(program, u"Bold"_s));

    select(editor, 5, 5);
    enter(program, u"FontSize"_s, u"14"_s);
    // Selected again after the box was used, so that the size is read from "mager" alone.
    select(editor, 5, 5);
    EXPECT_EQ(editor.fontSize(), 14);
    program.clickText(7);
    EXPECT_EQ(box(program, u"FontSize"_s)->currentText(), u"14"_s);
    // A selection over both sizes leaves the box empty.
    select(editor, 0, 10);
    EXPECT_EQ(box(program, u"FontSize"_s)->currentText(), QString());

    enter(program, u"Zoom"_s, u"150"_s);
    // The box takes a bare number and shows it with a percent sign.
    EXPECT_EQ(box(program, u"Zoom"_s)->currentText(), u"150%"_s);

    select(editor, 5, 5);
    program.click(program.memoBars(), u"Highlighter"_s);
    select(editor, 5, 5);
    // The colour has blue in its highest byte and red in its lowest, so this is red 255, green 255
    // and blue 128, a light yellow.
    EXPECT_EQ(editor.textBackColor(), 0x80FFFF);
    program.click(program.memoBars(), u"Save"_s);
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    select(*stored, 5, 5);
    EXPECT_EQ(stored->fontSize(), 14);
    EXPECT_EQ(stored->textBackColor(), 0x80FFFF);
    select(*stored, 0, 4);
    EXPECT_EQ(stored->fontBold(), TextControl::AttributeOn);
}

TEST(FormatBar, AFontSizeTheStoredMemoCannotKeepIsRefusedByTheBoxAndLimitedByTheFontDialog)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Grüße an Zoë"_s);
    TextControl &editor = program.editor();
    // 1639 lies just above the largest size, 1638, and 1e9 far beyond it; 0.5 and 0 are too small.
    // None may reach the text.
    for (const QString &size : {u"1639"_s, u"1e9"_s, u"0.5"_s, u"0"_s}) {
        SCOPED_TRACE(size.toStdString());
        select(editor, 0, 5);
        enter(program, u"FontSize"_s, size);
        select(editor, 0, 5);
        EXPECT_EQ(editor.fontSize(), 10);
        // The box must not keep the refused entry either: it goes back to the size that the text
        // really has.
        EXPECT_EQ(box(program, u"FontSize"_s)->currentText(), u"10"_s);
    }

    // The font dialog takes any number: what it sets is the largest size a memo keeps.
    select(editor, 0, 5);
    // The handler is set before the menu entry is clicked, because the dialog runs inside that
    // click and would otherwise wait for input.
    program.answers().answerWith([](QDialog &dialog) {
        dialog.findChild<QComboBox *>(u"cboSize"_s)->setEditText(u"99999"_s);
        dialog.accept();
    });
    program.clickMenuItem(program.mainBars(), u"mnuFormat"_s, u"Chars"_s);
    select(editor, 0, 5);
    // Unlike the box, the dialog does not refuse 99999 but brings it down to the limit. The stored
    // memo is checked too, since a size that only the editor held would be lost on loading.
    EXPECT_EQ(editor.fontSize(), 1638);
    program.click(program.memoBars(), u"Save"_s);
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    select(*stored, 0, 5);
    EXPECT_EQ(stored->fontSize(), 1638);
}

TEST(FormatBar, TheSearchScopeChosenFromItsMenuIsKeptInTheUsersRow)
{
    test::RunningProgram program;
    program.clickMenuItem(program.memoBars(), u"splSearch"_s, u"Such_TextM"_s);
    EXPECT_EQ(program.memoWindow().SuchOption, 6);
    platform::ado::Command read(program.database(), u"SELECT SuchOption FROM Benutzer WHERE ID=?"_s);
    // The row is picked by the id of the user whom the memo window works for, as the scope is kept
    // for each user.
    read.Parameters(read.Append(platform::ado::adGUID)).Value = program.memoWindow().UserID;
    const platform::ado::Recordset rs = read.Execute();
    // Stops here if the user has no row, because the value below can only be read from an existing
    // one.
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Value(0).toInt(), 6);
}

TEST(FormatBar, TheColourToolsArrowChoosesTheColourThatTheToolThenGivesTheSelection)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"blau"_s);
    TextControl &editor = program.editor();
    select(editor, 0, 4);
    QMenu *arrow = program.memoBars().popupMenu(u"FontColor"_s);
    ASSERT_TRUE(arrow);
    arrow->popup(program.memoWindow().mapToGlobal(QPoint(300, 40)));
    QCoreApplication::processEvents();
    // Opening the menu only sets things going: while events are handled the menu disappears and
    // the palette takes its place as the active popup, which the next checks rely on.
    QCoreApplication::processEvents();
    EXPECT_FALSE(arrow->isVisible());
    auto *palette = qobject_cast<frmColorPalette *>(QApplication::activePopupWidget());
    ASSERT_TRUE(palette);
    // Blue stands in the third row, seventh column of the standard table.
    const int blueCell = 28;
    // Makes sure that the fixed index still means blue before anything is clicked; blue sits in
    // the highest byte.
    ASSERT_EQ(palette->CellColour(blueCell), 0xFF0000);
    // The point comes from the palette's own layout, so the click lands in the cell whatever the
    // size of the cells.
    const QPoint at = palette->layout().cells[blueCell].center();
    QTest::mousePress(palette, Qt::LeftButton, {}, at);
    QTest::mouseRelease(palette, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    // The tool remembers the chosen colour in its tag, and the selection gets it at once, without
    // another click on the tool.
    EXPECT_EQ(program.memoBars().tool(u"FontColor"_s)->Tag().toInt(), 0xFF0000);
    select(editor, 0, 4);
    EXPECT_EQ(editor.foreColor(), 0xFF0000);
    program.click(program.memoBars(), u"Save"_s);
}

TEST(FormatBar, TheFontBoxsMenuAddsAndRemovesFavouritesThatTheNextMemoWindowShowsAndFontFavKeeps)
{
    test::RunningProgram program;
    program.newTextMemo();
    // The names come from the program's own font list, so the test does not depend on particular
    // fonts, but it needs two of them.
    const QStringList fonts = program.memoBars().tool(u"FontName"_s)->ComboItems();
    ASSERT_GE(fonts.size(), 2);
    const QString first = fonts.at(0);
    const QString second = fonts.at(1);
    QTemporaryDir dir;
    const QString other = dir.filePath(u"Andere Notizen.qxr"_s);
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, other));
    // The copy takes over the template's permissions, so it is made writable before the program
    // opens it.
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);

    // A text that names no font can be neither.
    enter(program, u"FontName"_s, u"Keine Schrift"_s);
    EXPECT_FALSE(clickFontBoxMenuItem(program, u"AddToFavourites"_s));
    EXPECT_FALSE(clickFontBoxMenuItem(program, u"RemoveFromFavourites"_s));

    enter(program, u"FontName"_s, second);
    // A font can be removed only while it is a favourite and added only while it is not, so
    // exactly one of the two entries is enabled for a known font.
    EXPECT_FALSE(clickFontBoxMenuItem(program, u"RemoveFromFavourites"_s));
    EXPECT_TRUE(clickFontBoxMenuItem(program, u"AddToFavourites"_s));
    EXPECT_FALSE(clickFontBoxMenuItem(program, u"AddToFavourites"_s)) << "a favourite once";
    enter(program, u"FontName"_s, first);
    EXPECT_TRUE(clickFontBoxMenuItem(program, u"AddToFavourites"_s));
    // Favourites keep the order in which they were added: the second font was added first and
    // stays in front.
    EXPECT_EQ(listedFavourites(program), (QStringList{second, first}));
    EXPECT_EQ(storedFavourites(), QString()) << "kept when the window stops being the active one";

    // Another memo window becoming the active one keeps them and shows them first.
    EXPECT_EQ(program.secondStart({other}), 0);
    // The second start handed its file to the running program, so memoWindow() now gives the new
    // window and the helpers work on that one.
    ASSERT_EQ(program.memoWindow().DBPfad, other);
    // Each name is followed by the separator sign, the last one included: fonts B and A, added in
    // that order, are stored as "B¿A¿".
    EXPECT_EQ(storedFavourites(), second + u"¿"_s + first + u"¿"_s);
    EXPECT_EQ(listedFavourites(program), (QStringList{second, first}));

    enter(program, u"FontName"_s, second);
    EXPECT_TRUE(clickFontBoxMenuItem(program, u"RemoveFromFavourites"_s));
    EXPECT_EQ(listedFavourites(program), QStringList{first});
    EXPECT_EQ(program.secondStart({program.databasePath()}), 0);
    // Going back to the first database makes the other window inactive, which writes its shortened
    // list; the window now active must show that list and not the one it had before.
    EXPECT_EQ(storedFavourites(), first + u"¿"_s);
    EXPECT_EQ(listedFavourites(program), QStringList{first});

    // Removing the last one leaves the box without favourites and "FontFav" empty.
    enter(program, u"FontName"_s, first);
    EXPECT_TRUE(clickFontBoxMenuItem(program, u"RemoveFromFavourites"_s));
    EXPECT_EQ(listedFavourites(program), QStringList());
    EXPECT_EQ(program.secondStart({other}), 0);
    // The removal too is written only when the window stops being active, hence the switch to the
    // other database before this check.
    EXPECT_EQ(storedFavourites(), QString());
    EXPECT_TRUE(program.answers().shown().isEmpty());
}
