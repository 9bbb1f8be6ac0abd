// The styling module: the design styles that colour the bars and pane managers of every
// window at its load, the English texts the bars get then, and the report lists' standard look
// and saved layouts.
#pragma once

#include "Hook.h"

#include <QString>
#include <QtGlobal>

#include <array>

class QWidget;

namespace qx::platform {
class CommandBars;
class CommandTool;
class PaneHost;
class ReportList;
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
