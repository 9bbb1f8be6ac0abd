// Text memos with tables, input fields, pictures and frames in the real memo window: a form
// comes back with its input fields, what the user types into them is stored, and the editor
// shows rulers as the main window's view tools say.
#include "StoredForm.h"

#include <platform/textcontrol/SampleDocument.h>

#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextFrames.h>
#include <platform/textcontrol/TextRuler.h>
#include <platform/textcontrol/TextTables.h>

#include <database/MemoSchema.h>
#include <memosession/MemoContent.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

enum { AnswerNo = 7 };

} // namespace

TEST(TextMemoObjects, AFormOpensWithItsInputFieldsAndStoresWhatIsTypedIntoThem)
{
    test::RunningProgram program;
    const QString id = test::storeFormMemo(program);
    frmMemo &memo = program.memoWindow();
    TextControl &editor = program.editor();

    // The memo window made an editor for every field, tagged with the field's id.
    const QList<int> fields = editor.embeddedWindowIds();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(memo.nTextControls, 3);
    ASSERT_EQ(memo.txIns.size(), 4);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(memo.txIns.at(i));
        EXPECT_EQ(memo.txIns.at(i)->Tag, u"Feld"_s + QString::number(fields.at(i - 1)));
        EXPECT_EQ(editor.objectWindow(fields.at(i - 1)), memo.txIns.at(i).data());
        EXPECT_TRUE(memo.txIns.at(i)->isVisible());
    }
    EXPECT_EQ(memo.txIns.at(2)->text(), u"Straße 1"_s);
    // A form opens locked: the text is fixed, the fields take input.
    EXPECT_EQ(memo.DokLockMode, 1);
    EXPECT_EQ(editor.editMode(), TextControl::ReadAndSelect);
    EXPECT_EQ(memo.txIns.at(2)->editMode(), TextControl::Editable);
    // Tables, pictures and the frame came back with it.
    EXPECT_EQ(editor.tables().ids().size(), 3);
    EXPECT_EQ(editor.frames().ids().size(), 1);

    // The user types into the second field; leaving the memo saves it (AutoSave).
    TextControl *street = memo.txIns.at(2);
    QTest::mouseClick(street->viewport(), Qt::LeftButton);
    street->selectAll();
    QTest::keyClicks(street->viewport(), u"Weg 7"_s);
    EXPECT_EQ(street->text(), u"Weg 7"_s);
    program.clickNode(MemoSchema::RootID);
    const QString stored = program.storedText(id);
    EXPECT_TRUE(stored.contains(u"Weg 7"_s)) << stored.toStdString();
    EXPECT_TRUE(stored.contains(u"Jürgen O'Neil"_s)) << stored.toStdString();
    // Another element: the fields of the form are gone with it.
    EXPECT_EQ(memo.nTextControls, 0);
}

TEST(TextMemoObjects, ADeletedInputFieldLeavesTheMemoWindowsFields)
{
    test::RunningProgram program;
    test::storeFormMemo(program);
    frmMemo &memo = program.memoWindow();
    TextControl &editor = program.editor();
    const QList<int> fields = editor.embeddedWindowIds();
    ASSERT_EQ(fields.size(), 3);
    ASSERT_TRUE(editor.objectRemove(fields.at(1)));
    // The memo changed: closing the program asks to save it, and the test declines.
    program.answers().answer(AnswerNo);
    EXPECT_EQ(memo.nTextControls, 2);
    ASSERT_EQ(memo.txIns.size(), 3);
    EXPECT_EQ(memo.txIns.at(1)->Tag, u"Feld"_s + QString::number(fields.at(0)));
    EXPECT_EQ(memo.txIns.at(2)->Tag, u"Feld"_s + QString::number(fields.at(2)));
}

TEST(TextMemoObjects, TheEditorShowsRulersAsTheRulerToolSays)
{
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        test::RunningProgram::Start start;
        start.settings = {{u"Ruler"_s, shown ? 1 : 0}};
        test::RunningProgram program(start);
        program.newTextMemo();
        frmMemo &memo = program.memoWindow();
        EXPECT_EQ(memo.RulerHeight, shown ? 360 : 0);
        EXPECT_EQ(memo.TXRuler->isVisibleTo(&memo), shown);
        EXPECT_EQ(memo.TXRulerV->isVisibleTo(&memo), shown);
        EXPECT_EQ(memo.TXRuler->textControl(), &program.editor());
        // The user's view: normal view with word wrap, table grid lines shown.
        EXPECT_EQ(program.editor().viewMode(), TextControl::NormalWrap);
        EXPECT_TRUE(program.editor().tableGridLines());
    }
}
