/*
 * Draws a rounded progress bar from nested child widgets: a trough box lies between two ovals and
 * holds the fill box and its round head, while the caption is a child of the fill box and is
 * clipped by it. Relayout sizes these parts from the control's width, has Dither paint the shaded
 * pictures at full width, and then shrinks the fill to nothing. UpdateTo paints no shades; it
 * widens the fill box, which uncovers more of the finished picture, and moves the head along.
 * Positions are kept in twips and turned into pixels only when a widget is placed. Colours pass
 * through WinColor before they are split into components.
 */
#include "TWXProgress.h"

#include "OleColor.h"

#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The bar's shading constant; the shades are made with this value, not with pi.
constexpr double PiPrime = 3.141592;
constexpr int Bands = 256;

// Rounds to the nearest whole number, halves to the even one, and clamps to a byte, so shading
// that runs below 0 or above 255 cannot spill into a neighbouring component.
int shade(double value)
{
    return std::clamp(int(std::nearbyint(value)), 0, 255);
}

quint32 compose(double r, double g, double b)
{
    return quint32(shade(r)) | (quint32(shade(g)) << 8) | (quint32(shade(b)) << 16);
}

// Components are doubles so that shading can go out of range or hold fractions until shade()
// rounds and clamps them.
struct Rgb
{
    double r, g, b;
};

// Red is the low byte: 0x00FF8080 gives r 128, g 128, b 255. The high byte is dropped, so a system
// colour must be resolved by WinColor first.
Rgb rgbOf(quint32 plain)
{
    return {double(plain & 0xFF), double((plain >> 8) & 0xFF), double((plain >> 16) & 0xFF)};
}

// Band i darkens each component by its weight × i × PiPrime / 256.
QList<quint32> shades(quint32 colour, Rgb weight)
{
    const Rgb c = rgbOf(colour);
    QList<quint32> bands;
    bands.reserve(Bands);
    for (int i = 0; i < Bands; ++i) {
        const double step = i * PiPrime / Bands;
        bands.append(compose(c.r - weight.r * step, c.g - weight.g * step, c.b - weight.b * step));
    }
    return bands;
}

// Translates without a widget palette, so callers pass colours that WinColor has already resolved
// against the control's own.
QColor colorOf(quint32 plain)
{
    return OleColor::TranslateColor(plain);
}

// Converts both edges and subtracts, instead of converting the width, so that two elements sharing
// an edge in twips also share it in pixels.
QRect pixelsOf(const QRect &twips)
{
    const int left = platform::twipsToPixels(twips.x()), top = platform::twipsToPixels(twips.y());
    return QRect(left,
                 top,
                 platform::twipsToPixels(twips.x() + twips.width()) - left,
                 platform::twipsToPixels(twips.y() + twips.height()) - top);
}

// An element of the bar placed in twips of its container.
template<class Base>
class TwipsPlaced : public Base
{
public:
    using Base::Base;

    const QRect &twips() const { return m_twips; }
    void place(const QRect &twips)
    {
        // The twips are kept beside the pixel geometry because the setters and the bar's
        // arithmetic start from them; reading back pixels would add up rounding errors.
        m_twips = twips;
        this->setGeometry(pixelsOf(twips));
    }
    void setLeft(int left) { place(QRect(left, m_twips.y(), m_twips.width(), m_twips.height())); }
    void setWidth(int width) { place(QRect(m_twips.x(), m_twips.y(), width, m_twips.height())); }
    void setHeight(int height) { place(QRect(m_twips.x(), m_twips.y(), m_twips.width(), height)); }

private:
    QRect m_twips;
};

} // namespace

