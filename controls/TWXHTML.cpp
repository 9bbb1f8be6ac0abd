/*
 * Builds the HTML view with its port, panes and scroll bars, and carries its design values between
 * the setters, the property bag and the objects that use them. Most values live in the engine, the
 * layout settings or the draw surface, not in the control. A setter stores its value there and
 * then, where the picture depends on it, asks for redraw() if only the painting changes or
 * fullRefresh() if the page must be laid out again. Loading from the bag bypasses the setters,
 * lays nothing out and marks the text as not yet parsed. The engine and the layout reach back into
 * the control through callbacks set in the constructor.
 */
#include "TWXHTML.h"

#include "TWXHTML_ViewPort.h"
#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Twips.h>

#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr quint32 ButtonFace = 0x8000000Fu;
// Red is in the lowest byte, so 0xFF0000 is blue, and the 255 used for BackColor2 is red.
constexpr quint32 Blue = 0xFF0000u;
constexpr quint32 Purple = 0x800080u;

} // namespace

TWXHTML::TWXHTML(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXHTML"_s);

    m_viewPort = new HtmlViewPort(this);
    m_viewPort->setObjectName(u"picViewPort"_s);
    m_panV = new QWidget(this);
    m_panV->setObjectName(u"panV"_s);
    m_panH = new QWidget(this);
    m_panH->setObjectName(u"panH"_s);
    m_vscScroll = new QScrollBar(Qt::Vertical, m_panV);
    m_vscScroll->setObjectName(u"vscScroll"_s);
    m_hscScroll = new QScrollBar(Qt::Horizontal, m_panH);
    m_hscScroll->setObjectName(u"hscScroll"_s);
    for (QScrollBar *bar : {m_vscScroll, m_hscScroll}) {
        // An empty range leaves nothing to scroll until a page sets one.
        bar->setRange(0, 0);
        bar->setSingleStep(SmallStep);
        bar->setFocusPolicy(Qt::ClickFocus);
        bar->installEventFilter(this);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Without a parsed page there is no window to move, so changes of value are ignored.
            if (m_engine.mintElemCount() > 0)
                followScrollBars();
        });
    }
    m_panV->hide();
    m_panH->hide();
    m_focusWeg = new QPushButton(this);
    m_focusWeg->setObjectName(u"FocusWeg"_s);
    // At 15 twips to the pixel the button covers x = -16 to -12, left of the control's visible
    // area.
    m_focusWeg->setGeometry(-platform::twipsToPixels(240),
                            0,
                            platform::twipsToPixels(75),
                            platform::twipsToPixels(255));
    m_tmrHyperlinkClick = new QTimer(this);
    m_tmrHyperlinkClick->setObjectName(u"tmrHyperlinkClick"_s);
    m_tmrHyperlinkClick->setInterval(100);
    // The timer fires once per start, so each link click has to start it again.
    m_tmrHyperlinkClick->setSingleShot(true);
    connect(m_tmrHyperlinkClick, &QTimer::timeout, this, &TWXHTML::tmrHyperlinkClick_Timer);

    m_engine.restoreText(QString());
    m_engine.BackColor = ButtonFace;
    m_engine.setCurrentBackColor(ButtonFace);
    // The callbacks are set only after the empty text and the first colours, so those calls cannot
    // set off a notice or a layout while the control is still being built.
    m_engine.PropertyChanged = [this](const QString &name) {
        notify(name);
    };
    m_engine.Refresh = [this] {
        fullRefresh();
    };
    // Both arguments go out by reference, and the layout goes on as soon as the signal returns. A
    // host must therefore fill in the picture in a direct connection.
    m_layout.LoadImage = [this](QString &source, QImage &picture) {
        Q_EMIT LoadImage(source, picture);
    };
    // The control, the draw surface and the engine each keep a back colour of their own, and these
    // have to be set together.
    setSurfaceBackColor(ButtonFace);
    m_surface.setBackColor(ButtonFace);
    m_settings.LinkColor = Blue;
    m_settings.LinkHoverColor = Purple;
    InitProperties();
}

