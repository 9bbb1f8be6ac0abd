// CGradient: a two-colour linear gradient at any angle, painted as a sweep of one-pixel lines
// across the client area of a window.
#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace qx {

// What Draw paints on: the window whose client area gives the size, and the painter that
// draws on it (the window itself or a buffer of its size).
struct GradientSurface
{
    int hWnd = 0;
    QPainter *hDC = nullptr;
};

// One line of the sweep: from start to end, the end pixel left out, in colour number Colour.
struct GradientLine
{
    QPoint From;
    QPoint To;
    int Colour = 0;

    friend bool operator==(const GradientLine &, const GradientLine &) = default;
};

class CGradient final
{
public:
    // A colour with the top bit set and an index 0 to 24 in the low bits is stored as the
    // current colour of that system element; other values as they are.
    void setColor1(int lData);
    int Color1() const { return mColor1; }
    void setColor2(int lData);
    int Color2() const { return mColor2; }
    // Stored modulo 360 as a 32-bit float: a tiny negative value rounds up to 360.
    void setAngle(float fData);
    float Angle() const { return mAngle; }

    // Paints over the whole client area; False (nothing painted) when it is narrower or lower
    // than 2 pixels or the window is gone. A surface without a painter is a failure: it is
    // reported once per object in the log, never as a dialog, as Draw runs inside paints.
    bool Draw(const GradientSurface &picObj);
    // The same on an active painter over an area of that size.
    bool Draw(QPainter &painter, const QSize &size);

    // lSteps colours (at least 2) from lColor1 to lColor2, both ends exactly as passed. The
    // steps divide by the number of colours, so the last blended colour stands two steps
    // short of lColor2; halves round to even.
    static int BlendColors(int lColor1, int lColor2, int lSteps, QList<int> &laRetColors);

    // The sweep for an area of width × height pixels: points alternate line start and end;
    // line j has colour j of round(points / 2) colours.
    static QList<QPoint> PaintGradientLines(float Angle, int width, int height);
    // The lines that Draw paints: the sweep's complete point pairs.
    static QList<GradientLine> Lines(float Angle, int width, int height);

    // The colour of a system element by its index 0 to 24, as the desktop's palette has it.
    static int SystemColour(int index);

private:
    static void RotatePoint(float cx, float cy, float &px, float &py, float angle);
    static double DivideOrZero(double numerator, double denominator);
    void reportFailure(const QString &description);

    int mColor1 = 0x00FFFFD0;
    int mColor2 = 0x00400000;
    float mAngle = 315;
    bool m_failureReported = false;
};

} // namespace qx
