// The format bar's router: the editor of the current element by its type, the boxes' values,
// the lists that open, the drop-down menus, and the search, tab and style tools.
#include "TextMemoFixture.h"

#include <QDialog>

#include <editors/text/TextMemoHooks.h>
#include <platform/runtime/ComError.h>

#include <QTextBlock>
#include <QTextList>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Plays the bar's part for the router: a button press goes in through DockFormat_CommandClick, a
// box value through ComboChange, an opening list through ComboDropDown and an opening menu through
// PopupOpening. The type of the session's current element decides where a command ends. For a text
// memo the result is read back from the editor itself; for the other editors, the palette, the
// tabs and the search it is read from host.barCommands, which gathers one string per call in call
// order. That list grows until a test clears it, so a later check in the same test also sees the
// earlier calls.
enum { AnswerOk = 1 };

class FormatBar : public test::TextMemoFixture
{
protected:
    FormatBarRouter &router() { return text.formatBar(); }
    void click(const char16_t *key) { router().DockFormat_CommandClick(formatTool(key)); }
    // Changes the session alone and tells the router nothing. The type loop below switches types
    // between clicks on one bar, so the router has to look the type up at each click.
    void setType(int type) { host.session().aktNode.Picture = type; }
};

} // namespace

TEST_F(FormatBar, AToolGoesToTheEditorOfTheCurrentElementsType)
{
    editor().setText(u"Text"_s);
    select(0, 4);
    // Text memo and folder both leave the command list empty, and the bold column tells them
    // apart: the first formats the editor's own text, the second does nothing. In a grid entry the
    // value follows the equals sign, empty for a button and 14 for the size box further down.
    const struct
    {
        const char *name;
        int type;
        QStringList commands;
        bool bold;
    } cases[] = {{"text memo", 10, {}, true},
                 {"calculation memo", 15, {u"grid:Bold="_s}, false},
                 {"code memo", 21, {u"code:Bold"_s}, false},
                 {"PDF memo", 18, {u"pdf:Bold"_s}, false},
                 {"folder", 2, {}, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The text memo case leaves the text bold, and without this reset the calculation memo
        // would read that as its own result.
        editor().setFontBold(false);
        host.barCommands.clear();
        setType(c.type);
        // Switched on anew for each type, so the check for 0 shows that the click itself ended the
        // painter, even on a folder where nothing else happens.
        mainTool(u"FormatUE").setChecked(1);
        click(u"Bold");
        EXPECT_EQ(host.barCommands, c.commands);
        EXPECT_EQ(editor().fontBold() == TextControl::AttributeOn, c.bold);
        EXPECT_EQ(mainTool(u"FormatUE").Checked(), 0) << "the format painter goes off";
    }
    // Without a current element nothing happens.
    host.session().aktNode = {};
    host.barCommands.clear();
    click(u"Italic");
    click(u"SuchAssist");
    EXPECT_TRUE(host.barCommands.isEmpty());
}

TEST_F(FormatBar, TheSizeBoxSetsTheSizeAndTheZoomBoxTakesItsNumberWithOrWithoutPercent)
{
    editor().setText(u"Text"_s);
    select(0, 4);
    // Starts away from 13, so the first ComboChange is a real change and the second, with the same
    // number, is not.
    editor().setFontSize(12);
    platform::CommandTool &size = formatTool(u"FontSize");
    router().ComboChange(size, u"13"_s);
    EXPECT_EQ(editor().fontSize(), 13);
    EXPECT_TRUE(editor().hasFocus()) << "the focus goes back to the text";
    // The size the text has already changes nothing and leaves the focus in the bar.
    host.window.setFocus();
    // The focus was moved to the window just before, because the first change had put it into the
    // text and the check could not tell an old focus from a new one.
    router().ComboChange(size, u"13"_s);
    EXPECT_FALSE(editor().hasFocus());
    // An unusable size is not kept: the box shows the text's size again.
    size.setText(u"riesig"_s);
    router().ComboChange(size, u"riesig"_s);
    EXPECT_EQ(editor().fontSize(), 13);
    EXPECT_EQ(size.Text(), u"13"_s);

    for (const QString &entry : {u"150%"_s, u"150"_s}) {
        SCOPED_TRACE(entry.toStdString());
        // Back to 100 in each round, or the 150 left by "150%" would let "150" pass without being
        // read.
        host.zoom = 100;
        router().ComboChange(formatTool(u"Zoom"), entry);
        EXPECT_EQ(host.zoom, 150);
    }
}

TEST_F(FormatBar, AChosenFontNameOrStyleReachesTheSelection)
{
    editor().setText(u"Text"_s);
    select(0, 4);
    platform::CommandTool &font = formatTool(u"FontName");
    // The font name travels in the box's text and is fetched by a click, while a style comes as
    // the argument of ComboChange. The two routes need separate checks.
    font.setText(u"DejaVu Serif"_s);
    click(u"FontName");
    EXPECT_EQ(editor().fontName(), u"DejaVu Serif"_s);
    router().ComboChange(formatTool(u"cboStyles"), u"Überschrift"_s);
    EXPECT_EQ(editor().styleName(), u"Überschrift"_s);
    // Written in lower case although the list offers "[Normal]": the entry is recognised in either
    // form and removes the style, so the name read back is empty.
    router().ComboChange(formatTool(u"cboStyles"), u"[normal]"_s);
    EXPECT_EQ(editor().styleName(), QString());
}

TEST_F(FormatBar, TheStyleListStartsWithNormalAndListsEachStyleOnceSorted)
{
    editor().setText(u"a\nb\nc\nd\ne"_s);
    // The two spellings of "zitat" count as one style and the one met first in the text stays.
    // "Default Paragraph Font" is left out of the list. In upper case Ü has a higher code than Z,
    // which puts "Überschrift" behind "zitat".
    const QString styles[] = {u"zitat"_s,
                              u"Überschrift"_s,
                              u"Zitat"_s,
                              u"Default Paragraph Font"_s,
                              u"Anmerkung"_s};
    QTextBlock block = editor().document()->begin();
    for (const QString &style : styles) {
        // A style name applies at the caret, so the caret moves to each of the five paragraphs in
        // turn to give each its own style.
        editor().setTextCursor(QTextCursor(block));
        editor().setStyleName(style);
        block = block.next();
    }
    platform::CommandTool &box = formatTool(u"cboStyles");
    router().ComboDropDown(box);
    // Sorted by their upper-case forms, as the program sorts lists.
    EXPECT_EQ(box.ComboItems(),
              (QStringList{u"[Normal]"_s, u"Anmerkung"_s, u"zitat"_s, u"Überschrift"_s}));
}

TEST_F(FormatBar, OpeningTheFontListCompletesATypedBeginning)
{
    // The first entry that begins with the typed letters wins, in any letter case: "ari" gives
    // "Arial", not "Arial Black". A full name stays, a beginning that fits nothing stays, and an
    // empty box stays empty although each name begins with an empty string.
    const struct
    {
        QString typed;
        QString shown;
    } cases[] = {{u"ari"_s, u"Arial"_s},
                 {u"ARI"_s, u"Arial"_s},
                 {u"Arial Black"_s, u"Arial Black"_s},
                 {u"xyz"_s, u"xyz"_s},
                 {QString(), QString()}};
    platform::CommandTool &font = formatTool(u"FontName");
    font.setComboItems({u"Arial"_s, u"Arial Black"_s, u"Verdana"_s});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        font.setText(c.typed);
        router().ComboDropDown(font);
        EXPECT_EQ(font.Text(), c.shown);
    }
}

