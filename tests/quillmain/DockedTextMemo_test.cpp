// A text memo in the docked memo window, worked with the keyboard and the format bar.
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QDialog>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

enum { AnswerOk = 1 };

} // namespace

TEST(DockedTextMemo, TheEditorsOwnKeysSelectFormatCopyPasteAndUndo)
{
    // The keys go through the running program, so a shortcut of its command bars could take them
    // before the editor does. Each result is therefore read from the editor or the clipboard, not
    // from a bar.
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Grüße"_s);
    TextControl &editor = program.editor();

    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(editor.selLength(), 5);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(editor.fontBold(), TextControl::AttributeOn);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(editor.fontItalic(), TextControl::AttributeOn);
    // Emptied first, so that the text found afterwards can only come from this copy.
    QApplication::clipboard()->clear();
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(QApplication::clipboard()->text(), u"Grüße"_s);
    // End drops the selection, so the paste is added behind the word instead of replacing it.
    program.pressKey(QKeySequence(Qt::Key_End));
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(editor.text(), u"GrüßeGrüße"_s);
    // Takes back the paste only; the bold and italic steps came before it.
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(editor.text(), u"Grüße"_s);
    // None of them was taken by a command that is not built yet.
    EXPECT_TRUE(program.answers().shown().isEmpty());

    ASSERT_TRUE(program.saveEnabled());
    program.pressKey(QKeySequence::Save);
    EXPECT_FALSE(program.saveEnabled());
    EXPECT_EQ(program.storedText(id), u"Grüße"_s);
    // Only the beginning is compared, because the rest of the pane depends on when the memo was
    // saved.
    EXPECT_TRUE(program.statusPane(u"StatMemo"_s).startsWith(u"Filed on "_s));
}

TEST(DockedTextMemo, TheSaveButtonSavesAndTheSearchAssistantLeavesTheTextAsItWas)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Öl für O'Neil"_s);
    program.click(program.memoBars(), u"Save"_s);
    EXPECT_EQ(program.storedText(id), u"Öl für O'Neil"_s);
    EXPECT_FALSE(program.saveEnabled());

    // Queued before the click, so that the dialog is turned away as soon as it appears. Opening it
    // must neither change the memo nor enable Save again.
    program.answers().answerWith([](QDialog &dialog) { dialog.reject(); });
    program.click(program.memoBars(), u"SuchAssist"_s);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().title.trimmed(), u"Enhanced Search Dialog"_s);
    EXPECT_FALSE(program.saveEnabled());
    EXPECT_EQ(program.storedText(id), u"Öl für O'Neil"_s);
}

TEST(DockedTextMemo, TextTypedIntoTheQuickSearchBoxStaysThere)
{
    test::RunningProgram program;
    program.newTextMemo();
    auto *quickSearch = program.mainWindow().findChild<QComboBox *>(u"cboSuche"_s);
    ASSERT_TRUE(quickSearch);
    QTest::mouseClick(quickSearch->lineEdit(), Qt::LeftButton);
    // The keys go to whichever widget has the focus, not directly to the quick search box. If the
    // click had left the focus elsewhere, or something had moved it, the text would turn up there.
    QTest::keyClicks(QApplication::focusWidget(), u"hallo"_s);
    EXPECT_EQ(quickSearch->currentText(), u"hallo"_s);
    // Goes through all combo boxes of the memo window, since a box there that took the focus would
    // have received the word.
    for (const QComboBox *box : program.memoWindow().findChildren<QComboBox *>())
        EXPECT_FALSE(box->currentText().contains(u"hallo"_s)) << box->objectName().toStdString();
    EXPECT_TRUE(program.editor().text().isEmpty());
}
