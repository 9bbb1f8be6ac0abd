// What a typed cell becomes: formulas, numbers, dates, times and links by the text and by the
// cell as it was; the keys that cells of other types refuse; the statistics of a block.
#include "CalcMemoFixture.h"

#include <core/Global.h>

#include <QLocale>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;
using G::CellRange;
using G::CellType;
using G::FormatLayer;

namespace {

// Types into the cell as a user does: a key starts the editor, Enter ends it.
void type(test::StandInCalcWindow &w, int col, int row, const QString &text)
{
    // The window must already be shown, because the keys go to whatever has the focus. The focus
    // widget is asked for again at each character: the first key opens the editor, which then
    // takes the focus from the grid.
    w.grid().setActiveCell(col, row);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click,
                            QApplication::focusWidget(),
                            Qt::Key_unknown,
                            QString(c),
                            {});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// German regional settings: "," is the decimal sign, dates are day.month.year.
class GermanRegion final
{
public:
    // Switches both the Qt default locale and the grid's own separators, since numbers and dates
    // are read through both. The old values are stored by the initialisers before the body changes
    // anything.
    GermanRegion()
        : m_decimal(Global::GridDecimalChar)
        , m_separator(Global::GridThousandsSeparator)
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Global::GridDecimalChar = u","_s;
        Global::GridThousandsSeparator = u"."_s;
    }
    // The three settings are global to the process. Without this step, tests that run later would
    // read and write numbers the German way.
    ~GermanRegion()
    {
        QLocale::setDefault(m_locale);
        Global::GridDecimalChar = m_decimal;
        Global::GridThousandsSeparator = m_separator;
    }

private:
    // Default-constructed, a QLocale takes the default locale of that moment. Members are built
    // before the constructor's body runs, so this still holds the locale from before the switch.
    QLocale m_locale;
    QString m_decimal, m_separator;
};

// What typing can change in a cell, gathered so that a test reads it once and compares the parts
// it cares about.
struct Typed
{
    CellType type;
    QString formula;
    QString text;
    int hAlign;
    bool underline = false;
};

Typed typedCell(test::StandInCalcWindow &w, int col, int row)
{
    const G::CellFormat f = w.sheet().format(col, row);
    return {f.type, w.sheet().formula(col, row), w.sheet().text(col, row), f.hAlign, f.underline};
}

} // namespace

TEST(CellInput, ATypedTextBecomesTheCellItsTextAndTheCellBeforeCallFor)
{
    // Must live until the end of the test: it has to cover the typing and not only the table.
    // Under these settings 1.234,5 is one number and 1.2.2024 a date.
    const GermanRegion region;
    const FormatLayer number = FormatLayer().setType(CellType::Number).setHAlign(G::AlignRight);
    // The result depends on the text and on the earlier cell. The formula 1+2 turns a plain cell
    // into a right-aligned number cell, while 2*3 in a currency cell keeps both type and
    // alignment. Formulas are stored without the equals sign, and a typed semicolon between
    // arguments becomes a comma.
    const struct
    {
        const char *name;
        FormatLayer before; // the cell's format before the editor opened
        QString formula;    // a formula it held: the editor opens on it and the text replaces it
        QString typed;
        CellType type;
        QString expected; // the formula afterwards; empty: none
        int hAlign;
    } cases[] = {
            {"a formula in a plain cell: a number cell",
             {},
             {},
             u"=1+2"_s,
             CellType::Number,
             u"1+2"_s,
             G::AlignRight},
            {"= alone clears the formula and stays text",
             {},
             {},
             u"="_s,
             CellType::Edit,
             {},
             G::AlignLeft},
            {"a text function keeps a number cell's type",
             number,
             u"1+1"_s,
             u"=concatenate(\"a\";\"b\")"_s,
             CellType::Number,
             u"CONCATENATE(\"a\",\"b\")"_s,
             G::AlignRight},
            {"TODAY makes a date cell",
             {},
             {},
             u"=today()"_s,
             CellType::Date,
             u"TODAY()"_s,
             G::AlignRight},
            {"a formula in a currency cell keeps the currency",
             FormatLayer().setType(CellType::Currency),
             u"1+1"_s,
             u"=2*3"_s,
             CellType::Currency,
             u"2*3"_s,
             G::AlignLeft},
            {"a number in an empty plain cell",
             {},
             {},
             u"1.234,5"_s,
             CellType::Number,
             {},
             G::AlignRight},
            {"a time in an empty plain cell", {}, {}, u"12:30"_s, CellType::Time, {}, G::AlignRight},
            {"a date with two points", {}, {}, u"1.2.2024"_s, CellType::Date, {}, G::AlignRight},
            {"a number over a formula stays a number",
             number,
             u"1+1"_s,
             u"5"_s,
             CellType::Number,
             {},
             G::AlignRight},
            {"a text clears a number cell's formula and goes left",
             number,
             u"1+1"_s,
             u"weg"_s,
             CellType::Number,
             {},
             G::AlignLeft},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::StandInCalcWindow w;
        w.show();
        w.sheet().applyFormat(CellRange::cell(2, 2), c.before);
        // An empty cell can simply be typed into. A cell with a formula opens on that formula, so
        // the editor is started explicitly and emptied first; otherwise the new text would be
        // added to the old one.
        if (c.formula.isEmpty()) {
            type(w, 2, 2, c.typed);
        } else {
            w.sheet().setFormula(2, 2, c.formula);
            w.grid().setActiveCell(2, 2);
            w.grid().setEditMode(true);
            // Fetched after edit mode has begun, when the editor has the focus, and then used for
            // all keys until Return closes it.
            QWidget *editor = QApplication::focusWidget();
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Backspace);
            for (const QChar ch : c.typed)
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), {});
            QTest::keyClick(editor, Qt::Key_Return);
        }
        const Typed t = typedCell(w, 2, 2);
        // Compared as int so that a failure prints readable numbers.
        EXPECT_EQ(int(t.type), int(c.type));
        EXPECT_EQ(t.formula, c.expected);
        // The alignment can differ from what the type suggests: weg typed over a formula leaves
        // the type Number but moves the cell to the left.
        EXPECT_EQ(t.hAlign, c.hAlign);
    }
}

