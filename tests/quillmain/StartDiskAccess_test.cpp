// What a start does to the disk before its window shows: the settings file is read once and
// not written, and at most one file is flushed (the single-instance lock). The memo database
// opens once the window is on the screen.
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/StartWatch.h>

using namespace qx;

TEST(StartDiskAccess, AStartReadsItsSettingsOnceAndFlushesAtMostOnceBeforeTheWindowShows)
{
    test::RunningProgram program;
    program.newTextMemo();
    ASSERT_TRUE(program.quit());
    // As after a start of its own: what this process read last is no help.
    ASSERT_TRUE(test::ReplaceSettingsFile());

    test::StartWatch watch(program.databasePath());
    program.restart();

    ASSERT_TRUE(watch.shown());
    EXPECT_EQ(watch.settingsReadsBeforeShow(), 1);
    EXPECT_EQ(watch.settingsWritesBeforeShow(), 0);
    EXPECT_LE(watch.flushesBeforeShow(), 1);
    EXPECT_FALSE(watch.databaseWrittenBeforeShow());
    // The database of the start argument opened all the same, right after.
    EXPECT_TRUE(program.hasMemoWindow());
}
