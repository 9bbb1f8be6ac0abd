/*
 * Table-driven checks of how the main window's start position is rebuilt from stored settings and
 * how its left edge is placed across monitors. The first test feeds each row's stored values
 * through a fake reader into RestoreStartGeometry; the second calls PlaceLeftEdge directly with a
 * screen record and the mouse setting.
 */
#include <mainwindow/StartGeometry.h>

#include <QHash>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The map is captured by value, so the reader stays valid after the row's temporary is gone. An
// absent key yields the caller's default, which is how "first run" gets its numbers.
SettingReader storedValues(QHash<QString, int> values)
{
    return [values](const QString &key, const QVariant &defaultValue) {
        return values.contains(key) ? QVariant(values.value(key)) : defaultValue;
    };
}

// Width, height, monitor count and mouse position. The defaults follow from it: 19200 - 2400 =
// 16800 wide and 11520 - 2400 = 9120 high.
const ScreenTwips OneScreen{19200, 11520, 1, 0};

} // namespace

TEST(StartGeometry, StoredEdgesAreCorrectedOnlyWhereTheWindowWouldBeLost)
{
    const struct
    {
        const char *name;
        QHash<QString, int> stored;
        // The order is top, left, width, height, so StartL 300 with StartT -100 is expected as
        // {-100, 300, ...}.
        StartGeometry expected;
    } cases[] = {
            {"first run", {}, {1200, 1200, 16800, 9120}},
            {"left and top negative",
             {{u"StartL"_s, -200}, {u"StartT"_s, -100}},
             {0, 0, 16800, 9120}},
            {"only top negative stays",
             {{u"StartL"_s, 300}, {u"StartT"_s, -100}},
             {-100, 300, 16800, 9120}},
            {"only left negative", {{u"StartL"_s, -5}, {u"StartT"_s, 500}}, {500, 0, 16800, 9120}},
            {"top below the screen", {{u"StartT"_s, 20000}}, {9120, 1200, 16800, 9120}},
            {"top exactly at the limit", {{u"StartT"_s, 9120}}, {9120, 1200, 16800, 9120}},
            {"stored size kept",
             {{u"StartW"_s, 9000}, {u"StartH"_s, 7000}},
             {1200, 1200, 9000, 7000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const StartGeometry g = RestoreStartGeometry(storedValues(c.stored), OneScreen);
        EXPECT_EQ(g.top, c.expected.top);
        EXPECT_EQ(g.left, c.expected.left);
        EXPECT_EQ(g.width, c.expected.width);
        EXPECT_EQ(g.height, c.expected.height);
    }
}

TEST(StartGeometry, LeftEdgeFollowsTheMonitorsAndTheMouse)
{
    const struct
    {
        const char *name;
        int left;
        ScreenTwips screen;
        bool onMouse;
        // With two monitors the edge moves by one screen width towards the mouse: 1200 + 19200 =
        // 20400, or 25000 - 19200 = 5800. An edge or a mouse at exactly 19200 causes no move.
        int expected;
    } cases[] = {
            {"one monitor, off the right part", 18000, OneScreen, false, 1200},
            {"one monitor, at the limit", 16800, OneScreen, false, 16800},
            {"one monitor ignores the mouse setting", 18000, OneScreen, true, 1200},
            {"two monitors, mouse on the second", 1200, {19200, 11520, 2, 25000}, true, 20400},
            {"two monitors, mouse on the first", 25000, {19200, 11520, 2, 5000}, true, 5800},
            {"two monitors, left exactly the width", 19200, {19200, 11520, 2, 25000}, true, 19200},
            {"two monitors without the setting", 25000, {19200, 11520, 2, 5000}, false, 25000},
            {"two monitors, mouse on the edge", 1200, {19200, 11520, 2, 19200}, true, 1200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceLeftEdge(c.left, c.screen, c.onMouse), c.expected);
    }
}
