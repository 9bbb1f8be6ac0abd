#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>

#include <controls/cMyTools.h>
#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalStart.h>
#include <core/GlobalTempFolder.h>
#include <core/ModSubClass.h>
#include <core/ProgramFolder.h>
#include <core/clsTaskMsgBox.h>
#include <platform/ipc/CopyDataSender.h>

#include <QTemporaryDir>

#include <support/ProgramRun.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(MainWindowStart, StartShowsTheMainWindowThatASecondStartFinds)
{
    test::TestEnvironment env;
    QTemporaryDir programFolder;
    Global::ResetState();
    Global::SetProgramFolder(programFolder.path());
    {
        test::ProgramSettings before;
        ASSERT_TRUE(before.settings().SetSetting({},
                                                 u"UpdRemember"_s,
                                                 u"0"_s,
                                                 /*IsNumberValue*/ true));
    }
    {
        MainWindowStart start;
        ASSERT_EQ(Global::Main({}), Global::StartEnd::MainWindowRunning);
        ASSERT_NE(start.window(), nullptr);
        EXPECT_TRUE(start.window()->isVisible());
        const platform::ipc::ListedWindow found = platform::ipc::FindWindowByCaptionPrefix(
                ModSubClass::InstanceCaptionPrefix());
        EXPECT_FALSE(found.channel.isEmpty());
        EXPECT_EQ(ModSubClass::ExtendedWindow(), start.window());
    }
    EXPECT_EQ(ModSubClass::ExtendedWindow(), nullptr);
    test::EndProgramRun();
}
