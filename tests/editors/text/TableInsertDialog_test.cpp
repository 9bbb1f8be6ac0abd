// The table insertion dialog on the memo's editor: labels of the header row and column, style
// colours, plain one-row or one-column tables, one undo step with the caret in the first data
// cell, and the limits of the size boxes.
#include "TextFamiliesFixture.h"

#include <editors/text/TableStyles.h>
#include <editors/text/frmTableInsert.h>

#include <controls/TWXProgress.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextTables;

namespace {

// The tests fill this aggregate by position, as style, labelling, rows, columns and borders, and
// drop the tail to take the defaults. A new member therefore belongs at the end, or the brace
// lists below would silently shift.
struct Choice
{
    QString style = u"Simple"_s;
    QString labeling = u"Numbers and Letters"_s;
    int rows = 2;
    int cols = 2;
    bool borders = false;
};

class TableInsertDialogTest : public test::TextFamiliesFixture
{
protected:
    // "MakeTable" with the dialog filled in as a user would and Apply clicked.
    void makeTable(const Choice &choice)
    {
        // The answer is queued before the command runs, because the lambda works while the dialog
        // is up inside run. It holds its own copy of the choice, and the cast to a reference
        // throws if some other dialog appears first.
        answers.answerWith([choice](QDialog &d) {
            auto &dialog = dynamic_cast<frmTableInsert &>(d);
            dialog.lstStil->setCurrentItem(dialog.lstStil->findItems(choice.style, Qt::MatchExactly).value(0));
            dialog.cboHeaders->setCurrentText(choice.labeling);
            dialog.cboRows->setCurrentText(QString::number(choice.rows));
            dialog.cboCols->setCurrentText(QString::number(choice.cols));
            dialog.chkTableBorder->setChecked(choice.borders);
            dialog.cmdAction[0]->click();
        });
        run(u"MakeTable"_s);
    }
    // Gives 0 both for no table and for more than one, so callers assert a non-zero id before they
    // read cells with it.
    int onlyTable()
    {
        const QList<int> ids = tables().ids();
        return ids.size() == 1 ? ids.first() : 0;
    }
    // Starts at column 2 to leave out the corner cell, so a table of 30 columns gives 29 labels
    // and a table of one column gives an empty list.
    QStringList rowOne(int id)
    {
        QStringList labels;
        for (int c = 2; c <= tables().columns(id); ++c)
            labels.append(tables().cellText(id, 1, c));
        return labels;
    }
    QStringList columnOne(int id)
    {
        QStringList labels;
        for (int r = 2; r <= tables().rows(id); ++r)
            labels.append(tables().cellText(id, r, 1));
        return labels;
    }
    // Reads the background as a number; a cell without a colour of its own shows up as -1 in the
    // plain-table test.
    int back(int id, int row, int column)
    {
        return tables().cellAttribute(id, row, column, TextTables::CellBackColor).toInt();
    }
};

// Calls the label function with k from 0 to count - 1, so the callers can write a restart as a
// remainder of k.
QStringList sequence(const std::function<QString(int)> &label, int count)
{
    QStringList labels;
    for (int k = 0; k < count; ++k)
        labels.append(label(k));
    return labels;
}

// Wraps after 26: k = 25 gives Z and k = 26 gives A again, so letters(29) ends with A, B, C.
QStringList letters(int count)
{
    return sequence([](int k) { return QString(QChar(u'A' + k % 26)); }, count);
}

} // namespace

