// The text control driven like a user: keys, mouse, selections, and what it reports.
#include "SampleDocument.h"

#include <platform/runtime/ComError.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextControlError.h>
#include <platform/textcontrol/TextProperties.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// Gives each test its own control of 600 by 400 pixels, already shown and focused. The helpers
// work with positions counted from 0, in which a paragraph's end takes up one position.
class TextControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        control.resize(600, 400);
        control.show();
        control.setFocus();
        // Key, mouse and paint checks need a window that is really on screen. A failed assertion
        // in SetUp makes the framework skip the test's body, so a missing window does not turn
        // into misleading failures later.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    }

    void select(int start, int length)
    {
        // The start is set first because the length counts from it. In "eins\nzwei", a start of 3
        // and a length of 3 take "s", the line end and "z".
        control.setSelStart(start);
        control.setSelLength(length);
    }

    // Centre of the character at position, in viewport coordinates.
    QPoint pointOf(int position)
    {
        // Takes the middle between the caret's places before and after the character: carets at x
        // 10 and 18 give 14. There must be a character at the position, and both carets have to
        // stand on the same line, or the average falls somewhere else.
        QTextCursor cursor(control.document());
        cursor.setPosition(position);
        const QRect left = control.cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect right = control.cursorRect(cursor);
        return QPoint((left.x() + right.x()) / 2, left.center().y());
    }

    TextControl control;
};

} // namespace

TEST_F(TextControlTest, TypingReportsKeysChangesAndCaretMoves)
{
    QSignalSpy changes(&control, &TextControl::Change);
    QSignalSpy moves(&control, &TextControl::PosChange);
    QList<int> downs;
    QList<int> presses;
    // The two signals carry different numbers for the same key. KeyDown reports the key's code, 65
    // for "a" as for "A", while KeyPress reports the character typed, 97 for "a". Return is 13 in
    // both.
    QObject::connect(&control, &TextControl::KeyDown, [&](int &code, int) { downs.append(code); });
    QObject::connect(&control, &TextControl::KeyPress, [&](int &ascii) { presses.append(ascii); });

    QTest::keyClicks(&control, u"Hallo"_s);
    QTest::keyClick(&control, Qt::Key_Return);

    EXPECT_EQ(control.text(), u"Hallo\n"_s);
    // Five letters and Return make six changes and six caret moves, so each key is reported once
    // and the line end counts like a character.
    EXPECT_EQ(changes.count(), 6);
    EXPECT_EQ(moves.count(), 6);
    EXPECT_EQ(downs, (QList<int>{72, 65, 76, 76, 79, 13}));
    EXPECT_EQ(presses, (QList<int>{'H', 'a', 'l', 'l', 'o', 13}));
    EXPECT_EQ(control.currentLine(), 2);
    EXPECT_EQ(control.currentColumn(), 0);
}

TEST_F(TextControlTest, KeyConsumedByAReceiverNeverReachesTheText)
{
    // The argument is a reference that the control reads again after the signal, and 0 means that
    // the key is used up. Only Tab without a modifier (code 9) is taken here, other keys pass on
    // to KeyPress.
    QObject::connect(&control, &TextControl::KeyDown, [](int &code, int shift) {
        if (code == 9 && shift == 0)
            code = 0;
    });
    QObject::connect(&control, &TextControl::KeyPress, [](int &ascii) {
        if (ascii == 'x')
            ascii = 0;
        else if (ascii == 'q')
            ascii = 'Q'; // a receiver may type another character instead
    });
    QTest::keyClicks(&control, u"axbq"_s);
    QTest::keyClick(&control, Qt::Key_Tab);
    // Of "axbq" the "a" and "b" pass unchanged, "x" is dropped and "q" arrives as "Q". The Tab was
    // already stopped at KeyDown.
    EXPECT_EQ(control.text(), u"abQ"_s);
}

