/*
 * Keeps twips values beside a widget's whole pixels. Each setter stores the exact value as a
 * dynamic property and then moves or resizes the widget; each getter trusts the stored value only
 * while it still converts to the current pixel.
 */
#include "ControlTwips.h"

#include <platform/runtime/Twips.h>

#include <QVariant>
#include <QWidget>

namespace qx::ControlTwips {

namespace {

enum Edge { LeftEdge, TopEdge, WidthEdge, HeightEdge };

// Indexed by Edge, so both lists must keep the same order.
constexpr const char *propertyNames[] = {"qxLeftTwips",
                                         "qxTopTwips",
                                         "qxWidthTwips",
                                         "qxHeightTwips"};

int pixels(const QWidget &w, Edge edge)
{
    switch (edge) {
    case LeftEdge:
        return w.x();
    case TopEdge:
        return w.y();
    case WidthEdge:
        return w.width();
    case HeightEdge:
        break;
    }
    return w.height();
}

// A left edge set to 100 reads back as 100 until the widget leaves that pixel; moved to x = 20 it
// reads 300.
int read(const QWidget &w, Edge edge)
{
    const int px = pixels(w, edge);
    const QVariant kept = w.property(propertyNames[edge]);
    if (kept.isValid() && platform::twipsToPixels(kept.toInt()) == px)
        return kept.toInt();
    return platform::pixelsToTwips(px);
}

void write(QWidget &w, Edge edge, int twips)
{
    // Sizes below zero do not exist for a widget.
    if ((edge == WidthEdge || edge == HeightEdge) && twips < 0)
        twips = 0;
    // Stored before the widget changes, so a handler run by the move or resize already reads the
    // new value.
    w.setProperty(propertyNames[edge], twips);
    const int px = platform::twipsToPixels(twips);
    switch (edge) {
    case LeftEdge:
        w.move(px, w.y());
        break;
    case TopEdge:
        w.move(w.x(), px);
        break;
    case WidthEdge:
        w.resize(px, w.height());
        break;
    case HeightEdge:
        w.resize(w.width(), px);
        break;
    }
}

} // namespace

int Left(const QWidget &w)
{
    return read(w, LeftEdge);
}

int Top(const QWidget &w)
{
    return read(w, TopEdge);
}

int Width(const QWidget &w)
{
    return read(w, WidthEdge);
}

int Height(const QWidget &w)
{
    return read(w, HeightEdge);
}

void setLeft(QWidget &w, int twips)
{
    write(w, LeftEdge, twips);
}

void setTop(QWidget &w, int twips)
{
    write(w, TopEdge, twips);
}

void setWidth(QWidget &w, int twips)
{
    write(w, WidthEdge, twips);
}

void setHeight(QWidget &w, int twips)
{
    write(w, HeightEdge, twips);
}

} // namespace qx::ControlTwips
