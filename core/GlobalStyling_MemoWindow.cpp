// The memo window's look: its tab controls, splitter buttons, format bar and the colour set
// that its editors and the text print preview take.
#include "Global.h"
#include "GlobalStyling.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/icons/SymbolicPicture.h>
#include <platform/runtime/ReadableColours.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>

#include <QAbstractButton>
#include <QColor>
#include <QPalette>
#include <QTabBar>

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace qx::GlobalStyling {

namespace {

// The lowest byte is red and the third is blue, the reverse of QRgb. 0x007B563C becomes red 0x3C,
// green 0x56, blue 0x7B. The top byte is dropped.
QColor fromOle(quint32 ole)
{
    return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF);
}

// The theme numbers that share one set of blue colours in this file. Both the navigation row and
// the memo window colours test it, so a number added here changes both.
bool themeBlue(int theme)
{
    return theme == 1 || theme == 4 || theme == 5;
}

// Navigation colour entries 3, 1, 2, 9 of a style row; nothing where the row sets none.
struct NavigationRow
{
    // In each field, unset means "leave the shared value alone", which differs from 0, the colour
    // black.
    std::optional<int> look;
    std::optional<quint32> entry3;
    std::optional<quint32> entry1;
    std::optional<quint32> entry2; // unset with entry1 set: read back from entry 1
    std::optional<quint32> entry9;
};

// Picks the navigation tab values for a style; the theme counts only for style 2. The braces fill
// the fields in the order look, entry 3, entry 1, entry 2, entry 9, so entry 3 comes before entry
// 1.
NavigationRow navigationRow(int style, int theme)
{
    // Counts from 1 like the S fields: scheme(3) reads index 2, for Safari 0x0072A1A1. It reads
    // whatever the last bar styling left, so a bar of style 3 to 5 has to be coloured first.
    const auto scheme = [](int n) {
        return Scheme[n - 1];
    };
    switch (style) {
    case 0:
    case 1:
        return {4, {}, {}, {}, {}};
    case 2:
        if (themeBlue(theme))
            return {128, {}, {}, {}, {}};
        if (theme == 2)
            return {{}, 0x007BA097, 0x0092C7B8, 0x0092C7B8, 0x0075DBFF};
        if (theme == 3)
            return {{}, 0x007BA097, 0x00D2BFC0, 0x00D2BFC0, 0x0075DBFF};
        return {{}, 0x00A9A9A9, 0x00DCDCDC, 0x00CBCBCB, 0x0075DBFF};
    case 3:
        return {32, 0x00CF9365, scheme(3), scheme(4), scheme(5)};
    case 4:
    case 5:
        // Styles 4 and 5 take the shared frame colour for entry 3, where style 3 has a fixed one.
        return {32, FrameColor, scheme(3), scheme(4), scheme(5)};
    case 6:
        // Entry 2 is left unset, so StyleMemoWindow gives it the value of entry 1, 0x00553929.
        return {{}, FrameColor, 0x00553929, {}, 0x00756E63};
    case 7:
        return {{}, 0x00BFBAB6, 0x00DFCFC5, {}, 0x00F0E3DA};
    default:
        return {};
    }
}

// Mind the argument order: entry 2 comes before entry 1. A null bar is skipped, so callers can
// pass their parts unchecked.
void setToolSetD(platform::CommandBars *bars, quint32 entry2, quint32 entry1)
{
    if (!bars)
        return;
    bars->appearance().ToolD(2) = entry2;
    bars->appearance().ToolD(1) = entry1;
    bars->appearanceChanged();
}

// Puts one colour set into the shared values. StyleMemoWindow reads the memo tab colours from
// there, StyleTextRulers the grid, text and ruler colours, so this has to run before either reads
// them.
void applyColourSet(const MemoWindowColours &set)
{
    MemoTabColor = set.memoTab;
    MemoTabColor2 = set.memoTab2;
    Global::SchemeGridColor = int(set.schemeGrid);
    TextColor1 = set.text1;
    TextColor2 = set.text2;
    RulerColor1 = set.ruler1;
    RulerColor0 = set.ruler0;
    RulerColor5 = set.ruler5;
}

// Background and selected are entry numbers counted from 1, as in colour(n): 8 reads index 7. The
// first goes to the Window role and the second to the Button role.
void paintTabs(QTabBar *tabs, const TabPaintSettings &paint, int background, int selected)
{
    if (!tabs)
        return;
    QPalette colours = tabs->palette();
    // An unset entry leaves the role as the tab bar had it, perhaps from an earlier style.
    if (paint.colours[background - 1])
        colours.setColor(QPalette::Window, fromOle(*paint.colours[background - 1]));
    if (paint.colours[selected - 1])
        colours.setColor(QPalette::Button, fromOle(*paint.colours[selected - 1]));
    // The tabs' texts and symbolic pictures read on the style's colours.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText})
        colours.setColor(role,
                         platform::ReadableOn(colours.color(role),
                                              {colours.color(QPalette::Window),
                                               colours.color(QPalette::Button)}));
    tabs->setPalette(colours);
}

} // namespace

