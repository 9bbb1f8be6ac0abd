// The memo window's own keys in the text editor, typed into a real editor: Ctrl+Delete, the
// table keys, block indent and outdent, and the auto-format after Space and Enter.
#include "TextMemoFixture.h"

#include <editors/text/TextEditingKeys.h>
#include <editors/text/TextLinks.h>
#include <editors/text/TextMemoHooks.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/TextTables.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;
using TypedLink = TextEditingKeys::TypedLink;

namespace {

// Passes the key signals of a live editor to the key handlers, so that a simulated keystroke takes
// the whole path from press through auto-format to release and the tests read the outcome from the
// editor's text, fields and tables. A static hook takes the place of the insert commands and notes
// which command ran and where the caret stood. The TextEditingKeysRules tests need none of this:
// they call the static scan functions with plain strings.
class EditingKeys : public test::TextMemoFixture
{
protected:
    EditingKeys()
    {
        // Wired as the memo window wires them.
        TextEditingKeys &keys = text.keys();
        // k refers to a variable of the emitter, so the lambda has to run inside the emit, while
        // that variable is alive. A queued call would come too late for the handler to have a say
        // in what the editor does with the key.
        QObject::connect(
                &editor(), &TextControl::KeyDown, &editor(),
                [&keys](int &k, int s) { keys.rtfText_KeyDown(k, s); }, Qt::DirectConnection);
        QObject::connect(
                &editor(), &TextControl::KeyPress, &editor(),
                [&keys](int &k) { keys.rtfText_KeyPress(k); }, Qt::DirectConnection);
        QObject::connect(
                &editor(), &TextControl::KeyUp, &editor(),
                [&keys](int &k, int s) { keys.rtfText_KeyUp(k, s); }, Qt::DirectConnection);
        // Each entry reads command@caret, as in "InsertLine@6", so one string comparison checks
        // both the command and the place it was called at.
        TextMemoHooks::Insertions = [this](TextMemoHost &, platform::CommandTool &tool) {
            insertions << tool.key() + u'@' + QString::number(editor().selStart());
            return TextCommandEnd::Common;
        };
    }
    // The hook is static and holds this fixture's address; left set, it would call into a
    // destroyed object in a later test.
    ~EditingKeys() override { TextMemoHooks::Insertions = {}; }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&editor(), k, modifiers);
        // Lets work that the key press posted to the event loop finish before the caller checks
        // anything.
        QCoreApplication::processEvents();
    }
    // Types text at the end of the editor's text; blanks with the space bar, whose release
    // the auto-format follows.
    void typeAtEnd(const QString &typed)
    {
        // The caret is placed once only; after that it moves with the typing, as it does for a
        // user.
        editor().setSelStart(editor().textLength());
        for (const QChar c : typed) {
            if (c == u' ')
                key(Qt::Key_Space);
            else
                type(&editor(), QString(c));
        }
    }
    // Gives the target of the single field. With no field or several it returns a text such as "<2
    // fields>", so a failed comparison shows the count. The field also stays current afterwards,
    // which a fieldText() call following it builds on.
    QString linkTarget()
    {
        const QList<int> ids = editor().fieldIds();
        if (ids.size() != 1)
            return u"<%1 fields>"_s.arg(ids.size());
        editor().setFieldCurrent(ids.first());
        return editor().fieldData();
    }

    QStringList insertions;
};

} // namespace

TEST(TextEditingKeysRules, CtrlDeleteTakesTheNextWordAsTheScanRules)
{
    // One blank goes together with the word after it and the blank behind that: 1 + 4 + 1 = 6 for
    // " Wort ". Two or more blanks go alone and leave the word. A comma or a paragraph end stops
    // the scan and is not counted.
    const struct
    {
        const char *name;
        QString following;
        int taken;
    } cases[] = {
            {"space, word and the space after it", u" Wort weiter"_s, 6},
            {"a word before a comma", u"Wort, weiter"_s, 4},
            {"three spaces before a word", u"   Wort"_s, 3},
            {"two spaces before a word", u"  Wort"_s, 2},
            {"a mark starts a word", u". Wort"_s, 2},
            {"a word to the paragraph end", u"Grüße\nmehr"_s, 5},
            {"nothing follows", QString(), 0},
            {"at most 128 characters", QString(300, u'x'), 128},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextEditingKeys::WordDeletionLength(c.following), c.taken);
    }
}

