// The text toolbar state: the main window's text commands and the format bar follow the
// editor's state, its selection and format, undo and redo, the header or footer and the rights.
#include "TextMemoFixture.h"

#include <QClipboard>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// A test puts the editor, the session and the host into a state, calls refresh() once and reads
// the tools of the two bars. Main commands are judged by being enabled or visible, format buttons
// by being pressed. The tools keep their values between refreshes, so several tests first plant a
// value the refresh would not choose, to tell a tool that was written from one that was left
// alone.
class TextToolbar : public test::TextMemoFixture
{
protected:
    void refresh() { text.toolbar().UpdateToolbar(); }
    bool enabled(const char16_t *key) { return mainTool(key).Enabled(); }
    bool visible(const char16_t *key) { return mainTool(key).Visible(); }
    // The checked state is a number, and only 1 counts as pressed.
    bool pressed(const char16_t *key) { return formatTool(key).Checked() == 1; }
};

} // namespace

TEST_F(TextToolbar, TheMainCommandsFollowTheEditModeTheSelectionAndTheEditRight)
{
    // With text on the clipboard, a disabled Insert comes from the edit mode or the right and not
    // from having nothing to paste.
    QApplication::clipboard()->setText(u"Zoë"_s);
    const struct
    {
        const char *name;
        int editMode;
        bool rEdit;
        bool selection;
        // Under ReadAndSelect, Insert and the painter depend on the edit right: on with it, off
        // without. InsertLine ignores the right and goes off only in the read-only case.
        bool cut, copy, insert, painter, insertLine;
    } cases[] = {
            {"editable with a selection",
             TextControl::Editable,
             true,
             true,
             true,
             true,
             true,
             true,
             true},
            {"editable without a selection",
             TextControl::Editable,
             true,
             false,
             false,
             false,
             true,
             true,
             true},
            {"field lock", TextControl::ReadAndSelect, true, true, false, true, true, true, true},
            {"read only", TextControl::ReadOnly, true, true, false, false, false, false, false},
            {"without the edit right",
             TextControl::ReadAndSelect,
             false,
             true,
             false,
             true,
             false,
             false,
             true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left the editor locked, so it is made editable before the
        // text and selection are set; the mode of the case comes last.
        editor().setEditMode(TextControl::Editable);
        editor().setText(u"Grüße"_s);
        select(0, c.selection ? 3 : 0);
        editor().setEditMode(c.editMode);
        host.session().rEdit = c.rEdit;
        refresh();
        EXPECT_EQ(enabled(u"Cut"), c.cut);
        EXPECT_EQ(enabled(u"Copy"), c.copy);
        EXPECT_EQ(enabled(u"Insert"), c.insert);
        EXPECT_EQ(enabled(u"FormatUE"), c.painter);
        EXPECT_EQ(enabled(u"InsertLine"), c.insertLine);
        EXPECT_EQ(enabled(u"InsertTextframe"), c.insertLine);
    }
}

TEST_F(TextToolbar, SaveUndoAndRedoFollowTheEditorAndSaveNeedsTheEditRight)
{
    editor().setText(u"abc"_s);
    select(0, 1);
    editor().setFontBold(true);
    refresh();
    EXPECT_TRUE(host.saveEnabled);
    EXPECT_TRUE(enabled(u"Undo"));
    // "Rueckg" is expected to switch together with "Undo", and "Wdhlng" with "Redo".
    EXPECT_TRUE(enabled(u"Rueckg"));
    EXPECT_FALSE(enabled(u"Redo"));
    // After two undos neither the bold nor the text counts as a change, so Save goes off and Redo
    // has something to bring back.
    editor().undo();
    editor().undo();
    refresh();
    EXPECT_FALSE(host.saveEnabled);
    EXPECT_TRUE(enabled(u"Redo"));
    EXPECT_TRUE(enabled(u"Wdhlng"));

    // The redo makes the memo changed again. Undo is on, so Save being off can only come from the
    // missing right.
    editor().redo();
    host.session().rEdit = false;
    refresh();
    EXPECT_TRUE(enabled(u"Undo"));
    EXPECT_FALSE(host.saveEnabled) << "without the edit right Save stays off";
}

TEST_F(TextToolbar, UnderTheFieldLockUndoFollowsTheFieldsAndTheFormatBarStays)
{
    host.addInputFields(2);
    editor().setText(u"Formular"_s);
    // Switching the recording off and on drops the undo step of setText(), so a later Undo can
    // only come from the fields.
    editor().setUndoRecording(false);
    editor().setUndoRecording(true);
    host.session().DokLockMode = 1;
    editor().setEditMode(TextControl::ReadAndSelect);
    // A size the text does not have: if it is still there after the refreshes, the format bar was
    // not written.
    formatTool(u"FontSize").setText(u"77"_s);
    refresh();
    EXPECT_FALSE(enabled(u"Undo"));
    // The second field is changed, which shows that the state does not hang on the first one
    // alone.
    host.fields.at(1)->setText(u"Zoë"_s);
    refresh();
    EXPECT_TRUE(enabled(u"Undo"));
    EXPECT_TRUE(host.saveEnabled);
    EXPECT_EQ(formatTool(u"FontSize").Text(), u"77"_s);
}

TEST_F(TextToolbar, TheFormatBarShowsTheSelectionsFormat)
{
    editor().setText(u"Grüße an Zoë"_s);
    select(0, 5);
    editor().setFontBold(true);
    // Only the first five characters, "Grüße", become bold and 14 points; the remaining seven keep
    // their format.
    editor().setFontSize(14);
    editor().setParagraphAlignment(TextControl::AlignCenter);

    select(0, 5);
    refresh();
    EXPECT_TRUE(pressed(u"Bold"));
    EXPECT_FALSE(pressed(u"Italic"));
    EXPECT_TRUE(pressed(u"Center"));
    EXPECT_FALSE(pressed(u"AlignLeft"));
    EXPECT_EQ(formatTool(u"FontSize").Text(), u"14"_s);
    EXPECT_EQ(formatTool(u"FontName").Text(), editor().fontName());
    EXPECT_EQ(formatTool(u"cboStyles").Text(), u"[Normal]"_s);

    // Partly bold is not bold; mixed sizes leave the size box empty.
    select(0, 12);
    // All 12 characters are selected now, so the bold word is mixed with plain text.
    refresh();
    EXPECT_FALSE(pressed(u"Bold"));
    EXPECT_EQ(formatTool(u"FontSize").Text(), QString());

    // Nothing is pressed while the text cannot be edited.
    select(0, 5);
    // The selection is bold and centred again, so the buttons would be pressed if the text could
    // be edited.
    editor().setEditMode(TextControl::ReadOnly);
    refresh();
    EXPECT_FALSE(pressed(u"Bold"));
    EXPECT_FALSE(pressed(u"Center"));
}

TEST_F(TextToolbar, ACaretWhoseSizeTheEditorCannotTellShowsTen)
{
    // Pasted web pages size their text in pixels, which has no point size.
    editor().setHtml(u"<p><span style=\"font-size:16px\">Pixel</span></p>"_s);
    editor().setSelStart(2);
    // Secures the premise of the test: a size of 0 means that the editor knows none.
    ASSERT_EQ(editor().fontSize(), 0);
    // Planted so that the 10 must come from the refresh. A selection of mixed sizes empties the
    // box instead.
    formatTool(u"FontSize").setText(u"12"_s);
    refresh();
    EXPECT_EQ(formatTool(u"FontSize").Text(), u"10"_s);
}

TEST_F(TextToolbar, TheCaretInAHeaderSwapsTheFieldAndLockCommandsForTheHeaderCommands)
{
    // The two groups are checked as opposites: whenever one is shown, the other has to be hidden.
    const auto fieldCommandsShown = [this](bool shown) {
        for (const char16_t *key :
             {u"FieldInsertShort", u"FieldInsertLong", u"FieldInsertMemo", u"DokLock"})
            EXPECT_EQ(visible(key), shown) << QString::fromUtf16(key).toStdString();
        for (const char16_t *key : {u"HeadFootSwitch", u"HeadFootProp"})
            EXPECT_EQ(visible(key), !shown) << QString::fromUtf16(key).toStdString();
    };
    host.part = 17;
    refresh();
    fieldCommandsShown(false);
    host.part = 16;
    refresh();
    fieldCommandsShown(true);
    // A memo that another editor shows: its text commands are not editable.
    host.part = 17;
    // The part is still 17, so this shows that the hidden text editor outweighs the header.
    host.textShown = false;
    refresh();
    fieldCommandsShown(true);
}

TEST_F(TextToolbar, AnotherEditorsMemoKeepsItsSaveStateAndNoFormatIsPressed)
{
    editor().setText(u"abc"_s);
    select(0, 3);
    // Bold, Copy and Undo would all have a reason to be on if the refresh looked at this editor.
    editor().setFontBold(true);
    host.textShown = false;
    host.saveEnabled = true; // the other editor's unsaved changes
    refresh();
    EXPECT_TRUE(host.saveEnabled);
    EXPECT_FALSE(pressed(u"Bold"));
    EXPECT_FALSE(enabled(u"Copy"));
    EXPECT_FALSE(enabled(u"Undo"));
}

TEST_F(TextToolbar, NothingChangesWhileTheWindowHoldsItsUpdatesBack)
{
    editor().setText(u"abc"_s);
    select(0, 3);
    // Turned off by hand although the selection calls for it, so a refresh that gets through would
    // show.
    mainTool(u"Copy").setEnabled(false);
    host.session().AllowUpdateToolbar = false;
    refresh();
    EXPECT_FALSE(enabled(u"Copy"));
    host.session().AllowUpdateToolbar = true;
    refresh();
    EXPECT_TRUE(enabled(u"Copy"));
}

TEST_F(TextToolbar, AFieldHighlightGoesWhenTheFocusLeavesTheFields)
{
    host.addInputFields(2);
    host.fields.at(0)->setBackColor(0xC0FFFF);
    // The highlight and the command are set by hand. The first refresh must keep the command while
    // a field has the focus; the second, with the focus in the editor, hides it and turns the
    // field white.
    mainTool(u"FieldDel").setVisible(true);
    host.fields.at(0)->setFocus();
    QCoreApplication::processEvents();
    refresh();
    EXPECT_TRUE(visible(u"FieldDel"));
    editor().setFocus();
    QCoreApplication::processEvents();
    refresh();
    EXPECT_FALSE(visible(u"FieldDel"));
    EXPECT_EQ(host.fields.at(0)->backColor(), 0xFFFFFF);
}