TEST_F(TextControlTest, SelectionIsReadAndReplacedByPosition)
{
    control.setText(u"eins\nzwei drei"_s);
    select(3, 3);
    EXPECT_EQ(control.selText(), u"s\nz"_s);
    select(5, 4);
    EXPECT_EQ(control.selText(), u"zwei"_s);
    control.setSelText(u"vier"_s);
    EXPECT_EQ(control.text(), u"eins\nvier drei"_s);
    // The replacement leaves the caret behind the inserted text with nothing selected: start 5
    // plus four characters gives 9.
    EXPECT_EQ(control.selStart(), 9);
    EXPECT_EQ(control.selLength(), 0);

    // Line numbers start at 1, positions at 0. The second line begins at 5, behind "eins" and its
    // line end, and a line that does not exist gives -1 instead of the text's end.
    EXPECT_EQ(control.lineFromPosition(0), 1);
    EXPECT_EQ(control.lineFromPosition(7), 2);
    EXPECT_EQ(control.lineStartPosition(2), 5);
    EXPECT_EQ(control.lineStartPosition(3), -1);
    control.setSelStart(7);
    EXPECT_EQ(control.currentLine(), 2);
    // Position 7 less the line's start at 5 gives column 2. This is also where the selection with
    // Shift+End begins, so it takes "er drei" out of "vier drei".
    EXPECT_EQ(control.currentColumn(), 2);
    EXPECT_EQ(control.positionAtPoint(0, 0), 0);

    // Shift+End from the caret selects to the end of the line, as the user does it.
    QTest::keyClick(&control, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(control.selText(), u"er drei"_s);
    QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(control.selLength(), control.textLength());
}

TEST_F(TextControlTest, CharacterAttributesReportWholeNoneOrMixed)
{
    // Getter and setter are held as member pointers so that the four attributes run through the
    // same cases. The setter takes a bool, but the getter returns an int because a selection can
    // also be mixed.
    struct Attribute
    {
        const char *name;
        int (TextControl::*read)() const;
        void (TextControl::*write)(bool);
    };
    const Attribute attributes[] = {
            {"bold", &TextControl::fontBold, &TextControl::setFontBold},
            {"italic", &TextControl::fontItalic, &TextControl::setFontItalic},
            {"underline", &TextControl::fontUnderline, &TextControl::setFontUnderline},
            {"strikeout", &TextControl::fontStrikeout, &TextControl::setFontStrikeout},
    };
    for (const Attribute &a : attributes) {
        SCOPED_TRACE(a.name);
        control.setText(u"abcdef"_s);
        select(0, 3);
        (control.*a.write)(true);
        const struct
        {
            // Only "abc" has the attribute. A range of 2+3 covers "cde", one character with it and
            // two without, and is therefore mixed, whereas 3+3 lies entirely in the plain part.
            int start, length, state;
        } cases[] = {{0, 3, TextControl::AttributeOn},
                     {1, 1, TextControl::AttributeOn},
                     {2, 3, TextControl::AttributeMixed},
                     {3, 3, TextControl::AttributeOff},
                     {0, 6, TextControl::AttributeMixed}};
        for (const auto &c : cases) {
            select(c.start, c.length);
            EXPECT_EQ((control.*a.read)(), c.state) << c.start << "+" << c.length;
        }
    }

    control.setText(u"abcdef"_s);
    select(0, 2);
    control.setFontName(u"DejaVu Serif"_s);
    control.setFontSize(20);
    control.setForeColor(0x0000FF);
    control.setTextBackColor(0x80FFFF);
    select(0, 2);
    EXPECT_EQ(control.fontName(), u"DejaVu Serif"_s);
    EXPECT_EQ(control.fontSize(), 20);
    EXPECT_EQ(control.foreColor(), 0x0000FF);
    EXPECT_EQ(control.textBackColor(), 0x80FFFF);
    // Covers "b" with the new formats and "cd" without them. For a mixed selection the getters
    // give no single value: an empty name, size 0 and colour 0.
    select(1, 3);
    EXPECT_EQ(control.fontName(), QString());
    EXPECT_EQ(control.fontSize(), 0);
    EXPECT_EQ(control.foreColor(), 0);
    EXPECT_EQ(control.textBackColor(), 0);
    // "ef" was never given a background, and a uniform selection without one reads as white, not
    // as the 0 that stands for mixed.
    select(4, 2);
    EXPECT_EQ(control.textBackColor(), 0xFFFFFF);
}

TEST_F(TextControlTest, FormattingWithoutSelectionTakesTheWordUnlessFormatSelectionIsSet)
{
    for (bool formatSelection : {false, true}) {
        SCOPED_TRACE(formatSelection);
        control.setText(u"eins zwei drei"_s);
        control.setFormatSelection(formatSelection);
        // The caret stands inside "zwei", which covers positions 5 to 8, and nothing is selected.
        // With the switch off, the whole word turns bold; with it on, the existing text keeps its
        // format. "eins" must stay plain in both cases.
        control.setSelStart(7);
        control.setFontBold(true);
        select(5, 4);
        EXPECT_EQ(control.fontBold(),
                  formatSelection ? TextControl::AttributeOff : TextControl::AttributeOn);
        select(0, 4);
        EXPECT_EQ(control.fontBold(), TextControl::AttributeOff);
    }
    // With the switch set, the next typed characters take the format.
    control.setText(u"a"_s);
    // The caret goes behind "a" before the format is set, since moving it afterwards could drop a
    // format that is waiting for the next typed character.
    control.setSelStart(1);
    control.setFormatSelection(true);
    control.setFontItalic(true);
    QTest::keyClicks(&control, u"bc"_s);
    select(1, 2);
    EXPECT_EQ(control.fontItalic(), TextControl::AttributeOn);
}

TEST_F(TextControlTest, ParagraphAlignmentRoundTripsEachValue)
{
    control.setText(u"eins\nzwei"_s);
    // 0 comes last so that it has to replace the 3 set before it. In first place it could pass
    // without the setter doing anything.
    for (int alignment : {1, 2, 3, 0}) {
        SCOPED_TRACE(alignment);
        // Positions 0 to 6 cover the first paragraph and only "zw" of the second. The alignment
        // belongs to whole paragraphs, so one that is touched in part must take it as well, which
        // the read at position 6 checks.
        select(0, 7);
        control.setParagraphAlignment(alignment);
        control.setSelStart(0);
        EXPECT_EQ(control.paragraphAlignment(), alignment);
        control.setSelStart(6);
        EXPECT_EQ(control.paragraphAlignment(), alignment);
    }
}

TEST_F(TextControlTest, NumberingStylesAndListTypes)
{
    const struct
    {
        int style;
        QTextListFormat::Style qt;
    } styles[] = {{3, QTextListFormat::ListDecimal},
                  {4, QTextListFormat::ListLowerAlpha},
                  {5, QTextListFormat::ListUpperAlpha},
                  {6, QTextListFormat::ListUpperRoman},
                  {7, QTextListFormat::ListLowerRoman}};
    for (const auto &s : styles) {
        SCOPED_TRACE(s.style);
        control.setText(u"eins\nzwei\ndrei"_s);
        // Nine positions cover "eins", its line end and "zwei", so the list must hold two
        // paragraphs, and "drei", read at position 11, must stay outside it.
        select(0, 9);
        // The attributes are set before the list type, which then creates the list with them.
        // Index 1 selects the numbering style, as the comparison with Qt's own list style below
        // shows.
        control.setListAttribute(1, s.style);
        control.setListAttribute(2, 9);
        control.setListAttribute(9, 1080);
        control.setListType(TextControl::NumberedList);
        EXPECT_EQ(control.listType(), TextControl::NumberedList);
        const QTextList *list = control.textCursor().block().textList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->format().style(), s.qt);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(control.listAttribute(1).toInt(), s.style);
        EXPECT_EQ(control.listAttribute(9).toInt(), 1080);
        control.setSelStart(11);
        EXPECT_EQ(control.listType(), TextControl::NoList);
    }

    // The text of the last pass is still there with its first two paragraphs numbered, so this
    // takes an existing numbering off again before the bullets are tried on the same paragraph.
    select(0, 4);
    control.setListType(TextControl::NoList);
    EXPECT_EQ(control.listType(), TextControl::NoList);
    control.setBulletAttribute(5, 1080);
    control.setListType(TextControl::BulletList);
    EXPECT_EQ(control.listType(), TextControl::BulletList);
    EXPECT_EQ(control.bulletAttribute(5).toInt(), 1080);
}

