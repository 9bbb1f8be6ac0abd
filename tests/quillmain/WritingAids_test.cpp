// The spell check and the word count as a user reaches them in the running program: the Tools
// menu and the text context menu, the dialogs over the open text memo, and what the database
// holds afterwards.
#include <features/templates/frmSpellCheck.h>
#include <features/templates/frmWordCount.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/SpellFiles.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;
using State = SpellCheckRun::State;

namespace {

// The numbers by which a test answers a message box.
enum { AnswerOk = 1, AnswerYes = 6 };

// Waits up to five seconds for the check to leave the scanning state, with events running so that
// it can go on. False means either that time ran out or that the check ended without stopping at a
// word.
bool waitForWord(frmSpellCheck &dialog)
{
    return QTest::qWaitFor([&] { return dialog.state() != State::Scanning; }, 5000)
           && dialog.state() == State::Waiting;
}

// Opens the context menu with a right click on the text and clicks the entry as a user would.
// Hidden or disabled entries do not count as found. A failed ASSERT leaves only this helper, not
// the calling test.
void clickContextItem(test::RunningProgram &program, int position, const QString &key)
{
    program.clickText(position, Qt::RightButton);
    QMenu *menu = program.mainBars().popupMenu(u"ktxRTFPopup"_s);
    ASSERT_TRUE(menu && menu->isVisible());
    QAction *item = nullptr;
    for (QAction *action : menu->actions())
        if (action->objectName() == key && action->isVisible() && action->isEnabled())
            item = action;
    ASSERT_TRUE(item) << key.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QCoreApplication::processEvents();
}

} // namespace

TEST(WritingAids, TheSpellCheckFromTheToolsMenuChangesAllEqualWordsAndTheMemoIsSaved)
{
    test::SpellFolder dictionaries;
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    // "Teh" stands here three times, also as the last word on a line of its own. "Tehran" begins
    // with the same letters and must survive the change of all equal words.
    program.typeText(u"Teh cat sat. Teh Tehran Müller café, CATT.\nTeh"_s);
    // Saved first: the check's changes alone must make the memo one to save.
    program.click(program.memoBars(), u"Save"_s);
    ASSERT_FALSE(program.saveEnabled());
    QString selected;
    QString wrong;
    // Has to be set before the menu click, because the dialog is handled while that click is still
    // running. The answers are used in order: this one for the spell check dialog, the next for
    // the completion message.
    program.answers().answerWith([&](QDialog &d) {
        auto &dialog = static_cast<frmSpellCheck &>(d);
        EXPECT_TRUE(dialog.isModal());
        ASSERT_TRUE(waitForWord(dialog));
        wrong = dialog.txtWrongWord->text();
        selected = program.editor().selText();
        dialog.txtNewWord->setText(u"The"_s);
        // Button 1 changes all equal words, button 0 only the current one. The check then runs on
        // and hides the dialog at the end, without stopping at any other word.
        dialog.cmdChange[1]->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    program.answers().answer(AnswerOk);
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"SpellCheck"_s);
    EXPECT_EQ(wrong, u"Teh"_s);
    EXPECT_EQ(selected, u"Teh"_s);
    // The dialog counts as the first box shown, so the completion message is at index 1.
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().at(1).prompt, u"The spell check has been completed."_s);
    const QString checked = u"The cat sat. The Tehran Müller café, CATT.\nThe"_s;
    EXPECT_EQ(program.editor().text(), checked);
    ASSERT_TRUE(program.saveEnabled());
    program.click(program.memoBars(), u"Save"_s);
    EXPECT_EQ(program.storedText(id), checked);
}