TEST(CellInput, ATimeOverAnEarlierTextChangesNothing)
{
    test::StandInCalcWindow w;
    w.show();
    // The earlier text makes the difference: the same 12:30 typed into an empty plain cell gives a
    // time cell.
    type(w, 2, 2, u"alt"_s);
    w.grid().setActiveCell(2, 2);
    w.grid().setEditMode(true);
    QWidget *editor = QApplication::focusWidget();
    // Typing replaces the selected text, so no separate deletion is needed here.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, u"12:30"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // The new text is taken over, but the cell stays a plain text cell and is not turned into a
    // time.
    EXPECT_EQ(w.sheet().cellType(2, 2), CellType::Edit);
    EXPECT_EQ(w.sheet().text(2, 2), u"12:30"_s);
}

TEST(CellInput, AddressesBecomeLinksAndOtherTextsStayTexts)
{
    // The formula holds the full address first and the typed text second as its title. No link is
    // made for WWW in capitals, for an address with nothing before the @, or for a text with
    // quotation marks, which the formula uses to enclose its strings.
    const struct
    {
        QString typed;
        QString formula; // empty: no link
    } cases[] = {
            {u"www.example.org"_s, u"url(\"http://www.example.org\",\"www.example.org\")"_s},
            {u"https://example.org/ä"_s,
             u"url(\"https://example.org/ä\",\"https://example.org/ä\")"_s},
            {u"zoë@example.org"_s, u"url(\"mailto:zoë@example.org\",\"zoë@example.org\")"_s},
            {u"WWW.EXAMPLE.ORG"_s, u""_s},
            {u"@example.org"_s, u""_s},
            {u"usw."_s, u""_s},
            {u"ohne Punkt"_s, u""_s},
            {u"www.x.de/\"a\""_s, u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        test::StandInCalcWindow w;
        w.show();
        type(w, 1, 1, c.typed);
        const Typed t = typedCell(w, 1, 1);
        EXPECT_EQ(t.formula, c.formula);
        // A link cell becomes StaticText; a text that is no link leaves the cell as it was, of
        // type Edit.
        EXPECT_EQ(t.type, c.formula.isEmpty() ? CellType::Edit : CellType::StaticText);
        EXPECT_EQ(t.underline, !c.formula.isEmpty());
        EXPECT_EQ(t.text, c.typed);
    }
}

TEST(CellInput, CellsOfOtherTypesTakeNoLettersAndNoEqualsSign)
{
    for (const CellType type :
         {CellType::Number, CellType::Date, CellType::Time, CellType::Currency}) {
        SCOPED_TRACE(int(type));
        test::StandInCalcWindow w;
        w.show();
        w.sheet().applyFormat(CellRange::cell(1, 1), FormatLayer().setType(type));
        // Plain variables and not constants, because KeyPress hands the key over by reference and
        // the receiver writes to it. A 0 afterwards means the key was swallowed.
        int letter = 'a', equals = '=', digit = '7', colon = ':';
        w.grid().setActiveCell(1, 1);
        Q_EMIT w.grid().KeyPress(letter);
        Q_EMIT w.grid().KeyPress(equals);
        Q_EMIT w.grid().KeyPress(digit);
        Q_EMIT w.grid().KeyPress(colon);
        EXPECT_EQ(letter, 0);
        EXPECT_EQ(equals, 0);
        // Digits and the colon pass in all four types, even where a colon makes little sense: the
        // filter goes by the key and leaves the check of the whole text until later.
        EXPECT_EQ(digit, '7');
        EXPECT_EQ(colon, ':');
    }
    // The counterpart: a plain cell must leave the letter unchanged, or no text could be typed at
    // all.
    test::StandInCalcWindow w;
    int letter = 'a';
    Q_EMIT w.grid().KeyPress(letter);
    EXPECT_EQ(letter, 'a');
}

TEST(CellInput, TheStatisticsOfABlockCountItsNumbers)
{
    // The first case adds 1, 2 and 3,5 to 6,5 and divides by 3, since the word is not counted:
    // 2,1666667 with seven decimals. Two zeros are still counted, but mean and total stay blank,
    // and a block without numbers gives the usual help text.
    const struct
    {
        const char *name;
        QStringList cells;
        QString expected;
    } cases[] = {
            {"numbers and a text",
             {u"1"_s, u"2"_s, u"Text"_s, u"3,5"_s},
             u"Mean: 2,1666667      Number: 3      Total: 6,5"_s},
            {"thousands", {u"1000"_s, u"3000"_s}, u"Mean: 2.000      Number: 2      Total: 4.000"_s},
            {"zeros show no mean and no total",
             {u"0"_s, u"0"_s},
             u"Mean:       Number: 2      Total: "_s},
            {"no numbers", {u"a"_s, u""_s}, u"Press <F1> for help."_s},
    };
    // The cells are filled with texts, and 3,5 counts as a number only while the comma is the
    // decimal sign.
    const GermanRegion region;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        G::Sheet sheet;
        for (int r = 0; r < c.cells.size(); ++r)
            sheet.setText(1, r + 1, c.cells.at(r));
        // Needs no window, because the text is worked out from the sheet and the block alone.
        EXPECT_EQ(clsSpread::StatisticsText(sheet, {1, 1, 1, int(c.cells.size())}), c.expected);
    }
}

