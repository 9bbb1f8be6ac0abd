// The memo window's colour set, its tab looks and the text rulers' colours and unit.
#include <core/Global.h>
#include <core/GlobalStyling.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>

#include <support/QtGtest.h>

#include <QTabBar>

using namespace Qt::Literals::StringLiterals;
namespace G = qx::GlobalStyling;

namespace {

// Works on process-wide state: the G values, a few globals and the measurement variables of the
// environment. ResetState runs before each test so that it starts from known values, and again
// afterwards so that its colours don't reach the tests that follow.
class MemoWindowLook : public testing::Test
{
protected:
    void SetUp() override { G::ResetState(); }
    void TearDown() override
    {
        G::ResetState();
        G::SystemThemeNumber = {};
        qx::Global::ThemesActive = false;
        qx::Global::SchemeGridColor = 0;
        qunsetenv("LC_ALL");
        // qgetenv returns a null array for a variable that was not set, so null removes it again,
        // while a set but empty value is written back as empty.
        if (m_lcMeasurement.isNull())
            qunsetenv("LC_MEASUREMENT");
        else
            qputenv("LC_MEASUREMENT", m_lcMeasurement);
        qputenv("LANG", m_lang);
    }

    // Runs StyleMemoWindow with empty parts, so the effect has to be read from the global values.
    // The lambda copies theme because the callback stays in SystemThemeNumber after this function
    // has returned.
    static void styleAs(int style, int theme)
    {
        G::DesignStyle = quint8(style);
        G::SystemThemeNumber = [theme] {
            return theme;
        };
        G::StyleMemoWindow({});
    }

    // Read while the fixture is constructed, before SetUp and the test body, so TearDown has the
    // values from before the test changed them.
    QByteArray m_lcMeasurement = qgetenv("LC_MEASUREMENT");
    QByteArray m_lang = qgetenv("LANG");
};

} // namespace

TEST_F(MemoWindowLook, EachStyleAndThemeRowSetsItsColourSet)
{
    // Colours hold red in the lowest byte. Each row gives memoTab and memoTab2 first, then the
    // grid colour, the two text colours and the ruler colours 1, 0 and 5.
    const struct
    {
        const char *name;
        int style;
        int theme;
        G::MemoWindowColours set;
    } cases[] = {
            {"standard",
             0,
             0,
             {0x00A9A9A9, 0x00F6F6F6, 0x00D9D9D9, 0x00C5C5C5, 0x00B5B5B5, 0x00E2E2E2, 0, 0x00FFFFFF}},
            {"office 2003 without theme",
             2,
             0,
             {0x00A9A9A9, 0x00CBCBCB, 0x00D9D9D9, 0x00B8B8B8, 0x00B5B5B5, 0x00E2E2E2, 0, 0x00FFFFFF}},
            {"office 2003 unknown theme",
             2,
             6,
             {0x00A9A9A9, 0x00CBCBCB, 0x00D9D9D9, 0x00B8B8B8, 0x00B5B5B5, 0x00E2E2E2, 0, 0x00FFFFFF}},
            {"office 2003 theme 2",
             2,
             2,
             {0x007BA097,
              0x0092C7B8,
              0x007BA097,
              0x00638079,
              0x00607D76,
              0x00BFE7E2,
              0x001B332A,
              0x00FFFEFF}},
            {"office 2003 theme 3",
             2,
             3,
             {0x007BA097,
              0x00D2BFC0,
              0x00B39A9B,
              0x00B38D8E,
              0x00A17D7E,
              0x00EADFDF,
              0x00663F41,
              0x00FFFEFF}},
            {"office 2003 theme 5",
             2,
             5,
             {0x00B58965,
              0x00F0CDB2,
              0x00D7AF90,
              0x00CEA27F,
              0x00C49A78,
              0x00FCE7D8,
              0x007B563C,
              0x00FFFEFF}},
            {"ocean fresh",
             3,
             0,
             {0x00B58965,
              0x00FFD8BB,
              0x00C9A281,
              0x00B59374,
              0x009C836B,
              0x00DCB595,
              0x007B563C,
              0x00FFFEFF}},
            {"dark blue",
             6,
             0,
             {0x00ADA29B,
              0x00E8DDD4,
              0x007A685C,
              0x006A615A,
              0x00544A42,
              0x00CEBDB2,
              0x003E291B,
              0x00FDF8F4}},
            {"scenic",
             7,
             0,
             {0x00BFBAB6,
              0x00F3E8E0,
              0x00DFCFC5,
              0x00BEBAB6,
              0x00A9A6A2,
              0x00EEE3DA,
              0x005E5B58,
              0x00F6F6F6}},
    };
    // No reset happens between rows, so a value that a style failed to set would still be that of
    // the row before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        styleAs(c.style, c.theme);
        // Built in the field order of the table rows, so one comparison covers all eight globals;
        // a global put elsewhere in this list would be compared with another one's colour.
        const G::MemoWindowColours now{G::MemoTabColor,
                                       G::MemoTabColor2,
                                       quint32(qx::Global::SchemeGridColor),
                                       G::TextColor1,
                                       G::TextColor2,
                                       G::RulerColor1,
                                       G::RulerColor0,
                                       G::RulerColor5};
        EXPECT_EQ(now, c.set);
        EXPECT_EQ(G::MemoTabPaint.colour(7), G::MemoTabPaint.colour(8));
        EXPECT_EQ(G::MemoTabPaint.colourValue(8), c.set.memoTab);
        EXPECT_EQ(G::MemoTabPaint.colourValue(4), c.set.memoTab2);
    }
}

