// Form fields made and removed by the text command handler, and the question whether content
// replaces the memo or goes in at the caret.
#include "TextFamiliesFixture.h"

#include <controls/msg.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Runs the field commands by their tool keys and compares two views of the result: the host's list
// of field controls and the windows embedded in the editor's text. A field is tied to its place by
// its tag, which ends in the id of its embedded window. Deleting picks its field by background
// colour, so a test marks a field by painting it. The replace-or-insert question is called
// directly, and its answers are the message box's own numbers, 6 and 7.
enum { AnswerYes = 6, AnswerNo = 7 };

class InputFieldCommandsTest : public test::TextFamiliesFixture
{
protected:
    // The editor's embedded windows, as the memo window removes a field's editor with its
    // character.
    QList<TextControl *> fieldsInText()
    {
        QList<TextControl *> result;
        // Read from the text and not from the host's list, so a field counts as gone once its
        // character has left the text.
        for (const int id : editor().embeddedWindowIds())
            result.append(qobject_cast<TextControl *>(editor().objectWindow(id)));
        return result;
    }
};

} // namespace

TEST_F(InputFieldCommandsTest, EachKindOfFieldComesWithItsSizeAndATagOfItsOwnId)
{
    editor().setText(u"Name: "_s);
    // Behind the six characters of "Name: ", so the fields follow the label.
    editor().setSelStart(6);
    for (int i = 0; i < 3; ++i)
        run(u"FieldInsertShort"_s);
    run(u"FieldInsertLong"_s);
    run(u"FieldInsertMemo"_s);
    ASSERT_EQ(host.session().nTextControls, 5);
    const QList<int> ids = editor().embeddedWindowIds();
    ASSERT_EQ(ids.size(), 5);
    QStringList tags;
    for (TextControl *field : host.txIns()) {
        tags.append(field->Tag);
        EXPECT_TRUE(field->isVisible());
        // The first four characters of a tag are a fixed prefix and the rest is the id, which must
        // belong to a window that is in the text.
        EXPECT_TRUE(ids.contains(field->Tag.mid(4).toInt())) << field->Tag.toStdString();
    }
    tags.removeDuplicates();
    EXPECT_EQ(tags.size(), 5);
    // In pixels, while FieldSize answers in twips at 15 to the pixel: 7005 / 15 = 467 and 2355 /
    // 15 = 157 for the memo field.
    const QList<QSize> sizes{{120, 21}, {120, 21}, {120, 21}, {272, 21}, {467, 157}};
    for (int i = 0; i < 5; ++i) {
        // The window stands on whole pixels over its place in the text.
        EXPECT_NEAR(host.txIns().at(i)->width(), sizes[i].width(), 1) << i;
        EXPECT_NEAR(host.txIns().at(i)->height(), sizes[i].height(), 1) << i;
    }
    EXPECT_EQ(InputFieldCommands::FieldSize(u"FieldInsertMemo"_s), QSize(7005, 2355));
}

TEST_F(InputFieldCommandsTest, DeletingAsksForTheMarkedFieldOnly)
{
    run(u"FieldInsertShort"_s);
    run(u"FieldInsertShort"_s);
    ASSERT_EQ(fieldsInText().size(), 2);
    // Nothing marked: no question, nothing gone.
    run(u"FieldDel"_s);
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_EQ(fieldsInText().size(), 2);

    TextControl *second = host.txIns().at(1);
    // The colour is the whole mark; no index is passed to the command.
    second->setBackColor(InputFieldCommands::MarkedFieldColor);
    answers.answer(AnswerNo);
    run(u"FieldDel"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Please confirm your deletion."_s);
    EXPECT_EQ(answers.shown().first().prompt, u"Do you really want to delete the selected field?"_s);
    EXPECT_EQ(second->backColor(), 0xFFFFFF);
    EXPECT_EQ(host.window.focusWidget(), &editor());
    EXPECT_EQ(fieldsInText().size(), 2);

    // Answering No painted the field white again, so it needs a new mark before the second try, or
    // the command would find nothing to delete and not ask.
    second->setBackColor(InputFieldCommands::MarkedFieldColor);
    answers.answer(AnswerYes);
    run(u"FieldDel"_s);
    ASSERT_EQ(fieldsInText().size(), 1);
    EXPECT_NE(fieldsInText().first(), second);
}

TEST_F(InputFieldCommandsTest, ReplaceOrInsertAsksOnlyAboutAMemoWithTextAndPutsTheBoxBack)
{
    // An empty memo has nothing to lose, so the answer is Yes, to replace, without a box.
    EXPECT_EQ(InputFieldCommands::MemoReplaceOrInsert(host, u"of the file"_s), AnswerYes);
    EXPECT_TRUE(answers.shown().isEmpty());

    editor().setText(u"Grüße"_s);
    qx::msg &box = mainWindow.msg();
    // The message box is shared by the program and its captions are changed for this one question.
    // Known captions set beforehand show whether they come back.
    box.setStrYes(u"&Ja"_s);
    box.setStrNo(u"&Nein"_s);
    QString yesAsked;
    answers.answerWith([&](QDialog &dialog) {
        // Has to be read while the dialog is open, because the old caption is back by the time the
        // function returns.
        yesAsked = box.strYes();
        test::MsgBoxAnswers::clickResult(dialog, AnswerNo);
    });
    EXPECT_EQ(InputFieldCommands::MemoReplaceOrInsert(host, u"„Brief“"_s), AnswerNo);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"How would you like to proceed?"_s);
    EXPECT_EQ(answers.shown().first().prompt,
              u"The Memo by the content „Brief“ or replace it at the cursor position?"_s);
    EXPECT_EQ(yesAsked, u"Replace existing Memo"_s);
    EXPECT_EQ(box.strYes(), u"&Ja"_s);
    EXPECT_EQ(box.strNo(), u"&Nein"_s);
    EXPECT_EQ(box.ButtonsWidth(), 1500);
}
