// cFormMinMax: minimum and maximum tracking sizes and the maximised size and position of one
// window, in twips, answered to the window's WM_GETMINMAXINFO through the library's MSubclass.
#pragma once

#include "ISubclass.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

namespace qx::TWQXkit2 {

class cFormMinMax final : public ISubclass
{
public:
    cFormMinMax();
    ~cFormMinMax() override;

    // Stores the four tracking limits and attaches; a value outside 16 bits raises error 6
    // with the limits before it stored and the window not attached.
    void AttachEx(int hWnd,
                  int lMinTrackWidth,
                  int lMinTrackHeight,
                  int lMaxTrackWidth,
                  int lMaxTrackHeight);
    // Values in twips; 0 or less: no limit of that kind. Outside 16 bits: error 6.
    qint16 MaxTrackHeight() const { return m_maxTrackHeight; }
    void setMaxTrackHeight(int value);
    qint16 MaxTrackWidth() const { return m_maxTrackWidth; }
    void setMaxTrackWidth(int value);
    qint16 MinTrackHeight() const { return m_minTrackHeight; }
    void setMinTrackHeight(int value);
    qint16 MinTrackWidth() const { return m_minTrackWidth; }
    void setMinTrackWidth(int value);
    qint16 MaxTop() const { return m_maxTop; }
    void setMaxTop(int value);
    qint16 MaxLeft() const { return m_maxLeft; }
    void setMaxLeft(int value);
    qint16 MaxHeight() const { return m_maxHeight; }
    void setMaxHeight(int value);
    qint16 MaxWidth() const { return m_maxWidth; }
    void setMaxWidth(int value);
    // Ends the limits on a window attached before; errors of the attach reach the caller,
    // the window is remembered even then.
    void Attach(int hWnd);
    void Detach();

    // The screen's horizontal twips per pixel; tests choose another density.
    using TwipsPerPixel = std::function<double()>;
    void setTwipsPerPixelX(TwipsPerPixel source) { m_twipsPerPixelX = std::move(source); }

    int WindowProc(int hWnd, int iMsg, int wParam, int lParam) override;

private:
    qint16 m_maxLeft = 0;
    qint16 m_maxTop = 0;
    qint16 m_maxWidth = 0;
    qint16 m_maxHeight = 0;
    qint16 m_maxTrackWidth = 0;
    qint16 m_maxTrackHeight = 0;
    qint16 m_minTrackWidth = 0;
    qint16 m_minTrackHeight = 0;
    int m_hWnd = 0;
    // The window's own limits before the answers changed them, given back by Detach.
    QPointer<QWidget> m_limited;
    QSize m_ownMinimum;
    QSize m_ownMaximum;
    TwipsPerPixel m_twipsPerPixelX;
};

} // namespace qx::TWQXkit2