TEST(CellInput, SelectingABlockShowsItsStatisticsAndOffersTheSortOfItsRows)
{
    test::StandInCalcWindow w;
    w.show();
    w.sheet().setValue(1, 1, G::Value::number(2));
    w.sheet().setValue(1, 2, G::Value::number(4));
    w.grid().setSelection({1, 1, 1, 2});
    // The signal is sent by hand with column and row of both corners, in the same order as the
    // selection above.
    Q_EMIT w.grid().BlockSelected(1, 1, 1, 2);
    EXPECT_TRUE(w.mainEnabled(u"TSortUp"_s));
    // 2 and 4 give a total of 6 and a mean of 3. Whole numbers this small contain no separator, so
    // the text is the same under any of the regional settings and needs no GermanRegion.
    EXPECT_EQ(w.dock.tool(u"StatMsg"_s)->Text(), u"Mean: 3      Number: 2      Total: 6"_s);
    // A1:C1 has several columns but one row, and with a single row there is no order to change.
    Q_EMIT w.grid().BlockSelected(1, 1, 3, 1);
    EXPECT_FALSE(w.mainEnabled(u"TSortDown"_s)) << "a block of one row";
    w.memo.rEdit = false;
    // G::All in place of the rows stands for the whole column. The edit right is withdrawn first
    // and then given back for the same block, so only the right can explain the different outcome.
    Q_EMIT w.grid().BlockSelected(1, G::All, 1, G::All);
    EXPECT_FALSE(w.mainEnabled(u"TSortUp"_s)) << "no edit right";
    w.memo.rEdit = true;
    Q_EMIT w.grid().BlockSelected(1, G::All, 1, G::All);
    EXPECT_TRUE(w.mainEnabled(u"TSortUp"_s)) << "whole columns";
    // Moving to a single cell has to switch the sort off again and replace the statistics, which
    // would otherwise describe a block that is no longer selected.
    w.grid().setActiveCell(5, 5);
    EXPECT_FALSE(w.mainEnabled(u"TSortUp"_s));
    EXPECT_EQ(w.dock.tool(u"StatMsg"_s)->Text(), u"Press <F1> for help."_s);
}
