// The link, look-up and thesaurus commands of the text command handler: what they put in the
// Create Link dialog, the link preview, the web look-up of the selection and the synonym that
// takes the looked-up word's place.
#include "TextMemoFixture.h"

#include <core/GlobalMessages.h>
#include <editors/text/TextMemoHooks.h>
#include <platform/shell/ShellExecute.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Runs the link, look-up and thesaurus commands with the dialogs, the preview and the opening of
// addresses replaced by callbacks that note their arguments, and compares those notes with the
// expected text. The fixture's constructor plugs the callbacks in and its destructor takes them
// out, because they point into the fixture while the hooks are shared by the whole program.
// Commands start by key through run(), while tools that a test adds itself go straight to EditRTF.
// A message box needs its answer, AnswerOk, before the command that shows it.
enum { AnswerOk = 1 };

class TextLinkCommands : public test::TextMemoFixture
{
protected:
    TextLinkCommands()
    {
        TextMemoHooks::LinkDialog = [this](const QString &kind, const QString &address, const QString &title) {
            // The three parts are joined by bars, so an empty address shows as two bars in a row,
            // as in "SubLink||Grüße".
            dialogs << kind + u'|' + address + u'|' + title;
        };
        TextMemoHooks::LinkPreview = [this](const QString &link) { previews << link; };
        platform::shell::SetDocumentOpener([this](const QUrl &url) {
            // Fully encoded, because the default form would turn %C3%B6 back into "ö" and hide
            // what was really sent.
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    ~TextLinkCommands() override
    {
        TextMemoHooks::LinkDialog = {};
        TextMemoHooks::LinkPreview = {};
        // Plugged in by a test, with a callback that refers to that test's local variables, so it
        // is cleared here as well.
        TextMemoHooks::ThesaurusDialog = {};
        platform::shell::SetDocumentOpener({});
    }

    QStringList dialogs;
    QStringList previews;
    QStringList opened;
};

} // namespace

TEST_F(TextLinkCommands, TheLinkDialogIsFilledFromTheSelection)
{
    const struct
    {
        const char *name;
        QString key;
        QString selected;
        // The title is the selection in each case; the address is filled only if it fits the
        // command. A mail address needs something in front of the @, and the web prefix is
        // recognised in capitals too.
        QString dialog;
    } cases[] = {
            {"mail address", u"LinkEMail"_s, u"anna@example.org"_s,
             u"LinkEMail|anna@example.org|anna@example.org"_s},
            {"leading @ is no address", u"LinkEMail"_s, u"@example.org"_s,
             u"LinkEMail||@example.org"_s},
            {"web prefix in capitals", u"LinkURL"_s, u"WWW.Example.org"_s,
             u"LinkURL|WWW.Example.org|WWW.Example.org"_s},
            {"an address is no web address", u"LinkURL"_s, u"anna@example.org"_s,
             u"LinkURL||anna@example.org"_s},
            {"plain words", u"SubLink"_s, u"Grüße"_s, u"SubLink||Grüße"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        editor().setText(u"x "_s + c.selected + u" y"_s);
        // "x " takes positions 0 and 1, so the selection starts at 2.
        select(2, int(c.selected.size()));
        run(c.key);
        EXPECT_EQ(dialogs, QStringList{c.dialog});
    }
}

TEST_F(TextLinkCommands, PreviewShowsAMemoLinkAndEditsAMailLinkOrAnEmptyLink)
{
    editor().setText(u"Siehe Notiz hier"_s);
    makeLink(6, 5, u"L|M/a.qxr|{DB}|{K}|0|"_s);
    run(u"Preview"_s);
    EXPECT_EQ(previews, QStringList{u"L|M/a.qxr|{DB}|{K}|0|"_s});
    EXPECT_TRUE(dialogs.isEmpty());

    editor().setText(u"Siehe Anna hier"_s);
    // The dialog receives the address without "mailto:" and the linked word as its title.
    makeLink(6, 4, u"mailto:anna@example.org"_s);
    run(u"Preview"_s);
    EXPECT_EQ(dialogs, QStringList{u"Preview|anna@example.org|Anna"_s});

    dialogs.clear();
    editor().setText(u"nichts"_s);
    // The caret stands in plain text without a link, so address and title both arrive empty.
    editor().setSelStart(2);
    run(u"Preview"_s);
    EXPECT_EQ(dialogs, QStringList{u"Preview||"_s});
}

TEST_F(TextLinkCommands, AMemoLinkEntryOpensTheDialogForItsLinkAndTitle)
{
    platform::CommandTool *entry = extraTools.addTool(u"BM{4711}"_s, platform::ToolKind::Button);
    // The tag carries the link and the caption its title. The dialog gets the caption without
    // "Notiz: ", and the double bar in the result is the link's own last bar followed by the
    // separator.
    entry->setTag(u"L|M/a.qxr|{DB}|{K}|0|"_s);
    entry->setCaption(u"Notiz: Einkauf für Montag"_s);
    text.commands().EditRTF(*entry);
    EXPECT_EQ(dialogs, QStringList{u"LinkQXkit|L|M/a.qxr|{DB}|{K}|0||Einkauf für Montag"_s});
}

TEST_F(TextLinkCommands, WithoutTheLinkDialogTheCommandReportsTheProgramsError)
{
    // Takes away the fixture's own callback, so the command finds no dialog to call.
    TextMemoHooks::LinkDialog = {};
    answers.answer(AnswerOk);
    run(u"LinkURL"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().last().title, Global::UnsetHookTitle());
}

TEST_F(TextLinkCommands, AWebLookUpSendsTheSelectionPercentEncoded)
{
    editor().setText(u"Suche: Preis & Größe #1 ab?"_s);
    // The selection starts behind "Suche: " and takes in the rest. In the query "&" and "?" are
    // dropped, the remaining words are joined by single plus signs, and "#" becomes %23.
    select(7, 20);
    run(u"GoogleSuche"_s);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(),
              u"https://www.google.com/search?q=Preis+Gr%C3%B6%C3%9Fe+%231+ab"_s);
    opened.clear();
    // Nothing selected: the text is not valid.
    editor().setSelStart(0);
    // The box waits for this answer; afterwards no address may have been opened.
    answers.answer(AnswerOk);
    run(u"WikiSuche"_s);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().last().title, u"Your search text is not valid."_s);
}

TEST_F(TextLinkCommands, ASynonymTakesThePlaceOfTheLookedUpWordInTheSelection)
{
    // The tool's parameter holds the looked-up word; this word is replaced, not the selection as a
    // whole.
    mainTool(u"Thesaurus").setParameter(u"Haus"_s);
    const struct
    {
        const char *name;
        QString text;
        int start;
        int length;
        // Remarks in brackets are cut off wherever they stand: "(ugs.) Bude" gives "Bude" and
        // "Gebäude (Oberbegriff)" gives "Gebäude".
        QString synonym;
        QString after;
        // The selection grows or shrinks with the new word: "Ein Haus am" becomes "Ein Gebäude
        // am". Without the word in it, text and selection stay as they are.
        QString selected;
    } cases[] = {
            {"the word itself", u"Ein Haus am See"_s, 4, 4, u"(ugs.) Bude"_s, u"Ein Bude am See"_s,
             u"Bude"_s},
            {"inside a longer selection", u"Ein Haus am See"_s, 0, 11, u"Gebäude (Oberbegriff)"_s,
             u"Ein Gebäude am See"_s, u"Ein Gebäude am"_s},
            {"a selection without the word", u"Ein Haus am See"_s, 9, 6, u"Bude"_s,
             u"Ein Haus am See"_s, u"am See"_s},
    };
    platform::CommandTool *suggestion = extraTools.addTool(u"thes3"_s, platform::ToolKind::Button);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setText(c.text);
        select(c.start, c.length);
        suggestion->setCaption(c.synonym);
        text.commands().EditRTF(*suggestion);
        EXPECT_EQ(editor().text(), c.after);
        EXPECT_EQ(editor().selText(), c.selected);
    }
}

TEST_F(TextLinkCommands, TheThesaurusDialogIsAskedForTheLookedUpWord)
{
    mainTool(u"Thesaurus").setParameter(u"house"_s);
    QStringList asked;
    QString answer = u"(noun) home"_s;
    // Captures by reference, so changing the answer further down reaches the callback that is
    // already plugged in.
    TextMemoHooks::ThesaurusDialog = [&](const QString &word) {
        asked << word;
        return answer;
    };
    editor().setText(u"my house"_s);
    select(3, 5);
    run(u"Thesaurus"_s);
    EXPECT_EQ(asked, QStringList{u"house"_s});
    EXPECT_EQ(editor().text(), u"my home"_s);
    // An empty answer stands for a cancelled dialog and must not replace the word with nothing.
    answer.clear(); // cancelled
    run(u"Thesaurus"_s);
    EXPECT_EQ(editor().text(), u"my home"_s);
}