TEST_F(TextControlTest, ContinuedNumberingJoinsTheListAboveAndRestartedDoesNot)
{
    // Index 0 is the switch for continuing the list above, index 7 the one for restarting. Each is
    // set to 1 in its own pass.
    for (int switchIndex : {0, 7}) {
        SCOPED_TRACE(switchIndex);
        control.setText(u"eins\nzwei\ndrei"_s);
        // Six positions reach just into "zwei", so the first two paragraphs are numbered. Position
        // 10 is the start of "drei", which gets its list in a separate step.
        select(0, 6);
        control.setListType(TextControl::NumberedList);
        control.setSelStart(10);
        control.setListAttribute(switchIndex, 1);
        control.setListType(TextControl::NumberedList);
        const QTextBlock first = control.document()->begin();
        const QTextBlock third = first.next().next();
        ASSERT_TRUE(third.textList());
        // Continuing means that the third paragraph belongs to the very same QTextList object as
        // the first. A restart must leave it in a list of its own.
        EXPECT_EQ(third.textList() == first.textList(), switchIndex == 0);
        EXPECT_EQ(control.listAttribute(switchIndex).toInt(), 1);
    }
}

// The way the format bar numbers several paragraphs: all continue, the first restarts, and the
// whole change is one undo step.
TEST_F(TextControlTest, NumberingSeveralParagraphsInOneUndoGroup)
{
    control.setText(u"eins\nzwei\ndrei"_s);
    select(0, 14);
    control.beginUndoGroup();
    // First pass over all three paragraphs: continue the numbering, with style 5, upper case
    // letters. The values come as int, double and string, so the setter has to accept each of
    // these types.
    control.setListAttribute(0, 1);
    control.setListAttribute(1, 5);
    control.setListAttribute(4, 600.0);
    control.setListAttribute(9, 1080.0);
    control.setListAttribute(2, u"9"_s);
    control.setListType(TextControl::NumberedList);
    // Shrinks the selection to the first paragraph while keeping its start, so the restart that
    // follows applies to this paragraph alone. The style is written back as read, to show that a
    // value from the getter is accepted by the setter.
    control.setSelLength(1);
    control.setListAttribute(1, control.listAttribute(1));
    control.setListAttribute(7, 1);
    control.setListType(TextControl::NumberedList);
    control.setListAttribute(2, 9);
    // Restores the original length, so the user's selection looks untouched once the group ends.
    control.setSelLength(14);
    control.endUndoGroup();

    EXPECT_EQ(control.selStart(), 0);
    EXPECT_EQ(control.selLength(), 14);
    const QTextBlock first = control.document()->begin();
    ASSERT_TRUE(first.textList());
    // Restarting the first paragraph must not split the list: the three stay in one list, and only
    // paragraph 0 reports the restart through attribute 7.
    EXPECT_EQ(first.textList()->count(), 3);
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListUpperAlpha);
    int paragraph = 0;
    for (QTextBlock block = first; block.isValid(); block = block.next(), ++paragraph) {
        SCOPED_TRACE(paragraph);
        control.setSelStart(block.position());
        EXPECT_EQ(block.textList(), first.textList());
        EXPECT_EQ(control.listAttribute(0).toInt(), 1);
        EXPECT_EQ(control.listAttribute(7).toInt(), paragraph == 0 ? 1 : 0);
    }
    // A single undo has to take back both calls of setListType. If the group had been recorded as
    // several steps, some paragraphs would still be in a list here.
    control.undo();
    for (QTextBlock block = first; block.isValid(); block = block.next())
        EXPECT_FALSE(block.textList());
}