// Child widgets left to the base class would be deleted only after m_engine and the other members
// are destroyed. Deleting the port here also takes it off the child list, so it is not deleted
// twice.
TWXHTML::~TWXHTML()
{
    // The port first: closing the view takes its focus away, and its focus-out redraw must
    // not reach a page that is already gone.
    delete m_viewPort;
}

// Defined here because the header only declares HtmlViewPort, and turning it into a QWidget needs
// the full type.
QWidget *TWXHTML::picViewPort() const
{
    return m_viewPort;
}

// Two signals that differ only in the case of their first letter; listeners of either one get the
// notice.
void TWXHTML::notify(const QString &name)
{
    Q_EMIT PropertyChanged(name);
    Q_EMIT propertyChanged(name);
}

void TWXHTML::setTextMetrics(std::shared_ptr<const html::TextMetrics> metrics)
{
    m_surface.setMetrics(std::move(metrics));
}

// --- persistence ---------------------------------------------------------------------------

void TWXHTML::InitProperties()
{
    m_settings.Gradient = false;
    m_settings.GradientAngle = 270;
    m_settings.BackColor2 = 255;
    m_hoverEnabled = true;
    m_pageMover = false;
    m_freezeUpdates = false;
}

void TWXHTML::WriteProperties(platform::PropertyBag &PropBag) const
{
    // Every name, always, so a saved bag holds the whole design.
    PropBag.WriteProperty(u"Appearance"_s, m_appearance);
    PropBag.WriteProperty(u"BorderStyle"_s, m_borderStyle);
    // Colours are stored as signed 32-bit numbers: ButtonFace, 0x8000000F, goes into the bag as
    // -2147483633.
    PropBag.WriteProperty(u"BackColor"_s, qint32(m_engine.BackColor));
    PropBag.WriteProperty(u"EnableAnchors"_s, m_engine.EnableAnchors);
    PropBag.WriteProperty(u"EnableScroll"_s, m_settings.EnableScroll);
    PropBag.WriteProperty(u"EnableTooltips"_s, m_enableTooltips);
    PropBag.WriteProperty(u"DefaultFontName"_s, m_engine.DefaultFontName);
    PropBag.WriteProperty(u"DefaultFontSize"_s, m_engine.DefaultFontSize);
    PropBag.WriteProperty(u"UnderlineLinks"_s, m_settings.UnderlineLinks);
    PropBag.WriteProperty(u"DefaultPadding"_s, m_settings.DefaultPadding);
    PropBag.WriteProperty(u"DefaultSpacing"_s, m_settings.DefaultSpacing);
    PropBag.WriteProperty(u"Gradient"_s, m_settings.Gradient);
    PropBag.WriteProperty(u"GradientAngle"_s, m_settings.GradientAngle);
    PropBag.WriteProperty(u"BackColor2"_s, qint32(m_settings.BackColor2));
    PropBag.WriteProperty(u"Text"_s, m_engine.Text());
    if (surfaceBackPicture().isNull())
        PropBag.WriteProperty(u"BackgroundImage"_s, QByteArray()); // no picture, still named
    else
        writePicture(PropBag, u"BackgroundImage"_s, surfaceBackPicture());
    PropBag.WriteProperty(u"DefaultTextColor"_s, qint32(m_engine.DefaultTextColor));
    PropBag.WriteProperty(u"LinkColor"_s, qint32(m_settings.LinkColor));
    PropBag.WriteProperty(u"LinkHoverColor"_s, qint32(m_settings.LinkHoverColor));
    PropBag.WriteProperty(u"HoverEnabled"_s, m_hoverEnabled);
    PropBag.WriteProperty(u"Enabled"_s, m_enabled);
    PropBag.WriteProperty(u"PageMover"_s, m_pageMover);
    PropBag.WriteProperty(u"FreezeUpdates"_s, m_freezeUpdates);
}