TEST_F(MemoWindowLook, AStyleAboveSevenLeavesTheSetAsItWas)
{
    // Style 7 runs first to leave known colours behind. Style 8 has no row in the table above, and
    // the grid colour and MemoTabColor2 must still be the scenic ones after it.
    styleAs(7, 0);
    styleAs(8, 0);
    EXPECT_EQ(qx::Global::SchemeGridColor, 0x00DFCFC5);
    EXPECT_EQ(G::MemoTabColor2, 0x00F3E8E0u);
}

TEST_F(MemoWindowLook, BlueThemesSetNoNavigationColours)
{
    for (const int theme : {1, 4, 5}) {
        SCOPED_TRACE(theme);
        // Emptied for each theme, since a colour left by an earlier call would make the has_value
        // checks below fail.
        G::NavigationTabPaint = {};
        styleAs(2, theme);
        EXPECT_EQ(G::NavigationTabPaint.look, 128);
        EXPECT_FALSE(G::NavigationTabPaint.colour(3).has_value());
        EXPECT_FALSE(G::NavigationTabPaint.colour(1).has_value());
        EXPECT_FALSE(G::NavigationTabPaint.colour(9).has_value());
    }
    G::NavigationTabPaint = {};
    styleAs(7, 0);
    EXPECT_EQ(G::NavigationTabPaint.colourValue(1), 0x00DFCFC5u);
    EXPECT_EQ(G::NavigationTabPaint.colourValue(2), 0x00DFCFC5u);
    EXPECT_EQ(G::NavigationTabPaint.colourValue(6), 0x00DFCFC5u);
    EXPECT_EQ(G::NavigationTabPaint.colourValue(5), 0x00FFFFFFu);
}

TEST_F(MemoWindowLook, StandardStylesColourThePressedToolsOnlyWithVisualStyles)
{
    for (const bool themes : {false, true}) {
        SCOPED_TRACE(themes);
        qx::Global::ThemesActive = themes;
        // New bars in each round, so a colour set in one can't be mistaken for one set in the
        // other. An entry without a value means that StyleMemoWindow gave the bar no colour there.
        qx::platform::CommandBars format, dock, such;
        G::DesignStyle = 0;
        G::MemoWindowParts parts;
        parts.dockFormat = &format;
        parts.dock = &dock;
        parts.dockSuch = &such;
        G::StyleMemoWindow(parts);
        for (auto *bars : {&format, &dock, &such}) {
            EXPECT_EQ(bars->appearance().ToolD(2),
                      themes ? std::optional<quint32>(0x007D4936) : std::nullopt);
            EXPECT_EQ(bars->appearance().ToolD(1),
                      themes ? std::optional<quint32>(0x00F1F1F1) : std::nullopt);
        }
    }
}

