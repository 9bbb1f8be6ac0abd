// Visual-styles support: whether the program's controls are drawn in the desktop's themed
// look or in the flat classic look.
#pragma once

namespace qx::mdXpThemeSupport {

// True: the widget style in use draws themed controls (every Qt style here does).
bool IsComCtl6Loaded();
// Prepares the styles once per run; later calls do nothing.
void InitCommonControlsXP();
// True when the application's style is a themed one, false for the classic "Windows" look.
bool ThemesActive();
// The theme's number as the bar styling reads it: 0 without a theme, 1 to 5 for its colour
// variants. A themed style here has one variant, 1.
int ThemeNumber();
// For tests: the number ThemeNumber() reports from now on; -1 goes back to the style's.
void SetThemeNumberForTest(int number);

// For tests: whether the once flag is set, and a way back to a fresh start.
bool IsInitialised();
void ResetForTest();

} // namespace qx::mdXpThemeSupport
