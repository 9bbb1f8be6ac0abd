// The input fields of a form: the field that had the focus last, Tab and Enter between the
// single-line fields, the keys of a highlighted field, the field menu and the fields' errors.
#include "TextMemoFixture.h"

#include <core/GlobalMessages.h>
#include <platform/runtime/VirtualKeys.h>

#include <QMenu>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;
namespace VK = platform::VirtualKeys;

namespace {

// Calls the field events directly, with the field's index counted from 1, where host.fields counts
// from 0. The key goes in by reference: a handler that uses it up sets it to 0, and one that
// leaves it to the field keeps its value. Which way a key goes depends on the field's height, on
// whether the field delete tool is visible and on the session's lock mode, so each test sets these
// before the call. Focus changes are read after the event queue has run.
enum { AnswerOk = 1, Shift = 1, Ctrl = 2 };

class InputFields : public test::TextMemoFixture
{
protected:
    InputFieldEvents &fields() { return text.inputFields(); }
    // Field i (from 1) at a place in twips; single-line unless its height says otherwise.
    void place(int i, int left, int top, int height = 330)
    {
        // 15 twips make a pixel: the default height of 330 gives 22 pixels and the multi-line
        // height of 600 gives 40.
        TextControl *f = host.fields.at(i - 1);
        f->setGeometry(left / 15, top / 15, 120, height / 15);
    }
    // Sends Tab from one field and answers with the number of the field that has the focus
    // afterwards, or 0 when none has it.
    int tab(int from, int shift = 0)
    {
        int key = VK::KeyTab;
        fields().txIns_KeyDown(from, key, shift);
        QCoreApplication::processEvents();
        for (int i = 1; i <= host.fields.size(); ++i)
            if (host.fields.at(i - 1)->hasFocus())
                return i;
        return 0;
    }
};

} // namespace

TEST_F(InputFields, TabAndShiftTabGoThroughTheFieldsInReadingOrder)
{
    host.addInputFields(3);
    // Forward, the end of a row leads on and the last field leads round to the first. Backward,
    // the first field of a single row keeps the focus, but with several rows the top one leads to
    // the lowest: in the last case field 2 stands at 0 and field 3 at 1200, so 2 goes to 3. Places
    // decide and not indexes, as that case also shows.
    const struct
    {
        const char *name;
        QList<QPoint> places; // left, top of fields 1, 2, 3
        int from;
        int shift;
        int to;
    } cases[] = {
            {"one row, forward", {{0, 0}, {2000, 0}, {4000, 0}}, 1, 0, 2},
            {"one row, round to the first", {{0, 0}, {2000, 0}, {4000, 0}}, 3, 0, 1},
            {"one row, backward from the first stays", {{0, 0}, {2000, 0}, {4000, 0}}, 1, Shift, 1},
            {"two rows, forward to the lower index", {{0, 0}, {0, 600}, {2000, 600}}, 1, 0, 2},
            {"two rows, backward to the row above", {{0, 0}, {0, 600}, {2000, 600}}, 2, Shift, 1},
            {"two rows, backward to the left", {{0, 0}, {0, 600}, {2000, 600}}, 3, Shift, 2},
            {"Ctrl goes backward too", {{0, 0}, {0, 600}, {2000, 600}}, 3, Ctrl, 2},
            {"backward from the top row to the lowest",
             {{0, 600}, {0, 0}, {2000, 1200}},
             2,
             Shift,
             3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            place(i + 1, c.places.at(i).x(), c.places.at(i).y());
        // The focus must already be in the starting field, or the case that stays there would find
        // it wherever the round before left it.
        host.fields.at(c.from - 1)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(tab(c.from, c.shift), c.to);
    }
}

TEST_F(InputFields, TheTargetsTextIsSelectedAndAMultiLineFieldKeepsItsKeys)
{
    host.addInputFields(2);
    place(1, 0, 0);
    place(2, 2000, 0);
    host.fields.at(1)->setText(u"Zoë Müller"_s);
    EXPECT_EQ(tab(1), 2);
    // All ten characters of "Zoë Müller" are selected on arrival.
    EXPECT_EQ(host.fields.at(1)->selLength(), 10) << "typing replaces it";

    // Field 1 is now tall enough for several lines while field 2 keeps 330 twips. Return therefore
    // survives in the first and is used up in the second.
    place(1, 0, 0, 600);
    int key = VK::KeyReturn;
    fields().txIns_KeyDown(1, key, 0);
    EXPECT_EQ(key, VK::KeyReturn) << "a field 600 twips high takes the line break";
    key = VK::KeyReturn;
    fields().txIns_KeyDown(2, key, 0);
    EXPECT_EQ(key, 0);
}

TEST_F(InputFields, TheFocusedFieldIsRememberedForTheTextsFocus)
{
    host.addInputFields(3);
    fields().txIns_GotFocus(3);
    EXPECT_EQ(text.lock().CurrentInputField(), 3);
}

TEST_F(InputFields, AHighlightedFieldTakesDeleteAsItsDeletionAndEscapeAsLettingGo)
{
    host.addInputFields(1);
    host.session().DokLockMode = 0;
    // The visible delete tool is what tells the handler that a field is highlighted. While it is
    // hidden, Delete stays an ordinary key and keeps its value.
    mainTool(u"FieldDel").setVisible(false);
    int key = VK::KeyDelete;
    fields().txIns_KeyUp(1, key, 0);
    EXPECT_EQ(key, VK::KeyDelete) << "nothing is highlighted";

    mainTool(u"FieldDel").setVisible(true);
    answers.answer(AnswerOk); // this host leaves the fields' family unset: the program's error
    // The variable still holds Delete from the call before, so the 0 afterwards comes from this
    // call. The key is used up even though the command itself ends in an error message.
    fields().txIns_KeyUp(1, key, 0);
    EXPECT_EQ(key, 0);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().prompt,
              Global::UnsetHookPrompt(u"Delete Form Field"_s));

    // The refresh after the command took the highlight away: highlighted again.
    mainTool(u"FieldDel").setVisible(true);
    QApplication::setActiveWindow(&host.window); // back from the message box
    host.fields.first()->setBackColor(0xC0FFFF);
    host.fields.first()->setFocus();
    // Escape paints the field white again and hands the focus to the text. The field needs colour
    // and focus beforehand, otherwise neither change could be seen.
    key = VK::KeyEscape;
    fields().txIns_KeyUp(1, key, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.fields.first()->backColor(), 0xFFFFFF);
    EXPECT_TRUE(editor().hasFocus());
}