// The theme number matters only for style 2. A style outside 0 to 7 gives no set, and
// StyleMemoWindow then keeps the colours already in the shared values.
std::optional<MemoWindowColours> MemoWindowColoursFor(int style, int themeNumber)
{
    switch (style) {
    case 0:
    case 1:
        return MemoWindowColours{0x00A9A9A9,
                                 0x00F6F6F6,
                                 0x00D9D9D9,
                                 0x00C5C5C5,
                                 0x00B5B5B5,
                                 0x00E2E2E2,
                                 0,
                                 0x00FFFFFF};
    case 2:
        if (themeNumber == 2)
            return MemoWindowColours{0x007BA097,
                                     0x0092C7B8,
                                     0x007BA097,
                                     0x00638079,
                                     0x00607D76,
                                     0x00BFE7E2,
                                     0x001B332A,
                                     0x00FFFEFF};
        if (themeNumber == 3)
            return MemoWindowColours{0x007BA097,
                                     0x00D2BFC0,
                                     0x00B39A9B,
                                     0x00B38D8E,
                                     0x00A17D7E,
                                     0x00EADFDF,
                                     0x00663F41,
                                     0x00FFFEFF};
        if (themeBlue(themeNumber))
            return MemoWindowColours{0x00B58965,
                                     0x00F0CDB2,
                                     0x00D7AF90,
                                     0x00CEA27F,
                                     0x00C49A78,
                                     0x00FCE7D8,
                                     0x007B563C,
                                     0x00FFFEFF};
        // Reached by theme 0 and any number outside 1 to 5, so also when no theme number can be
        // asked for.
        return MemoWindowColours{0x00A9A9A9,
                                 0x00CBCBCB,
                                 0x00D9D9D9,
                                 0x00B8B8B8,
                                 0x00B5B5B5,
                                 0x00E2E2E2,
                                 0,
                                 0x00FFFFFF};
    case 3:
        return MemoWindowColours{0x00B58965,
                                 0x00FFD8BB,
                                 0x00C9A281,
                                 0x00B59374,
                                 0x009C836B,
                                 0x00DCB595,
                                 0x007B563C,
                                 0x00FFFEFF};
    case 4:
        return MemoWindowColours{0x00648686,
                                 0x009EBEBE,
                                 0x00A9C6C6,
                                 0x0093ABAB,
                                 0x00839F9F,
                                 0x0086ADAD,
                                 0x00345252,
                                 0x00F4F7F7};
    case 5:
        return MemoWindowColours{0x00ADA29B,
                                 0x00DFD1D2,
                                 0x00D9C1BC,
                                 0x00C2ADA9,
                                 0x00B4A19D,
                                 0x00C4ABAC,
                                 0x003E291B,
                                 0x00F7F4F5};
    case 6:
        return MemoWindowColours{0x00ADA29B,
                                 0x00E8DDD4,
                                 0x007A685C,
                                 0x006A615A,
                                 0x00544A42,
                                 0x00CEBDB2,
                                 0x003E291B,
                                 0x00FDF8F4};
    case 7:
        return MemoWindowColours{0x00BFBAB6,
                                 0x00F3E8E0,
                                 0x00DFCFC5,
                                 0x00BEBAB6,
                                 0x00A9A6A2,
                                 0x00EEE3DA,
                                 0x005E5B58,
                                 0x00F6F6F6};
    default:
        return std::nullopt;
    }
}

