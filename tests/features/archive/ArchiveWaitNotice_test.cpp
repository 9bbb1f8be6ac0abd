/*
 * Checks the archive's wait notice without a real zip run: its look once shown, the progress it
 * reports back, and the size from which a document gets one.
 */
#include <features/archive/ArchiveWaitNotice.h>

#include <controls/TWXFrame.h>
#include <controls/TWXProgress.h>

#include <gtest/gtest.h>

#include <QList>

using namespace Qt::StringLiterals;

namespace qx {
namespace {

TEST(ArchiveWaitNotice, TheBarFollowsTheProgressThatTheZipLayerReports)
{
    ArchiveWaitNotice notice;
    notice.show();
    EXPECT_FALSE(notice.isEnabled());
    EXPECT_TRUE(notice.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(notice.fraInf->Caption(), u"Archiving in progess..."_s);
    EXPECT_EQ(notice.prg->MaxValue(), 100);
    // A fake zip run: the percentages arrive from inside the blocking write.
    for (int percent : QList<int>{0, 12, 50, 99, 100}) {
        notice.setProgress(percent);
        EXPECT_EQ(notice.progress(), percent);
    }
}

TEST(ArchiveWaitNotice, OnlyDocumentsAboveTheThresholdGetTheNotice)
{
    // The limit itself is still without a notice: 1,024,000 gives false, and one more gives true.
    EXPECT_FALSE(ArchiveWaitNotice::IsNeededFor(1'024'000));
    EXPECT_TRUE(ArchiveWaitNotice::IsNeededFor(1'024'001));
}

} // namespace
} // namespace qx
