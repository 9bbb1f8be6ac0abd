// The memo window's look by the design style, and the folder list's saved layout, in the
// real program.
#include <core/Global.h>
#include <core/GlobalStyling.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>

#include <support/RunningProgram.h>

#include <QComboBox>
#include <QFile>
#include <QTabBar>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

// Each test starts a program of its own and looks at its memo window. The first creates a
// calculation memo under design style 7 and compares colours and tab texts; the second changes the
// grouping of a folder's list by keyboard and watches for the layout file on disk.
TEST(MemoWindowStyle, ScenicColoursTheCalculationGridTheRulersAndTheTabs)
{
    test::RunningProgram program({true, {{u"DesignStyle"_s, 7}}, {}, {}});
    program.newCalcMemo();
    // The grid of calculation memos takes its grey area from this.
    EXPECT_EQ(Global::SchemeGridColor, 0x00DFCFC5);

    frmMemo &memo = program.memoWindow();
    EXPECT_EQ(memo.TXRuler->colour(1), QColor(0xDA, 0xE3, 0xEE));
    EXPECT_EQ(memo.TXRulerV->colour(5), QColor(0xF6, 0xF6, 0xF6));
    EXPECT_EQ(memo.tabNav->tabToolTip(1), u"Memo Search Result List"_s);
    EXPECT_TRUE(memo.tabNav->isVisible());
    EXPECT_EQ(GlobalStyling::MemoTabPaint.colourValue(8), 0x00BFBAB6u);
}

TEST(MemoWindowStyle, AFirstStartWritesTheFolderListLayoutAtTheFirstGroupingChange)
{
    test::RunningProgram program;
    const QString file = Global::SettingPath + u"System/lyRpStdList"_s;
    // A file left by an earlier run would spoil the next check, which proves that showing a folder
    // does not write it yet.
    QFile::remove(file);
    program.newFolder();
    EXPECT_FALSE(QFile::exists(file));

    frmMemo &memo = program.memoWindow();
    auto *box = qobject_cast<QComboBox *>(
            memo.DockFormat->widgetOf(memo.DockFormat->bar(u"Auswahl"_s)->entry(u"cboGrpTyp"_s)));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    // Home goes to the first entry, so Down then changes the choice to the second, whichever entry
    // was current before.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(QFile::exists(file));
}
