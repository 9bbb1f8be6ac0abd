// Keys typed in the running program reach what the user typed into: the memo after a dialog
// that closes with the pointer over the editor and after a file drop's question, the search
// box for its editing keys, and the Format menu's dialogs while the tree has the focus.
#include <mainwindow/frmMDI.h>
#include <memowindow/clsDragDrop.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/GridDropEvents.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/SpellFiles.h>
#include <support/WindowComings.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { Abort = 10, AnswerNo = 7 };

// Each test gets a program of its own. A box's answer has to be queued before the step that opens
// the box, because the handler runs while that step is still going on.
class KeysReachTheMemo : public testing::Test
{
protected:
    ~KeysReachTheMemo() override
    {
        // A destructor's body runs before its members are destroyed, so the No is queued before
        // `program` ends and can ask about text a test left unsaved.
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }

    QWidget &textArea() { return *program.editor().viewport(); }

    // Ends the box harmlessly, as a user's click on it over the editor does.
    void closeOverTheEditor()
    {
        // The box is hidden before the pointer moves, so that the pointer comes back over the
        // editor and not over the box.
        program.answers().answerWith([this](QDialog &box) {
            test::MsgBoxAnswers::endHarmlessly(box);
            box.hide();
            test::pointerBackOver(textArea());
        });
    }

    QComboBox &searchBox()
    {
        auto *box = program.mainWindow().findChild<QComboBox *>(u"cboSuche"_s);
        EXPECT_TRUE(box);
        return *box;
    }

    test::RunningProgram program;
};

// The focus is never set by hand after a dialog: the keys go wherever the program left it, and
// only the memo's text tells whether that was right.
TEST_F(KeysReachTheMemo, AfterADialogClosesOverTheEditorTheNextKeysGoIntoTheMemo)
{
    test::SpellFolder dictionaries;
    const QString id = program.newTextMemo();
    program.typeText(u"the cat sat"_s);
    const struct
    {
        const char *name;
        QString menu, command;
        // How many boxes the command shows one after the other, and so how many handlers are
        // queued for it.
        int boxes;
    } roads[] = {
            {"word count", u"mnuExtras"_s, u"WordCount"_s, 1},
            // its dialog, then the message that it has ended
            {"spell check", u"mnuExtras"_s, u"SpellCheck"_s, 2},
    };
    // Grows with each road, as both type into the same memo: "the cat sat XY" after the word
    // count, "the cat sat XY XY" after the spell check.
    QString expected = program.editor().text();
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        program.editor().setSelStart(program.editor().textLength());
        for (int i = 0; i < road.boxes; ++i)
            closeOverTheEditor();
        program.clickMenuItem(program.mainBars(), road.menu, road.command);
        // Zero means that every queued handler met its box; for the spell check, that both boxes
        // came.
        EXPECT_EQ(program.answers().pending(), 0);
        // The window manager gives the window its activation back.
        QApplication::setActiveWindow(&program.mainWindow());
        EXPECT_TRUE(program.editor().isEnabled());
        // Puts the caret where `expected` has the next text, wherever the dialog left it.
        program.editor().setSelStart(program.editor().textLength());
        ASSERT_TRUE(test::typeWhereTheFocusIs(u" XY"_s));
        expected += u" XY"_s;
        EXPECT_EQ(program.editor().text(), expected);
    }
    program.click(program.memoBars(), u"Save"_s);
    EXPECT_EQ(program.storedText(id), expected);
}

TEST_F(KeysReachTheMemo, AfterTheQuestionOfADroppedFileTheNextKeysGoIntoTheMemo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Notiz.txt"_s);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("aus der Datei");
    out.close();
    program.newTextMemo();
    program.typeText(u"Anfang"_s);
    // Dates the last drag and drop 5000 clock units back, so that this drop has a gap before it.
    program.memoWindow().LastDragDrop = clsDragDrop::DragDropClock() - 5000;
    // The file manager has the focus while its file is dragged over the program.
    QApplication::setActiveWindow(nullptr);
    // The question is ended with Abort, so nothing of the file may reach the memo.
    program.answers().answerWith([this](QDialog &box) {
        test::MsgBoxAnswers::clickResult(box, Abort);
        box.hide();
        test::pointerBackOver(textArea());
    });
    test::dropOnWidget(textArea(), {40, 10}, *test::filesData({path}));
    // Runs what the drop left in the event queue before the boxes are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().title, u"Please select..."_s);
    EXPECT_TRUE(program.editor().isEnabled());
    QApplication::setActiveWindow(&program.mainWindow());
    program.editor().setSelStart(program.editor().textLength());
    ASSERT_TRUE(test::typeWhereTheFocusIs(u"XY"_s));
    // Shows two things at once: the keys arrived, and "aus der Datei" was not inserted.
    EXPECT_EQ(program.editor().text(), u"AnfangXY"_s);
}

TEST_F(KeysReachTheMemo, TheEditingKeysInTheSearchBoxWorkOnTheBox)
{
    program.newTextMemo();
    program.typeText(u"Der Text im Memo bleibt wie er ist"_s);
    QComboBox &box = searchBox();
    box.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(test::typeWhereTheFocusIs(u"Suchwort"_s));
    QLineEdit &edit = *box.lineEdit();
    ASSERT_EQ(edit.text(), u"Suchwort"_s);

    // The keys build on each other: Cut needs this selection, and the pastes need what Cut put on
    // the clipboard.
    program.pressKey(QKeySequence::SelectAll);
    EXPECT_EQ(edit.selectedText(), u"Suchwort"_s);
    EXPECT_EQ(program.editor().selLength(), 0);
    program.pressKey(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), u"Suchwort"_s);
    program.pressKey(QKeySequence::Cut);
    EXPECT_EQ(edit.text(), QString());
    program.pressKey(QKeySequence::Paste);
    program.pressKey(QKeySequence::Paste);
    EXPECT_EQ(edit.text(), u"SuchwortSuchwort"_s);
    // Takes back the second paste only, so one "Suchwort" of the two stays.
    program.pressKey(QKeySequence::Undo);
    EXPECT_EQ(edit.text(), u"Suchwort"_s);
    EXPECT_EQ(program.editor().text(), u"Der Text im Memo bleibt wie er ist"_s);
    EXPECT_FALSE(program.saveEnabled() && program.editor().text().isEmpty());
}

TEST_F(KeysReachTheMemo, TheFormatDialogsOpenWhileTheTreeHasTheFocus)
{
    const QString id = program.newTextMemo();
    program.typeText(u"Absatz"_s);
    // With the text saved, clicking the node below has no change to ask about.
    program.click(program.memoBars(), u"Save"_s);
    const struct
    {
        const char *name;
        QString command;
    } entries[] = {{"Font...", u"Chars"_s}, {"Paragraph...", u"Paragraph"_s},
                   {"Bullets and Numbering...", u"ListFormat"_s}};
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.name);
        // Clicked in every round, since the dialog before may have moved the focus.
        program.clickNode(id);
        ASSERT_TRUE(program.tree().hasFocus());
        // The list of shown boxes grows over the whole test, so each round compares with its own
        // start.
        const qsizetype before = program.answers().shown().size();
        program.answers().answerWith([](QDialog &dialog) { test::MsgBoxAnswers::endHarmlessly(dialog); });
        program.clickMenuItem(program.mainBars(), u"mnuFormat"_s, entry.command);
        EXPECT_EQ(program.answers().shown().size(), before + 1);
        QApplication::setActiveWindow(&program.mainWindow());
    }
}

} // namespace
