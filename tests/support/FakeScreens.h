// Injected monitor layouts for placement tests; the real monitors come back when it goes.
// Header-only, so that it uses the platform state of whichever library the test links.
#pragma once

#include <platform/runtime/Screens.h>

namespace qx::test {

class FakeScreens
{
public:
    explicit FakeScreens(QList<platform::ScreenArea> screens)
    {
        platform::SetScreenProvider([screens] { return screens; });
    }
    ~FakeScreens() { platform::SetScreenProvider({}); }
    FakeScreens(const FakeScreens &) = delete;
    FakeScreens &operator=(const FakeScreens &) = delete;

    // A monitor at x, y with a work area that leaves a panel of panelHeight pixels at the bottom.
    static platform::ScreenArea monitor(int x, int y, int width, int height, int panelHeight = 0)
    {
        return {QRect(x, y, width, height), QRect(x, y, width, height - panelHeight)};
    }
};

} // namespace qx::test
