// One budget for every road that adds content to a text document: what the editor lets in is
// exactly what the writer stores, checked before the edit is made; foreign HTML is held to the
// same limits before Qt's parser reads it.
#include <platform/runtime/ComError.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/FlowLayout.h>
#include <platform/textcontrol/ForeignHtml.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextControlError.h>
#include <platform/textcontrol/TextFrames.h>
#include <platform/textcontrol/TextTables.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <support/CpuClock.h>
#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

using qx::test::CpuClock;

QString repeated(const QString &piece, qint64 times)
{
    QString text;
    text.reserve(piece.size() * times);
    for (qint64 i = 0; i < times; ++i)
        text += piece;
    return text;
}

QString nestedTables(int depth)
{
    return repeated(u"<table><tr><td>"_s, depth) + u"x"_s
           + repeated(u"</td></tr></table>"_s, depth);
}

// The cells of top-level tables side by side that a document may hold.
qint64 cellBudget()
{
    return DocumentLimits::MaxCost / DocumentLimits::TableCost(1, 1);
}

// A control whose caret stands in the innermost of depth nested 1 x 1 tables.
void nestCaret(TextControl &control, int depth)
{
    for (int level = 1; level <= depth; ++level)
        ASSERT_TRUE(control.tableInsert(1, 1)) << "level " << level;
}

// How many cells one more table at the caret of a control nested depth deep may have.
qint64 cellsThatFit(int depth)
{
    qint64 spent = 0;
    for (int level = 1; level <= depth; ++level)
        spent += DocumentLimits::TableCost(1, level);
    return (DocumentLimits::MaxCost - spent) / DocumentLimits::TableCost(1, depth + 1);
}

// Deep enough that a table of the cells left is small to build.
int cheapDepth()
{
    return std::min(DocumentLimits::MaxTableNesting - 1, 8);
}

// The errors a control reports, as the memo window's handler receives them.
struct Errors
{
    explicit Errors(TextControl &control)
    {
        QObject::connect(&control,
                         &TextControl::Error,
                         &control,
                         [this](int number, const QString &description, bool &cancelDisplay) {
                             seen.append({number, description});
                             cancelDisplay = true;
                         });
    }
    qsizetype size() const { return seen.size(); }
    QList<std::pair<int, QString>> seen;
};

int tablesIn(const QTextFrame *frame)
{
    int count = 0;
    for (const QTextFrame *child : frame->childFrames())
        count += (qobject_cast<const QTextTable *>(child) ? 1 : 0) + tablesIn(child);
    return count;
}

void pasteHtml(TextControl &control, const QString &html)
{
    auto *data = new QMimeData;
    data->setHtml(html);
    data->setText(u"plain"_s);
    QApplication::clipboard()->setMimeData(data);
    control.paste();
}

} // namespace

TEST(DocumentBudget, ForeignHtmlIsHeldToTheDocumentLimitsBeforeItIsParsed)
{
    // Cells deep inside tables cost the most: a few of them reach the budget.
    const int depth = DocumentLimits::MaxTableNesting;
    qint64 around = 0;
    for (int level = 1; level < depth; ++level)
        around += DocumentLimits::TableCost(1, level);
    // A paste holds fewer tags than the budget holds cells: each cell is two of them, the
    // tables around it three each, and the innermost table's four.
    const qint64 fit = std::min((DocumentLimits::MaxCost - around)
                                        / DocumentLimits::TableCost(1, depth),
                                (ForeignHtml::MaxTags - 3 * (depth - 1) - 4) / 2);
    const auto deepCells = [depth](qint64 cells) {
        return repeated(u"<table><tr><td>"_s, depth - 1) + u"<table><tr>"_s
               + repeated(u"<td>a</td>"_s, cells) + u"</tr></table>"_s;
    };
    const struct
    {
        const char *name;
        QString html;
        bool refused;
    } cases[] = {
            {"tables nested to the limit", nestedTables(DocumentLimits::MaxTableNesting), false},
            {"one table deeper", nestedTables(DocumentLimits::MaxTableNesting + 1), true},
            {"20 nested 1 x 1 tables", nestedTables(20), true},
            {"elements nested to the limit", repeated(u"<b>"_s, DocumentLimits::MaxNesting), false},
            {"one element deeper", repeated(u"<b>"_s, DocumentLimits::MaxNesting + 1), true},
            {"unclosed paragraphs", repeated(u"<p>Absatz"_s, ForeignHtml::MaxTags / 2), false},
            {"unclosed rows, cells and items",
             u"<table>"_s + repeated(u"<tr><td>a<td>b"_s, 3000) + u"</table><ul>"_s
                     + repeated(u"<li>Punkt"_s, 3000),
             false},
            {"closed elements one after another",
             repeated(u"<div>x</div>"_s, ForeignHtml::MaxTags / 4),
             false},
            {"cells to the budget or the tags", deepCells(fit), false},
            {"one cell more", deepCells(fit + 1), true},
            {"tags to the limit", repeated(u"<b>x</b>"_s, ForeignHtml::MaxTags / 2), false},
            {"one tag more", repeated(u"<b>x</b>"_s, ForeignHtml::MaxTags / 2) + u"<br>"_s, true},
            {"tags in comments, scripts and attributes",
             u"<!-- "_s + nestedTables(20) + u" --><script>"_s + nestedTables(20)
                     + u"</script><a title=\"<table><table>\">Verweis</a>"_s,
             false},
            {"void and self-closed elements",
             repeated(u"<br><img src=x><hr/><span/>"_s, DocumentLimits::MaxNesting * 2),
             false},
            {"larger than the parser may read", QString(ForeignHtml::MaxBytes + 1, u'x'), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!ForeignHtml::Refusal(c.html).isEmpty(), c.refused)
                << ForeignHtml::Refusal(c.html).toStdString();
    }
}

