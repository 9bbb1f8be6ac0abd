/*
 * Shows a notice box with one picture and one text label over a painted background with a rounded
 * border. The setters store a value and announce it; those that move a part go on to Layout, which
 * places the picture and label and then calls Paint. Both child labels let the mouse through, so
 * the panel's own handlers see every hit and work out clicks. With HotLink on, a mouse move
 * underlines the text, and the mouse-leave message takes the underline away.
 */
#include "TWXInfoPanelLight.h"

#include "OleColor.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/runtime/WindowMessage.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace VK = platform::VirtualKeys;

namespace {

// Carriage returns break the label's lines.
QString shownText(const QString &text)
{
    QString lines = text;
    // Pairs must be replaced first: "a\r\nb" becomes "a\nb", whereas replacing single carriage
    // returns first would leave two line breaks.
    lines.replace(u"\r\n"_s, u"\n"_s);
    lines.replace(u'\r', u'\n');
    return lines;
}

} // namespace

TWXInfoPanelLight::TWXInfoPanelLight(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXInfoPanelLight"_s);
    imgPicture = new QLabel(this);
    imgPicture->setObjectName(u"imgPicture"_s);
    // Sends mouse events over the picture on to the panel, which therefore needs no event filter
    // and gets positions in its own coordinates.
    imgPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgPicture->hide();
    lblHead = new QLabel(u"Schlagzeile"_s, this);
    lblHead->setObjectName(u"lblHead"_s);
    lblHead->setTextFormat(Qt::PlainText);
    lblHead->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHead->setWordWrap(true);
    lblHead->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Must come after the label is made, since setFont and setTextColor work on it directly.
    InitProperties();
}

TWXInfoPanelLight::~TWXInfoPanelLight() = default;

void TWXInfoPanelLight::InitProperties()
{
    setFont(AmbientFont());
    m_BorderColor = 0x00808080;
    m_BackColor = 0x00E2FFFF;
    m_WordWrap = false;
    setTextColor(0x80000017);
    // May run before the offsets below are set, because painting depends on the colours only.
    Paint();
    m_RightMargin = 0;
    m_PicPosLeft = 6;
    m_PicPosTop = 5;
    m_TextPosLeft = 26;
    m_TextPosTop = 6;
}

// Most values go straight into the fields without a notification. setPicture already runs a layout
// with the old offsets, so the Layout at the end is needed to apply the ones read after it.
void TWXInfoPanelLight::ReadProperties(const platform::PropertyBag &PropBag)
{
    setFont(readFont(PropBag, u"Font"_s));
    setPicture(StdPicture::fromBytes(PropBag.ReadProperty(u"Picture"_s).toByteArray()));
    setText(PropBag.ReadProperty(u"Text"_s, objectName()).toString());
    m_RightMargin = PropBag.ReadProperty(u"RightMargin"_s, 0).toInt();
    m_BorderColor = readColor(PropBag, u"BorderColor"_s, 0x00808080);
    m_BackColor = readColor(PropBag, u"BackColor"_s, 0x00E2FFFF);
    m_WordWrap = readBool(PropBag, u"WordWrap"_s, false);
    m_HotLink = readBool(PropBag, u"HotLink"_s, false);
    setTextColor(readColor(PropBag, u"TextColor"_s, 0x80000017));
    m_PicPosLeft = PropBag.ReadProperty(u"PicPosLeft"_s, 6).toInt();
    m_PicPosTop = PropBag.ReadProperty(u"PicPosTop"_s, 5).toInt();
    m_TextPosLeft = PropBag.ReadProperty(u"TextPosLeft"_s, 26).toInt();
    m_TextPosTop = PropBag.ReadProperty(u"TextPosTop"_s, 6).toInt();
    Layout();
}

