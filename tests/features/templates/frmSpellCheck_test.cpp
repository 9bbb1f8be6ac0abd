// The spell check dialog as a user works it: the misspelt word and its suggestions, the
// decisions, the end messages, and the ends without one.
#include <features/templates/frmSpellCheck.h>

#include <core/FakeMainWindow.h>
#include <core/GlobalMessages.h>
#include <platform/runtime/Trap.h>
#include <platform/spell/SpellDictionaryKeeper.h>
#include <platform/textcontrol/TextControl.h>

#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/SpellFiles.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using State = SpellCheckRun::State;

namespace {

enum { AnswerOk = 1 };

class SpellCheckDialog : public ::testing::Test
{
public:
    void SetUp() override { Global::InstallErrorReporter(); }
    void TearDown() override { platform::SetErrorReporter({}); }

    // Lets the check run on until it waits for a decision or has ended.
    static bool waitForWord(frmSpellCheck &dialog)
    {
        // qWaitFor keeps handling events, which lets the check go on while the test waits. The
        // result is false when the check has ended and also when it is still scanning after five
        // seconds, so a test that expects false needs a second sign of the end.
        return QTest::qWaitFor([&] { return dialog.state() != State::Scanning; }, 5000)
               && dialog.state() == State::Waiting;
    }
    // Takes each row as it is shown, so the notice for a word without suggestions is returned like
    // a suggestion.
    static QStringList suggestions(const frmSpellCheck &dialog)
    {
        QStringList all;
        for (int i = 0; i < dialog.lstSuggestions->count(); ++i)
            all << dialog.lstSuggestions->item(i)->text();
        return all;
    }
    SpellCheckTarget target()
    {
        // The function reads same at each call, so a test can change the answer while the dialog
        // is open. mayChange has to be set before this is called.
        return {&editor, [this] { return same; }, mayChange};
    }

    test::ProgramSettings settings;
    test::FakeMainWindow mainWindow; // shows the message boxes
    test::MsgBoxAnswers answers;
    // Declared before the keeper and the editor, so the dictionary files are still there when
    // those two are destroyed.
    test::SpellFolder dictionaries;
    platform::spell::SpellDictionaryKeeper kept;
    platform::TextControl editor;
    bool same = true;
    bool mayChange = true;
};

} // namespace

TEST_F(SpellCheckDialog, ChangeShowsTheSuggestionsAndEndsWithTheCompletionMessage)
{
    editor.setText(u"Teh cat sat on the mat."_s);
    // Filled by the handler while the dialog is open, because its fields cannot be read once Init
    // has returned. An ASSERT in the handler leaves just the handler, so the checks after Init
    // still run.
    QString wrong;
    QStringList offered;
    QString selected;
    answers.answerWith([&](QDialog &d) {
        auto &dialog = static_cast<frmSpellCheck &>(d);
        ASSERT_TRUE(waitForWord(dialog));
        wrong = dialog.txtWrongWord->text();
        offered = suggestions(dialog);
        selected = editor.selText();
        EXPECT_EQ(dialog.txtNewWord->text(), offered.value(0));
        EXPECT_TRUE(dialog.cmdChange[1]->isEnabled());
        // Blanks alone are no replacement: both change buttons go off.
        dialog.txtNewWord->setText(u"  "_s);
        EXPECT_FALSE(dialog.cmdChange[0]->isEnabled());
        EXPECT_FALSE(dialog.cmdChange[1]->isEnabled());
        dialog.lstSuggestions->setCurrentRow(0);
        // Typed after a row was chosen, so the word put in does not depend on the order of the
        // suggestions.
        dialog.txtNewWord->setText(u"The"_s);
        dialog.cmdChange[0]->click();
        // No further word is wrong, so the dialog closes by itself after the change.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    // Answers are used in order: the handler above takes the dialog, this one the completion
    // message.
    answers.answer(AnswerOk);
    frmSpellCheck::Init(target(), kept);
    EXPECT_EQ(wrong, u"Teh"_s);
    EXPECT_EQ(selected, u"Teh"_s);
    EXPECT_TRUE(offered.contains(u"The"_s));
    EXPECT_EQ(editor.text(), u"The cat sat on the mat."_s);
    // The wrong word was selected in the editor during the check; afterwards no selection is left.
    EXPECT_EQ(editor.selLength(), 0);
    // The dialog itself counts as shown, so the message is the second entry.
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().at(1).prompt, u"The spell check has been completed."_s);
    EXPECT_EQ(answers.shown().at(1).title, u"For your information!"_s);
}

TEST_F(SpellCheckDialog, ACleanMemoEndsAtOnceWithTheCompletionMessage)
{
    editor.setText(u"The CAT sat (on) the mat. MÜLLER 2026 café Müller."_s);
    answers.answerWith([&](QDialog &d) {
        auto &dialog = static_cast<frmSpellCheck &>(d);
        // False alone could also mean that the time ran out. The completion message checked below
        // shows that the check really reached the end.
        EXPECT_FALSE(waitForWord(dialog)) << dialog.txtWrongWord->text().toStdString();
    });
    answers.answer(AnswerOk);
    frmSpellCheck::Init(target(), kept);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().at(1).prompt, u"The spell check has been completed."_s);
}