TEST(TextEditingKeysRules, ATypedAddressOfNineCharactersOrMoreBecomesALink)
{
    const struct
    {
        const char *name;
        QString text; // up to and with the typed space
        std::optional<TypedLink> link;
    } cases[] = {
            {"www gets http", u"Siehe www.example.org "_s, TypedLink{6, 15, u"http://"_s}},
            {"https keeps its scheme", u"Siehe https://a.de "_s, TypedLink{6, 12, {}}},
            {"ftp scheme", u"Siehe ftp://a.de/x "_s, TypedLink{6, 12, {}}},
            {"mail address", u"an anna@ex.org "_s, TypedLink{3, 11, u"mailto:"_s}},
            {"dot without a prefix", u"Siehe beispiel.org "_s, std::nullopt},
            {"eight characters", u"Siehe www.a.de "_s, std::nullopt},
            {"ends with a dot", u"Siehe www.example. "_s, std::nullopt},
            {"no dot", u"Siehe anna@example "_s, std::nullopt},
            {"the first word", u"www.example.org "_s, std::nullopt},
            {"after a line feed", u"Zeile\nwww.example.org "_s, TypedLink{6, 15, u"http://"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextEditingKeys::DetectTypedLink(c.text, int(c.text.size())), c.link);
    }
}

TEST(TextEditingKeysRules, TheLookBackEndsBeforeTheTypedCharacter)
{
    const QString text(300, u'a');
    // The result has one character less than the position, up to a ceiling of 254: 254 gives 253,
    // 255 gives 254, and 290 would give 289 but is cut to 254.
    EXPECT_EQ(TextEditingKeys::LookBack(text, 254).size(), 253);
    EXPECT_EQ(TextEditingKeys::LookBack(text, 255).size(), 254);
    EXPECT_EQ(TextEditingKeys::LookBack(text, 290).size(), 254);
}

TEST_F(EditingKeys, CtrlDeleteDeletesTheNextWordAsOneUndoStep)
{
    editor().setText(u"Ein Wort weiter"_s);
    // The caret stands behind "Ein", so the six characters of " Wort " go and both neighbours
    // close up. A single undo has to bring back all six.
    editor().setSelStart(3);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(editor().text(), u"Einweiter"_s);
    editor().undo();
    EXPECT_EQ(editor().text(), u"Ein Wort weiter"_s);
}

TEST_F(EditingKeys, TypingAnAddressAndASpaceMakesALink)
{
    editor().setText(u"Siehe"_s);
    typeAtEnd(u" www.example.org weiter"_s);
    EXPECT_EQ(editor().text(), u"Siehe www.example.org weiter"_s);
    // Has to come before the fieldText() check, since linkTarget() makes the link the current
    // field.
    EXPECT_EQ(linkTarget(), u"http://www.example.org"_s);
    EXPECT_EQ(editor().fieldText(), u"www.example.org"_s);
    select(6, 15);
    EXPECT_EQ(editor().foreColor(), TextLinks::LinkColor);
    EXPECT_EQ(editor().fontUnderline(), 1);
    // The first word of the text, an eight-character word and a plain name stay text.
    editor().setText(QString());
    typeAtEnd(u"www.example.org Siehe www.a.de oder beispiel.org "_s);
    EXPECT_TRUE(editor().fieldIds().isEmpty());
}

TEST_F(EditingKeys, ASpaceInsideALinkRemovesItAndEnterKeepsIt)
{
    editor().setText(u"Siehe"_s);
    typeAtEnd(u" www.example.org/seite "_s);
    ASSERT_EQ(linkTarget(), u"http://www.example.org/seite"_s);
    // Enter inside the link's text: a new paragraph, the link stays.
    editor().setSelStart(21);
    key(Qt::Key_Return);
    EXPECT_EQ(editor().fieldIds().size(), 1);
    // One undo must restore the text exactly, because the second half uses position 21 again.
    editor().undo();
    ASSERT_EQ(editor().text(), u"Siehe www.example.org/seite "_s);
    editor().setSelStart(21);
    key(Qt::Key_Space);
    // Only the field goes; its words stay, with the typed blank between them.
    EXPECT_EQ(editor().text(), u"Siehe www.example.org /seite "_s);
    EXPECT_TRUE(editor().fieldIds().isEmpty());
}

TEST_F(EditingKeys, ASpaceRightBehindAnInsertedLinkKeepsIt)
{
    editor().setText(u"Siehe  hier"_s);
    // The caret stands between the two blanks, so the link fills positions 6 to 20 and 21 is the
    // first place behind it.
    editor().setSelStart(6);
    text.links().LinkInsert(u"LinkURL"_s, u"https://example.org"_s, u"www.example.org"_s, false);
    editor().setSelStart(21);
    key(Qt::Key_Space);
    EXPECT_EQ(linkTarget(), u"https://example.org"_s);
}

TEST_F(EditingKeys, EnterAfterAParagraphOfDashesPutsALineThere)
{
    editor().setText(u"Text\n-----"_s);
    editor().setSelStart(10);
    key(Qt::Key_Return);
    // The dashes are gone and the new paragraph stays. The text is now six characters long, and
    // the recorded caret 6 is its end.
    EXPECT_EQ(editor().text(), u"Text\n\n"_s);
    EXPECT_EQ(insertions, QStringList{u"InsertLine@6"_s});
    // In the first paragraph, or after a letter, the dashes stay.
    for (const QString &start : {u"-----"_s, u"Text\nx-----"_s}) {
        SCOPED_TRACE(start.toStdString());
        // The entry from the first half, or from the round before, would otherwise fail the
        // isEmpty() check.
        insertions.clear();
        editor().setText(start);
        editor().setSelStart(editor().textLength());
        key(Qt::Key_Return);
        EXPECT_TRUE(insertions.isEmpty());
        EXPECT_TRUE(editor().text().startsWith(start));
    }
}

TEST_F(EditingKeys, EnterInANumberedListGoesOnWithItsStyleAndATabAfterTheNumber)
{
    editor().setText(u"Einleitung\nerster Punkt"_s);
    editor().setSelStart(12);
    editor().setListAttribute(1, 5);
    editor().setListType(TextControl::NumberedList);
    editor().setSelStart(editor().textLength());
    key(Qt::Key_Return);
    type(&editor(), u"zweiter"_s);
    EXPECT_EQ(editor().text(), u"Einleitung\nerster Punkt\nzweiter"_s);
    EXPECT_EQ(editor().listType(), int(TextControl::NumberedList));
    EXPECT_EQ(editor().listAttribute(1).toInt(), 5);
    // The test sets attribute 1 but not attribute 2, which is expected to hold 9 in the new item
    // all the same.
    EXPECT_EQ(editor().listAttribute(2).toInt(), 9);
    // Back into the first item, to see that going on with the list did not take it out.
    editor().setSelStart(12);
    EXPECT_EQ(editor().listType(), int(TextControl::NumberedList));
}

TEST_F(EditingKeys, TabIndentsAndShiftTabOutdentsTheSelectedParagraphs)
{
    editor().setText(u"eins\nzwei\ndrei\nvier"_s);
    // Covers positions 1 to 12. Paragraphs that are only partly selected are indented as a whole,
    // and the selection then grows to whole paragraphs, so that the Shift+Tab below meets the same
    // three.
    select(1, 11); // from "eins" into "drei"
    key(Qt::Key_Tab);
    EXPECT_EQ(editor().text(), u"\teins\n\tzwei\n\tdrei\nvier"_s);
    EXPECT_EQ(editor().selStart(), 0);
    EXPECT_EQ(editor().selText(), u"\teins\n\tzwei\n\tdrei"_s);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editor().text(), u"eins\nzwei\ndrei\nvier"_s);
    // Paragraphs without a tab stay as they are.
    editor().setText(u"eins\n\tzwei\ndrei"_s);
    // Runs from inside "eins" to the end of "zwei"; of these two paragraphs only the second has a
    // tab to lose.
    select(2, 8);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editor().text(), u"eins\nzwei\ndrei"_s);
    // Shift+Tab at a caret removes the tab in front of it.
    editor().setText(u"a\tb"_s);
    editor().setSelStart(2);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editor().text(), u"ab"_s);
}

