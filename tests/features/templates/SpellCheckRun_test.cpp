// The spell check's walk through a text without its dialog: the pieces and marks, the whole-word
// search, and the decisions on an editor's text.
#include <features/templates/SpellCheckRun.h>

#include <platform/textcontrol/TextControl.h>

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using State = SpellCheckRun::State;

namespace {

// Knows a few words; everything else is misspelt (the marks around a piece do not count).
bool knownWord(const QString &piece)
{
    // The set is static, so it is built on the first call and shared by all checks in this file.
    static const QSet<QString> words{u"The"_s,
                                     u"the"_s,
                                     u"cat"_s,
                                     u"sat"_s,
                                     u"Tehran"_s,
                                     u"Müller"_s,
                                     u"is"_s,
                                     u"a"_s,
                                     u"city"_s};
    QString bare = piece;
    // All trailing marks are removed here, unlike in TrimTrailingMark, which takes one. A piece
    // without any letter or digit ends up empty and counts as known, so blanks and lone marks do
    // not stop the run.
    while (!bare.isEmpty() && !bare.back().isLetterOrNumber())
        bare.chop(1);
    return bare.isEmpty() || words.contains(bare);
}

// An editor with a run over it. The run refers to the editor and its callback to this object, so a
// Check must stay where it was built, and run is declared last to be destroyed first.
struct Check
{
    explicit Check(const QString &text, bool mayChange = true)
    {
        editor.setText(text);
        run = std::make_unique<SpellCheckRun>(
                editor, &knownWord, [this] { return same; }, mayChange);
    }
    // A slice of 1000 pieces is more than the short texts here hold, so one call goes on to the
    // next wrong word or to the end.
    State next() { return run->scan(1000); }

    platform::TextControl editor;
    // The run asks for this value through the callback. Setting it to false plays the case that
    // another memo has come into the editor.
    bool same = true;
    std::unique_ptr<SpellCheckRun> run;
};

} // namespace

TEST(SpellCheckText, PiecesSplitAtBlanksBreaksTabsAndParentheses)
{
    // Each separator ends a piece, so ")" followed by a tab, or two blanks in a row, leave an
    // empty piece between them. "\r\n" counts as one break, since "c" and "d" follow each other
    // directly.
    EXPECT_EQ(SpellCheckText::WordPieces(u"a(b)\tc\r\nd\ne\rf  g"_s),
              (QStringList{u"a"_s, u"b"_s, u""_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u""_s, u"g"_s}));
    // An empty text still gives one piece, so the list of pieces is not empty.
    EXPECT_EQ(SpellCheckText::WordPieces(QString()), QStringList{QString()});
}

TEST(SpellCheckText, OneTrailingMarkGoesLettersOfEveryAlphabetStay)
{
    // Only the last character is looked at: "Teh.\"" loses the quote and keeps the stop. A final
    // "ß", "è" or digit belongs to the word and stays.
    const struct
    {
        const char *name;
        QString piece;
        QString word;
    } cases[] = {
            {"full stop", u"Teh."_s, u"Teh"_s},
            {"question mark", u"Teh?"_s, u"Teh"_s},
            {"only one mark", u"Teh.\""_s, u"Teh."_s},
            {"umlaut", u"Mülär"_s, u"Mülär"_s},
            {"sharp s", u"Straß"_s, u"Straß"_s},
            {"accented letter", u"cafè"_s, u"cafè"_s},
            {"digit", u"Teh2"_s, u"Teh2"_s},
            {"empty", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpellCheckText::TrimTrailingMark(c.piece), c.word);
    }
}

TEST(SpellCheckText, TheSearchFindsOnlyWholeWords)
{
    // "Teh" stands alone at 7 and 22 and before an apostrophe at 11, which counts as a word's end.
    // The hits inside "Tehran" at 0 and "xTeh" at 18 have to be passed over.
    const QString text = u"Tehran Teh Teh's xTeh Teh"_s;
    EXPECT_EQ(SpellCheckText::FindWholeWord(text, u"Teh"_s, 0), 7);
    EXPECT_EQ(SpellCheckText::FindWholeWord(text, u"Teh"_s, 8), 11);
    EXPECT_EQ(SpellCheckText::FindWholeWord(text, u"Teh"_s, 12), 22);
    EXPECT_EQ(SpellCheckText::FindWholeWord(text, u"Teh"_s, 23), -1);
    // An empty word is reported as not found. A plain text search would match it at every
    // position, and a loop over the hits would not get ahead.
    EXPECT_EQ(SpellCheckText::FindWholeWord(text, QString(), 0), -1);
}

TEST(SpellCheckRun, AMisspeltWordIsSelectedWithoutItsStop)
{
    Check check(u"The cat sat. Teh."_s);
    ASSERT_EQ(check.next(), State::Waiting);
    EXPECT_EQ(check.run->wrongWord(), u"Teh"_s);
    // "The cat sat. " takes thirteen characters, so the word starts at 13. Its full stop stays
    // outside the selection and survives the replacement.
    EXPECT_EQ(check.editor.selStart(), 13);
    EXPECT_EQ(check.editor.selText(), u"Teh"_s);
    check.run->change(u"The"_s);
    EXPECT_EQ(check.next(), State::Finished);
    EXPECT_EQ(check.editor.text(), u"The cat sat. The."_s);
}

