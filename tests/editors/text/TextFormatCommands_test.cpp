// The format bar's commands on a text memo: attributes, alignment, numbering and bullets from
// the user's settings, colours, saving; each change one step of the editor's undo.
#include "TextMemoFixture.h"

#include <core/GlobalSettings.h>

#include <QTextBlock>
#include <QTextList>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Drives the format bar's handler with tools looked up by key and reads the outcome back from the
// editor: attributes, alignment, list attributes, colours, selection and undo state. The commands
// work on what the editor has selected, so each test sets its text and, where the command needs
// one, a selection before it clicks. Tests that count undo steps switch undo recording off and on
// after their set-up, which leaves the click as the first step in the history. The host's session
// and save counters stand in for the surrounding program.
class FormatCommands : public test::TextMemoFixture
{
protected:
    void click(const char16_t *key)
    {
        // The events still pending after the click are run, so work that the handler has queued is
        // done before a test reads the editor or a tool's Checked state.
        text.formatCommands().rtfDockClick(formatTool(key));
        QCoreApplication::processEvents();
    }
    // Three paragraphs, all selected.
    void threeParagraphs()
    {
        editor().setText(u"eins\nzwei\ndrei"_s);
        // Off and on again empties the undo history, so filling the text is no step beneath the
        // command's own.
        editor().setUndoRecording(false);
        editor().setUndoRecording(true);
        select(0, editor().textLength());
    }
};

} // namespace

// Five of the twelve characters get the attribute first, so the full selection starts out mixed.
// Two clicks lead from mixed to on to off, and two undos lead back the same way.
TEST_F(FormatCommands, AttributesSetAPartlySetSelectionWhollyAndASecondClickTakesThemOff)
{
    const struct
    {
        const char16_t *key;
        // Member pointers let one loop body read and set four different attributes.
        int (TextControl::*state)() const;
        void (TextControl::*set)(bool);
    } cases[] = {{u"Bold", &TextControl::fontBold, &TextControl::setFontBold},
                 {u"Italic", &TextControl::fontItalic, &TextControl::setFontItalic},
                 {u"underline", &TextControl::fontUnderline, &TextControl::setFontUnderline},
                 {u"Strikeout", &TextControl::fontStrikeout, &TextControl::setFontStrikeout}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        editor().setText(u"Grüße an Zoë"_s);
        select(0, 5);
        (editor().*c.set)(true);
        // The partial attribute must not stay in the history: the second undo has to end at the
        // mixed state with nothing left to undo.
        editor().setUndoRecording(false);
        editor().setUndoRecording(true);
        select(0, 12);
        platform::CommandTool tool(QString::fromUtf16(c.key), platform::ToolKind::Button);
        text.formatCommands().rtfDockClick(tool);
        EXPECT_EQ((editor().*c.state)(), TextControl::AttributeOn);
        text.formatCommands().rtfDockClick(tool);
        EXPECT_EQ((editor().*c.state)(), TextControl::AttributeOff);
        editor().undo();
        // The state is read over the selection, which an undo need not leave in place, so it is
        // selected again before each reading.
        select(0, 12);
        EXPECT_EQ((editor().*c.state)(), TextControl::AttributeOn);
        editor().undo();
        select(0, 12);
        EXPECT_EQ((editor().*c.state)(), TextControl::AttributeMixed);
        EXPECT_FALSE(editor().canUndo()) << "each click is one undo step";
    }
}

TEST_F(FormatCommands, AlignmentButtonsSwitchBetweenTheirAlignmentAndLeft)
{
    editor().setText(u"Absatz"_s);
    const struct
    {
        const char16_t *key;
        int before;
        int after;
    } cases[] = {{u"Center", TextControl::AlignLeft, TextControl::AlignCenter},
                 {u"Center", TextControl::AlignCenter, TextControl::AlignLeft},
                 {u"AlignRight", TextControl::AlignCenter, TextControl::AlignRight},
                 {u"AlignRight", TextControl::AlignRight, TextControl::AlignLeft},
                 {u"Blocktxt", TextControl::AlignLeft, TextControl::AlignJustify},
                 {u"AlignLeft", TextControl::AlignJustify, TextControl::AlignLeft},
                 {u"AlignLeft", TextControl::AlignLeft, TextControl::AlignLeft}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        // Set directly, so a case does not depend on the result of the one before.
        editor().setParagraphAlignment(c.before);
        click(c.key);
        EXPECT_EQ(editor().paragraphAlignment(), c.after);
        // The Center tool is read in each case, whichever button was clicked: checked after left
        // to centre, released after centre to right.
        EXPECT_EQ(formatTool(u"Center").Checked() == 1, c.after == TextControl::AlignCenter)
                << "the toolbar follows";
    }
}

