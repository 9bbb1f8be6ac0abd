// The tax calculator: its Currency arithmetic in the three directions, the amount taken from a
// grid selection, the rate box's rules, and a result copied without the currency symbol.
#include "CalcMemoFixture.h"

#include <core/FakeMainWindow.h>

#include <editors/calc/VatCalculation.h>
#include <editors/calc/frmMwStCalc.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace V = qx::VatCalculation;

namespace {

enum { AnswerOk = 1 };

// A fixed locale keeps the expected symbol, comma and dots independent of the machine's settings.
const QLocale German(QLocale::German, QLocale::Germany);

} // namespace

TEST(VatCalculation, TheThreeDirectionsInCurrency)
{
    const struct
    {
        const char *name;
        V::Direction direction;
        double rate, amount;
        // The second line is the tax, negative when it is taken off a gross amount; when the tax
        // itself is given it is the net amount. For gross 100 at 19 the result is 100 / 1.19 =
        // 84.0336, and the second line is 84.0336 - 100 = -15.9664.
        double second, result;
    } cases[] = {
            {"gross 119 to net at 19", V::GrossToNet, 19, 119, -19, 100},
            {"net 100 to gross at 7", V::NetToGross, 7, 100, 7, 107},
            {"net 100 to gross at 19", V::NetToGross, 19, 100, 19, 119},
            {"a tax of 19 to gross at 19", V::GrossOfTax, 19, 19, 100, 119},
            {"gross 100 to net at 19, rounded to four places", V::GrossToNet, 19, 100, -15.9664,
             84.0336},
            {"net 10 to gross at 16.5", V::NetToGross, 16.5, 10, 1.65, 11.65},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = V::Compute(c.direction,
                                      Currency::fromDouble(c.amount),
                                      V::RateFactor(c.rate));
        // Compute may return nothing, so this has to hold before the two amounts are read.
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->second, Currency::fromDouble(c.second));
        EXPECT_EQ(lines->result, Currency::fromDouble(c.result));
    }
    // A Currency counts ten-thousandths: 16.5 percent gives the factor 1.165, held as 11650.
    EXPECT_EQ(V::RateFactor(16.5), Currency{11650});
}

TEST(VatCalculation, ARateOfNothingGivesNoGrossFromATax)
{
    // A rate of 0 gives the factor 1, and the net amount would be the tax divided by 1 - 1 = 0.
    // The answer is therefore no result instead of a number.
    EXPECT_FALSE(V::Compute(V::GrossOfTax, Currency::fromDouble(19), V::RateFactor(0)));
}

TEST(VatCalculation, TheAmountOfAGridSelectionIsTheSumOfItsNumbers)
{
    test::StandInCalcWindow window;
    platform::grid::Sheet &sheet = window.sheet();
    sheet.setText(1, 1, u"10"_s);
    sheet.setText(2, 1, u"Müller's"_s);
    sheet.setText(3, 1, u"5"_s);
    // The text between the numbers is passed over: 10 + 5 = 15.
    EXPECT_EQ(V::SumOfNumericCells(sheet, {1, 1, 3, 1}, QLocale::c()), 15);
    // A block of one text and two empty cells has no sum at all, which a caller can tell from a
    // sum of 0.
    EXPECT_FALSE(V::SumOfNumericCells(sheet, {2, 1, 2, 3}, QLocale::c()));
}

TEST(VatCalculation, ACurrencyTextLosesItsSymbolAndItsBlank)
{
    const QString shown = German.toCurrencyString(1234.5);
    ASSERT_TRUE(shown.endsWith(u"€"_s)) << shown.toStdString();
    // The grouping dot stays, so the text is still written the German way and is not a bare
    // number.
    EXPECT_EQ(V::WithoutCurrencySymbol(shown, German), u"1.234,50"_s);
}