TEST_F(SpellCheckDialog, AWordWithoutSuggestionsSaysSo)
{
    editor.setText(u"qqqqzzzzxxxx"_s);
    answers.answerWith([&](QDialog &d) {
        auto &dialog = static_cast<frmSpellCheck &>(d);
        ASSERT_TRUE(waitForWord(dialog));
        EXPECT_EQ(suggestions(dialog), QStringList{u"No suggestions found."_s});
        EXPECT_TRUE(dialog.txtNewWord->text().isEmpty());
        EXPECT_FALSE(dialog.cmdChange[0]->isEnabled());
        // The notice stands in the list as a row of its own. Choosing it must not copy its text
        // into the field for the new word, where it could replace the word in the memo.
        dialog.lstSuggestions->setCurrentRow(0);
        EXPECT_TRUE(dialog.txtNewWord->text().isEmpty());
        dialog.cmdIgnore[0]->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    answers.answer(AnswerOk);
    frmSpellCheck::Init(target(), kept);
    EXPECT_EQ(editor.text(), u"qqqqzzzzxxxx"_s);
}

TEST_F(SpellCheckDialog, CancelAndTheEndsOfTheMemoEndItWithoutAMessage)
{
    // Each way of ending gets the dialog and the fixture. The first two act on the dialog; the
    // last one changes just the fixture, so the running check has to notice through the target's
    // function that its memo is no longer in front.
    const struct
    {
        const char *name;
        std::function<void(frmSpellCheck &, SpellCheckDialog &)> end;
    } cases[] = {
            {"Cancel",
             [](frmSpellCheck &dialog, SpellCheckDialog &) {
                 dialog.cmdAbort->click();
             }},
            {"the close box",
             [](frmSpellCheck &dialog, SpellCheckDialog &) {
                 dialog.close();
             }},
            {"another memo in front",
             [](frmSpellCheck &, SpellCheckDialog &t) {
                 t.same = false;
             }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all rows, so what a row changed is set back here. The list of
        // shown boxes keeps growing, which is why its size is taken before each run.
        same = true;
        editor.setText(u"Teh catt satt"_s);
        const qsizetype before = answers.shown().size();
        answers.answerWith([&](QDialog &d) {
            auto &dialog = static_cast<frmSpellCheck &>(d);
            ASSERT_TRUE(waitForWord(dialog));
            // Takes the suggestion already in the field, so "Teh" becomes "The". The check then
            // has to stop at "catt", which puts the end in the middle of the memo.
            dialog.cmdChange[0]->click();
            ASSERT_TRUE(waitForWord(dialog));
            EXPECT_EQ(dialog.txtWrongWord->text(), u"catt"_s);
            c.end(dialog, *this);
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
        });
        frmSpellCheck::Init(target(), kept);
        // One more entry is the dialog alone, without a completion message. The change made before
        // the end stays in the text.
        EXPECT_EQ(answers.shown().size(), before + 1);
        EXPECT_EQ(editor.text(), u"The catt satt"_s);
    }
}

TEST_F(SpellCheckDialog, ALockedMemoOffersNoChange)
{
    mayChange = false;
    editor.setText(u"Teh cat"_s);
    answers.answerWith([&](QDialog &d) {
        auto &dialog = static_cast<frmSpellCheck &>(d);
        ASSERT_TRUE(waitForWord(dialog));
        EXPECT_FALSE(dialog.txtNewWord->text().isEmpty());
        EXPECT_FALSE(dialog.cmdChange[0]->isEnabled());
        EXPECT_FALSE(dialog.cmdChange[1]->isEnabled());
        // Qt ignores a click on a disabled button, so the check still waits at the same word and
        // the next click can ignore it.
        dialog.cmdChange[0]->click();
        dialog.cmdIgnore[1]->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    answers.answer(AnswerOk);
    frmSpellCheck::Init(target(), kept);
    EXPECT_EQ(editor.text(), u"Teh cat"_s);
}

TEST_F(SpellCheckDialog, WithoutADictionaryTheCheckIsNotAvailable)
{
    QTemporaryDir empty;
    // Takes the place of the fixture's dictionary folder, so the keeper finds none when Init asks
    // for it.
    platform::spell::SpellDictionary::SetFolders({empty.path()});
    editor.setText(u"Teh"_s);
    answers.answer(AnswerOk);
    frmSpellCheck::Init(target(), kept);
    // The one entry is the message; the spell check dialog does not appear.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().at(0).title, u"The Spell Checker is not available."_s);
    EXPECT_EQ(editor.text(), u"Teh"_s);
}

TEST_F(SpellCheckDialog, AnotherLanguagesDictionarySaysSoOnceAndChecksWithIt)
{
    QTemporaryDir other;
    // A French dictionary of a single word: "chat" is right, and "chatt" is wrong twice.
    test::writeDictionary(other.path(), u"fr_FR"_s, "UTF-8", {u"chat"_s});
    platform::spell::SpellDictionary::SetFolders({other.path()});
    editor.setText(u"chat chatt chatt"_s);
    // The notice about the language comes before the dialog, so its answer has to be queued first.
    // With the completion message that makes three entries.
    answers.answer(AnswerOk);
    answers.answerWith([&](QDialog &d) {
        auto &dialog = static_cast<frmSpellCheck &>(d);
        ASSERT_TRUE(waitForWord(dialog));
        // One click replaces both places of "chatt". The dialog then closes without stopping at
        // the second one.
        dialog.cmdChange[1]->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    answers.answer(AnswerOk);
    frmSpellCheck::Init(target(), kept);
    ASSERT_EQ(answers.shown().size(), 3);
    EXPECT_EQ(answers.shown().at(0).title, u"Action not executable."_s);
    EXPECT_TRUE(
            answers.shown().at(0).prompt.startsWith(u"The desired dictionary is not installed."_s));
    EXPECT_EQ(editor.text(), u"chat chat chat"_s);
}