void TWXHTML::ReadProperties(const platform::PropertyBag &PropBag)
{
    const auto number = [&](const QString &name, const QVariant &fallback) {
        return PropBag.ReadProperty(name, fallback);
    };
    // Undoes the signed form: -2147483633 read as a 64-bit number and cut to 32 bits is 0x8000000F
    // again.
    const auto colour = [&](const QString &name, quint32 fallback) {
        return quint32(number(name, qint32(fallback)).toLongLong());
    };
    m_freezeUpdates = readBool(PropBag, u"FreezeUpdates"_s, false);
    m_appearance = number(u"Appearance"_s, 0).toInt();
    m_borderStyle = number(u"BorderStyle"_s, 0).toInt();
    m_settings.Gradient = readBool(PropBag, u"Gradient"_s, false);
    m_settings.GradientAngle = number(u"GradientAngle"_s, 270.0f).toFloat();
    m_settings.BackColor2 = colour(u"BackColor2"_s, 255);
    setSurfaceBackPicture(readPicture(PropBag, u"BackgroundImage"_s));
    if (!surfaceBackPicture().isNull())
        m_surface.setPicture(surfaceBackPicture().toImage());
    m_engine.DefaultTextColor = colour(u"DefaultTextColor"_s, 0);
    m_settings.LinkColor = colour(u"LinkColor"_s, Blue);
    m_settings.LinkHoverColor = colour(u"LinkHoverColor"_s, Purple);
    // The colour goes to the same places as in setBackColor, but without a look at the page, since
    // the text is only restored further down.
    m_engine.BackColor = colour(u"BackColor"_s, ButtonFace);
    m_engine.setCurrentBackColor(m_engine.BackColor);
    setSurfaceBackColor(m_engine.BackColor);
    m_enabled = readBool(PropBag, u"Enabled"_s, true);
    m_viewPort->setEnabled(m_enabled);
    m_surface.setBackColor(m_engine.BackColor);
    m_engine.EnableAnchors = readBool(PropBag, u"EnableAnchors"_s, false);
    m_settings.EnableScroll = number(u"EnableScroll"_s, 0).toInt();
    showBands();
    m_enableTooltips = readBool(PropBag, u"EnableTooltips"_s, true);
    m_engine.DefaultFontName = number(u"DefaultFontName"_s, u"MS Sans Serif"_s).toString();
    m_engine.DefaultFontSize = number(u"DefaultFontSize"_s, 10.0f).toFloat();
    m_settings.UnderlineLinks = readBool(PropBag, u"UnderlineLinks"_s, true);
    m_settings.DefaultPadding = qint16(number(u"DefaultPadding"_s, 4).toInt());
    m_settings.DefaultSpacing = qint16(number(u"DefaultSpacing"_s, 4).toInt());
    m_hoverEnabled = readBool(PropBag, u"HoverEnabled"_s, true);
    m_pageMover = readBool(PropBag, u"PageMover"_s, false);
    // A bag without a text falls back to the control's object name.
    m_engine.restoreText(number(u"Text"_s, objectName()).toString());
    m_loadedTextUnparsed = true;
}

// --- properties ----------------------------------------------------------------------------

void TWXHTML::setText(const QString &markup)
{
    // Old pictures and the hover index are cleared before the engine gets the markup, because its
    // Refresh callback may lay out the new page during that call.
    m_layout.resetImages();
    // The hovered index names a record of the old page.
    m_settings.HoverIdx = 0;
    m_engine.setText(markup);
}

QString TWXHTML::DocumentTitle() const
{
    // With no elements parsed there is no title to ask for.
    if (m_engine.mintElemCount() < 1)
        return u"Unknown"_s;
    return m_engine.DocumentTitle();
}

void TWXHTML::setDefaultFontName(const QString &name)
{
    m_engine.DefaultFontName = name;
    // A new font changes the text's measurements, so the page needs a new layout and not just a
    // repaint. With no text the value simply waits for the next one.
    if (!m_engine.Text().isEmpty())
        fullRefresh();
}

void TWXHTML::setDefaultFontSize(float points)
{
    m_engine.DefaultFontSize = points;
    if (!m_engine.Text().isEmpty())
        fullRefresh();
}