TEST_F(TextControlTest, OneUndoRemovesAWholeUndoGroup)
{
    control.setText(u"Text"_s);
    control.setUndoRecording(false);
    EXPECT_FALSE(control.canUndo()); // off empties the history
    control.setUndoRecording(true);

    control.setSelStart(4);
    control.beginUndoGroup();
    control.beginUndoGroup(); // nested groups make one step
    control.setSelText(u" eins"_s);
    // Closes only the inner group. The bold format and " zwei" still belong to the outer one, so
    // the undo step stays open until the second end.
    control.endUndoGroup();
    select(0, 4);
    control.setFontBold(true);
    control.setSelStart(control.textLength());
    control.setSelText(u" zwei"_s);
    control.endUndoGroup();
    control.endUndoGroup(); // an end without a begin changes nothing
    EXPECT_TRUE(control.canUndo());
    control.undo();
    // One undo takes back both insertions and the bold format. The history is then empty, because
    // it was cleared before the group began, and this makes the canUndo check meaningful.
    EXPECT_EQ(control.text(), u"Text"_s);
    select(0, 4);
    EXPECT_EQ(control.fontBold(), TextControl::AttributeOff);
    EXPECT_FALSE(control.canUndo());
    EXPECT_TRUE(control.canRedo());
    // Ctrl+Shift+Z is redo and brings the whole group back as one step, too.
    QTest::keyClick(&control, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(control.text(), u"Text eins zwei"_s);
}

TEST_F(TextControlTest, BulkUpdateHoldsPaintingUntilSwitchedOff)
{
    control.setBulkUpdate(true);
    // Painting is held back on the viewport, the widget that shows the text. The text itself can
    // still be changed in the meantime, as the insertion below does.
    EXPECT_FALSE(control.viewport()->updatesEnabled());
    control.setSelText(u"viel"_s);
    control.setBulkUpdate(false);
    EXPECT_TRUE(control.viewport()->updatesEnabled());
}

TEST_F(TextControlTest, FieldKeepsItsRunAndTypingBehindALinkStaysOutside)
{
    control.setText(u"Siehe "_s);
    control.setSelStart(6);
    ASSERT_TRUE(control.fieldInsert(u"Seite"_s));
    // The kind and the data go to the field just inserted, which is the current one. The same
    // holds for the readings of its start, end and id.
    control.setFieldKind(TextControl::FieldLink);
    control.setFieldData(u"https://example.org"_s);
    const int id = control.fieldCurrent();
    EXPECT_GT(id, 0);
    // Start and end name the field's first and last character counted from 1. "Seite" follows the
    // six characters of "Siehe ", so it runs from 7 to 11, although its caret positions are 6 to
    // 11.
    EXPECT_EQ(control.fieldStart(), 7);
    EXPECT_EQ(control.fieldEnd(), 11);
    EXPECT_EQ(control.fieldAtInputPos(), id); // caret right behind it

    // Typing at the end of a link continues the text behind it, even though the caret there still
    // counts as being at the field.
    QTest::keyClicks(&control, u" x"_s);
    EXPECT_EQ(control.text(), u"Siehe Seite x"_s);
    EXPECT_EQ(control.fieldText(), u"Seite"_s);
    EXPECT_EQ(control.fieldAtInputPos(), 0);
    // Position 8 lies between "e" and "i", inside the field. Here typed characters become part of
    // the link, which gives "Se++ite".
    control.setSelStart(8);
    EXPECT_EQ(control.fieldAtInputPos(), id);
    QTest::keyClicks(&control, u"++"_s); // inside the field it grows
    EXPECT_EQ(control.fieldText(), u"Se++ite"_s);

    // The caret is still inside the field, where a new empty field is refused. Deleting the field
    // then removes only the field itself: its text stays, and the current field and its start go
    // back to 0.
    EXPECT_FALSE(control.fieldInsert(QString()));
    EXPECT_TRUE(control.fieldDelete());
    EXPECT_EQ(control.text(), u"Siehe Se++ite x"_s);
    EXPECT_TRUE(control.fieldIds().isEmpty());
    EXPECT_EQ(control.fieldCurrent(), 0);
    EXPECT_EQ(control.fieldStart(), 0);
}

// A link target: a field without text that the memo keeps and a link finds again.
TEST_F(TextControlTest, AnEmptyFieldIsAnInvisibleTargetThatSurvivesStorageAndStaysOutOfExports)
{
    const QString name = u"0123456789ABCDEF0123456789ABCDEF"_s;
    control.setText(u"First line\nSecond line\nThird"_s);
    // "First line" and its line end take up positions 0 to 10, so 14 lies between "Sec" and "ond".
    control.setSelStart(14); // in "Second"
    ASSERT_TRUE(control.fieldInsert(QString()));
    control.setFieldKind(TextControl::FieldLinkTarget);
    control.setFieldSetting(TextControl::FieldLinkTarget);
    control.setFieldData(name);
    // The field is empty for the user, but its text holds one mark character that carries the
    // field. It takes up a position in the document, which is why the carets at 14 and 15 can be
    // compared for its width.
    EXPECT_EQ(control.fieldText().size(), 1);
    QTextCursor before(control.document());
    before.setPosition(14);
    QTextCursor behind(control.document());
    behind.setPosition(15);
    EXPECT_EQ(control.cursorRect(before).x(), control.cursorRect(behind).x()); // no width

    const QByteArray stored = control.saveToMemory(TextControl::FormatOwn);
    TextControl reopened;
    reopened.loadFromMemory(stored, TextControl::FormatOwn);
    // Starts from the top so that the jump has to move the caret. It lands in front of the mark,
    // at 14.
    reopened.setSelStart(0);
    ASSERT_TRUE(reopened.fieldGoTo(TextControl::FieldLinkTarget, name));
    EXPECT_EQ(reopened.selStart(), 14);
    EXPECT_EQ(reopened.fieldKind(), TextControl::FieldLinkTarget);
    EXPECT_EQ(reopened.fieldSetting(), 4);
    EXPECT_EQ(reopened.fieldData(), name);
    // The search needs both name and kind to match: another name fails, and so does the right name
    // looked for among the links.
    EXPECT_FALSE(reopened.fieldGoTo(TextControl::FieldLinkTarget, u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"_s));
    EXPECT_FALSE(reopened.fieldGoTo(TextControl::FieldLink, name));

    const struct
    {
        const char *format;
        int number;
    } exports[] = {{"plain text", TextControl::FormatText},
                   {"HTML", TextControl::FormatHtml},
                   {"RTF", TextControl::FormatRtf}};
    for (const auto &e : exports) {
        SCOPED_TRACE(e.format);
        const QString exported = QString::fromUtf8(reopened.saveToMemory(e.number));
        EXPECT_FALSE(exported.contains(QChar(TextProperty::AnchorMark)));
        // RTF writes characters outside ASCII as decimal escapes, so the check for the character
        // itself would not find it there. 8288 is U+2060.
        EXPECT_FALSE(exported.contains(u"\\u8288"_s));
        // The mark stood right before "ond line", so finding these words shows that the export has
        // content and that only the mark was left out.
        EXPECT_TRUE(exported.contains(u"ond line"_s));
    }
    EXPECT_EQ(reopened.plainTextExport(), u"First line\nSecond line\nThird"_s);
}

TEST_F(TextControlTest, AnEmptyFieldIsRefusedInAnEmptyTextAndInsideAField)
{
    // Nothing has been typed yet, so there is no text for the mark to stand in. The second refusal
    // below comes from the caret at 8, inside "Seite", and must leave text and fields unchanged.
    EXPECT_FALSE(control.fieldInsert(QString()));
    control.setText(u"Siehe "_s);
    control.setSelStart(6);
    ASSERT_TRUE(control.fieldInsert(u"Seite"_s));
    control.setSelStart(8);
    EXPECT_FALSE(control.fieldInsert(QString()));
    EXPECT_EQ(control.text(), u"Siehe Seite"_s);
    EXPECT_EQ(control.fieldIds().size(), 1);
}

TEST_F(TextControlTest, ClickOnALinkReportsFieldAndTarget)
{
    control.setText(u"Hier: "_s);
    control.setSelStart(6);
    control.fieldInsert(u"Beispielseite"_s);
    control.setFieldKind(TextControl::FieldLink);
    control.setFieldData(u"https://example.org/ä"_s);
    const int id = control.fieldCurrent();
    QSignalSpy clicked(&control, &TextControl::FieldClicked);
    QSignalSpy activated(&control, &TextControl::LinkActivated);
    QList<int> hovered;
    // The cursor kind is a reference through which the receiver chooses the mouse cursor. Setting
    // it to the hand is what the check of the viewport's cursor shape looks for.
    QObject::connect(&control, &TextControl::FieldMouseOver, [&](int fieldId, int &cursorKind) {
        hovered.append(fieldId);
        cursorKind = TextControl::FieldCursorHand;
    });

    const QPoint onLink = pointOf(9);
    QTest::mouseMove(control.viewport(), onLink);
    // value(0) gives 0 if no hover was reported, so a missing signal shows as a failed comparison
    // instead of an access outside the list.
    EXPECT_EQ(hovered.value(0), id);
    EXPECT_EQ(control.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, onLink);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), id);
    EXPECT_EQ(activated[0][1].toInt(), int(TextControl::FieldLink));
    EXPECT_EQ(activated[0][2].toString(), u"https://example.org/ä"_s);
    // A click on a link raises both signals, LinkActivated with id, kind and target as well as the
    // general FieldClicked.
    EXPECT_EQ(clicked.count(), 1);

    // Position 1 is in "Hier", outside the field. The count of activations must stay at 1, and
    // moving the mouse over plain text must bring back the text cursor.
    QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, pointOf(1));
    EXPECT_EQ(activated.count(), 1);
    QTest::mouseMove(control.viewport(), pointOf(2));
    EXPECT_EQ(control.viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(TextControlTest, MouseNotificationsCarryButtonsShiftAndTwips)
{
    QList<QList<int>> downs;
    QObject::connect(&control, &TextControl::MouseDown, [&](int b, int s, int x, int y) {
        downs.append({b, s, x, y});
    });
    QSignalSpy ups(&control, &TextControl::MouseUp);
    QTest::mouseClick(control.viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    ASSERT_EQ(downs.size(), 1);
    // The right button is 2 and Shift is 1. The point (10, 20) arrives in twips, 15 to the pixel,
    // as 150 and 300.
    EXPECT_EQ(downs[0], (QList<int>{2, 1, 150, 300}));
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups[0][0].toInt(), 2);
}

TEST_F(TextControlTest, EditModesDecideWhatTypingChanges)
{
    control.setText(u"Name: "_s);
    control.setSelStart(6);
    control.fieldInsert(u"Max"_s);
    control.setFieldKind(TextControl::FieldInput);
    control.setSelStart(control.textLength());
    // Text behind the field gives it a neighbour on both sides, so the checks can tell whether
    // typing at either edge lands in the field or next to it.
    control.setSelText(u" fertig"_s);

    // read only: nothing; read and select: only the input field takes the keys
    control.setEditMode(TextControl::ReadOnly);
    control.setSelStart(0);
    QTest::keyClicks(&control, u"x"_s);
    EXPECT_EQ(control.text(), u"Name: Max fertig"_s);

    control.setEditMode(TextControl::ReadAndSelect);
    // Position 2 is in "Name", outside the field. Typing, Delete and Backspace are each tried, as
    // every one of them would change the text in its own way.
    control.setSelStart(2);
    QTest::keyClicks(&control, u"x"_s);
    QTest::keyClick(&control, Qt::Key_Delete);
    QTest::keyClick(&control, Qt::Key_Backspace);
    EXPECT_EQ(control.text(), u"Name: Max fertig"_s);

    // Unlike a link, an input field takes in what is typed at either edge. "Max" covers 6 to 9, so
    // "i" at 9 gives "Maxi", and "<" at 6 then gives "<Maxi".
    control.setSelStart(9); // at the field's end
    QTest::keyClicks(&control, u"i"_s);
    control.setSelStart(6); // at its start
    QTest::keyClicks(&control, u"<"_s);
    control.setFieldCurrent(control.fieldIds().value(0));
    EXPECT_EQ(control.fieldText(), u"<Maxi"_s);
    EXPECT_EQ(control.text(), u"Name: <Maxi fertig"_s);

    // Emptying the field would delete it: the last character stays.
    select(6, 5);
    QTest::keyClick(&control, Qt::Key_Delete);
    EXPECT_EQ(control.fieldText(), u"<Maxi"_s);
    QTest::keyClicks(&control, u"Eva"_s); // typing over the whole field replaces it
    EXPECT_EQ(control.fieldText(), u"Eva"_s);
    QTest::keyClick(&control, Qt::Key_Backspace);
    EXPECT_EQ(control.fieldText(), u"Ev"_s);
    QTest::keyClick(&control, Qt::Key_Return); // a soft break: the field stays one field
    QTest::keyClick(&control, Qt::Key_Backspace);
    EXPECT_EQ(control.fieldIds().size(), 1);
    EXPECT_EQ(control.fieldText(), u"Ev"_s);

    QApplication::clipboard()->setText(u"Zwischenablage"_s);
    // Pasting follows the same rule as typing: at 1, in "Name", nothing happens. At 7, between "E"
    // and "v", the text goes into the field.
    control.setSelStart(1);
    control.clip(TextControl::ClipPaste);
    EXPECT_EQ(control.text(), u"Name: Ev fertig"_s);
    control.setSelStart(7);
    control.clip(TextControl::ClipPaste);
    EXPECT_EQ(control.fieldText(), u"EZwischenablagev"_s);

    control.setEditMode(TextControl::Editable);
    control.setSelStart(0);
    QTest::keyClicks(&control, u"x"_s);
    EXPECT_TRUE(control.text().startsWith(u"xName"_s));
}

TEST_F(TextControlTest, CopyAndPasteCarryFieldsAndPicturesWithNewIds)
{
    control.setText(u"A "_s);
    control.setSelStart(2);
    control.fieldInsert(u"Link"_s);
    control.setFieldKind(TextControl::FieldLink);
    control.setFieldData(u"L|M|x|{id}|0|"_s);
    control.setSelStart(control.textLength());
    control.imageInsert(qx::test::samplePicture(10, 10, Qt::red));
    // Four characters of "Link" and the one that stands for the picture make up the five selected
    // positions.
    select(2, 5);
    EXPECT_TRUE(control.canCopy());
    control.clip(TextControl::ClipCopy);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(
            QString::fromLatin1(TextControl::InternalMimeType)));

    control.setSelStart(control.textLength());
    QTest::keyClick(&control, Qt::Key_V, Qt::ControlModifier);
    const QList<int> ids = control.fieldIds();
    // The size is checked with an assertion because the lines below index the list. The pasted
    // field must have an id of its own, while its data and text are carried over unchanged.
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids[0], ids[1]);
    control.setFieldCurrent(ids[1]);
    EXPECT_EQ(control.fieldData(), u"L|M|x|{id}|0|"_s);
    EXPECT_EQ(control.fieldText(), u"Link"_s);
    // A picture takes up one object replacement character in the text, so two of them mean that
    // the picture was pasted along with the field.
    EXPECT_EQ(control.text().count(QChar::ObjectReplacementCharacter), 2);

    select(0, 2);
    control.clip(TextControl::ClipDelete);
    EXPECT_TRUE(control.text().startsWith(u"Link"_s));
    control.clip(TextControl::ClipCut);
    EXPECT_FALSE(control.canCopy());
}