TEST(DocumentBudget, PastedHtmlPastTheLimitsIsRefusedWholeWithTheLimitAndTheTextStaysSaveable)
{
    TextControl control;
    control.setText(u"Vorher"_s);
    control.setSelStart(6);
    Errors errors(control);

    pasteHtml(control, nestedTables(20));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.seen.first().first, TextControlError::DocumentTooLarge);
    EXPECT_EQ(errors.seen.first().second,
              u"This cannot be added to the text: its tables are nested more than %L1 deep."_s.arg(
                      DocumentLimits::MaxTableNesting));
    EXPECT_EQ(control.text(), u"Vorher"_s);
    EXPECT_TRUE(control.tables().ids().isEmpty());
    EXPECT_NO_THROW(control.saveToMemory(TextControl::FormatStorageAnsi));

    // Nested to the limit it arrives, and is stored. The text takes the own layout before the
    // tables arrive: Qt's would lay them out twice per level once before any switch.
    CpuClock clock;
    pasteHtml(control, nestedTables(DocumentLimits::MaxTableNesting));
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_TRUE(qobject_cast<FlowLayout *>(control.document()->documentLayout()));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(tablesIn(control.document()->rootFrame()), DocumentLimits::MaxTableNesting);
    EXPECT_NO_THROW(control.saveToMemory(TextControl::FormatStorageAnsi));

    // Inside a table one level less is left.
    TextControl inner;
    nestCaret(inner, 1);
    Errors innerErrors(inner);
    pasteHtml(inner, nestedTables(DocumentLimits::MaxTableNesting));
    ASSERT_EQ(innerErrors.size(), 1);
    EXPECT_EQ(innerErrors.seen.first().second,
              u"This cannot be added to the text: tables would then be nested more than %L1 deep."_s
                      .arg(DocumentLimits::MaxTableNesting));
    EXPECT_EQ(tablesIn(inner.document()->rootFrame()), 1);
    EXPECT_NO_THROW(inner.saveToMemory(TextControl::FormatStorageAnsi));
}

TEST(DocumentBudget, TheCheckRefusesExactlyWhatTheWriterWouldRefuse)
{
    TextControl control;
    const int depth = cheapDepth();
    nestCaret(control, depth);
    const qint64 fit = cellsThatFit(depth);
    ASSERT_GT(fit, 1);
    const auto table = [](qint64 cells) {
        DocumentAddition addition;
        addition.tableRows = int(cells);
        addition.tableColumns = 1;
        return addition;
    };
    const QTextCursor at = control.textCursor();
    EXPECT_EQ(control.budgetRefusal(at, table(fit)), QString());
    EXPECT_EQ(control.budgetRefusal(at, table(fit + 1)),
              u"tables in the text would then hold more than %L1 cells"_s.arg(cellBudget()));

    // What the check lets in, the writer stores; one cell more it refuses.
    QTextCursor cursor = control.textCursor();
    cursor.insertTable(int(fit), 1);
    EXPECT_NO_THROW(control.saveToMemory(TextControl::FormatStorageAnsi));
    cursor.currentTable()->appendRows(1);
    EXPECT_THROW(control.saveToMemory(TextControl::FormatStorageAnsi), ComError);

    // Text frames and input fields are counted as the writer counts them.
    TextControl empty;
    const QTextCursor start = empty.textCursor();
    DocumentAddition counts;
    counts.textFrames = DocumentLimits::MaxTextFrames;
    EXPECT_EQ(empty.budgetRefusal(start, counts), QString());
    counts.textFrames += 1;
    EXPECT_EQ(empty.budgetRefusal(start, counts),
              u"the text would then hold more than %L1 text frames"_s.arg(
                      DocumentLimits::MaxTextFrames));
    DocumentAddition fields;
    fields.embeddedObjects = DocumentLimits::MaxEmbeddedObjects;
    EXPECT_EQ(empty.budgetRefusal(start, fields), QString());
    fields.embeddedObjects += 1;
    EXPECT_EQ(empty.budgetRefusal(start, fields),
              u"the text would then embed more than %L1 input fields"_s.arg(
                      DocumentLimits::MaxEmbeddedObjects));
}

