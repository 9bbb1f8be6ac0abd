// The grid's print commands around the print preview: the page-break marks are off while the
// pages are made and back afterwards, also when printing failed; without the export right
// nothing is printed.
#include "CalcMemoFixture.h"

#include <editors/calc/CalcPrinting.h>
#include <editors/calc/PageBreakLines.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

class CalcPrinting : public testing::Test
{
protected:
    void SetUp() override
    {
        G::Sheet &sheet = memo.sheet();
        sheet.setRowPageBreak(4, true);
        // The break and its mark are separate: the break belongs to the row, the mark is a line on
        // its top border.
        PageBreakLines::showRowLine(sheet, 4, true);
        platform::SetErrorReporter([this](const QString &context) { reported << context; });
    }
    // Both are global, and the reporter points to this fixture, so they are emptied after each
    // test.
    void TearDown() override
    {
        qx::CalcPrinting::PrintOrPreview = {};
        platform::SetErrorReporter({});
    }
    bool markShown() { return PageBreakLines::isShownMark(memo.sheet().border(0, 4, G::SideTop)); }
    // A hidden mark is still recognisable on the border, which tells hiding from removing.
    bool markHidden() { return PageBreakLines::isHiddenMark(memo.sheet().border(0, 4, G::SideTop)); }

    test::StandInCalcWindow memo;
    QStringList reported;
};

} // namespace

TEST_F(CalcPrinting, BothCommandsHideTheMarksAroundThePrintOrThePreview)
{
    const struct
    {
        const char *key;
        bool print;
    } cases[] = {{"Printing", true}, {"PrintPreview", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        int calls = 0;
        qx::CalcPrinting::PrintOrPreview =
                [&](G::SpreadGrid &grid, bool DoPrint, const std::function<void()> &) {
                    ++calls;
                    EXPECT_EQ(&grid, &memo.grid());
                    EXPECT_EQ(DoPrint, c.print);
                    EXPECT_TRUE(markHidden());
                    EXPECT_TRUE(grid.redraw()); // the memo paints behind the preview
                };
        memo.edit(QString::fromLatin1(c.key));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(markShown());
    }
}

TEST_F(CalcPrinting, AFailedPrintIsReportedAndTheMarksComeBack)
{
    qx::CalcPrinting::PrintOrPreview = [](G::SpreadGrid &, bool, const std::function<void()> &) {
        // Thrown while the marks are hidden: bringing them back must not depend on the call
        // returning normally.
        throw platform::ComError(482, u"The printer took no pages."_s, u"Printer"_s);
    };
    memo.edit(u"Printing"_s);
    EXPECT_EQ(reported, QStringList{u"frmMemo.EditGRD"_s});
    EXPECT_TRUE(markShown());
}

TEST_F(CalcPrinting, WithoutTheExportRightNothingIsPrinted)
{
    // Changed after the memo was loaded, so the commands have to read the right when they run.
    memo.memo.rExp = false;
    int calls = 0;
    qx::CalcPrinting::PrintOrPreview = [&](G::SpreadGrid &, bool, const std::function<void()> &) {
        ++calls;
    };
    memo.edit(u"Printing"_s);
    memo.edit(u"PrintPreview"_s);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(markShown());
}