TEST_F(TextControlTest, DamagedInternalClipboardIsReportedAndItsTextPasted)
{
    auto *data = new QMimeData;
    // The explicit length of 8 is needed because the bytes contain zeros, at which a plain C
    // string would end. The rest is filled with 0xFF so that the content cannot be read as a
    // document.
    data->setData(QString::fromLatin1(TextControl::InternalMimeType),
                  QByteArray("QXTD\x01\x00\x07\x00", 8) + QByteArray(40, char(0xFF)));
    data->setText(u"Ersatz"_s);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    QList<int> errors;
    QObject::connect(&control, &TextControl::Error, [&](int number, const QString &, bool &cancel) {
        errors.append(number);
        cancel = true;
    });
    QTest::keyClick(&control, Qt::Key_V, Qt::ControlModifier);
    // Just one error is expected, and the paste does not stop at it: the plain text offered next
    // to the damaged format is inserted instead.
    EXPECT_EQ(errors, QList<int>{TextControlError::InvalidDocument});
    EXPECT_EQ(control.text(), u"Ersatz"_s);
}

TEST_F(TextControlTest, ClickOnAPictureSelectsItAndReportsItsId)
{
    control.setText(u"Bild "_s);
    control.setSelStart(5);
    const int id = control.imageInsert(qx::test::samplePicture(60, 40, Qt::red));
    // Inserting a picture does not select it. Without this check, the selection found after the
    // click could already have been there before.
    EXPECT_EQ(control.objectSelected(TextControl::PictureObject), 0);
    QSignalSpy clicked(&control, &TextControl::ObjectClicked);
    QSignalSpy doubled(&control, &TextControl::ObjectDblClicked);
    QTextCursor at(control.document());
    at.setPosition(6);
    const QRect behind = control.cursorRect(at);
    // The caret behind the picture marks its right edge, and its bottom serves as the picture's
    // lower edge. Half of 60 to the left and half of 40 up is about the picture's centre.
    const QPoint onPicture(behind.x() - 30, behind.bottom() - 20);
    QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, onPicture);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), id);
    EXPECT_EQ(control.objectSelected(TextControl::PictureObject), id);
    EXPECT_EQ(control.objectSelected(TextControl::AnyObject), id);
    QTest::mouseDClick(control.viewport(), Qt::LeftButton, {}, onPicture);
    EXPECT_EQ(doubled.count(), 1);
}