TEST(WritingAids, TheSpellCheckFromTheContextMenuStopsWhenTheMemoCloses)
{
    test::SpellFolder dictionaries;
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Teh catt sat"_s);
    program.answers().answerWith([&](QDialog &d) {
        auto &dialog = static_cast<frmSpellCheck &>(d);
        ASSERT_TRUE(waitForWord(dialog));
        // Changes the first word only; the check moves on and stops at "catt", which leaves it in
        // the middle of its work when the memo closes.
        dialog.cmdChange[0]->click();
        ASSERT_TRUE(waitForWord(dialog));
        EXPECT_EQ(dialog.txtWrongWord->text(), u"catt"_s);
        frmMDI &main = program.mainWindow();
        // Closes the memo under the open dialog. The question whether to save takes the prepared
        // Yes, and the check has to end as Stopped.
        EXPECT_TRUE(main.Documents->closeDocument(main.Documents->activeKey()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
        EXPECT_EQ(dialog.state(), State::Stopped);
    });
    program.answers().answer(AnswerYes); // save the changes on closing
    // Position 2 lies within "Teh".
    clickContextItem(program, 2, u"SpellCheck"_s);
    // The closing asked about the changes; no completion message followed.
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_TRUE(program.answers().shown().at(1).prompt.startsWith(u"Would you like to save"_s));
    // The change the check had made was saved on closing.
    EXPECT_EQ(program.storedText(id), u"The catt sat"_s);
}

TEST(WritingAids, TheSpellCheckOfALockedMemoChangesNothing)
{
    test::SpellFolder dictionaries;
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Teh cat"_s);
    // Saved before locking, so that a save button enabled at the end could only come from the
    // check.
    program.click(program.memoBars(), u"Save"_s);
    program.click(program.mainBars(), u"DokLock"_s);
    ASSERT_NE(program.editor().editMode(), TextControl::Editable);
    program.answers().answerWith([&](QDialog &d) {
        auto &dialog = static_cast<frmSpellCheck &>(d);
        ASSERT_TRUE(waitForWord(dialog));
        EXPECT_FALSE(dialog.cmdChange[0]->isEnabled());
        EXPECT_FALSE(dialog.cmdChange[1]->isEnabled());
        // Ignoring is the way on when both change buttons are disabled. "Teh" is the only word
        // reported, so the check then completes and still shows its message.
        dialog.cmdIgnore[0]->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    program.answers().answer(AnswerOk);
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"SpellCheck"_s);
    EXPECT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.editor().text(), u"Teh cat"_s);
    EXPECT_FALSE(program.saveEnabled());
    EXPECT_EQ(program.storedText(id), u"Teh cat"_s);
}

TEST(WritingAids, TheWordCountShowsTheMemoAndThenOnlyTheSelection)
{
    test::RunningProgram program;
    program.newTextMemo();
    // Six words of 5, 2, 3, 2, 3 and 4 characters make 19 without blanks. Three spaces and the tab
    // bring that to 23; the line breaks are not counted. The two breaks make three lines, the
    // empty one included.
    program.typeText(u"Grüße an\tZoë\n\n\u6F22\u5B57 und mehr"_s);
    QStringList whole;
    QStringList selection;
    QString selectionTitle;
    // Collects the values in a fixed order, with "-" for a hidden line count, and closes the
    // dialog so that the menu click can return.
    const auto read = [](QDialog &d, QStringList &into) {
        auto &dialog = static_cast<frmWordCount &>(d);
        for (QLabel *value : {dialog.lblW, dialog.lblZO, dialog.lblZM, dialog.lblA})
            into << value->text();
        into << (dialog.lblZ->isHidden() ? u"-"_s : dialog.lblZ->text());
        dialog.cmdClose->click();
    };
    program.answers().answerWith([&](QDialog &d) { read(d, whole); });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"WordCount"_s);
    EXPECT_EQ(whole, (QStringList{u"6"_s, u"19"_s, u"23"_s, u"2"_s, u"3"_s}));

    program.editor().setSelStart(0);
    // Selects "Grüße an": 2 words, 7 characters without the space and 8 with it.
    program.editor().setSelLength(8);
    program.answers().answerWith([&](QDialog &d) {
        selectionTitle = d.windowTitle();
        read(d, selection);
    });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"WordCount"_s);
    EXPECT_EQ(selectionTitle, u" Word Count (Selection)"_s);
    EXPECT_EQ(selection, (QStringList{u"2"_s, u"7"_s, u"8"_s, u"0"_s, u"-"_s}));
    // Saved so that no question about unsaved changes comes up when the program ends.
    program.click(program.memoBars(), u"Save"_s);
}
