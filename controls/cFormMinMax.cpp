/*
 * Keeps size and position limits in twips and writes them, as pixels, into the question a window
 * asks before its size or position changes. The setters only store; Attach registers the object
 * for WM_GETMINMAXINFO and saves the widget's own limits. WindowProc then answers from the stored
 * values, so a limit changed while attached shows in the next answer. Detach ends the registration
 * and puts the saved limits back; Attach runs it first, and so does the destructor.
 */
#include "cFormMinMax.h"

#include "MSubclass.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx::TWQXkit2 {

namespace {

qint16 integer(int value)
{
    // The test runs on the int, before the cast could change the value: 32767 passes, 32768 raises
    // error 6.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw platform::ComError(6, u"Overflow"_s);
    return qint16(value);
}

double screenTwipsPerPixelX()
{
    // An inch has 1440 twips, so 96 dots per inch give 15 twips per pixel and 120 give 12. Without
    // a screen 96 is assumed.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96;
    return dpi > 0 ? 1440 / dpi : 15;
}

} // namespace

cFormMinMax::cFormMinMax()
    : m_twipsPerPixelX(screenTwipsPerPixelX)
{
    // The answer consumes: the window's own handling never sees the question.
    MsgResponse = emrConsume;
}

cFormMinMax::~cFormMinMax()
{
    Detach();
}

void cFormMinMax::setMaxTrackHeight(int value)
{
    m_maxTrackHeight = integer(value);
}
void cFormMinMax::setMaxTrackWidth(int value)
{
    m_maxTrackWidth = integer(value);
}
void cFormMinMax::setMinTrackHeight(int value)
{
    m_minTrackHeight = integer(value);
}
void cFormMinMax::setMinTrackWidth(int value)
{
    m_minTrackWidth = integer(value);
}
void cFormMinMax::setMaxTop(int value)
{
    m_maxTop = integer(value);
}
void cFormMinMax::setMaxLeft(int value)
{
    m_maxLeft = integer(value);
}
void cFormMinMax::setMaxHeight(int value)
{
    m_maxHeight = integer(value);
}
void cFormMinMax::setMaxWidth(int value)
{
    m_maxWidth = integer(value);
}

void cFormMinMax::AttachEx(
        int hWnd, int lMinTrackWidth, int lMinTrackHeight, int lMaxTrackWidth, int lMaxTrackHeight)
{
    // The order decides what an error leaves behind: with 40000 as lMaxTrackHeight both minimums
    // are already new, while both maximums keep their old values.
    setMinTrackHeight(lMinTrackHeight);
    setMinTrackWidth(lMinTrackWidth);
    setMaxTrackHeight(lMaxTrackHeight);
    setMaxTrackWidth(lMaxTrackWidth);
    Attach(hWnd);
}

void cFormMinMax::Attach(int hWnd)
{
    // Has to come before the limits are read below: attaching again to the same window would
    // otherwise save the applied limits as the window's own.
    Detach();
    MsgResponse = emrConsume;
    m_hWnd = hWnd;
    MSubclass::AttachMessage(this, hWnd, platform::WM_GETMINMAXINFO);
    m_limited = platform::WindowOf(hWnd);
    if (m_limited) {
        m_ownMinimum = m_limited->minimumSize();
        m_ownMaximum = m_limited->maximumSize();
    }
}

void cFormMinMax::Detach()
{
    // The handle stays: a second Detach finds nothing to do.
    if (m_hWnd)
        MSubclass::DetachMessage(this, m_hWnd, platform::WM_GETMINMAXINFO);
    // Qt keeps applied limits; without the answers the window has its own again.
    if (m_limited) {
        m_limited->setMinimumSize(m_ownMinimum);
        m_limited->setMaximumSize(m_ownMaximum);
        m_limited.clear();
    }
}

int cFormMinMax::WindowProc(int, int, int, int lParam)
{
    // The answer always reads emrConsume, whatever a caller wrote into it.
    MsgResponse = emrConsume;
    platform::MINMAXINFO *target = platform::MinMaxInfoOf(lParam);
    if (!target)
        return 0;
    platform::MINMAXINFO info = *target;
    // The horizontal density for all eight values, heights and the top edge included.
    const float twipsPerPixel = float(m_twipsPerPixelX());
    // Zero or less leaves the field as the question brought it. At 15 twips per pixel 4800 becomes
    // 320; halves go to the even neighbour, so at 12 twips per pixel 30 (2.5) becomes 2.
    const auto set = [&](qint16 twips, int &field) {
        if (twips > 0)
            field = int(std::nearbyint(float(twips) / twipsPerPixel));
    };
    set(m_maxLeft, info.ptMaxPosition.rx());
    set(m_maxTop, info.ptMaxPosition.ry());
    set(m_maxWidth, info.ptMaxSize.rx());
    set(m_maxHeight, info.ptMaxSize.ry());
    set(m_maxTrackWidth, info.ptMaxTrackSize.rx());
    set(m_maxTrackHeight, info.ptMaxTrackSize.ry());
    set(m_minTrackWidth, info.ptMinTrackSize.rx());
    set(m_minTrackHeight, info.ptMinTrackSize.ry());
    *target = info;
    return 0;
}

} // namespace qx::TWQXkit2
