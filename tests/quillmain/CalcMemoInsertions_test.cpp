// The Insert menu's time stamp, date and time on a calculation memo in the running program:
// what the active cell holds afterwards, and Undo.
#include <memosession/MemoSession.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QDate>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerNo = 7 };

class CalcMemoInsertions : public testing::Test
{
protected:
    void SetUp() override
    {
        // The Insert commands work on the active cell, so (2, 3) is clicked again after typing.
        // Its old text is what Undo has to bring back.
        program.newCalcMemo();
        program.typeIntoCell(2, 3, u"alt"_s);
        program.clickCell(2, 3);
    }
    void TearDown() override
    {
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }
    void insert(const QString &key)
    {
        program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, key);
    }
    G::Sheet &sheet() { return program.grid().sheet(); }

    test::RunningProgram program;
};

} // namespace

TEST_F(CalcMemoInsertions, TheDateIsTodaysDateCellAndUndoBringsTheOldTextBack)
{
    insert(u"InsertDate"_s);
    EXPECT_EQ(sheet().format(2, 3).type, G::CellType::Date);
    // The value is month, day and year as eight digits without separators: 5 March 2024 would be
    // 03052024.
    EXPECT_EQ(sheet().valueText(2, 3), QDate::currentDate().toString(u"MMddyyyy"_s));
    EXPECT_TRUE(program.saveEnabled());
    program.clickMenuItem(program.mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    EXPECT_EQ(sheet().text(2, 3), u"alt"_s);
}

TEST_F(CalcMemoInsertions, TheTimeIsATimeCellAndTheStampNamesTheUser)
{
    insert(u"InsertTime"_s);
    EXPECT_EQ(sheet().format(2, 3).type, G::CellType::Time);
    // The clock runs on between the command and the check, so the length is compared and not the
    // time itself.
    EXPECT_EQ(sheet().valueText(2, 3).size(), 6);

    // The stamp goes over the time cell just made, so the Edit type below also shows that the Time
    // type does not stay behind.
    insert(u"TimeStamp"_s);
    const QString stamp = sheet().text(2, 3);
    EXPECT_EQ(sheet().format(2, 3).type, G::CellType::Edit);
    // Only the frame is compared: the dashes in front, and the user's full name in brackets with
    // the dashes at the end. What stands between them is left open.
    EXPECT_TRUE(stamp.startsWith(u"--- "_s)) << stamp.toStdString();
    EXPECT_TRUE(stamp.endsWith(u" ("_s + program.memoWindow().UserFullName + u") ---"_s))
            << stamp.toStdString();
}