void TWXHTML::setBackColor(quint32 colour)
{
    m_engine.BackColor = colour;
    setSurfaceBackColor(colour);
    // An empty page takes the colour at once. A parsed page takes it only if its body names no
    // colour of its own; otherwise the body's colour stays and the new one is just stored.
    if (m_engine.mintElemCount() == 0) {
        m_engine.setCurrentBackColor(colour);
        m_surface.setBackColor(colour);
        paintViewPort();
    } else if (!m_engine.mElements()[m_engine.mintBodyIdx()].blnHasBgColor) {
        m_engine.setCurrentBackColor(colour);
        m_surface.setBackColor(colour);
    }
    redraw();
}

void TWXHTML::setAppearance(int appearance)
{
    // The surface's colour survives the change of look.
    const quint32 kept = surfaceBackColor();
    m_appearance = appearance;
    setSurfaceBackColor(kept);
    fullRefresh();
}

void TWXHTML::setBorderStyle(int style)
{
    m_borderStyle = style;
    fullRefresh();
}

void TWXHTML::setEnableScroll(qint32 bars)
{
    m_settings.EnableScroll = bars;
    showBands();
    fullRefresh();
}

void TWXHTML::showBands()
{
    const qint32 bars = m_settings.EnableScroll;
    const bool vertical = bars == Vertikal || bars == Beide;
    const bool across = bars == horizontal || bars == Beide;
    // The bands record which bars the setting allows: Vertikal gives "255" for V and "-1" for H. A
    // number outside the enum switches both off.
    m_bandV = vertical ? u"255"_s : u"-1"_s;
    m_bandH = across ? u"255"_s : u"-1"_s;
    m_panV->setVisible(vertical);
    m_panH->setVisible(across);
}

void TWXHTML::setDefaultPadding(qint16 pixels)
{
    m_settings.DefaultPadding = pixels;
    fullRefresh();
}

void TWXHTML::setDefaultSpacing(qint16 pixels)
{
    m_settings.DefaultSpacing = pixels;
    fullRefresh();
}

void TWXHTML::setBackgroundImage(const QPixmap &picture)
{
    setSurfaceBackPicture(picture);
    // Listeners are told before the surface has the picture; BackgroundImage() already returns the
    // new one, while picHTML() still shows the old.
    notify(u"BackgroundImage"_s);
    m_surface.setPicture(picture.toImage());
    redraw();
}

void TWXHTML::setGradient(bool on)
{
    m_settings.Gradient = on;
    notify(u"Gradient"_s);
    redraw();
}

void TWXHTML::setGradientAngle(float degrees)
{
    m_settings.GradientAngle = degrees;
    notify(u"GradientAngle"_s);
    redraw();
}

void TWXHTML::setBackColor2(quint32 colour)
{
    m_settings.BackColor2 = colour;
    notify(u"BackColor2"_s);
    // The second colour is part of the gradient only, so without one nothing visible has changed.
    if (m_settings.Gradient)
        redraw();
}

void TWXHTML::setLinkColor(quint32 colour)
{
    m_settings.LinkColor = colour;
    // A colour moves no text, so painting again is enough.
    if (!m_engine.Text().isEmpty())
        redraw();
}

void TWXHTML::setDefaultTextColor(quint32 colour)
{
    m_engine.DefaultTextColor = colour;
    if (!m_engine.Text().isEmpty())
        redraw();
}

void TWXHTML::setHoverEnabled(bool on)
{
    m_hoverEnabled = on;
    notify(u"HoverEnabled"_s);
}

void TWXHTML::setEnabled(bool on)
{
    m_enabled = on;
    // Only the port is disabled, not the whole control, so the scroll bars can still be used. The
    // method hides the one in QWidget, and a call through a QWidget pointer does not come here.
    m_viewPort->setEnabled(on);
    notify(u"Enabled"_s);
}

void TWXHTML::setPageMover(bool on)
{
    m_pageMover = on;
    notify(u"PageMover"_s);
}

void TWXHTML::setFreezeUpdates(bool on)
{
    m_freezeUpdates = on;
    notify(u"FreezeUpdates"_s);
    // Lifting the freeze redraws once, to show what was changed in the meantime; setting it leaves
    // the picture as it is.
    if (!on)
        redraw();
}

} // namespace qx