TEST_F(EditingKeys, TabInTheLastCellAddsARowAndShiftEnterOpensAParagraphAboveTheTable)
{
    editor().setText(u"Vorher"_s);
    editor().setSelStart(6);
    platform::TextTables tables = editor().tables();
    const int table = tables.insert(2, 2);
    ASSERT_NE(table, 0);
    // cellStart() is one higher than the position setSelStart() takes, hence the - 1 here and
    // below.
    editor().setSelStart(tables.cellStart(table, 2, 2) - 1);
    key(Qt::Key_Tab);
    EXPECT_EQ(tables.rows(table), 3);
    // Tab in another cell is the editor's.
    editor().setSelStart(tables.cellStart(table, 1, 2) - 1);
    key(Qt::Key_Tab);
    EXPECT_EQ(tables.rows(table), 3);
    const int paragraphs = int(editor().text().count(u'\n'));
    editor().setSelStart(tables.cellStart(table, 1, 1) - 1);
    key(Qt::Key_Return, Qt::ShiftModifier);
    // One more paragraph, the same single table and a first cell that is still empty together show
    // that the break went in outside the table.
    EXPECT_EQ(editor().text().count(u'\n'), paragraphs + 1);
    EXPECT_EQ(editor().tables().ids(), QList<int>{table});
    EXPECT_EQ(tables.cellText(table, 1, 1), QString());
}

TEST_F(EditingKeys, TabInTheLastCellOfATableThatTookTheWholeBudgetAddsNoRowAndTypesNothing)
{
    using platform::DocumentLimits::MaxCost;
    using platform::DocumentLimits::TableCost;
    // After a long table of one column the rest of the budget is one small row.
    platform::TextTables tables = editor().tables();
    // Sizes both tables: the first leaves the cost for this number free, the second uses it as its
    // column count. Changed in one place only, the budget would no longer be just used up.
    const int rest = 50;
    ASSERT_NE(tables.insert(int(MaxCost - TableCost(rest, 1)), 1), 0);
    const auto cellsThatFit = [&] { return qint64(rest); };
    const int rows = 1;
    const int columns = int(cellsThatFit());
    const int table = tables.insert(rows, columns);
    ASSERT_NE(table, 0);
    // With a single row its last column is also the table's last cell, the place where Tab would
    // otherwise add a row.
    editor().setSelStart(tables.cellStart(table, rows, columns) - 1);
    const QString before = editor().text();
    key(Qt::Key_Tab);
    EXPECT_EQ(tables.rows(table), rows);
    EXPECT_EQ(editor().text(), before) << "no tab typed in place of the row";
    // A document that has used its budget to the full must still be able to be saved.
    EXPECT_NO_THROW(editor().saveToMemory(TextControl::FormatStorageAnsi));
}