TEST_F(FormatCommands, NumberingUsesTheSettingsAndAnyNumberingToolRemovesAList)
{
    editor().setText(u"Absatz"_s);
    click(u"NumbABCbig");
    EXPECT_EQ(editor().listType(), TextControl::NumberedList);
    // Positions in the list attributes are a tenth of the stored settings: 6000 gives 600 and
    // 10800 gives 1080.
    EXPECT_EQ(editor().listAttribute(1).toInt(), 5);
    EXPECT_EQ(editor().listAttribute(4).toDouble(), 600);
    EXPECT_EQ(editor().listAttribute(9).toDouble(), 1080);
    EXPECT_EQ(editor().listAttribute(2).toString(), u"9"_s);
    EXPECT_EQ(editor().textCursor().currentList()->format().style(),
              QTextListFormat::ListUpperAlpha);
    // A numbering tool other than the one that made the list removes it; it does not convert the
    // list to its own style.
    click(u"Numb123");
    EXPECT_EQ(editor().listType(), TextControl::NoList);

    // One good and one unreadable value: 4500 becomes 450, and "x" becomes 0 without stopping the
    // command.
    Global::WriteSetting(u"BulletPos"_s, u"4500"_s);
    Global::WriteSetting(u"BulletTextPos"_s, u"x"_s);
    click(u"SplNumbering");
    EXPECT_EQ(editor().listAttribute(1).toInt(), 3);
    EXPECT_EQ(editor().listAttribute(4).toDouble(), 450);
    EXPECT_EQ(editor().listAttribute(9).toDouble(), 0) << "a setting that is no number gives 0";
    // The bullet test expects 600 and 1080, so the settings go back to the values that give them.
    Global::WriteSetting(u"BulletPos"_s, u"6000"_s);
    Global::WriteSetting(u"BulletTextPos"_s, u"10800"_s);
}

TEST_F(FormatCommands, NumberingThreeParagraphsIsOneUndoStepAndKeepsThemSelected)
{
    threeParagraphs();
    const int length = editor().selLength();
    click(u"NumbIIIsmall");
    EXPECT_EQ(editor().selStart(), 0);
    EXPECT_EQ(editor().selLength(), length);
    QTextBlock block = editor().document()->begin();
    for (int i = 0; i < 3; ++i, block = block.next()) {
        SCOPED_TRACE(i);
        // An assertion that ends the test, because the lines below dereference the list.
        ASSERT_NE(block.textList(), nullptr);
        EXPECT_EQ(block.textList(), editor().document()->begin().textList()) << "one list";
        EXPECT_EQ(block.textList()->format().style(), QTextListFormat::ListLowerRoman);
        QTextCursor at(block);
        // The list attributes are read at the caret, so it has to visit each paragraph. Attribute
        // 7 is 1 in the first paragraph and 0 in the two after it.
        editor().setTextCursor(at);
        EXPECT_EQ(editor().listAttribute(0).toInt(), 1);
        EXPECT_EQ(editor().listAttribute(7).toInt(), i == 0 ? 1 : 0);
    }
    editor().undo();
    for (block = editor().document()->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.textList(), nullptr);
    EXPECT_FALSE(editor().canUndo());
}

TEST_F(FormatCommands, BulletsTakeANumberingAwayBeforeTheyAppear)
{
    editor().setText(u"Absatz"_s);
    click(u"Numb123");
    // From a numbered paragraph the same key needs two clicks: the first removes the numbering,
    // the second sets bullets, and a third removes them again.
    click(u"Counting");
    EXPECT_EQ(editor().listType(), TextControl::NoList);
    click(u"Counting");
    EXPECT_EQ(editor().listType(), TextControl::BulletList);
    // Bullets answer through their own attribute numbers, 3 and 5, where a numbering uses 4 and 9;
    // the values come out the same.
    EXPECT_EQ(editor().bulletAttribute(3).toDouble(), 600);
    EXPECT_EQ(editor().bulletAttribute(5).toDouble(), 1080);
    EXPECT_EQ(formatTool(u"Counting").Checked(), 1);
    click(u"Counting");
    EXPECT_EQ(editor().listType(), TextControl::NoList);
}

TEST_F(FormatCommands, TheHighlightLeavesTheCaretBehindItAndTheTextColourKeepsTheSelection)
{
    editor().setText(u"rot und gelb"_s);
    select(8, 4);
    click(u"Highlighter");
    EXPECT_EQ(editor().selLength(), 0);
    EXPECT_EQ(editor().selStart(), 12);
    // The click has collapsed the selection to position 12, the end of "gelb", so the word is
    // selected again to read its background.
    select(8, 4);
    EXPECT_EQ(editor().textBackColor(), 0x80FFFF);
    // The colour to apply travels in the tool's tag and must be there before the click.
    formatTool(u"FontColor").setTag(0x0000FF);
    select(0, 3);
    click(u"FontColor");
    EXPECT_EQ(editor().selLength(), 3);
    EXPECT_EQ(editor().foreColor(), 0x0000FF);
}

TEST_F(FormatCommands, AFailedSaveKeepsTheToolbarAsItWas)
{
    host.saveSucceeds = false;
    const int before = host.toolbarRefreshes;
    click(u"Save");
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.toolbarRefreshes, before);
    host.saveSucceeds = true;
    click(u"Save");
    // Compared with the count taken before the failed save, which that save left unchanged.
    EXPECT_GT(host.toolbarRefreshes, before);
}

TEST_F(FormatCommands, ALockedOrReadOnlyTextTakesNoFormat)
{
    editor().setText(u"fest"_s);
    editor().setUndoRecording(false);
    editor().setUndoRecording(true);
    select(0, 4);
    editor().setEditMode(TextControl::ReadAndSelect);
    click(u"Bold");
    click(u"Numb123");
    // Editable again, so the third click is held back by the session's rEdit flag alone.
    editor().setEditMode(TextControl::Editable);
    host.session().rEdit = false;
    click(u"Italic");
    EXPECT_EQ(editor().fontBold(), TextControl::AttributeOff);
    EXPECT_EQ(editor().fontItalic(), TextControl::AttributeOff);
    EXPECT_EQ(editor().listType(), TextControl::NoList);
    // A refused command must not leave an empty undo step behind either.
    EXPECT_FALSE(editor().canUndo());
}
