// The options dialog as a user reaches it in the running program: the Tools menu, the dialog
// over two open memo windows, and what OK leaves in the settings and in both windows.
#include <controls/TWXLineHover.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <features/options/frmEinstellungen.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(OptionsDialogRoad, OkFromTheToolsMenuChangesTheExportFolderAndTreeLinesOfBothWindows)
{
    test::RunningProgram program;
    frmMemo &first = program.memoWindow();
    test::TempMemoFile other;
    program.mainWindow().OeffneMemo(other.path());
    frmMemo &second = program.memoWindow();
    ASSERT_NE(&first, &second);
    QTemporaryDir exportFolder;
    const QString folder = exportFolder.path() + u"/"_s;

    bool shown = false;
    program.answers().answerWith([&](QDialog &d) {
        auto &dialog = dynamic_cast<frmEinstellungen &>(d);
        shown = true;
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.windowTitle(), u" Options"_s);
        dialog.hovPfad[2]->setCaption(folder);
        dialog.chkTree1Line->setChecked(false);
        QTest::mouseClick(dialog.cmdAktion[0], Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Options"_s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(program.answers().shown().size(), 1) << "the dialog alone, no notice or error";
    for (const frmMemo *memo : {&first, &second}) {
        EXPECT_EQ(memo->AktExpWizPfad, folder);
        EXPECT_EQ(memo->treMemo->MaxLines(), 8);
    }
    EXPECT_EQ(Global::ReadSetting(u"ExpPfad"_s, {}).toString(), folder);
    EXPECT_EQ(Global::ReadSetting(u"Tree1Line"_s, {}).toInt(), 0);
}

TEST(OptionsDialogRoad, EscapeClosesTheDialogWithoutWriting)
{
    test::RunningProgram program;
    bool shown = false;
    program.answers().answerWith([&](QDialog &dialog) {
        shown = true;
        auto &options = dynamic_cast<frmEinstellungen &>(dialog);
        options.chkSplash->setChecked(!options.chkSplash->isChecked());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Options"_s);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(Global::ReadSetting(u"SplashScrn"_s, {}).isValid());
}