TEST(VatCalculator, WithoutANumberSelectedItSaysWhatToSelect)
{
    const struct
    {
        bool fromGrid;
        QString prompt;
    } cases[] = {
            {true, u"First, you must select one or more cells with numerical values."_s},
            {false, u"First, you must select a Text with a numerical value."_s},
    };
    for (const auto &c : cases) {
        test::FakeMainWindow mainWindow;
        test::MsgBoxAnswers answers;
        // The answer has to be ready before Run, because the message box comes up and is answered
        // inside that call.
        answers.answer(AnswerOk);
        frmMwStCalc::Run({std::nullopt, c.fromGrid}, nullptr);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().title, u"Calculation not possible."_s);
        EXPECT_EQ(answers.shown().first().prompt, c.prompt);
    }
}

TEST(VatCalculator, AResultClickedIsCopiedAsTheNumberAloneAndCloses)
{
    test::MsgBoxAnswers answers;
    // A known old text makes sure that the clipboard check at the end cannot pass on something
    // left there earlier.
    QApplication::clipboard()->setText(u"vorher"_s);
    QString shownResult;
    // This runs while Run has the dialog open. The total is kept outside the callback, as the
    // dialog can no longer be asked once Run has returned.
    answers.answerWith([&](QDialog &d) {
        auto &dialog = dynamic_cast<frmMwStCalc &>(d);
        shownResult = dialog.lblTotal->text();
        EXPECT_EQ(dialog.lblInf[2]->text(), u"= Net Amount:"_s);
        EXPECT_EQ(dialog.lblWas->text(), German.toCurrencyString(-19.0));
        dialog.CopyAmount(*dialog.lblTotal);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    frmMwStCalc::Run({119.0, true}, nullptr, German);
    EXPECT_EQ(shownResult, German.toCurrencyString(100.0));
    EXPECT_EQ(QApplication::clipboard()->text(), u"100,00"_s);
}

TEST(VatCalculator, TheRateBoxKeepsTwoDecimalsAndRefusesWhatIsNoRate)
{
    const struct
    {
        const char *name;
        QString typed;
        bool left;
        QString shownAfter;
    } cases[] = {
            {"more than two decimals", u"7.456"_s, true, u"7.46"_s},
            {"a whole rate", u"7.00"_s, true, u"7"_s},
            {"a trailing point", u"16."_s, true, u"16"_s},
            {"a letter first", u"x7"_s, false, u"x7"_s},
            {"no number behind the digits", u"7%%"_s, false, u"7%%"_s},
            {"nothing", u"0"_s, false, u"0"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeMainWindow mainWindow;
        test::MsgBoxAnswers answers;
        frmMwStCalc dialog(100, QLocale::c());
        dialog.optVar[1]->click();
        dialog.txtMwSt->setText(c.typed);
        // A rate that is no number becomes 0, which the box refuses with its message.
        const bool refusedWithMessage = !c.left && c.typed.front().isDigit();
        if (refusedWithMessage)
            answers.answer(AnswerOk);
        EXPECT_EQ(dialog.txtMwSt_Validate(), c.left);
        EXPECT_EQ(dialog.txtMwSt->text(), c.shownAfter);
        if (c.left) {
            const double rate = c.shownAfter.toDouble();
            // The second option adds the tax to a net amount of 100: a typed 7.456 is rounded to
            // 7.46 first and gives 107.46, so the total follows the rounded rate.
            EXPECT_EQ(dialog.lblTotal->text(),
                      QLocale::c().toCurrencyString(
                              Currency::fromDouble(100 * ((rate + 100) / 100)).toDouble()));
        } else {
            // 119 is 100 plus the 19 percent in force before the typing.
            EXPECT_EQ(dialog.lblTotal->text(), QLocale::c().toCurrencyString(119.0))
                    << "the lines keep the accepted rate's amounts";
        }
    }
}

TEST(VatCalculator, EscapeInTheRateBoxBringsBackTheStoredRate)
{
    frmMwStCalc dialog(100, QLocale::c());
    dialog.show();
    dialog.txtMwSt->setFocus();
    dialog.txtMwSt->setText(u"7"_s);
    // A dialog closes on an Escape that reaches it, so the box has to deal with the key itself.
    QTest::keyClick(dialog.txtMwSt, Qt::Key_Escape);
    EXPECT_EQ(dialog.txtMwSt->text(), u"19"_s);
    EXPECT_TRUE(dialog.isVisible()) << "Escape in the box does not close the dialog";
}
