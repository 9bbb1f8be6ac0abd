// Links in the text: which link commands fit a target, the tooltip, what a click opens, and
// inserting, copying and removing links on a real text editor.
#include "TextMemoFixture.h"

#include <core/MainWindowServices.h>
#include <editors/text/TextLinks.h>
#include <platform/shell/Programs.h>
#include <platform/shell/ShellExecute.h>

#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Checks links from the target string up to the editor: classifying a target and describing it in
// a tooltip work without an editor, while clicking, inserting, copying and removing need the
// fixture. LinkActivated picks the route from the target, so web, mail and document targets reach
// the document opener, programs need the user's consent, and memo links go to the main window's
// service. The fixture replaces the opener and the program starter with recorders. Before copying
// or removing, the tests call IsLinkOnCursorPos(), which reports whether the caret is on a link;
// the link tools' visibility is checked after it.
enum { AnswerOk = 1, AnswerNo = 7 };

using C = TextLinks::Commands;

// The commands with no link at the caret: every insert command, nothing to copy or remove.
constexpr C NoLink{};

class TextLinkFixture : public test::TextMemoFixture
{
protected:
    // The recorders refer to this object, so the destructor has to unplug them before its lists
    // are gone.
    TextLinkFixture()
    {
        platform::shell::SetDocumentOpener([this](const QUrl &url) {
            // The default form keeps readable characters decoded, so an expected value has to be
            // formatted the same way.
            opened << url.toString();
            return true;
        });
        platform::shell::SetProgramStarter([this](const QString &program, const QStringList &, const QString &) {
            // Only the program's path is kept; arguments and working folder are ignored.
            started << program;
            return true;
        });
    }
    ~TextLinkFixture() override
    {
        platform::shell::SetDocumentOpener({});
        platform::shell::SetProgramStarter({});
        // A test's service may refer to its local list, so an empty set replaces it here.
        Global::SetMainWindowServices({});
    }

    TextLinks &links() { return text.links(); }

    QStringList opened;
    QStringList started;
};

} // namespace

