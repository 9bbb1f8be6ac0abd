// The styling module: the design styles that colour the bars and pane managers of every
// window at its load, the English texts the bars get then, and the report lists' standard look
// and saved layouts.
#pragma once

#include "Hook.h"

#include <QString>
#include <QtGlobal>

#include <QIcon>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QTabBar;
class QWidget;

namespace qx::platform {
class CommandBars;
class CommandTool;
class Pane;
class PaneHost;
class ReportList;
class TextControl;
class TextRuler;
} // namespace qx::platform

namespace qx::GlobalStyling {

// The design style of the run (setting "DesignStyle", 0 to 7): "Standard Layout", "Classic
// Layout", "Office 2003 Layout", "Ocean Fresh Layout", "Safari Layout", "Silvermine Layout",
// "Dark blue", "Scenic". Read once by the start's settings load.
inline quint8 DesignStyle = 0;
// The frame colour of the style that StyleDockBar applied last (0x00BBGGRR).
inline quint32 FrameColor = 0;
// The colour scheme S1 to S16 (index 0 to 15) of the scheme styles 3 to 5, as applied last.
inline std::array<quint32, 16> Scheme{};
// The desktop theme's number: 0 without a theme, 1 to 5 for its colour variants.
inline Hook<int()> SystemThemeNumber{"GlobalStyling::SystemThemeNumber"};
// Back to the values of a fresh start (style, frame colour and scheme 0).
void ResetState();

// The bar key: the name of the form that holds the bar host followed by the host's name
// ("frmMDIDock", "frmMemoDockFormat", "sidFavDock").
QString BarKey(const platform::CommandBars &dock);

// Styles one bar host of a window while the window loads: redraw off, the English texts of
// its table, its pop-up and list texts, the colours of the style, redraw on.
void StyleDockBar(platform::CommandBars &dock, int style);
// The same for a bar host that its form does not own directly.
void StyleDockBar(platform::CommandBars &dock, int style, const QString &barKey);
// The look routines of the scheme styles 3 to 5, of "Dark blue" and of "Scenic".
void ApplySchemeLook(platform::CommandBars &dock);
void ApplyDarkBlueLook(platform::CommandBars &dock);
void ApplyScenicLook(platform::CommandBars &dock);
// The pane manager's options (option value 0 for the main window, 1060 for the memo window
// and the search panel), paint and tab layout; after StyleDockBar has set the frame colour.
void StyleDockingPanes(platform::PaneHost &panes, int optionValue);

// Applies the bar's text table. A tool key that the bar lacks ends the table with one report
// "Error on LSet"; "sidMMLinks" goes to the docked window of that key instead.
void ApplyBarTexts(platform::CommandBars &dock, const QString &barKey);
// The same with the table given, for the bar named in the report.
void ApplyTextTable(platform::CommandBars &dock, const QString &table, const QString &barKey);
// Sets one text of a tool by its letter: C caption, D description, T tooltip, L label, S
// text; other letters do nothing.
void SetToolText(platform::CommandTool &tool, const QString &letter, const QString &text);
// The English captions of pop-up entries and the entries of combo lists of the bars that
// have them; other keys leave the bar as it is.
void SetBarPopupTexts(platform::CommandBars &dock, const QString &barKey);
// 1 for true, 0 for false: a tool's check state.
int BoolToCheck(bool flag);

// The memo window's colour set, written by each memo window load (StyleMemoWindow) and read
// by its editors and the text print preview; 0 until the first load.
inline quint32 MemoTabColor = 0;
inline quint32 MemoTabColor2 = 0;
inline quint32 TextColor1 = 0;
inline quint32 TextColor2 = 0;
inline quint32 RulerColor0 = 0;
inline quint32 RulerColor1 = 0;
inline quint32 RulerColor5 = 0;

struct MemoWindowColours
{
    quint32 memoTab = 0;
    quint32 memoTab2 = 0;
    quint32 schemeGrid = 0;
    quint32 text1 = 0;
    quint32 text2 = 0;
    quint32 ruler1 = 0;
    quint32 ruler0 = 0;
    quint32 ruler5 = 0;
    bool operator==(const MemoWindowColours &) const = default;
};
// The colour set of a style (style 2: by the desktop theme's number); none above style 7.
std::optional<MemoWindowColours> MemoWindowColoursFor(int style, int themeNumber);

// The paint settings of a tab control (the navigation tabs, the memo tab bar): look, option and
// size values, layout entries 1 to 3 and colour entries 1 to 9, each unset until a style writes it.
struct TabPaintSettings
{
    std::optional<int> look;
    std::optional<int> option;
    int sizeDelta = 0;
    std::array<std::optional<int>, 3> layout{};
    std::array<std::optional<quint32>, 9> colours{};
    std::optional<quint32> &colour(int n) { return colours[qBound(1, n, 9) - 1]; }
    quint32 colourValue(int n) const { return colours[qBound(1, n, 9) - 1].value_or(0); }
};

// What the memo window's load hands StyleMemoWindow: its tabs, its format bar and the main
// window's bars; any of them may be missing.
struct MemoWindowParts
{
    QTabBar *tabNav = nullptr;
    QTabBar *tabMemos = nullptr;
    platform::CommandBars *dockFormat = nullptr;
    platform::CommandBars *dock = nullptr;
    platform::CommandBars *dockSuch = nullptr;
    QAbstractButton *butSplitV = nullptr;
    QAbstractButton *butSplitVR = nullptr;
    // The main window's pictures by key ("tBaum") and its splitter pictures 0 and 1.
    std::function<QIcon(const QString &)> picture;
    std::function<QIcon(int)> splitPicture;
    // The desktop theme object's colour by number (0x00BBGGRR).
    std::function<quint32(int)> themeColor;
};
// The navigation tabs' and the memo tab bar's paint settings as the last StyleMemoWindow left them.
inline TabPaintSettings NavigationTabPaint;
inline TabPaintSettings MemoTabPaint;
// Colours the memo window's tabs, splitter buttons and bars by the design style and sets the
// colour set; the memo window calls it from its load after styling its format bar.
void StyleMemoWindow(const MemoWindowParts &parts);

// The text editor's and its rulers' colours from the colour set, and inches when the
// measurement setting is exactly "1" (on Linux: the US system of LC_MEASUREMENT).
void StyleTextRulers(platform::TextControl *editor,
                     platform::TextRuler *ruler,
                     platform::TextRuler *rulerV);
// The measurement value of the regional settings: "1" for the US system, else "0".
QString MeasurementSystemValue();

// Writes where the pane stands under the setting key (floating: its frame in screen pixels;
// docked: its edges in twips); a floating frame that cannot be read keeps the old value.
void SavePanePlacement(const platform::PaneHost &host,
                       const platform::Pane &pane,
                       const QString &key);

// The field chooser's text while it offers no column.
QString FieldChooserEmptyText();

// Save mode (load false): writes the list's layout to the file of that name in the "System"
// folder of the settings folder. Load mode: reads that file into the list when a name is given
// and then applies the standard look with the empty-list text. Failures are ignored: a missing
// or unreadable file leaves the list's own layout.
void LoadSaveReportLayout(platform::ReportList &list,
                          const QString &fileName,
                          bool load,
                          const QString &emptyText = {});

// The background of the memo window's side panels (search, tags), as their forms are drawn.
void PaintSidePanelBackground(QWidget &panel);

} // namespace qx::GlobalStyling