TEST_F(TableInsertDialogTest, TheLabelsOfTheHeaderRowAndColumnFollowTheirKinds)
{
    // Month and weekday names are expected in the default locale, which keeps the cases free of
    // any fixed language.
    const QLocale locale;
    // The expected lists are one shorter than the table's size, as the corner has no label. With
    // 26 rows the hours run to k = 24, which is 00:00 again; with 40 columns the days reach 30 at
    // k = 29 and end at 9. A side without labels is expected as one empty string, since that side
    // has one cell besides the corner.
    const struct
    {
        const char *name;
        Choice choice;
        QStringList columnLabels; // row 1 from column 2
        QStringList rowLabels;    // column 1 from row 2
    } cases[] = {
            {"letters start again after Z",
             {u"Simple"_s, u"Letters and Letters"_s, 2, 30},
             letters(29),
             {u"A"_s}},
            {"hours start again after 23",
             {u"Simple"_s, u"Only Row Headers: Time"_s, 26, 2},
             {QString()},
             sequence([](int k) { return u"%1:00"_s.arg(k % 24, 2, 10, QChar(u'0')); }, 25)},
            {"days start again after 30, months from January",
             {u"Simple"_s, u"Months and Days"_s, 3, 40},
             sequence([](int k) { return QString::number(k % 30 + 1); }, 39),
             {locale.monthName(1), locale.monthName(2)}},
            {"numbers carry a leading blank",
             {u"Blue"_s, u"Numbers and Letters"_s, 3, 3},
             {u"A"_s, u"B"_s},
             {u" 1"_s, u" 2"_s}},
            {"weekdays from Monday",
             {u"Simple"_s, u"Only Column Headers: Weekdays"_s, 2, 9},
             sequence([&](int k) { return locale.dayName(k % 7 + 1); }, 8),
             {QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the table of the previous case; otherwise onlyTable would find two and return 0.
        editor().setText({});
        makeTable(c.choice);
        const int id = onlyTable();
        ASSERT_NE(id, 0);
        EXPECT_EQ(tables().rows(id), c.choice.rows);
        EXPECT_EQ(tables().columns(id), c.choice.cols);
        EXPECT_EQ(rowOne(id), c.columnLabels);
        EXPECT_EQ(columnOne(id), c.rowLabels);
    }
}

TEST_F(TableInsertDialogTest, TheTableComesInAsOneUndoStepWithTheCaretInTheFirstDataCell)
{
    const struct
    {
        QString style;
        int corner; // the corner cell's background
    } cases[] = {{u"Gray"_s, 0xCCCCCC}, {u"Blue"_s, 0xFFFFFF}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style.toStdString());
        editor().setText(u"Vorher"_s);
        // Position 6 is the end of the six-letter word, so the table has to come in behind it and
        // leave the word at the start.
        editor().setSelStart(6);
        makeTable({c.style, u"Without Labeling"_s, 3, 4, true});
        const int id = onlyTable();
        ASSERT_NE(id, 0);
        EXPECT_TRUE(editor().text().startsWith(u"Vorher"_s));
        // No labels are asked for, yet the header row and column must still carry the style's
        // colours. Cell (1, 3) stands for the row, (3, 1) for the column, and the corner has its
        // own expected value.
        const TableStyles::StyleColors colors = TableStyles::ColorsOf(c.style);
        EXPECT_EQ(back(id, 1, 1), c.corner);
        EXPECT_EQ(back(id, 1, 3), colors.headerRowBack);
        EXPECT_EQ(back(id, 3, 1), colors.headerColumnBack);
        EXPECT_EQ(tables().cellAttribute(id, 2, 2, TextTables::CellBorders).toInt(), 1);
        EXPECT_EQ(tables().atInputPos(), id);
        EXPECT_EQ(tables().rowAtInputPos(), 2);
        EXPECT_EQ(tables().columnAtInputPos(), 2);
        EXPECT_EQ(editor().selLength(), 0);
        // An empty label cell keeps the label's look for what is typed into it.
        editor().setSelStart(tables().cellStart(id, 1, 2) - 1);
        type(&editor(), u"Q"_s);
        // Typing left the caret behind the letter, so it goes back to the cell's start and selects
        // that letter to read its format. The minus one turns the result of cellStart into the
        // position setSelStart takes.
        editor().setSelStart(tables().cellStart(id, 1, 2) - 1);
        editor().setSelLength(1);
        EXPECT_EQ(editor().fontBold(), 1);
        EXPECT_EQ(editor().foreColor(), colors.columnLabelText);

        editor().undo(); // the typed letter
        // This single step must remove cells, colours and borders together; had the dialog
        // recorded them separately, part of the table would remain here.
        editor().undo(); // the table
        EXPECT_EQ(editor().text(), u"Vorher"_s);
        EXPECT_TRUE(tables().ids().isEmpty());
    }
}

TEST_F(TableInsertDialogTest, ALargeTableMovesTheProgressBarAsItsLabelsAreWritten)
{
    // For 30 rows and 3 columns the last label is 32 of 33, or 96.97, shown as 97%. For 4 by 4 it
    // is 7 of 8, or 87.5, shown as 88%.
    const struct
    {
        const char *name;
        int rows, cols;
        bool barShown;
        QString caption; // the last label written: rows + cols - 1 of rows + cols
    } cases[] = {{"30 rows", 30, 3, true, u"97%"_s}, {"a small table", 4, 4, false, u"88%"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setText({});
        bool shown = false;
        int maxValue = 0;
        QString caption;
        answers.answerWith([&](QDialog &d) {
            auto &dialog = dynamic_cast<frmTableInsert &>(d);
            dialog.cboRows->setCurrentText(QString::number(c.rows));
            dialog.cboCols->setCurrentText(QString::number(c.cols));
            dialog.cmdAction[0]->click();
            // isHidden tells whether the bar itself was hidden, whereas isVisible would also be
            // false once Apply has closed the dialog around it.
            shown = !dialog.Progress->isHidden();
            maxValue = dialog.Progress->MaxValue();
            caption = dialog.Progress->caption();
        });
        run(u"MakeTable"_s);
        EXPECT_EQ(shown, c.barShown);
        // The maximum and the caption are set for the small table too; its bar merely stays
        // hidden.
        EXPECT_EQ(maxValue, c.rows + c.cols);
        EXPECT_EQ(caption, c.caption);
        EXPECT_NE(onlyTable(), 0);
    }
}

TEST_F(TableInsertDialogTest, AOneRowOrOneColumnTableIsInsertedPlain)
{
    const struct
    {
        const char *name;
        int rows, cols;
    } cases[] = {{"one row", 1, 4}, {"one column", 3, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setText({});
        // Both the style and the labelling are given, but with a single row or column neither
        // takes effect: the loops below expect empty text and no background in each cell.
        makeTable({u"Modern"_s, u"Letters and Letters"_s, c.rows, c.cols});
        const int id = onlyTable();
        ASSERT_NE(id, 0);
        for (int r = 1; r <= c.rows; ++r) {
            for (int col = 1; col <= c.cols; ++col) {
                EXPECT_EQ(tables().cellText(id, r, col), QString());
                EXPECT_EQ(back(id, r, col), -1);
            }
        }
        // The caret is not put into the table.
        EXPECT_EQ(tables().atInputPos(), 0);
    }
}

TEST_F(TableInsertDialogTest, TheSizeBoxesKeepToTheirLimitsAndApplyRefusesNoSize)
{
    // The first answer drives the dialog, and the three after it close the message boxes that come
    // up while this lambda is still running. They must be queued beforehand for that reason.
    answers.answerWith([](QDialog &d) {
                auto &dialog = dynamic_cast<frmTableInsert &>(d);
                dialog.cboCols->setCurrentText(u"60"_s);
                // The limit is applied when the edit field loses the focus, so the event is sent
                // to it directly and no real focus change is needed. 60 becomes 50 here, and 600
                // rows become 500 below.
                QFocusEvent leftCols(QEvent::FocusOut);
                QApplication::sendEvent(dialog.cboCols->lineEdit(), &leftCols);
                EXPECT_EQ(dialog.cboCols->currentText(), u"50"_s);
                dialog.cboRows->setCurrentText(u"600"_s);
                QFocusEvent leftRows(QEvent::FocusOut);
                QApplication::sendEvent(dialog.cboRows->lineEdit(), &leftRows);
                EXPECT_EQ(dialog.cboRows->currentText(), u"500"_s);
                // No focus event follows this time, so the zero is still in the box when Apply
                // checks the size.
                dialog.cboRows->setCurrentText(u"0"_s);
                dialog.cmdAction[0]->click();
                EXPECT_EQ(dialog.result(), QDialog::Rejected); // still open
                dialog.cmdAction[1]->click();
            })
            .answer(1)
            .answer(1)
            .answer(1);
    run(u"MakeTable"_s);
    // Entry 0 is the insertion dialog itself; the messages follow in the order they were raised,
    // columns, rows, then the refused Apply.
    ASSERT_EQ(answers.shown().size(), 4);
    EXPECT_EQ(answers.shown()[1].prompt, u"You can create up to 50 columns."_s);
    EXPECT_EQ(answers.shown()[1].title, u"Limit of Columns exceeded."_s);
    EXPECT_EQ(answers.shown()[2].prompt, u"You can create up to 500 rows."_s);
    EXPECT_EQ(answers.shown()[2].title, u"Limit of Lines exceeded."_s);
    EXPECT_EQ(answers.shown()[3].prompt, u"Wrong number of Rows or Columns."_s);
    EXPECT_TRUE(tables().ids().isEmpty());
}
