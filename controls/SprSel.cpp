/*
 * Draws two nested dotted rectangles and lets a timer swap their horizontal places. SetPosition
 * derives the inner and outer geometry from a block in twips, the timer tick and the resize
 * handler move the two shapes from those stored numbers, and paintEvent converts them to pixels.
 * Each change ends in update, so painting happens later from the shapes alone.
 */
#include "SprSel.h"

#include "OleColor.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QPainter>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The checked sum raises error 6 instead of running into signed overflow, which is undefined in
// C++.
int add(int a, int b)
{
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw platform::ComError(6, u"Overflow"_s, u"SprSel"_s);
    return sum;
}

// Converts the edges, not the sizes, so rectangles that share an edge in twips also share it in
// pixels whatever the rounding.
QRect pixelsOf(const QRect &twips)
{
    const auto px = [](int t) {
        return platform::twipsToPixels(t);
    };
    const int left = px(twips.x()), top = px(twips.y());
    return QRect(left,
                 top,
                 px(twips.x() + twips.width()) - left,
                 px(twips.y() + twips.height()) - top);
}

} // namespace

SprSel::SprSel(QWidget *parent)
    : QWidget(parent)
    , Tmr(new QTimer(this))
{
    setObjectName(u"SprSel"_s);
    // Only the outlines show; the grid under the control keeps every click and key.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);
    Tmr->setObjectName(u"Tmr"_s);
    Tmr->setInterval(200);
    connect(Tmr, &QTimer::timeout, this, &SprSel::Tmr_Timer);
    m_shp[0].Bounds = QRect(0, 0, 855, 255);
    m_shp[1].Bounds = QRect(15, 15, 855, 255);
}

void SprSel::setBackColor(int value)
{
    if (value == -1)
        m_shp[0].FillColor.reset();
    else
        m_shp[0].FillColor = value;
    update();
}

// Unlike setBackColor, this touches both shapes, because the outlines change places and must look
// alike.
void SprSel::setColor(int value)
{
    m_shp[0].FillColor.reset();
    m_shp[0].BorderColor = m_shp[1].BorderColor = value;
    update();
}

void SprSel::Timer(bool YN)
{
    if (YN)
        Tmr->start();
    else
        Tmr->stop();
    m_shp[0].Visible = m_shp[1].Visible = YN;
    update();
}

bool SprSel::isBlinking() const
{
    return Tmr->isActive();
}

// For a block at 15, 15 of 855 by 255 twips, the inner outline is 885 by 285 at 15, 15 and the
// outer one 915 by 315 at 0, 0: the outer lies 15 twips outside on each side.
void SprSel::SetPosition(int L, int T, int lW, int lH, bool bIsFullSel)
{
    BlockLeft = L;
    OuterLeft = add(L, -15);
    BlockTop = T;
    OuterTop = add(T, -15);
    InnerHeight = add(lH, 30);
    InnerWidth = add(lW, 30);
    OuterWidth = add(lW, 60);
    FullSelection = bIsFullSel;
    // This is the last sum that can raise an error, so both outlines move together or not at all.
    const int outerHeight = add(lH, 60);
    m_shp[0].Bounds = QRect(L, T, InnerWidth, InnerHeight);
    m_shp[1].Bounds = QRect(OuterLeft, OuterTop, OuterWidth, outerHeight);
    NixShow = false;
    m_position = QRect(L, T, lW, lH);
    update();
}

void SprSel::Tmr_Timer()
{
    // Only left and width change places; each shape keeps its top and height. From phase 0, the
    // first tick gives shape 1 the inner place and shape 0 the outer one.
    m_Phase = m_Phase == 0 ? 1 : 0;
    Shape &p = m_shp[m_Phase], &q = m_shp[1 - m_Phase];
    p.Bounds = QRect(BlockLeft, p.Bounds.y(), InnerWidth, p.Bounds.height());
    q.Bounds = QRect(OuterLeft, q.Bounds.y(), OuterWidth, q.Bounds.height());
    update();
}

void SprSel::UserControl_Resize()
{
    if (!FullSelection)
        return;
    // A block of whole columns takes its height from the control, and below, one of whole rows its
    // width. A side whose index is not -1 keeps the size from SetPosition.
    if (Row == -1)
        InnerHeight = add(platform::pixelsToTwips(height()), 30);
    if (Col == -1) {
        InnerWidth = add(platform::pixelsToTwips(width()), 30);
        // The 30 twips keep the outer outline 15 wider on both sides.
        OuterWidth = add(InnerWidth, 30);
    }
    const int outerHeight = add(InnerHeight, 30);
    m_shp[0].Bounds = QRect(BlockLeft, BlockTop, InnerWidth, InnerHeight);
    m_shp[1].Bounds = QRect(OuterLeft, OuterTop, OuterWidth, outerHeight);
    update();
}

void SprSel::resizeEvent(QResizeEvent *)
{
    // An overflow here has no caller to reach: the outlines stay where they were.
    platform::IgnoreErrors([this] { UserControl_Resize(); });
}

void SprSel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Shape &s : m_shp) {
        if (!s.Visible)
            continue;
        // A shape's border lies inside its bounds.
        const QRect r = pixelsOf(s.Bounds).adjusted(0, 0, -1, -1);
        if (s.FillColor)
            painter.fillRect(r, OleColor::TranslateColor(quint32(*s.FillColor), palette()));
        // Pen width 0 is Qt's cosmetic pen, one pixel wide under any transformation.
        QPen pen(OleColor::TranslateColor(quint32(s.BorderColor), palette()), 0, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
}

} // namespace qx
