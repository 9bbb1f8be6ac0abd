// The main window under test: a fresh window over a settings store of the test's own, on a
// desktop of one 1280 x 768 screen.
#pragma once

#include <mainwindow/MainWindowStart.h>
#include "FakeMemoWindow.h"

#include <mainwindow/frmMDI.h>

#include <core/Global.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/Screens.h>

#include <QHash>
#include <QLabel>
#include <QStringList>
#include <QVariant>

#include <support/FakeScreens.h>
#include <support/QtGtest.h>

#include <memory>
#include <optional>

namespace qx::test {

// A desktop for the start-geometry rules: the primary screen, how many monitors, the mouse.
struct Layout
{
    QSize primary;
    int monitors = 1;
    QPoint cursor;
};

// The layout's monitors side by side, each wholly work area.
inline QList<platform::ScreenArea> screensOf(const Layout &layout)
{
    QList<platform::ScreenArea> screens;
    for (int i = 0; i < layout.monitors; ++i) {
        screens.append(FakeScreens::monitor(i * layout.primary.width(),
                                            0,
                                            layout.primary.width(),
                                            layout.primary.height()));
    }
    return screens;
}

// The settings as the window sees them: stored values and every write, in order.
struct FakeSettings
{
    QHash<QString, QVariant> values;
    QStringList writes;

    MainWindowSettings access()
    {
        return {[this](const QString &key, const QVariant &defaultValue) {
                    return values.value(key, defaultValue);
                },
                [this](const QString &key, const QString &value, bool) {
                    writes << key;
                    values.insert(key, value);
                    return true;
                }};
    }
};

class MainWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        Global::ResetState();
        useDesktop(Layout{QSize(1280, 768), 1, QPoint(0, 0)});
    }
    void TearDown() override
    {
        if (window) {
            window->Documents->disconnect();
            bool cancel = false;
            window->Form_QueryUnload(cancel);
        }
        window.reset();
        screens.reset();
        platform::SetCursorProvider({});
        Global::ResetState();
    }

    void useDesktop(const Layout &layout)
    {
        screens.emplace(screensOf(layout));
        platform::SetCursorProvider([cursor = layout.cursor] { return cursor; });
    }

    frmMDI &load()
    {
        window = std::make_unique<frmMDI>(settings.access());
        MainWindowStart::Connect(*window);
        window->Form_Load();
        return *window;
    }

    void addDocument(const QString &id, const QString &caption)
    {
        window->Documents->addDocument(platform::DocumentHost::documentKey(id),
                                       new QLabel(caption),
                                       caption);
    }

    platform::CommandEntry *entryOf(const QString &bar, const QString &key)
    {
        return window->Dock->bar(bar)->entry(key);
    }

    std::optional<FakeScreens> screens;
    FakeSettings settings;
    std::unique_ptr<frmMDI> window;
};

// The loaded main window whose current memo window is a fake one.
class MainWindowWithFakeMemo : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        frmMDI &w = load();
        memoWindows.windows << &memo;
        memoWindows.currentWindow = &memo;
        w.setMemoWindowAccess(memoWindows.access());
    }

    FakeMemoWindows memoWindows;
    FakeMemoWindow memo;
};

} // namespace qx::test