// Works from the shared DesignStyle, not from an argument, and expects FrameColor and Scheme to
// fit it. The order is: pick the row, adjust bars and buttons for the style, store the memo
// colours, then paint both tab controls from the stored values. Parts that are null are skipped.
void StyleMemoWindow(const MemoWindowParts &parts)
{
    const int style = DesignStyle;
    // Hidden while its icons and colours change; shown again at the end of the navigation block.
    if (parts.tabNav)
        parts.tabNav->hide();
    // A reference to the shared settings, so entries that the row leaves unset keep the values of
    // the previous style.
    TabPaintSettings &nav = NavigationTabPaint;
    nav.layout = {4, 10, 4};
    nav.sizeDelta = -6;

    // The theme is asked for only in style 2 and only if the function is set; otherwise it is 0.
    const int theme = style == 2 && SystemThemeNumber ? SystemThemeNumber() : 0;
    NavigationRow row = navigationRow(style, theme);
    if (style == 0 || style == 1) {
        if (Global::ThemesActive) {
            for (platform::CommandBars *bars : {parts.dockFormat, parts.dock, parts.dockSuch})
                setToolSetD(bars, 0x007D4936, 0x00F1F1F1);
        }
        // The comparison below gives picture 0 to butSplitV and picture 1 to butSplitVR.
        for (QAbstractButton *button : {parts.butSplitV, parts.butSplitVR}) {
            if (!button)
                continue;
            button->setProperty("Appearance", 4);
            if (parts.splitPicture)
                button->setIcon(parts.splitPicture(button == parts.butSplitV ? 0 : 1));
        }
    } else if (style == 2 && themeBlue(theme)) {
        // These replace the greys that applyOwnLook gives a bar of style 2. Colouring the same bar
        // again afterwards would bring the greys back.
        if (parts.dock) {
            parts.dock->appearance().DocumentA(1) = 0x00D5A37D;
            parts.dock->appearance().DocumentA(6) = 0x00E2BFA4;
            parts.dock->appearance().DocumentA(2) = 0x00494A49;
            parts.dock->appearanceChanged();
        }
        row.entry3.reset();
    } else if (style == 2 && theme != 2 && theme != 3 && Global::ThemesActive && parts.themeColor) {
        // This branch is left for theme 0 and numbers above 5 or below 0. Theme colour 31 is used
        // unless it is exactly 0x00CACACA; then colour 36 takes its place.
        const quint32 colour31 = parts.themeColor(31);
        const quint32 entry1 = colour31 == 0x00CACACA ? parts.themeColor(36) : colour31;
        for (platform::CommandBars *bars : {parts.dockFormat, parts.dock, parts.dockSuch})
            setToolSetD(bars, parts.themeColor(32), entry1);
    }
    // Must come before the memo tabs are painted below, since they read MemoTabColor and
    // MemoTabColor2.
    if (const auto set = MemoWindowColoursFor(style, theme))
        applyColourSet(*set);
    if (row.look)
        nav.look = row.look;
    if (row.entry3)
        nav.colour(3) = row.entry3;
    if (row.entry1) {
        nav.colour(1) = row.entry1;
        // In style 7 the row sets no entry 2, so both become 0x00DFCFC5. In style 2 with theme 0
        // they differ: 0x00DCDCDC and 0x00CBCBCB.
        nav.colour(2) = row.entry2 ? row.entry2 : nav.colour(1);
    }
    if (row.entry9)
        nav.colour(9) = row.entry9;
    // Follows entry 1 even when this row did not set it, and becomes 0 if entry 1 has never been
    // set.
    nav.colour(6) = nav.colour(1).value_or(0);
    nav.colour(5) = 0x00FFFFFF;
    nav.option = 1;

    if (parts.tabNav) {
        static const struct
        {
            const char16_t *key;
            const char16_t *text;
        } tabs[] = {
                {u"tBaum", u"Tree: Memos and Folders"},
                {u"tSuch", u"Memo Search Result List"},
                {u"tTag", u"Tags"},
                {u"tFav", u"Favorites"},
                {u"tVorl", u"Templates"},
        };
        // Icons and tips go by position, so the tabs must stand in the order of the table. A bar
        // with three tabs gets the first three rows; tabs after the fifth get none.
        for (int i = 0; i < 5 && i < parts.tabNav->count(); ++i) {
            if (parts.picture)
                parts.tabNav->setTabIcon(i, parts.picture(QString::fromUtf16(tabs[i].key)));
            parts.tabNav->setTabToolTip(i, QString::fromUtf16(tabs[i].text));
        }
        paintTabs(parts.tabNav, nav, 1, 2);
        // The symbolic pictures take a colour that reads on the style's tabs.
        const QPalette &colours = parts.tabNav->palette();
        // Read after paintTabs, because that call has just put the style's colours into the
        // palette.
        const QColor ink = platform::ReadableOn(colours.color(QPalette::WindowText),
                                                {colours.color(QPalette::Window),
                                                 colours.color(QPalette::Button)});
        // Runs over all tabs, not only the five above, and after their icons are set, because it
        // recolours the icon each tab holds at this point.
        for (int i = 0; i < parts.tabNav->count(); ++i)
            parts.tabNav->setTabIcon(i,
                                     platform::Icons::InTextColour(parts.tabNav->tabIcon(i),
                                                                   ink,
                                                                   parts.tabNav->iconSize()));
        parts.tabNav->show();
    }

    // These shared settings are filled even when there is no memo tab bar; paintTabs then simply
    // returns.
    TabPaintSettings &memoTabs = MemoTabPaint;
    memoTabs.colour(8) = MemoTabColor;
    memoTabs.colour(7) = MemoTabColor;
    memoTabs.colour(4) = MemoTabColor2;
    // Entry 8 becomes the background and entry 4 the selected colour. Entry 7 is stored but not
    // used in this painting.
    paintTabs(parts.tabMemos, memoTabs, 8, 4);
}

