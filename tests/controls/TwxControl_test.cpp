/*
 * Covers helpers that controls share: turning packed colour values into real colours, shortening
 * paths to a pixel width, and the hand cursor. Palette and font are built here instead of taken
 * from the desktop, so that the expected values do not follow the user's theme.
 */
#include <controls/OleColor.h>
#include <controls/PathCompaction.h>
#include <controls/TwxControl.h>

#include <QFontMetrics>
#include <QPalette>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Gives each role the colour tests ask for a different value, so that an index mapped to the wrong
// one of these roles shows up. Roles not set here keep the application's defaults.
QPalette fixedSystemPalette()
{
    QPalette p;
    p.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::Dark, QColor(0xA0, 0xA0, 0xA0));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    return p;
}

// The size is set in pixels because a size in points would change the text widths with the
// screen's resolution.
QFont pinnedFont()
{
    QFont f(u"DejaVu Sans"_s);
    f.setPixelSize(12);
    return f;
}

} // namespace

TEST(OleColorTest, ResolvesPlainAndSystemColours)
{
    const QPalette palette = fixedSystemPalette();
    const struct
    {
        const char *name;
        quint32 ole;
        QColor expected;
    } cases[] = {
            {"red in the low byte", 0x000000FF, QColor(255, 0, 0)},
            {"blue in the third byte", 0x00FF0000, QColor(0, 0, 255)},
            {"purple", 0x00800080, QColor(128, 0, 128)},
            {"button face", OleColor::ButtonFace, QColor(0xF0, 0xF0, 0xF0)},
            {"button shadow", OleColor::ButtonShadow, QColor(0xA0, 0xA0, 0xA0)},
            {"window", 0x80000005, Qt::white},
            {"info background", 0x80000018, QColor(0xFF, 0xFF, 0xE1)},
            {"index the system lacks", 0x800000FF, Qt::black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OleColor::TranslateColor(c.ole, palette), c.expected);
    }
    EXPECT_EQ(OleColor::fromColor(QColor(1, 2, 3)), 0x00030201u);
}

TEST(PathCompactionTest, KeepsTheLastPartBehindAnEllipsis)
{
    const QFontMetrics fm(pinnedFont());
    const QString longPath = u"C:\\"_s + QString(280, u'd') + u"\\Memo file.qxr"_s;
    const QString huge = u"/"_s + QString(4990, u'x') + u"/end.txt"_s;
    // A text that fits is both start and end of the result, so it comes back unchanged. A longer
    // path keeps its beginning and its whole last part around three dots. Where there is no
    // separator, or the last part alone is too wide, the cut is at the end; in the latter case the
    // drive is dropped as well, so the result starts with z.
    const struct
    {
        const char *name;
        QString text;
        int width;
        QString startsWith, endsWith;
    } cases[] = {
            {"a fitting text stays", u"C:\\short.qxr"_s, 400, u"C:\\short.qxr"_s, u"C:\\short.qxr"_s},
            {"300 characters of path", longPath, 300, u"C:\\"_s, u"...\\Memo file.qxr"_s},
            {"5000 characters, forward slashes", huge, 200, u"/"_s, u".../end.txt"_s},
            {"no separator", QString(400, u'a'), 100, u"a"_s, u"..."_s},
            {"last part too wide", u"C:\\"_s + QString(300, u'z'), 80, u"z"_s, u"..."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = CompactPath(c.text, fm, c.width);
        EXPECT_TRUE(shown.startsWith(c.startsWith)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.endsWith)) << shown.toStdString();
        EXPECT_LE(fm.horizontalAdvance(shown), c.width);
    }
    // One pixel has no room even for the dots, so the result is empty.
    EXPECT_EQ(CompactPath(u"C:\\abc"_s, fm, 1), QString());
}

TEST(TwxControlTest, HandCursorPointsWithTheFingerTip)
{
    const QCursor hand = TwxControl::HandCursor();
    EXPECT_EQ(hand.hotSpot(), QPoint(12, 2));
    EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
}
