// What assistive technology sees of the program's tab bar: its tabs, then every button of the
// bar (each tab's close button, the scroll arrows), each with its own interface. Qt's own
// interface leaves the tabs' buttons out.
#pragma once

#include <QTabBar>

namespace qx::platform {

// The bars of class TabBar and DocumentTabBar get that interface. Cheap to repeat: each bar's
// constructor calls it.
void UseTabBarAccessible();

// Names a tab's close button "Close <caption>", or after its tool tip when the tab has no
// caption. The bars call it for each close button whenever their tabs change.
void NameCloseButton(const QTabBar &bar, int index, QWidget &button);

} // namespace qx::platform