// Returns "1" for US inches and "0" for anything else, as text. It reads the environment on each
// call.
QString MeasurementSystemValue()
{
    // The locale the measurement category names, as the C library chooses it.
    QString name;
    // The first variable that is not empty wins: with LC_ALL set to de_DE, an en_US in LANG is not
    // looked at.
    for (const char *variable : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            break;
    }
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        return u"0"_s;
    // Cuts off the character set and the modifier: "en_US.UTF-8" becomes "en_US", and "de_DE@euro"
    // becomes "de_DE".
    const QLocale system(name.section(u'.', 0, 0).section(u'@', 0, 0));
    // Only the US system gives "1". The British one is a separate value in Qt, so en_GB gives "0".
    return system.measurementSystem() == QLocale::ImperialUSSystem ? u"1"_s : u"0"_s;
}

// Passes the shared colours on to an editor and its two rulers, any of which may be null.
// StyleMemoWindow has to run first, as it is what stores the colours of the current style.
void StyleTextRulers(platform::TextControl *editor,
                     platform::TextRuler *ruler,
                     platform::TextRuler *rulerV)
{
    if (editor) {
        editor->setProperty("FixedOption", 1);
        editor->setViewColor(0, Global::SchemeGridColor);
        editor->setViewColor(1, int(TextColor1));
        editor->setViewColor(2, int(TextColor2));
    }
    // Asked once, so both rulers get the same unit.
    const QString measure = MeasurementSystemValue();
    for (platform::TextRuler *each : {ruler, rulerV}) {
        if (!each)
            continue;
        each->setProperty("FixedOption", 3);
        each->setColour(1, fromOle(RulerColor1));
        each->setColour(0, fromOle(RulerColor0));
        // Colour 2 takes the same value as colour 1; there is no separate shared value for it.
        each->setColour(2, fromOle(RulerColor1));
        each->setColour(5, fromOle(RulerColor5));
        // Inches are only ever switched on here. For "0" the ruler keeps the unit it already has.
        if (measure == u"1")
            each->setInches(true);
    }
}

} // namespace qx::GlobalStyling