TEST_F(InputFields, AKeyInALockedFormRefreshesUndo)
{
    host.addInputFields(1);
    host.session().DokLockMode = 1;
    host.fields.first()->setText(u"x"_s);
    // Switched off first, so that the key alone can bring it back. The field already has text that
    // differs from its empty start.
    mainTool(u"Undo").setEnabled(false);
    int key = 'X';
    fields().txIns_KeyUp(1, key, 0);
    EXPECT_TRUE(mainTool(u"Undo").Enabled());
}

TEST_F(InputFields, TheFieldMenuFollowsTheFieldsSelectionAndHasNoFontItem)
{
    host.addInputFields(1);
    TextControl *field = host.fields.first();
    field->setEditMode(TextControl::Editable);
    field->setText(u"Zoë"_s);
    for (int selection : {0, 2}) {
        SCOPED_TRACE(selection);
        // The start is set before the length, so the selection counts from the first character: 0
        // selects nothing and 2 selects "Zo".
        field->setSelStart(0);
        field->setSelLength(selection);
        // Button 2 is the right one, the only one of the two tried here that opens the menu.
        fields().txIns_MouseUp(1, 2, QPoint(50, 50));
        QMenu *menu = host.dock.popupMenu(u"ktxFeldPopup"_s);
        EXPECT_TRUE(menu->isVisible());
        for (const char16_t *key : {u"Cut", u"Copy", u"GoogleSuche", u"WikiSuche", u"WoertbSuche"})
            EXPECT_EQ(mainTool(key).Enabled(), selection > 0)
                    << QString::fromUtf16(key).toStdString();
        EXPECT_TRUE(mainTool(u"Cut").Visible());
        // Pasting depends on what the field can take at the moment and not on a selection, so it
        // is compared with the field's own answer.
        EXPECT_EQ(mainTool(u"InsertText").Enabled(), field->canPaste());
        // Closed in each round, so that a menu seen later was opened by that later call and the
        // left button's check starts with none open.
        menu->hide();
    }
    // The left button opens nothing.
    fields().txIns_MouseUp(1, 1, QPoint(50, 50));
    EXPECT_FALSE(host.dock.popupMenu(u"ktxFeldPopup"_s)->isVisible());
}

TEST_F(InputFields, AFieldsOwnErrorIsReportedNotShownByTheField)
{
    host.addInputFields(1);
    answers.answer(AnswerOk);
    bool cancel = false;
    fields().txIns_Error(1, 30105, u"Feld zu lang"_s, cancel);
    // Cancelling keeps the control from showing the error itself, which leaves one message instead
    // of two.
    EXPECT_TRUE(cancel);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.shown().first().title.contains(u"InputFieldError"_s))
            << answers.shown().first().title.toStdString();
}