// The defaults repeat the literals in ReadProperties and must be changed together with them, or a
// stored panel could come back with different values.
void TWXInfoPanelLight::WriteProperties(platform::PropertyBag &PropBag) const
{
    writeFont(PropBag, u"Font"_s, m_Font);
    if (m_Picture.isSet())
        PropBag.WriteProperty(u"Picture"_s, m_Picture.toBytes());
    writeValue(PropBag, u"Text"_s, m_Text, objectName());
    writeColor(PropBag, u"BorderColor"_s, m_BorderColor, 0x00808080);
    writeColor(PropBag, u"BackColor"_s, m_BackColor, 0x00E2FFFF);
    writeColor(PropBag, u"TextColor"_s, m_TextColor, 0x80000017);
    writeValue(PropBag, u"RightMargin"_s, m_RightMargin, 0);
    writeBool(PropBag, u"WordWrap"_s, m_WordWrap, false);
    writeBool(PropBag, u"HotLink"_s, m_HotLink, false);
    writeValue(PropBag, u"PicPosLeft"_s, m_PicPosLeft, 6);
    writeValue(PropBag, u"PicPosTop"_s, m_PicPosTop, 5);
    writeValue(PropBag, u"TextPosLeft"_s, m_TextPosLeft, 26);
    writeValue(PropBag, u"TextPosTop"_s, m_TextPosTop, 6);
}

void TWXInfoPanelLight::setText(const QString &value)
{
    m_Text = value;
    // Only the label gets the converted line breaks; m_Text keeps the original for saving. No
    // layout follows, as the label's size does not depend on its text.
    lblHead->setText(shownText(value));
    notify(u"Text"_s);
}

void TWXInfoPanelLight::setPicture(const StdPicture &value)
{
    m_Picture = value;
    imgPicture->setPixmap(value.image());
    imgPicture->resize(value.size());
    notify(u"Picture"_s);
    Layout();
}

void TWXInfoPanelLight::setFont(const std::optional<QFont> &value)
{
    // An empty optional raises the error before anything has changed, so the old font stays in
    // use.
    if (!value)
        throw platform::ComError(380, u"Cannot set Font to Nothing"_s);
    m_Font = *value;
    QFont f = headingFont(lblHead->font(), *value);
    // Bold and underline are then copied from the given font, so they follow it whatever
    // headingFont returns.
    f.setBold(value->bold());
    f.setUnderline(value->underline());
    lblHead->setFont(f);
    notify(u"Font"_s);
}

void TWXInfoPanelLight::setBorderColor(quint32 value)
{
    m_BorderColor = value;
    notify(u"BorderColor"_s);
    Paint();
}

void TWXInfoPanelLight::setBackColor(quint32 value)
{
    // Setting the same colour again neither notifies nor repaints.
    if (value == m_BackColor)
        return;
    m_BackColor = value;
    notify(u"BackColor"_s);
    Paint();
}

void TWXInfoPanelLight::setTextColor(quint32 value)
{
    m_TextColor = value;
    QPalette p = lblHead->palette();
    p.setColor(QPalette::WindowText, resolve(value));
    lblHead->setPalette(p);
    notify(u"TextColor"_s);
}

void TWXInfoPanelLight::setRightMargin(int value)
{
    // The margin is used at the next Layout, for example when one of the position setters runs.
    m_RightMargin = value;
    notify(u"RightMargin"_s);
}

void TWXInfoPanelLight::setWordWrap(bool value)
{
    // The layout fixes the label's size: the text wraps at its width whatever the value.
    m_WordWrap = value;
    notify(u"WordWrap"_s);
}

void TWXInfoPanelLight::setHotLink(bool value)
{
    m_HotLink = value;
    notify(u"HotLink"_s);
}

void TWXInfoPanelLight::setPicPosLeft(int value)
{
    m_PicPosLeft = value;
    notify(u"PicPosLeft"_s);
    Layout();
}

void TWXInfoPanelLight::setPicPosTop(int value)
{
    m_PicPosTop = value;
    notify(u"PicPosTop"_s);
    Layout();
}

