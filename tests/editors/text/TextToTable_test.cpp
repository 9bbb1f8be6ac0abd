// Converting selected lines of a text memo into a table: the proposed shape, the rule for the
// number of columns, the dialog's separators, what lands in the cells, one undo step, and a
// conversion that cannot make its table leaving the text as it was.
#include "TextFamiliesFixture.h"

#include <editors/text/TextToTable.h>
#include <editors/text/frmText2Table.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using TextToTable::Shape;

namespace {

// The tests work on two levels. The shape tests give plain text to the counting and acceptance
// functions and need no window. The fixture's tests select lines in a real editor, run the
// command, work its dialog from a callback and read the table back cell by cell. That callback has
// to be registered before the command runs, because the dialog opens and closes inside the call.
// The refusal test skips the dialog and passes a request of its own to the conversion.
class TextToTableTest : public test::TextFamiliesFixture
{
protected:
    // The three lines of the conversion between a line before and one after them.
    void selectLines()
    {
        editor().setText(u"Vorher\na\tb\nwhole line\nc\td\te\nNachher"_s);
        // "Vorher" and its line feed take 7 characters, so the selection starts at 7. It is 20
        // long (3 + 1 + 10 + 1 + 5) and stops before the line feed in front of "Nachher".
        select(7, int(u"a\tb\nwhole line\nc\td\te"_s.size()));
    }
    // "ConvertText2Table" with the dialog worked by a user: the proposal is read, then the
    // boxes set as given and OK clicked.
    void convert(const std::function<void(frmText2Table &)> &work)
    {
        // The cast to a reference throws if another dialog opens, so the callback cannot go on
        // with the wrong one.
        answers.answerWith([work](QDialog &d) { work(dynamic_cast<frmText2Table &>(d)); });
        run(u"ConvertText2Table"_s);
    }
    QStringList row(int id, int r)
    {
        QStringList cells;
        // Rows and columns count from 1. The width comes from the table itself, so a missing or
        // extra column changes the length of the list.
        for (int c = 1; c <= tables().columns(id); ++c)
            cells.append(tables().cellText(id, r, c));
        return cells;
    }
};

} // namespace

