// Form placement: the saved window state, position and size of forms, and centring on the
// monitor of the main window. Positions are twips in the settings and pixels on the widget:
// the frame's position and the client area's size, as move() and resize() take them, so a
// saved form comes back exactly.
#include "GlobalSettings.h"
#include "GlobalSettings_p.h"
#include "MainWindowHook.h"

#include <controls/cRegSettings.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Screens.h>
#include <platform/runtime/Twips.h>

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

using platform::TwipsPerPixel;

// Window states as the settings store them.
enum StoredWindowState { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };

int storedWindowState(const QWidget &form)
{
    if (form.isMinimized())
        return StateMinimized;
    if (form.isMaximized())
        return StateMaximized;
    return StateNormal;
}

// An unknown state number leaves the form as it is.
void applyWindowState(QWidget &form, int state)
{
    const Qt::WindowStates kept = form.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (state) {
    case StateNormal:
        form.setWindowState(kept);
        break;
    case StateMinimized:
        form.setWindowState(kept | Qt::WindowMinimized);
        break;
    case StateMaximized:
        form.setWindowState(kept | Qt::WindowMaximized);
        break;
    default:
        break;
    }
}

int twips(int pixels)
{
    return platform::pixelsToTwips(pixels);
}

void moveToTwips(QWidget &form, double left, double top)
{
    form.move(platform::twipsToPixels(left), platform::twipsToPixels(top));
}

QRect primaryScreen()
{
    const QList<platform::ScreenArea> screens = platform::Screens();
    return screens.isEmpty() ? QRect() : screens.first().geometry;
}

// Enough of the window shows on the primary screen to be grabbed (all in twips).
bool isOnScreen(const QWidget &form)
{
    const QRect screen = primaryScreen();
    const int screenWidth = twips(screen.width());
    const int screenHeight = twips(screen.height());
    const int left = twips(form.x() - screen.x());
    const int top = twips(form.y() - screen.y());
    return left + twips(form.width()) > 220 && left < screenWidth - 440
           && top + twips(form.height()) > 330 && top < screenHeight - 660;
}

// Restores the saved state and, for a normal form, its position (and size). True when the
// saved placement stands: a minimised or maximised form, or a normal one that is on screen.
bool restorePlacement(QWidget &form, const QString &name, bool restoreSize, bool *stateApplied)
{
    const int state = readNumberSetting({}, name, -1);
    if (state == -1)
        return false;
    applyWindowState(form, state);
    *stateApplied = true;
    if (storedWindowState(form) != StateNormal)
        return true;
    const int left = readNumberSetting(name, u"L"_s, -123);
    if (left == -123) { // no position saved
        *stateApplied = false;
        return false;
    }
    const QRect screen = primaryScreen();
    const int top = readNumberSetting(name, u"T"_s, 0);
    moveToTwips(form, left + twips(screen.x()), top + twips(screen.y()));
    if (restoreSize) {
        form.resize(platform::twipsToPixels(readNumberSetting(name, u"W"_s, 0)),
                    platform::twipsToPixels(readNumberSetting(name, u"H"_s, 0)));
    }
    if (isOnScreen(form))
        return true;
    *stateApplied = false; // the restored size stays
    return false;
}

// A form placed while it is being built has not yet got the size of its layout: Qt gives it
// that size only when it is shown, after the centring, which left its top-left corner in the
// middle of the screen. A size the form was given on purpose stays, and the form still takes
// the size of what it holds when it is shown.
void takeLayoutSize(QWidget &form)
{
    if (form.isVisible() || form.testAttribute(Qt::WA_Resized) || !form.layout())
        return;
    form.adjustSize();
    form.setAttribute(Qt::WA_Resized, false);
}

void centreForm(QWidget &form)
{
    const QList<platform::ScreenArea> screens = platform::Screens();
    if (screens.isEmpty())
        return;
    takeLayoutSize(form);
    const QRect primary = screens.first().geometry;
    const double screenLeft = twips(primary.x());
    const double screenTop = twips(primary.y());
    const double screenWidth = twips(primary.width());
    const double screenHeight = twips(primary.height());
    const double formWidth = twips(form.width());
    const double formHeight = twips(form.height());
    const double centredTop = screenTop + (screenHeight - formHeight) / 2;

    if (screens.size() == 1) {
        moveToTwips(form, screenLeft + (screenWidth - formWidth) / 2, centredTop);
        return;
    }
    const QWidget *mainWindow = MainWindow();
    if (mainWindow && mainWindow != &form) {
        const QPoint mainCentre(platform::twipsToPixels(twips(mainWindow->x())
                                                        + twips(mainWindow->width()) / 2.0),
                                platform::twipsToPixels(twips(mainWindow->y())
                                                        + twips(mainWindow->height()) / 2.0));
        if (const auto monitor = platform::ScreenNearest(mainCentre)) {
            const QRect work = monitor->workArea;
            moveToTwips(form,
                        (work.x() + work.width() / 2.0) * TwipsPerPixel - formWidth / 2,
                        (work.y() + work.height() / 2.0) * TwipsPerPixel - formHeight / 2);
            return;
        }
    }
    // No monitor to be had: centre on the screen, or on a main window that lies beyond it.
    const double mainLeft = mainWindow ? twips(mainWindow->x()) : screenLeft;
    if (!mainWindow || mainLeft <= screenLeft + screenWidth - 75)
        moveToTwips(form, screenLeft + (screenWidth - formWidth) / 2, centredTop);
    else
        moveToTwips(form, mainLeft + twips(mainWindow->width()) / 2.0 - formWidth / 2, centredTop);
}

} // namespace

// Every step swallows its own errors: a placement that cannot be read leaves the form where
// the platform put it.
bool PlaceOnMonitor(QWidget &form, bool center, bool restoreSize)
{
    const QString name = formShortName(form);
    bool stateApplied = false;
    if (restorePlacement(form, name, restoreSize, &stateApplied))
        return true;
    if (center)
        centreForm(form);
    return stateApplied;
}

void SaveFormPlacement(const QWidget &form)
{
    const QString name = formShortName(form);
    cRegSettings &settings = settingsObject(); // raises to the caller once released
    const int state = storedWindowState(form);
    settings.SetSetting({}, name, QString::number(state));
    if (state != StateNormal)
        return; // the last normal position stays stored
    const QRect screen = primaryScreen();
    settings.SetSetting(name, u"L"_s, twips(form.x() - screen.x()), /*IsNumberValue*/ true);
    settings.SetSetting(name, u"T"_s, twips(form.y() - screen.y()), /*IsNumberValue*/ true);
    settings.SetSetting(name, u"W"_s, twips(form.width()), /*IsNumberValue*/ true);
    settings.SetSetting(name, u"H"_s, twips(form.height()), /*IsNumberValue*/ true);
}

int ScreenWidthPixels()
{
    const QList<platform::ScreenArea> screens = platform::Screens();
    if (screens.size() > 1)
        return platform::VirtualScreen().width();
    return primaryScreen().width();
}

int ScreenHeightPixels()
{
    const QList<platform::ScreenArea> screens = platform::Screens();
    if (screens.size() > 1)
        return platform::VirtualScreen().height();
    return primaryScreen().height();
}

} // namespace qx::Global