void TWXInfoPanelLight::setTextPosLeft(int value)
{
    m_TextPosLeft = value;
    notify(u"TextPosLeft"_s);
    Layout();
}

void TWXInfoPanelLight::setTextPosTop(int value)
{
    m_TextPosTop = value;
    notify(u"TextPosTop"_s);
    Layout();
}

void TWXInfoPanelLight::Layout()
{
    // A picture that is set but has no image is treated like none.
    if (!m_Picture.isSet() || m_Picture.image().isNull()) {
        imgPicture->hide();
    } else {
        imgPicture->move(m_PicPosLeft, m_PicPosTop);
        imgPicture->show();
    }
    // The fixed 5 keeps the text off the right and bottom border. A panel of 200 by 40 with the
    // text at 26, 6 and no right margin gives the label 169 by 29.
    const int w = width() - m_TextPosLeft - m_RightMargin - 5;
    const int h = height() - m_TextPosTop - 5;
    // A panel smaller than its margins keeps the label where it was.
    if (w >= 0 && h >= 0)
        lblHead->setGeometry(m_TextPosLeft, m_TextPosTop, w, h);
    // With no text stored, the label keeps what it shows, such as the heading given in the
    // constructor. Converting that again changes nothing, as no carriage returns are left in it.
    lblHead->setText(shownText(m_Text.isEmpty() ? lblHead->text() : m_Text));
    Paint();
}

void TWXInfoPanelLight::Paint()
{
    platform::IgnoreErrors([&] {
        // The colour is set before the surface is cleared, and the border is drawn last so that
        // clearing cannot remove it.
        setSurfaceBackColor(m_BackColor);
        QPainter *p = beginSurface();
        Cls();
        drawRoundedBorder(*p, surface().size(), resolve(m_BorderColor));
        endSurface();
    });
}

// Changes the label's font only. m_Font stays as set, so the underline shown while hovering is
// never saved.
void TWXInfoPanelLight::setHeadUnderline(bool on)
{
    QFont f = lblHead->font();
    f.setUnderline(on);
    lblHead->setFont(f);
}

void TWXInfoPanelLight::mSubClass_NewMessage(int &uMsg, int &, int &, bool &)
{
    if (uMsg != platform::WM_MOUSELEAVE)
        return;
    // Tests the present underline first, so the font is set only when it really changes. MouseOut
    // is raised with or without HotLink.
    if (m_HotLink && lblHead->font().underline())
        setHeadUnderline(false);
    Q_EMIT MouseOut();
}

void TWXInfoPanelLight::mouseMoveEvent(QMouseEvent *event)
{
    // Asked for on every move, because Windows drops a request for the leave message once it has
    // sent it.
    TrackMouseLeave();
    if (m_HotLink && !lblHead->font().underline())
        setHeadUnderline(true);
    qint16 button = qint16(VK::buttonState(event->buttons())),
           shift = qint16(VK::shiftState(event->modifiers()));
    Q_EMIT MouseMove(button, shift);
}

void TWXInfoPanelLight::mousePressEvent(QMouseEvent *event)
{
    m_pressedInside = true;
    qint16 button = qint16(VK::buttonState(event->button())),
           shift = qint16(VK::shiftState(event->modifiers()));
    Q_EMIT MouseDown(button, shift);
}

void TWXInfoPanelLight::mouseReleaseEvent(QMouseEvent *event)
{
    qint16 button = qint16(VK::buttonState(event->button())),
           shift = qint16(VK::shiftState(event->modifiers()));
    Q_EMIT MouseUp(button, shift);
    // A click needs a press on the panel and a release inside it: on a panel 200 wide, letting go
    // at x = 210 raises MouseUp but no Click. The test comes after MouseUp, so it uses the size
    // the panel has once the handlers have run.
    const bool click = m_pressedInside && rect().contains(event->position().toPoint());
    // Reset before Click, so a handler that starts its own event loop does not find the old press.
    m_pressedInside = false;
    if (click)
        Q_EMIT Click();
}

} // namespace qx
