// What assistive technology sees of the program's tab bar: its tabs, then every button of the
// bar (each tab's close button, the scroll arrows), each with its own interface. Qt's own
// interface leaves the tabs' buttons out.
#pragma once

namespace qx::platform {

// The bars of class TabBar get that interface. Cheap to repeat: each bar's constructor calls it.
void UseTabBarAccessible();

} // namespace qx::platform