TEST_F(TextControlTest, PictureFileThatCannotBeReadRaisesAnError)
{
    // Both ways of inserting are tried, a path that does not exist and bytes that are no picture.
    // A failed insertion must not leave a placeholder behind, hence the check for an empty text.
    EXPECT_THROW(control.imageInsert(u"/nonexistent/bild.png"_s), ComError);
    EXPECT_THROW(control.imageInsert(QByteArray("no picture")), ComError);
    EXPECT_TRUE(control.text().isEmpty());
}

// Paints the sample document as loaded from its bytes: the picture and the link colour must be
// on screen. With QX_SHOT_DIR set, the picture is also written there to look at.
TEST_F(TextControlTest, LoadedDocumentPaintsTextLinkAndPicture)
{
    TextControl source;
    qx::test::fillSampleDocument(source);
    // Goes through the stored bytes instead of filling the tested control directly, so what is
    // painted is what saving and loading have kept.
    control.loadFromMemory(source.saveToMemory(3), 3);
    // The page colour comes from the loaded document and has to be there to be dereferenced. The
    // last check, 30 pixels in from the lower right corner and clear of the frame, expects it as
    // the background.
    control.setBackColor(*control.pageColor());
    QApplication::processEvents();
    const QImage shot = control.grab().toImage();
    if (const QString dir = qEnvironmentVariable("QX_SHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(dir).filePath(u"textcontrol.png"_s));

    bool red = false;
    bool blue = false;
    bool link = false;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The colours are compared exactly, so blended pixels at the edges of glyphs and
            // pictures do not count. One matching pixel of each colour is enough.
            red = red || c == QColor(255, 0, 0);
            blue = blue || c == QColor(0, 0, 255);
            link = link || c == QColor(0x23, 0x01, 0xFF); // the underline is drawn solid
        }
    }
    EXPECT_TRUE(red) << "picture not painted";
    EXPECT_TRUE(blue) << "picture not painted";
    EXPECT_TRUE(link) << "link colour not painted";
    EXPECT_EQ(shot.pixelColor(shot.width() - 30, shot.height() - 30), QColor(0xF3, 0xF1, 0xE5));
}
