// Where the link preview stands: below and right of the mouse, above it near the bottom of the
// screen, shifted left near the right edge; and the notices it shows.
#include <features/archive/frmLinkToolTip.h>

#include <support/QtGtest.h>

#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(LinkPreviewPlace, ThePreviewStaysOnTheScreen)
{
    // Twips: a screen of 19200 x 12000 (1280 x 800 pixels).
    const struct
    {
        const char *name;
        QPoint kept;
        int virtualWidth;
        QPoint expected;
    } cases[] = {
            {"room enough", {1500, 2000}, 19200, {1500, 2000}},
            {"near the bottom opens above the mouse", {1500, 9000}, 19200, {1500, 9000 - 5100 - 450}},
            {"near the right edge of the primary screen", {15000, 2000}, 19200, {19200 - 9780, 2000}},
            {"on a second screen to the right", {25000, 2000}, 38400, {25000, 2000}},
            {"past the virtual screen's right edge", {33000, 2000}, 38400, {38400 - 9780, 2000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frmLinkToolTip::PlacedPosition(c.kept, c.virtualWidth, 12000, 19200), c.expected);
    }
}

TEST(LinkPreviewPlace, ANoticeShowsItsTextAndGoesWithAClick)
{
    frmLinkToolTip preview({}, {});
    // A link that names no element: the notice says access failed.
    preview.Init(u"L|M|1|kein|"_s);
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.lblInf->text(), u"Access error!"_s);
    EXPECT_EQ(preview.width(), 1530 / 15);
    EXPECT_EQ(preview.height(), 480 / 15);
    QTest::mouseClick(&preview, Qt::LeftButton);
    EXPECT_FALSE(preview.isVisible());
}