// A picture box that keeps its drawing: narrowing it and widening it again shows what was
// drawn before.
class ProgressBox final : public TwipsPlaced<QWidget>
{
public:
    ProgressBox(const QString &name, double unitTwips, QWidget *parent)
        : TwipsPlaced<QWidget>(parent)
        , m_unitTwips(unitTwips)
    {
        setObjectName(name);
        // An opaque widget must cover its whole area itself, which is why paintEvent fills with
        // black before it draws the picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // A painter over widthTwips of the box, in twips across and the box's units down.
    std::unique_ptr<QPainter> beginDrawing(int widthTwips)
    {
        // The picture is as wide as the caller asks, whatever the box's current width, but as high
        // as the box is now, so the height must be set beforehand. At least one pixel each way
        // keeps the pixmap paintable.
        m_drawing = QPixmap(qMax(1, platform::twipsToPixels(widthTwips)), qMax(1, height()));
        m_drawing.fill(Qt::black);
        auto p = std::make_unique<QPainter>(&m_drawing);
        // One unit down is m_unitTwips twips. In the trough box that is 360 / 256 = 1.40625, so y
        // = 128 lands at 180 twips, half the bar's height. The painter must be destroyed before
        // the picture is shown or replaced.
        p->scale(1.0 / platform::TwipsPerPixel, m_unitTwips / platform::TwipsPerPixel);
        return p;
    }
    double unitTwips() const { return m_unitTwips; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        // Drawn unscaled from the top left, so a narrow box shows the left part of its picture and
        // a wider one uncovers the rest.
        p.drawPixmap(0, 0, m_drawing);
    }

private:
    double m_unitTwips;
    QPixmap m_drawing;
};

// An oval shape drawn on its container's surface.
class ProgressOval final : public TwipsPlaced<QWidget>
{
public:
    ProgressOval(const QString &name, QWidget *parent)
        : TwipsPlaced<QWidget>(parent)
    {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Plain fields: assigning a colour does not repaint, so the code that changes one also calls
    // update().
    quint32 FillColor = 0;
    quint32 BorderColor = 0;
    bool borderLine = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colorOf(FillColor));
        p.setPen(borderLine ? QPen(colorOf(BorderColor), 1) : QPen(Qt::NoPen));
        // The inset of half a pixel keeps the one-pixel outline inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// LBLPer is declared as a QLabel but always points to this type; the static casts in UpdateTo and
// twipsGeometry depend on it.
class ProgressLabel final : public TwipsPlaced<QLabel>
{
public:
    using TwipsPlaced<QLabel>::TwipsPlaced;
};

// Creation order is stacking order among siblings: PICBar comes after the ovals it must cover, and
// picPnt after PICProg so that the head lies over the end of the fill.
TWXProgress::TWXProgress(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXProgress"_s);
    // This is the colour of the surface behind the elements. The BackColor property is a separate
    // value that colours the trough.
    setSurfaceBackColor(0x80000005);
    ShpBack1 = new ProgressOval(u"ShpBack1"_s, this);
    ShpBack1->place({0, 0, 120, BarHeight});
    ShpBack2 = new ProgressOval(u"ShpBack2"_s, this);
    ShpBack2->place({0, 0, 120, BarHeight});
    ShpBack2->borderLine = false;
    shpHid = new ProgressOval(u"shpHid"_s, this);
    // Starts at -200 with a width of 120, so it ends at -80 and lies wholly outside the control.
    shpHid->place({-200, 0, 120, BarHeight});
    PICBar = new ProgressBox(u"PICBar"_s, 360.0 / Bands, this);
    PICBar->place({50, 0, 0, BarHeight});
    ShpR = new ProgressOval(u"ShpR"_s, PICBar);
    ShpR->place({0, 0, 120, BarHeight});
    PICProg = new ProgressBox(u"PICProg"_s, 1.2890625, PICBar);
    PICProg->place({0, 10, 0, 234});
    picPnt = new ProgressBox(u"picPnt"_s, 1.3421052, PICBar);
    picPnt->place({20, 0, 120, 506});
    // This text is not visible at first because its parent has width zero. Since m_ShownPercent
    // starts at NoneShown, the first update that changes the fill's width replaces it.
    auto *label = new ProgressLabel(u"50%"_s, PICProg);
    label->setObjectName(u"LBLPer"_s);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(u"MS Sans Serif"_s);
    f.setPointSizeF(8.25);
    f.setBold(true);
    label->setFont(f);
    label->place({0, 64, 0, 210});
    LBLPer = label;
    InitProperties();
}

TWXProgress::~TWXProgress() = default;

void TWXProgress::InitProperties()
{
    m_BackColor = 0x00FF8080;
    m_ForeColor = 0x008848C0;
    m_CaptionColor = 0x00C0FFFF;
}

// Only stores the colours, without a signal or a repaint; they show from the next Relayout.
void TWXProgress::ReadProperties(const platform::PropertyBag &PropBag)
{
    m_BackColor = readColor(PropBag, u"BackColor"_s, 0x00FF8080);
    m_ForeColor = readColor(PropBag, u"ForeColor"_s, 0x008848C0);
    m_CaptionColor = readColor(PropBag, u"CaptionColor"_s, 0x00C0FFFF);
}

// A colour equal to its default is not written, so the defaults here must match those in
// ReadProperties, or a saved colour would come back changed.
void TWXProgress::WriteProperties(platform::PropertyBag &PropBag) const
{
    writeColor(PropBag, u"BackColor"_s, m_BackColor, 0x00FF8080);
    writeColor(PropBag, u"ForeColor"_s, m_ForeColor, 0x008848C0);
    writeColor(PropBag, u"CaptionColor"_s, m_CaptionColor, 0x00C0FFFF);
}

quint32 TWXProgress::WinColor(quint32 VBColor) const
{
    if ((VBColor >> 24) != 0x80)
        return VBColor;
    return OleColor::fromColor(OleColor::TranslateColor(VBColor, palette()));
}

// UpdateTo must come first. Relayout leaves the fill at width zero, which is already the width for
// value 0, so a later UpdateTo(0) would return before clearing the percentage and caption.
// Relayout then gives the right-hand oval its trough colour back.
void TWXProgress::Reset()
{
    UpdateTo(0);
    Relayout();
}

void TWXProgress::setMaxValue(int value)
{
    // UpdateTo divides by this value, so it must not be 0. The order of the two calls below
    // matters as it does in Reset.
    m_MaxValue = std::max(value, 1);
    UpdateTo(0);
    Relayout();
}

void TWXProgress::setBackColor(quint32 value)
{
    m_BackColor = value;
    Q_EMIT propertyChanged(u"BackColor"_s);
    Relayout();
}

void TWXProgress::setForeColor(quint32 value)
{
    m_ForeColor = value;
    Q_EMIT propertyChanged(u"ForeColor"_s);
    Relayout();
}

void TWXProgress::setCaptionColor(quint32 value)
{
    m_CaptionColor = value;
    Q_EMIT propertyChanged(u"CaptionColor"_s);
    Relayout();
}

// Blue darkens twice as fast as red and green. For a base of 0x00FF8080, band 0 is the base itself
// and band 128 has r and g at 128 - 25.13, rounded to 103, and b at 255 - 50.27, rounded to 205.
QList<quint32> TWXProgress::TroughShades(quint32 base)
{
    return shades(base, {16, 16, 32});
}

QList<quint32> TWXProgress::FillShades(quint32 fill)
{
    return shades(fill, {24, 16, 16});
}

// The shade one step past the last band: fill 0x008848C0 (r 192, g 72, b 136) gives r 117, g 22, b
// 86.
quint32 TWXProgress::DarkestFill(quint32 fill)
{
    const Rgb c = rgbOf(fill);
    return compose(c.r - 24 * PiPrime, c.g - 16 * PiPrime, c.b - 16 * PiPrime);
}

quint32 TWXProgress::Highlight(quint32 fill)
{
    const Rgb c = rgbOf(fill);
    return compose(c.r + 2 * PiPrime, c.g + 2 * PiPrime, c.b + 2 * PiPrime);
}

// Paints the pictures of all three boxes and colours the ovals. It reads the boxes' current sizes,
// so Relayout places them first. The painters live inside the lambda and are therefore finished
// before the updates at the end.
void TWXProgress::Dither(quint32 BackgColor, quint32 ProgressColor, quint32 CaptionColor)
{
    platform::IgnoreErrors([&] {
        QPalette pal = LBLPer->palette();
        pal.setColor(QPalette::WindowText, colorOf(WinColor(CaptionColor)));
        LBLPer->setPalette(pal);
        const quint32 base = WinColor(BackgColor), fill = WinColor(ProgressColor);
        ShpBack2->FillColor = base;
        ShpR->FillColor = ShpR->BorderColor = base;
        ShpBack1->BorderColor = base;
        const QList<quint32> trough = TroughShades(base), fills = FillShades(fill);
        const int barWidth = PICBar->twips().width(), headWidth = picPnt->twips().width();
        auto bar = PICBar->beginDrawing(barWidth);
        auto head = picPnt->beginDrawing(headWidth);
        // Uses the trough's width, not the fill box's own, so that the picture is complete for
        // every width up to a full bar.
        auto prog = PICProg->beginDrawing(barWidth);
        for (int i = 0; i < Bands; ++i) {
            const QColor t = colorOf(trough.at(i)), f = colorOf(fills.at(i));
            // Band i fills the row from i - 1 to i, which puts band 0 just above the box.
            bar->fillRect(QRectF(0, i - 1, barWidth, 1), t);
            head->fillRect(QRectF(0, i - 1, headWidth, 1), t);
            prog->fillRect(QRectF(0, i - 1, barWidth, 1), f);
            // The left half of the head continues the fill: 60 of its 120 twips. Bands 1 to 10
            // keep the trough's shade there, leaving a rim at the top.
            if (i >= 11 && i <= 254)
                head->fillRect(QRectF(0, i - 1, headWidth / 2.0, 1), f);
        }
        // The ellipses are given in twips; the painters' vertical unit is the box's.
        const auto ellipse = [](QPainter &p,
                                double unit,
                                double x,
                                double y,
                                double halfHeight,
                                double aspect,
                                QColor c) {
            // x is in twips and y in box units. For the fill box the radii are 155 / 4 = 38.75
            // twips across and 155 / 1.2890625, about 120 units, down, which is again 155 twips.
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(c);
            // A pen of width 0 stays one pixel wide under the painter's uneven scale.
            p.setPen(QPen(c, 0));
            p.drawEllipse(QPointF(x, y), halfHeight / aspect, halfHeight / unit);
        };
        const quint32 darkest = DarkestFill(fill), light = Highlight(fill);
        ShpBack1->FillColor = darkest;
        ellipse(*prog, PICProg->unitTwips(), 20, 120, 155, 4, colorOf(darkest));
        ellipse(*head, picPnt->unitTwips(), 50, 130, 155, 3, colorOf(light));
        // Kept for UpdateTo, which gives it to the right-hand oval when the bar is full.
        m_highlight = light;
    });
    for (QWidget *w :
         std::initializer_list<QWidget *>{PICBar, picPnt, PICProg, ShpR, ShpBack1, ShpBack2})
        w->update();
}

// Sizes everything from the control's width. At 3000 twips the trough box is 2890 wide and spans
// 50 to 2940, and ShpR starts at 2830 inside it, so the box's edge cuts that oval in half.
void TWXProgress::Relayout()
{
    // The resize below can lead back here through resizeEvent; the flag stops that inner call.
    if (m_inRelayout)
        return;
    m_inRelayout = true;
    platform::IgnoreErrors([&] {
        const int W = platform::pixelsToTwips(width());
        PICBar->setWidth(W - 110);
        ShpR->setLeft(PICBar->twips().width() - 60);
        ShpBack2->setLeft(W - 100);
        if (height() != platform::twipsToPixels(BarHeight))
            resize(width(), platform::twipsToPixels(BarHeight));
        picPnt->setLeft(20);
        shpHid->setLeft(-200);
        PICProg->setHeight(234);
        PICProg->setWidth(PICBar->twips().width());
        Dither(m_BackColor, m_ForeColor, m_CaptionColor);
        shpHid->FillColor = shpHid->BorderColor = WinColor(m_ForeColor);
        shpHid->update();
        // Shrinking the box keeps its picture, so later updates only need to widen it.
        PICProg->setWidth(0);
        m_FullWidth = PICBar->twips().width();
        Cls();
    });
    m_inRelayout = false;
}

// With a maximum of 200, a full width of 2890 and a value of 50, the ratio is 0.25: the fill
// becomes 722 twips (722.5 rounds to even), the percentage 25, and the head starts at 677.
void TWXProgress::UpdateTo(int CurrentValue)
{
    // Out-of-range values are clamped so that no step works with a stale result.
    const double ratio = std::min(double(std::max(CurrentValue, 0)) / m_MaxValue, 2.55);
    m_FillWidth = int(std::nearbyint(ratio * m_FullWidth));
    // Steps too small to change the fill by a twip end here and cause no repaint.
    if (PICProg->twips().width() == m_FillWidth)
        return;
    m_Percent = int(std::nearbyint(ratio * 100));
    auto *label = static_cast<ProgressLabel *>(LBLPer);
    if (m_ShownPercent != m_Percent) {
        label->setText(QString::number(m_Percent) + u'%');
        // Reaching 100 draws the full state and marks it with FullShown, so it is not drawn again
        // for each further step. The percentage is rounded, so a ratio of 0.996 already counts as
        // full.
        if (m_Percent > 99) {
            if (m_ShownPercent == FullShown)
                return;
            m_ShownPercent = FullShown;
            PICProg->setWidth(m_FullWidth);
            label->setWidth(PICProg->twips().width());
            ShpBack2->FillColor = m_highlight;
            ShpBack2->update();
            // Puts half of the 120-twip head past the trough box's right edge, which clips it.
            picPnt->setLeft(PICProg->twips().width() - 60);
            PICProg->update();
            return;
        }
        m_ShownPercent = m_Percent;
    }
    label->setWidth(PICProg->twips().width() + 25);
    PICProg->setWidth(m_FillWidth);
    shpHid->setLeft(m_FillWidth);
    // The head overlaps the last 45 twips of the fill and so hides its straight edge.
    picPnt->setLeft(m_FillWidth - 45);
    PICProg->update();
}

// Returns the twips last given to place(), not values worked back from pixels. An unknown name
// gives an empty rectangle.
QRect TWXProgress::twipsGeometry(const QString &element) const
{
    if (element == u"LBLPer"_s)
        return static_cast<const ProgressLabel *>(LBLPer)->twips();
    for (const ProgressBox *box : {PICBar, picPnt, PICProg})
        if (box->objectName() == element)
            return box->twips();
    for (const ProgressOval *oval : {ShpR, shpHid, ShpBack1, ShpBack2})
        if (oval->objectName() == element)
            return oval->twips();
    return {};
}

QString TWXProgress::caption() const
{
    return LBLPer->text();
}

// Returns 0 for an unknown name or a box, which cannot be told apart from a black fill.
quint32 TWXProgress::shapeFill(const QString &element) const
{
    for (const ProgressOval *oval : {ShpR, shpHid, ShpBack1, ShpBack2})
        if (oval->objectName() == element)
            return oval->FillColor;
    return 0;
}

void TWXProgress::resizeEvent(QResizeEvent *event)
{
    // The base class first rebuilds the surface at the new size; Relayout then clears and draws on
    // it.
    TwxControl::resizeEvent(event);
    Relayout();
}

} // namespace qx