TEST_F(MemoWindowLook, OfficeWithoutThemeTakesTheThemeColoursByTheGreyRule)
{
    qx::Global::ThemesActive = true;
    // 0x00CACACA is the grey that switches the rule: with it entry 1 takes theme colour 36, with
    // another value such as 0x00112233 it takes colour 31 itself. Entry 2 is colour 32 both times.
    for (const quint32 colour31 : {0x00CACACAu, 0x00112233u}) {
        SCOPED_TRACE(colour31);
        qx::platform::CommandBars format;
        G::DesignStyle = 2;
        G::SystemThemeNumber = [] {
            return 0;
        };
        G::MemoWindowParts parts;
        parts.dockFormat = &format;
        parts.themeColor = [colour31](int n) {
            return n == 31 ? colour31 : n == 32 ? 0x00000032u : 0x00000036u;
        };
        G::StyleMemoWindow(parts);
        EXPECT_EQ(format.appearance().ToolD(2), 0x00000032u);
        EXPECT_EQ(format.appearance().ToolD(1), colour31 == 0x00CACACA ? 0x00000036u : colour31);
    }
}

TEST_F(MemoWindowLook, TheNavigationTabsGetTheirPicturesAndTexts)
{
    QTabBar tabs;
    // The tabs must exist beforehand, because QTabBar ignores an icon or tool tip for an index it
    // doesn't have.
    for (int i = 0; i < 5; ++i)
        tabs.addTab(QString());
    QStringList asked;
    G::MemoWindowParts parts;
    parts.tabNav = &tabs;
    parts.picture = [&](const QString &key) {
        asked << key;
        return QIcon();
    };
    G::DesignStyle = 3;
    G::StyleMemoWindow(parts);
    EXPECT_EQ(asked, (QStringList{u"tBaum"_s, u"tSuch"_s, u"tTag"_s, u"tFav"_s, u"tVorl"_s}));
    EXPECT_EQ(tabs.tabToolTip(0), u"Tree: Memos and Folders"_s);
    EXPECT_EQ(tabs.tabToolTip(4), u"Templates"_s);
}

TEST_F(MemoWindowLook, RulersUseInchesOnlyForTheUsMeasurementSystem)
{
    const struct
    {
        const char *name;
        const char *lcMeasurement;
        bool inches;
    } cases[] = {
            {"US system", "en_US.UTF-8", true},
            {"metric system", "de_DE.UTF-8", false},
            {"British English", "en_GB.UTF-8", false},
            {"nothing set", nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // LC_ALL overrides LC_MEASUREMENT, and LANG stands in when that is missing, so both are
        // removed to let the row alone decide.
        qunsetenv("LC_ALL");
        qunsetenv("LANG");
        if (c.lcMeasurement)
            qputenv("LC_MEASUREMENT", c.lcMeasurement);
        else
            qunsetenv("LC_MEASUREMENT");
        EXPECT_EQ(G::MeasurementSystemValue(), c.inches ? u"1"_s : u"0"_s);
        qx::platform::TextControl editor;
        qx::platform::TextRuler ruler(Qt::Horizontal), rulerV(Qt::Vertical);
        // Must come before StyleTextRulers, which uses the colours this call stores: the scenic
        // grid colour and TextColor1 appear as view colours 0 and 1.
        styleAs(7, 0);
        G::StyleTextRulers(&editor, &ruler, &rulerV);
        EXPECT_EQ(ruler.inches(), c.inches);
        EXPECT_EQ(rulerV.inches(), c.inches);
        EXPECT_EQ(editor.viewColor(0), 0x00DFCFC5);
        EXPECT_EQ(editor.viewColor(1), 0x00BEBAB6);
        // The scenic RulerColor1 is 0x00EEE3DA; read from the lowest byte upwards that is red
        // 0xDA, green 0xE3 and blue 0xEE. RulerColor0, 0x005E5B58, turns into 0x58, 0x5B, 0x5E in
        // the same way.
        EXPECT_EQ(ruler.colour(1), QColor(0xDA, 0xE3, 0xEE));
        EXPECT_EQ(rulerV.colour(2), QColor(0xDA, 0xE3, 0xEE));
        EXPECT_EQ(ruler.colour(0), QColor(0x58, 0x5B, 0x5E));
        EXPECT_EQ(ruler.colour(5), QColor(0xF6, 0xF6, 0xF6));
    }
}