TEST(TextLinkClassification, TheTargetDecidesWhichLinkCommandsFit)
{
    // Exactly 32 characters, with no dot or slash. The same text cut to 31 counts as a file, so
    // the length decides.
    const QString key32 = u"0123456789abcdef0123456789ABCDEF"_s;
    const struct
    {
        const char *name;
        bool onField;
        QString target;
        // Nine flags in the field order of Commands. In this table the first and third are set for
        // each recognised link and the second for those that are no memo link. The fourth to
        // eighth follow the kind: mail, web, folder, file, memo link. The ninth is set only for
        // the link to a text memo, not for the one to a folder.
        C expected;
    } cases[] = {
            {"no field at the caret", false, {}, NoLink},
            {"mail link", true, u"mailto:anna@example.org"_s,
             {true, true, true, true, false, false, false, false, false}},
            {"capital MAILTO is a file", true, u"MAILTO:anna@example.org"_s,
             {true, true, true, false, false, false, true, false, false}},
            {"memo link to a text memo", true, u"L|M/home/ö/a.qxr|{DB}|{K}|0|"_s,
             {true, false, true, false, false, false, false, true, true}},
            {"memo link to a folder", true, u"L|O/home/a.qxr|{DB}|{K}|0|"_s,
             {true, false, true, false, false, false, false, true, false}},
            {"web address in capitals", true, u"WWW.example.org"_s,
             {true, true, true, false, true, false, false, false, false}},
            {"ftp host", true, u"ftp.example.org"_s,
             {true, true, true, false, true, false, false, false, false}},
            {"https address", true, u"https://example.org/a?b=c"_s,
             {true, true, true, false, true, false, false, false, false}},
            {"folder with slash", true, u"/home/jürgen/Docs/"_s,
             {true, true, true, false, false, true, false, false, false}},
            {"folder with backslash", true, u"C:\\Docs\\"_s,
             {true, true, true, false, false, true, false, false, false}},
            {"file", true, u"Bericht 2024.pdf"_s,
             {true, true, true, false, false, false, true, false, false}},
            {"bare mail address is a file", true, u"a@b.c"_s,
             {true, true, true, false, false, false, true, false, false}},
            {"32 characters without dot or slash are no link", true, key32, NoLink},
            {"31 characters are a file", true, key32.left(31),
             {true, true, true, false, false, false, true, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLinks::Classify(c.onField, c.target), c.expected);
    }
}

TEST(TextLinkClassification, TheTooltipNamesTheKindAndTheTarget)
{
    const struct
    {
        const char *name;
        QString target;
        QString title;
        QString text;
    } cases[] = {
            {"mail", u"mailto:anna@example.org"_s, u"E-mail Address"_s, u"anna@example.org"_s},
            {"memo in this database", u"L|M/a.qxr|{db-1}|{K}|0|"_s, u"Link to Memo"_s,
             u"(Local Memo Database)"_s},
            {"calculation memo elsewhere", u"L|T/b.qxr|{DB-2}|{K}|0|"_s, u"Link to Memo"_s,
             u"(External Memo Database)"_s},
            {"folder element", u"L|O/a.qxr|{DB-1}|{K}|0|"_s, u"Link to Memo Folder"_s,
             u"(Local Memo Database)"_s},
            {"web", u"http://example.org"_s, u"Web address"_s, u"http://example.org"_s},
            {"folder", u"/srv/Ablage/"_s, u"Folder Shortcut"_s, u"/srv/Ablage/"_s},
            {"file", u"Brief.odt"_s, u"File Shortcut"_s, u"Brief.odt"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the id of the current database, compared without regard to case:
        // {db-1} is local and {DB-2} external. A mail tooltip drops the "mailto:" prefix.
        const TextLinks::Tip tip = TextLinks::TipFor(c.target, u"{DB-1}"_s);
        EXPECT_EQ(tip.title, c.title);
        EXPECT_EQ(tip.text, c.text);
    }
}

TEST_F(TextLinkFixture, TheLinkAtTheCaretShowsItsCommandsInTheLinksMenu)
{
    editor().setText(u"Siehe Beispiel hier"_s);
    makeLink(6, 8, u"mailto:grüße@example.org"_s);
    EXPECT_TRUE(links().IsLinkOnCursorPos());
    EXPECT_EQ(editor().fieldData(), u"mailto:grüße@example.org"_s);
    // On a mail link the web and file commands disappear, while the mail command stays to edit it.
    // The first entry names std::pair so that the braced ones after it take its type.
    for (const auto &[key, visible] : {std::pair{u"LinkEMail", true},
                                       {u"LinkURL", false},
                                       {u"LinkFile", false},
                                       {u"LinkCopy", true},
                                       {u"LinkDelete", true},
                                       {u"Preview", false}}) {
        SCOPED_TRACE(QString::fromUtf16(key).toStdString());
        EXPECT_EQ(mainTool(key).Visible(), visible);
    }
    // Position 1 is inside "Siehe", outside the link: the web command returns and the delete
    // command goes.
    editor().setSelStart(1);
    EXPECT_FALSE(links().IsLinkOnCursorPos());
    EXPECT_TRUE(mainTool(u"LinkURL").Visible());
    EXPECT_FALSE(mainTool(u"LinkDelete").Visible());
}

TEST_F(TextLinkFixture, AClickOpensWebAndMailAddressesAndIgnoresTableOfContentsMarks)
{
    const struct
    {
        QString target;
        QStringList opened;
    } cases[] = {
            {u"www.example.org"_s, {u"http://www.example.org"_s}},
            {u"https://example.org/suche?q=a"_s, {u"https://example.org/suche?q=a"_s}},
            {u"MAILTO:anna@example.org"_s, {u"mailto:anna@example.org"_s}},
            {u"anna@example.org"_s, {u"mailto:anna@example.org"_s}},
            {u"_Toc123456"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        opened.clear();
        links().LinkActivated(c.target);
        EXPECT_EQ(opened, c.opened);
    }
}

TEST_F(TextLinkFixture, AClickOnAMemoLinkFollowsItOnlyWhenTheMemoMayBeLeft)
{
    QStringList followed;
    MainWindowServices services;
    services.Jump2Bookmark = [&followed](const QString &link) { followed << link; };
    Global::SetMainWindowServices(services);
    const QString link = u"L|M/home/a.qxr|{DB}|{K}|0|"_s;
    // The host is asked once and refuses, so the link must not be followed.
    host.memoChangeAllowed = false;
    links().LinkActivated(link);
    EXPECT_EQ(host.memoChanges, 1);
    EXPECT_TRUE(followed.isEmpty());
    host.memoChangeAllowed = true;
    links().LinkActivated(link);
    // Exactly one entry, so the refused click has not been carried out late.
    EXPECT_EQ(followed, QStringList{link});
}

TEST_F(TextLinkFixture, AFileLinkOpensTheFileAndAProgramOnlyAfterTheUserAgreed)
{
    QTemporaryDir dir;
    const QString document = dir.path() + u"/Brief für Anna.txt"_s;
    const QString script = dir.path() + u"/run.sh"_s;
    for (const QString &path : {document, script}) {
        // The file closes at the end of each round, so both are complete on disk before a link
        // opens them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    // In Qt's flags this is read, write and execute for owner and user. Suffix and permissions set
    // the script apart; the content of both files is the same.
    QFile::setPermissions(script, QFile::Permissions(0x7700));
    links().LinkActivated(document);
    // The document goes to the opener as a file URL, without a question.
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(document).toString()});
    opened.clear();
    answers.answer(AnswerNo);
    links().LinkActivated(script);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().last().title, u"Open a program?"_s);
    // After No, neither the starter nor the opener may have been called.
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    // The editor has to be usable again once the question is closed.
    EXPECT_TRUE(editor().isEnabled());
}

TEST_F(TextLinkFixture, ARelativeTargetThatCannotBeResolvedWarnsAndOpensNothing)
{
    // Without a memo database there is no folder to resolve against.
    answers.answer(AnswerOk);
    links().LinkActivated(u"Anlagen/Brief.txt"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().last().title, u"Error during file access."_s);
    // The warning names the target as it stands in the link.
    EXPECT_TRUE(answers.shown().last().prompt.contains(u"Anlagen/Brief.txt"_s));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(editor().isEnabled());
}

TEST_F(TextLinkFixture, InsertingALinkKeepsItApartFromTheNextLetterAndMarksItsKind)
{
    const struct
    {
        const char *name;
        QString kind;
        // The target as typed, with the stored form in data: a mail address gains "mailto:" and a
        // folder its closing slash. A title of blanks only is replaced by the address.
        QString target;
        QString title;
        bool memoLink;
        QString textAfter;
        QString data;
        int colour;
    } cases[] = {
            {"web link in front of a letter", u"LinkURL"_s, u"https://example.org"_s, u"Beispiel"_s,
             false, u"aBeispiel b"_s, u"https://example.org"_s, TextLinks::LinkColor},
            {"mail link without a title", u"LinkEMail"_s, u"anna@example.org"_s, u"  "_s, false,
             u"aanna@example.org b"_s, u"mailto:anna@example.org"_s, TextLinks::LinkColor},
            {"folder link gets its separator", u"LinkFolder"_s, u"/srv/Ablage"_s, u"Ablage"_s,
             false, u"aAblage b"_s, u"/srv/Ablage/"_s, TextLinks::LinkColor},
            {"memo link in green", u"LinkQXkit"_s, u"L|M/a.qxr|{DB}|{K}|0|"_s, u"Notiz"_s, true,
             u"aNotiz b"_s, u"L|M/a.qxr|{DB}|{K}|0|"_s, TextLinks::MemoLinkColor},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setText(u"ab"_s);
        // The caret is directly before "b", so a space must come in after the link; otherwise the
        // letter would touch it.
        editor().setSelStart(1);
        links().LinkInsert(c.kind, c.target, c.title, c.memoLink);
        EXPECT_EQ(editor().text(), c.textAfter);
        EXPECT_TRUE(host.session().AllowUpdateToolbar);
        // value(0) gives 0 for an empty list, so the assertion below also catches a link that was
        // not inserted.
        const int field = editor().fieldIds().value(0);
        ASSERT_NE(field, 0);
        // The field functions work on the current field, so it has to be chosen before kind, data
        // and setting are read.
        editor().setFieldCurrent(field);
        EXPECT_EQ(editor().fieldKind(), int(TextControl::FieldLink));
        EXPECT_EQ(editor().fieldData(), c.data);
        EXPECT_EQ(editor().fieldSetting(), TextLinks::LinkFieldSetting);
        // fieldStart() counts from 1 and the selection from 0. A link placed behind "a" starts at
        // field position 2, which is selection position 1.
        select(editor().fieldStart() - 1, int(editor().fieldText().size()));
        EXPECT_EQ(editor().foreColor(), c.colour);
        EXPECT_EQ(editor().fontUnderline(), 1);
    }
    // In front of a space no second one comes in.
    editor().setText(u"a b"_s);
    editor().setSelStart(1);
    links().LinkInsert(u"LinkURL"_s, u"www.example.org"_s, u"Web"_s, false);
    EXPECT_EQ(editor().text(), u"aWeb b"_s);
}

TEST_F(TextLinkFixture, InsertingOnALinkReplacesItsTextAndTarget)
{
    editor().setText(u"Siehe Beispiel hier"_s);
    makeLink(6, 8, u"https://alt.example.org"_s);
    // No caret is set in between: the test counts on makeLink leaving it on the link, which is
    // what turns the insertion into a replacement.
    links().LinkInsert(u"LinkURL"_s, u"https://neu.example.org"_s, u"Neues Ziel"_s, false);
    EXPECT_EQ(editor().text(), u"Siehe Neues Ziel hier"_s);
    // Still one field, so the new link has taken the old one's place and not been added beside it.
    ASSERT_EQ(editor().fieldIds().size(), 1);
    editor().setFieldCurrent(editor().fieldIds().first());
    EXPECT_EQ(editor().fieldData(), u"https://neu.example.org"_s);
}

TEST_F(TextLinkFixture, RemovingALinkKeepsItsTextAndOnlyAMemoLinkKeepsItsColour)
{
    const struct
    {
        const char *name;
        QString target;
        int colour;
        int colourAfter;
    } cases[] = {
            {"web link turns black", u"www.example.org"_s, TextLinks::LinkColor, 0},
            {"memo link stays green", u"L|M/a.qxr|{DB}|{K}|0|"_s, TextLinks::MemoLinkColor,
             TextLinks::MemoLinkColor},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setText(u"Siehe  hier"_s);
        // Position 6 is between the two spaces; the following one keeps LinkInsert from adding
        // another, and the linked word covers 6 to 14.
        editor().setSelStart(6);
        // The last argument makes it a memo link in colour, even though the kind is LinkURL in
        // both cases.
        links().LinkInsert(u"LinkURL"_s, c.target, u"Beispiel"_s, c.colour == TextLinks::MemoLinkColor);
        editor().setSelStart(8);
        ASSERT_TRUE(links().IsLinkOnCursorPos());
        run(u"LinkDelete"_s);
        EXPECT_EQ(editor().text(), u"Siehe Beispiel hier"_s);
        EXPECT_TRUE(editor().fieldIds().isEmpty());
        // The caret ends behind the former link: 6 plus the 8 letters of "Beispiel".
        EXPECT_EQ(editor().selStart(), 14);
        select(6, 8);
        // A web link's text goes back to 0, which is black, while the memo link keeps its green;
        // the underline goes in both cases.
        EXPECT_EQ(editor().foreColor(), c.colourAfter);
        EXPECT_EQ(editor().fontUnderline(), 0);
        // One step undoes the removal.
        editor().undo();
        EXPECT_EQ(editor().fieldIds().size(), 1);
    }
}

TEST_F(TextLinkFixture, CopyingPutsTheBareAddressOrTheTargetOnTheClipboard)
{
    const struct
    {
        QString target;
        // Only the "mailto:" prefix is cut off. A web address or an absolute path is copied
        // unchanged and without a message.
        QString copied;
    } cases[] = {
            {u"mailto:anna@example.org"_s, u"anna@example.org"_s},
            {u"https://example.org/ä"_s, u"https://example.org/ä"_s},
            {u"/srv/Ablage/Brief.odt"_s, u"/srv/Ablage/Brief.odt"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        editor().setText(u"Siehe Beispiel hier"_s);
        makeLink(6, 8, c.target);
        ASSERT_TRUE(links().IsLinkOnCursorPos());
        run(u"LinkCopy"_s);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
    }
}

TEST_F(TextLinkFixture, CopyingAnUnresolvableRelativePathWarnsAndCopiesItAsItIs)
{
    editor().setText(u"Siehe Beispiel hier"_s);
    makeLink(6, 8, u"Anlagen/Brief.odt"_s);
    ASSERT_TRUE(links().IsLinkOnCursorPos());
    // The warning comes up during the copy command, so its answer is prepared first.
    answers.answer(AnswerOk);
    run(u"LinkCopy"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().last().title, u"The relative Data Path was copied."_s);
    // The warning does not stop the copy: the relative path still reaches the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), u"Anlagen/Brief.odt"_s);
}