TEST(SpellCheckRun, ChangeAllReplacesEqualWordsOnlyAndKeepsLongerOnes)
{
    // "Te" lies inside the stored wrong word "Teh": it must still be asked about.
    Check check(u"Teh Tehran Te (Teh) Teh."_s);
    ASSERT_EQ(check.next(), State::Waiting);
    check.run->changeAll(u"The"_s);
    // The next stop is already "Te": "Tehran" is a known word. The later "(Teh)" and "Teh." are
    // replaced without another question, each keeping the marks around it.
    ASSERT_EQ(check.next(), State::Waiting);
    EXPECT_EQ(check.run->wrongWord(), u"Te"_s);
    check.run->ignore();
    EXPECT_EQ(check.next(), State::Finished);
    EXPECT_EQ(check.editor.text(), u"The Tehran Te (The) The."_s);
}

TEST(SpellCheckRun, IgnoreAllPassesTheSameWordLater)
{
    Check check(u"Mülr is a Mülr, Mülrs."_s);
    ASSERT_EQ(check.next(), State::Waiting);
    check.run->ignoreAll();
    // The second "Mülr" carries a comma and still counts as the ignored word. "Mülrs" only begins
    // with it, so it has to be asked about.
    ASSERT_EQ(check.next(), State::Waiting);
    EXPECT_EQ(check.run->wrongWord(), u"Mülrs"_s);
    check.run->change(u"Müller"_s);
    EXPECT_EQ(check.next(), State::Finished);
    EXPECT_EQ(check.editor.text(), u"Mülr is a Mülr, Müller."_s);
}

TEST(SpellCheckRun, AShorterReplacementKeepsTheNextWordsInPlace)
{
    Check check(u"Thee catt sat"_s);
    ASSERT_EQ(check.next(), State::Waiting);
    check.run->change(u"a"_s);
    ASSERT_EQ(check.next(), State::Waiting);
    // Replacing "Thee" by "a" moves "catt" from position 5 to 2. The selected text shows that the
    // run has taken the change in length into account.
    EXPECT_EQ(check.editor.selText(), u"catt"_s);
    check.run->change(u"cat"_s);
    EXPECT_EQ(check.next(), State::Finished);
    EXPECT_EQ(check.editor.text(), u"a cat sat"_s);
}

TEST(SpellCheckRun, CancelKeepsTheChangesMade)
{
    Check check(u"Teh catt satt"_s);
    ASSERT_EQ(check.next(), State::Waiting);
    check.run->change(u"The"_s);
    ASSERT_EQ(check.next(), State::Waiting);
    // The run is waiting at "satt" when it is cancelled. The change already written stays, the
    // word in question is left alone, and clearSelection takes away its selection.
    check.run->cancel();
    EXPECT_EQ(check.next(), State::Cancelled);
    check.run->clearSelection();
    EXPECT_EQ(check.editor.text(), u"The catt satt"_s);
    EXPECT_EQ(check.editor.selLength(), 0);
}

TEST(SpellCheckRun, ItStopsWhenTheMemoChangesOrTheEditorGoes)
{
    Check changed(u"Teh catt"_s);
    ASSERT_EQ(changed.next(), State::Waiting);
    // The memo changes while the run waits for a decision. change() has to ask the callback before
    // it writes, and the state is Stopped at once, without another scan.
    changed.same = false;
    changed.run->change(u"The"_s);
    EXPECT_EQ(changed.run->state(), State::Stopped);
    EXPECT_EQ(changed.editor.text(), u"Teh catt"_s);

    // This run is built without Check, because the editor must go away before the run does. An
    // empty callback is passed, so the missing editor alone has to stop it.
    auto editor = std::make_unique<platform::TextControl>();
    editor->setText(u"Teh catt"_s);
    SpellCheckRun run(*editor, &knownWord, {}, true);
    ASSERT_EQ(run.scan(1000), State::Waiting);
    editor.reset();
    run.change(u"The"_s);
    EXPECT_EQ(run.state(), State::Stopped);
    // The closing call must also cope with the editor being gone. The test passes here by not
    // crashing.
    run.clearSelection();
}

TEST(SpellCheckRun, ALockedMemoIsNotChanged)
{
    Check check(u"Teh Teh catt"_s, /*mayChange*/ false);
    ASSERT_EQ(check.next(), State::Waiting);
    // With changes forbidden, changeAll neither writes nor remembers the replacement, so the
    // second "Teh" is asked about again. change() likewise just goes on to "catt".
    check.run->changeAll(u"The"_s);
    ASSERT_EQ(check.next(), State::Waiting);
    EXPECT_EQ(check.run->wrongWord(), u"Teh"_s);
    check.run->change(u"The"_s);
    ASSERT_EQ(check.next(), State::Waiting);
    check.run->ignore();
    EXPECT_EQ(check.next(), State::Finished);
    EXPECT_EQ(check.editor.text(), u"Teh Teh catt"_s);
}

TEST(SpellCheckRun, ACleanTextFinishesAtOnceInSlices)
{
    QStringList words;
    // A thousand lines of three words make 3000 pieces. The first slice ends after exactly 100 of
    // them with the state Scanning, and the second allows more than the rest and so reaches the
    // end.
    for (int i = 0; i < 1000; ++i)
        words << u"The cat sat."_s;
    Check check(words.join(u"\n"_s));
    EXPECT_EQ(check.run->scan(100), State::Scanning);
    EXPECT_EQ(check.run->piecesDone(), 100);
    EXPECT_EQ(check.run->scan(10000), State::Finished);
    EXPECT_EQ(check.run->piecesDone(), check.run->pieceCount());
}
