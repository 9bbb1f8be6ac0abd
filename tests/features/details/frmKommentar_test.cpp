// The comment dialog's protocol as its callers see it: OK only for a changed text, and Cancel,
// Esc or the close box make whatever was typed count as unchanged.
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentar.h>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Checks the comment dialog both directly and through frmKommentar::Edit. The dialog keeps a
// reference text in txtTag beside the edited text, and the caller recognises a change by comparing
// the returned tag and text. OK leaves the old text in the tag; every other way out sets the tag
// to what was typed, so that the two agree. Keys are sent one by one, as a user would type them.
void typeText(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), {});
}

} // namespace

TEST(frmKommentar, OkOnlyForATextThatDiffersAndTypingBackDisablesItAgain)
{
    frmKommentar dialog;
    // The reference is set before the text, so the check that runs on a text change already
    // compares with "abc".
    dialog.txtTag = u"abc"_s;
    dialog.txt->setText(u"abc"_s);
    EXPECT_FALSE(dialog.cmdAction[1]->isEnabled());
    // At the end of the text the Backspace removes just the typed letter: "abcd" becomes "abc"
    // again.
    dialog.txt->moveCursor(QTextCursor::End);
    typeText(dialog.txt, u"d"_s);
    EXPECT_TRUE(dialog.cmdAction[1]->isEnabled());
    QTest::keyClick(dialog.txt, Qt::Key_Backspace);
    EXPECT_FALSE(dialog.cmdAction[1]->isEnabled());
    // Letter case counts for the dialog; the caller decides what it compares.
    dialog.txt->setText(u"ABC"_s);
    EXPECT_TRUE(dialog.cmdAction[1]->isEnabled());
}

TEST(frmKommentar, TheCallerFindsAChangeOnlyAfterOk)
{
    using Work = std::function<void(frmKommentar & dialog)>;
    // After OK the tag is still "abc" beside the new text. After Cancel the typed "xyz " comes
    // back with the tag "xyz", so the tag is trimmed while the text keeps its blank.
    const struct
    {
        const char *name;
        Work work;
        QString tag;
        QString text;
    } cases[] = {
            {"typed and OK",
             [](frmKommentar &d) {
                 typeText(d.txt, u"xyz"_s);
                 d.cmdAction[1]->click();
             },
             u"abc"_s,
             u"xyz"_s},
            {"everything deleted and OK",
             [](frmKommentar &d) {
                 // One Delete empties the box because the whole text is selected on opening.
                 QTest::keyClick(d.txt, Qt::Key_Delete);
                 d.cmdAction[1]->click();
             },
             u"abc"_s,
             {}},
            {"typed and Cancel",
             [](frmKommentar &d) {
                 typeText(d.txt, u"xyz "_s);
                 d.cmdAction[0]->click();
             },
             u"xyz"_s,
             u"xyz "_s},
            {"typed and Esc",
             [](frmKommentar &d) {
                 typeText(d.txt, u"xyz"_s);
                 QTest::keyClick(&d, Qt::Key_Escape);
             },
             u"xyz"_s,
             u"xyz"_s},
            {"typed and the close box",
             [](frmKommentar &d) {
                 typeText(d.txt, u"xyz"_s);
                 d.close();
             },
             u"xyz"_s,
             u"xyz"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::MsgBoxAnswers answers;
        // Edit returns only once the dialog has closed, so the work is queued beforehand and runs
        // on the open dialog. The cast relies on Edit opening a frmKommentar.
        answers.answerWith([&c](QDialog &dialog) {
            auto &comment = static_cast<frmKommentar &>(dialog);
            // The whole comment is selected: typing replaces it.
            EXPECT_EQ(comment.txt->textCursor().selectedText(), u"abc"_s);
            c.work(comment);
        });
        const frmKommentar::Answer answer = frmKommentar::Edit(nullptr,
                                                               u" Cell Comment"_s,
                                                               u"abc"_s);
        ASSERT_EQ(answers.shown().size(), 1);
        // The title is passed with a leading blank and shown without it.
        EXPECT_EQ(answers.shown().first().title, u"Cell Comment"_s);
        EXPECT_EQ(answer.tag, c.tag);
        EXPECT_EQ(answer.text, c.text);
    }
}