TEST(TextToTableShape, OneRowPerLineAndTheColumnsOfTheLineWithMostFields)
{
    // 149 separators make 150 fields in one line, which the shape cuts to 100 columns.
    const QString hundredFifty = QString(u';').repeated(149);
    const struct
    {
        const char *name;
        QString text;
        QString separator;
        // Given as columns, rows, found. In the first case the lines hold 2, 1 and 3 fields, so
        // the widest gives 3 columns; a line without the separator counts as one field.
        Shape expected;
    } cases[] = {
            {"tabs one, none and two", u"a\tb\nwhole\nc\td\te"_s, u"\t"_s, {3, 3, true}},
            {"no separator in any line", u"a\nb"_s, u"\t"_s, {0, 0, false}},
            {"a separator of two characters", u"a;;b\nc;;d"_s, u";;"_s, {0, 0, false}},
            {"no separator typed", u"a;b"_s, QString(), {0, 0, false}},
            {"a trailing line feed gives an empty last line", u"a;b\nc;d\n"_s, u";"_s, {2, 3, true}},
            {"more than a hundred fields", hundredFifty, u";"_s, {100, 1, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Shape shape = TextToTable::CalculateRowsCols(TextToTable::LinesOf(c.text), c.separator);
        EXPECT_EQ(shape.columns, c.expected.columns);
        EXPECT_EQ(shape.rows, c.expected.rows);
        EXPECT_EQ(shape.found, c.expected.found);
    }
}

TEST(TextToTableShape, AnyColumnCountFromOneToAHundredIsAcceptedOnceAShapeWasFound)
{
    // The shape proposes 3 columns, yet 1 and 100 are accepted as well: the proposal does not bind
    // the user, only the range and a found shape do.
    const Shape found{3, 3, true};
    const struct
    {
        const char *name;
        Shape shape;
        int columns;
        bool accepted;
    } cases[] = {{"one", found, 1, true},           {"the most", found, 100, true},
                 {"one too many", found, 101, false}, {"none", found, 0, false},
                 {"no shape found", {}, 3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextToTable::ColumnsAccepted(c.shape, c.columns), c.accepted);
    }
}

TEST_F(TextToTableTest, TheSelectedLinesBecomeRowsAsOneUndoStep)
{
    selectLines();
    const QString before = editor().text();
    // Copied out inside the callback, since the dialog is finished by the time convert() returns.
    int proposedColumns = 0, proposedRows = 0;
    convert([&](frmText2Table &dialog) {
        proposedColumns = dialog.txtCols->value();
        proposedRows = dialog.txtRows->value();
        EXPECT_TRUE(dialog.cmdAction[0]->isEnabled());
        dialog.optAutoSize[3]->setChecked(true);
        dialog.cmdAction[0]->click();
    });
    EXPECT_EQ(proposedColumns, 3);
    EXPECT_EQ(proposedRows, 3);
    // Must hold before first() is called, which needs a list that is not empty.
    ASSERT_EQ(tables().ids().size(), 1);
    const int id = tables().ids().first();
    EXPECT_EQ(row(id, 1), QStringList({u"a"_s, u"b"_s, QString()}));
    EXPECT_EQ(row(id, 2), QStringList({u"whole line"_s, QString(), QString()}));
    EXPECT_EQ(row(id, 3), QStringList({u"c"_s, u"d"_s, u"e"_s}));
    // The neighbouring lines show that nothing outside the selection was replaced.
    EXPECT_TRUE(editor().text().startsWith(u"Vorher\n"_s));
    EXPECT_TRUE(editor().text().endsWith(u"Nachher"_s));
    // The caret in the first cell, nothing selected.
    EXPECT_EQ(tables().rowAtInputPos(), 1);
    EXPECT_EQ(tables().columnAtInputPos(), 1);
    EXPECT_EQ(editor().selLength(), 0);

    // A single undo has to bring back the lines and remove the table; a conversion recorded as
    // several steps would stop halfway.
    editor().undo();
    EXPECT_EQ(editor().text(), before);
    EXPECT_TRUE(tables().ids().isEmpty());
}

TEST_F(TextToTableTest, FieldsBeyondTheColumnsAreDroppedAndRowsBeyondTheCountStayEmpty)
{
    selectLines();
    convert([](frmText2Table &dialog) {
        dialog.txtCols->setValue(2);
        dialog.txtRows->setValue(1);
        dialog.cmdAction[0]->click();
    });
    ASSERT_EQ(tables().ids().size(), 1);
    const int id = tables().ids().first();
    // The row box limits how many lines are filled, not how many rows are made: three lines give
    // three rows, and with a count of 1 the last two stay empty.
    EXPECT_EQ(tables().rows(id), 3);
    EXPECT_EQ(row(id, 1), QStringList({u"a"_s, u"b"_s}));
    EXPECT_EQ(row(id, 2), QStringList({QString(), QString()}));
    EXPECT_EQ(row(id, 3), QStringList({QString(), QString()}));
}

TEST_F(TextToTableTest, AnOtherSeparatorMustBeOneCharacter)
{
    editor().setText(u"x;y;z\n1;2"_s);
    select(0, editor().textLength());
    convert([](frmText2Table &dialog) {
        // click() also emits clicked, as a user's click does, which setChecked() would not.
        dialog.optTrenn[1]->click();
        EXPECT_TRUE(dialog.txtTrenn->isEnabled());
        // Tabs found nothing in these lines.
        EXPECT_EQ(dialog.txtCols->value(), 0);
        dialog.txtTrenn->setText(u";;"_s);
        EXPECT_EQ(dialog.txtCols->value(), 0);
        EXPECT_EQ(dialog.txtRows->value(), 0);
        EXPECT_FALSE(dialog.cmdAction[0]->isEnabled());
        // A column count typed without a shape found enables nothing.
        dialog.txtCols->setValue(2);
        EXPECT_FALSE(dialog.cmdAction[0]->isEnabled());
        dialog.txtTrenn->setText(u";"_s);
        // A new separator recounts at once and overwrites the 2 set before: "x;y;z" has three
        // fields and there are two lines.
        EXPECT_EQ(dialog.txtCols->value(), 3);
        EXPECT_EQ(dialog.txtRows->value(), 2);
        // The box itself takes 101; the limit shows in the OK button, which goes off at 101 and
        // comes back at 100.
        dialog.txtCols->setValue(101);
        EXPECT_FALSE(dialog.cmdAction[0]->isEnabled());
        dialog.txtCols->setValue(100);
        EXPECT_TRUE(dialog.cmdAction[0]->isEnabled());
        dialog.txtCols->setValue(3);
        dialog.cmdAction[0]->click();
    });
    ASSERT_EQ(tables().ids().size(), 1);
    EXPECT_EQ(row(tables().ids().first(), 2), QStringList({u"1"_s, u"2"_s, QString()}));
}

TEST_F(TextToTableTest, AConversionTheEditorRefusesLeavesTheTextAsItWas)
{
    selectLines();
    const QString before = editor().text();
    // Set after the text and the selection are in place, so that only the conversion meets the
    // read-only editor.
    editor().setEditMode(platform::TextControl::ReadOnly);
    TextToTable::Request request;
    request.lines = TextToTable::LinesOf(editor().selText());
    request.separator = u"\t"_s;
    request.columns = 3;
    request.filledRows = 3;
    EXPECT_EQ(TextToTable::Convert(host, request), TextToTable::Outcome::Failed);
    EXPECT_EQ(editor().text(), before);
    EXPECT_TRUE(tables().ids().isEmpty());
    // The toolbar ignores refreshes while this flag is false, so a failed conversion must leave it
    // true or the commands would stay frozen.
    EXPECT_TRUE(host.session().AllowUpdateToolbar);
}