TEST(DocumentBudget, EveryRoadThatAddsTablesIsRefusedPastTheBudgetAndChangesNothing)
{
    const int depth = cheapDepth();
    const qint64 fit = cellsThatFit(depth);
    // A memo of another window with a table one cell too large for the caret here.
    TextControl source;
    ASSERT_TRUE(source.tableInsert(int(fit + 1), 1));
    const QByteArray tooLarge = source.saveToMemory(TextControl::FormatOwn);

    TextControl control;
    nestCaret(control, depth);
    Errors errors(control);
    const QString said
            = u"This cannot be added to the text: tables in the text would then hold more than %L1 cells."_s
                      .arg(cellBudget());
    const QByteArray before = control.saveToMemory(TextControl::FormatOwn);

    EXPECT_EQ(control.tableInsert(int(fit + 1), 1), 0) << "the table menu and the chooser";
    EXPECT_FALSE(control.insertFromMemory(tooLarge)) << "the table dialog, text to table";
    // A copy of the other memo's table brings it in the own format.
    source.selectAll();
    source.copy();
    control.paste();
    EXPECT_EQ(errors.size(), 3);
    for (const auto &[number, description] : std::as_const(errors.seen)) {
        EXPECT_EQ(number, TextControlError::DocumentTooLarge);
        EXPECT_EQ(description, said);
    }
    EXPECT_EQ(control.saveToMemory(TextControl::FormatOwn), before);

    // One cell less arrives by each road.
    EXPECT_NE(control.tableInsert(int(fit), 1), 0);
    EXPECT_EQ(errors.size(), 3);
    EXPECT_NO_THROW(control.saveToMemory(TextControl::FormatStorageAnsi));
}

TEST(DocumentBudget, ATableGrowsAtItsOwnLevelUpToTheBudget)
{
    // The innermost table of the deepest nesting still takes a row, and one level up rows and
    // columns: a cell that deep costs so much that the budget is near.
    TextControl deepest;
    nestCaret(deepest, DocumentLimits::MaxTableNesting);
    EXPECT_TRUE(deepest.tables().canInsertRows());
    EXPECT_TRUE(deepest.tables().insertRows(1, TextTables::After));
    EXPECT_NO_THROW(deepest.saveToMemory(TextControl::FormatStorageAnsi));
    TextControl deep;
    nestCaret(deep, DocumentLimits::MaxTableNesting - 1);
    EXPECT_TRUE(deep.tables().insertRows(1, TextTables::After));
    EXPECT_TRUE(deep.tables().insertColumn(TextTables::After));
    EXPECT_NO_THROW(deep.saveToMemory(TextControl::FormatStorageAnsi));

    // A table that has taken all the budget takes no further row, and says why.
    const int depth = cheapDepth();
    const qint64 fit = cellsThatFit(depth);
    TextControl full;
    nestCaret(full, depth);
    ASSERT_NE(full.tableInsert(int(fit), 1), 0);
    Errors errors(full);
    EXPECT_FALSE(full.tables().canInsertRows());
    EXPECT_FALSE(full.tables().insertRows(1, TextTables::After));
    EXPECT_FALSE(full.tables().insertColumn(TextTables::After));
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(full.textCursor().currentTable()->rows(), int(fit));
    EXPECT_NO_THROW(full.saveToMemory(TextControl::FormatStorageAnsi));
}

TEST(DocumentBudget, TheEditorOfATextFrameIsCheckedAgainstItsMemo)
{
    TextControl control;
    const int frameId = control.textFrameInsert(0, 0, 3000, 1500);
    ASSERT_NE(frameId, 0);
    auto *frameEditor = control.viewport()->findChild<TextControl *>(u"TextFrame%1"_s.arg(frameId));
    ASSERT_TRUE(frameEditor);
    // The frame costs a cell at the top level; the rest of the budget goes to one table.
    const int depth = cheapDepth();
    nestCaret(control, depth);
    qint64 left = DocumentLimits::MaxCost - DocumentLimits::TableCost(1, 1);
    for (int level = 1; level <= depth; ++level)
        left -= DocumentLimits::TableCost(1, level);
    const qint64 perCell = DocumentLimits::TableCost(1, depth + 1);
    ASSERT_NE(control.tableInsert(int(left / perCell), 1), 0);
    left %= perCell;

    DocumentAddition table;
    table.tableRows = 1;
    table.tableColumns = int(left / DocumentLimits::TableCost(1, 1) + 1);
    TextControl alone;
    EXPECT_EQ(alone.budgetRefusal(alone.textCursor(), table), QString());
    EXPECT_EQ(frameEditor->budgetRefusal(frameEditor->textCursor(), table),
              u"tables in the text would then hold more than %L1 cells"_s.arg(cellBudget()));
    Errors errors(control);
    EXPECT_EQ(frameEditor->tableInsert(1, table.tableColumns), 0);
    EXPECT_EQ(errors.size(), 1) << "said by the memo's editor";
    EXPECT_NO_THROW(control.saveToMemory(TextControl::FormatStorageAnsi));
}
