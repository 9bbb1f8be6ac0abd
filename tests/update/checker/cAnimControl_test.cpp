/*
 * Drives a cAnimControl through its setters and reads the outcome back from AnimOpen, Width,
 * Height and the label that hwnd returns. A clip opens by itself as soon as both a source and an
 * owner are set, in either order, and a file that cannot be played just leaves the control closed.
 * The working clip comes from the resources beside the test program, the broken one from a
 * temporary folder.
 */
#include <update/checker/cAnimControl.h>

#include <support/TestEnvironment.h>

#include <QLabel>
#include <QMovie>
#include <QPointer>

#include <gtest/gtest.h>

using namespace qx;
using namespace qx::lookout;
using namespace Qt::Literals::StringLiterals;

namespace {

QString clip()
{
    return test::binDir() + u"/res/livupd"_s;
}

TEST(cAnimControl, TheClipOpensOnceSourceAndOwnerAreThere)
{
    QWidget owner;
    owner.resize(60, 60);
    cAnimControl anim;
    EXPECT_EQ(anim.Width(), 0);
    EXPECT_EQ(anim.Height(), 0);
    anim.setAutoPlay(true);
    anim.setFilename(clip());
    EXPECT_FALSE(anim.AnimOpen()); // no owner yet
    // A null owner counts as none, but the file name is kept: the clip opens below without being
    // named again.
    anim.setOwner(nullptr);
    EXPECT_FALSE(anim.AnimOpen());
    anim.setOwner(&owner);
    ASSERT_TRUE(anim.AnimOpen());
    EXPECT_EQ(anim.Width(), 48);
    EXPECT_EQ(anim.Height(), 48);
    ASSERT_TRUE(anim.hwnd());
    // Width and Height give the clip's own 48 by 48, while the label fills the owner's 60 by 60.
    EXPECT_EQ(anim.hwnd()->geometry(), owner.rect());
    EXPECT_EQ(anim.hwnd()->movie()->state(), QMovie::Running);
}

TEST(cAnimControl, AMissingOrBrokenClipOpensNothingWithoutAnError)
{
    QTemporaryDir dir;
    QFile broken(dir.path() + u"/broken"_s);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Only the signature is that of a GIF, so the file can be opened but holds no frame.
    broken.write("GIF89a and then nothing");
    broken.close();
    for (const QString &file : {dir.path() + u"/missing"_s, broken.fileName()}) {
        SCOPED_TRACE(file.toStdString());
        QWidget owner;
        cAnimControl anim;
        anim.setOwner(&owner);
        EXPECT_NO_THROW(anim.setFilename(file));
        EXPECT_FALSE(anim.AnimOpen());
    }
}

TEST(cAnimControl, EachSourceForgetsTheOther)
{
    QWidget owner;
    cAnimControl anim;
    anim.setOwner(&owner);
    anim.setFilename(clip());
    anim.setResourceId(3);
    EXPECT_TRUE(anim.Filename().isEmpty());
    EXPECT_FALSE(anim.AnimOpen());
    anim.setResourceFileName(u"lib.rcc"_s);
    anim.setFilename(clip());
    EXPECT_EQ(anim.ResourceId(), 0);
    EXPECT_TRUE(anim.ResourceFileName().isEmpty());
    EXPECT_TRUE(anim.AnimOpen());
}

TEST(cAnimControl, AStyleChangeRebuildsThePlayingClip)
{
    QWidget owner;
    cAnimControl anim;
    anim.setAutoPlay(true);
    anim.setOwner(&owner);
    anim.setFilename(clip());
    // QPointer turns null when its label is destroyed, which proves below that the style change
    // deleted the old label and did not just hide it.
    QPointer<QLabel> before = anim.hwnd();
    anim.setTransparent(true);
    EXPECT_TRUE(before.isNull());
    ASSERT_TRUE(anim.hwnd());
    EXPECT_TRUE(anim.AnimOpen());
    EXPECT_EQ(anim.hwnd()->movie()->state(), QMovie::Running);
    anim.StopPlay();
    EXPECT_EQ(anim.hwnd()->movie()->state(), QMovie::NotRunning);
}

} // namespace