TEST_F(FormatBar, TheNumberingMenuChecksTheStyleAtTheCaret)
{
    editor().setText(u"Absatz"_s);
    // Makes a real list at the caret, since the menu takes its check marks from the text and not
    // from the last tool clicked.
    text.formatCommands().rtfDockClick(formatTool(u"NumbABCsmall"));
    router().PopupOpening(formatTool(u"SplNumbering"));
    for (const char16_t *key :
         {u"Numb123", u"NumbIIIsmall", u"NumbIIIbig", u"NumbABCsmall", u"NumbABCbig"})
        EXPECT_EQ(formatTool(key).Checked(), QStringView(key) == u"NumbABCsmall" ? 1 : 0)
                << QString::fromUtf16(key).toStdString();
}

TEST_F(FormatBar, TheColourToolsOpenThePaletteWithTheirDefaultColour)
{
    // The highlighter's default follows the editor's background, while the other two have fixed
    // ones, 0 and 0xFFFFFF. The recorded colours are decimal, so 0xE5F1F3 is compared as 15069683.
    editor().setBackColor(0xE5F1F3);
    for (const char16_t *key : {u"FontColor", u"Highlighter", u"FillColor"})
        router().PopupOpening(formatTool(key));
    EXPECT_EQ(host.barCommands,
              (QStringList{u"palette:FontColor:0"_s,
                           u"palette:Highlighter:%1"_s.arg(0xE5F1F3),
                           u"palette:FillColor:%1"_s.arg(0xFFFFFF)}));
}

TEST_F(FormatBar, ACalculationMemosBoxValueGoesToTheGridInTheToolsTag)
{
    setType(15);
    router().ComboChange(formatTool(u"FontSize"), u"14"_s);
    EXPECT_EQ(host.barCommands, QStringList{u"grid:FontSize=14"_s});
}

TEST_F(FormatBar, TheSearchAssistantSearchesOnlyWhenItIsApplied)
{
    click(u"SuchAssist");
    EXPECT_EQ(host.barCommands, QStringList{u"assistant"_s});
    // The first click, without this flag, recorded the assistant alone. The list is not cleared in
    // between, so the second click adds two entries, the assistant and then the search.
    host.assistantApplies = true;
    click(u"SuchAssist");
    EXPECT_EQ(host.barCommands, (QStringList{u"assistant"_s, u"assistant"_s, u"search"_s}));
}

TEST_F(FormatBar, TheTabMenuPinsAndClosesAndTheStyleDialogRefreshesTheToolbar)
{
    click(u"MemoTabPin");
    click(u"MemoTabClose");
    EXPECT_EQ(host.barCommands, (QStringList{u"pin"_s, u"close"_s}));
    const int before = host.toolbarRefreshes;
    // The dialog is turned down, and the toolbar must be refreshed all the same. The answer has to
    // be set before the click, because the dialog opens inside it.
    answers.answerWith([](QDialog &dialog) { dialog.reject(); });
    click(u"StyleDlg");
    ASSERT_EQ(answers.shown().size(), 1) << "the styles dialog";
    EXPECT_GT(host.toolbarRefreshes, before);
}

TEST_F(FormatBar, AFailureIsReportedAsActionClick)
{
    // The failure is raised by the grid, so the click has to be routed there; with a text memo as
    // current element gridFails would have no effect.
    setType(15);
    host.gridFails = true;
    answers.answer(AnswerOk);
    click(u"Bold");
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.shown().first().title.contains(u"Action click"_s))
            << answers.shown().first().title.toStdString();
}
