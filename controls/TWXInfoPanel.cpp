/*
 * Lays out and paints a notice box whose body text sits in a label or, when too tall, in a
 * scrolling text box. Both body widgets are given each new text, and MakeSize decides which one is
 * visible. Layout places the parts from the picture's size and the margins, then runs setCaption
 * and setText again to measure the result; Refresh paints the background and border and passes the
 * colours on. Mouse events on the parts are caught by eventFilter, those on the bare panel by its
 * own handlers, and both go through raiseMouse. The two routes share m_pressedOn, which pairs a
 * press with its release to make a click.
 */
#include "TWXInfoPanel.h"

#include "StdFont.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace VK = platform::VirtualKeys;

namespace {

// InitProperties, reading and writing share these constants, so the default written against is
// also the one read back.
constexpr quint32 DefaultBorderColor = 0x00808080;
constexpr quint32 DefaultBackColor = 0x00E2FFFF;
constexpr quint32 TooltipText = 0x80000017;

QString withBreaks(const QString &text, const QString &lineBreak)
{
    // Static, so the pattern is compiled once. It matches only the bare tag in any case: "a<BR>b"
    // gives two lines, while "<br/>" stays as text.
    static const QRegularExpression marker(u"<br>"_s, QRegularExpression::CaseInsensitiveOption);
    QString broken = text;
    return broken.replace(marker, lineBreak);
}

// A label shows a carriage return as a line break only as a line feed.
QString labelText(const QString &text)
{
    return withBreaks(text, u"\r"_s).replace(u'\r', u'\n');
}

void setTextColour(QWidget *w, QPalette::ColorRole role, const QColor &c)
{
    // Works on a copy of the palette, so the widget's other colour roles are kept.
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

} // namespace

// The child widgets must exist before InitProperties runs at the end, because setFont and setText
// use them without a null check.
TWXInfoPanel::TWXInfoPanel(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXInfoPanel"_s);
    imgPicture = new QLabel(this);
    imgPicture->setObjectName(u"imgPicture"_s);
    // Makes the label fill itself with its Window colour, which Refresh keeps equal to the panel's
    // back colour.
    imgPicture->setAutoFillBackground(true);
    imgPicture->hide();
    lblHead = new QLabel(u"Schlagzeile"_s, this);
    lblHead->setObjectName(u"lblHead"_s);
    // Plain text keeps Qt from reading the caption as markup, so tags in it are shown as typed.
    lblHead->setTextFormat(Qt::PlainText);
    lblHead->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont head(u"MS Sans Serif"_s);
    head.setPointSizeF(8.25);
    head.setBold(true);
    lblHead->setFont(head);
    lblTip = new QLabel(u"Fließtext..."_s, this);
    lblTip->setObjectName(u"lblTip"_s);
    lblTip->setTextFormat(Qt::PlainText);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTip->setWordWrap(true);
    lblTip->hide();
    txtTip = new QPlainTextEdit(this);
    txtTip->setObjectName(u"txtTip"_s);
    txtTip->setFrameShape(QFrame::NoFrame);
    txtTip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtTip->setReadOnly(true);
    txtTip->hide();
    // A scroll area gets its mouse events on the viewport, so that is what is watched here; the
    // text box itself is watched separately for focus.
    QWidget *const parts[] = {imgPicture, lblHead, lblTip, txtTip->viewport()};
    for (QWidget *part : parts)
        part->installEventFilter(this);
    txtTip->installEventFilter(this);
    // The panel's own font object is kept apart from pFont, which the host may point at another
    // object. Loading and initialising write to this one, so they never alter a font that belongs
    // to the host.
    m_ownFont = new StdFont(AmbientFont(), this);
    InitProperties();
}

TWXInfoPanel::~TWXInfoPanel() = default;

// Assigns most fields directly, so only Font and Text are announced. The margins may follow
// Refresh because painting uses the colours alone.
void TWXInfoPanel::InitProperties()
{
    m_ownFont->setFont(AmbientFont());
    setFont(m_ownFont);
    setText(objectName());
    m_BorderColor = DefaultBorderColor;
    m_BackColor = DefaultBackColor;
    m_WordWrap = false;
    Refresh();
    m_RightMargin = 0;
    m_PicPosLeft = 8;
    m_PicPosTop = 6;
}

// Margins and colours go straight into the fields, without a notification or a layout for each.
// The setters called early still measure with the old margins; the Layout at the end puts that
// right and must stay last.
void TWXInfoPanel::ReadProperties(const platform::PropertyBag &PropBag)
{
    const QString name = objectName();
    m_ownFont->setFont(readFont(PropBag, u"Font"_s));
    setFont(m_ownFont);
    setPicture(StdPicture::fromBytes(PropBag.ReadProperty(u"Picture"_s).toByteArray()));
    setCaption(PropBag.ReadProperty(u"Caption"_s, name).toString());
    setText(PropBag.ReadProperty(u"Text"_s, name).toString());
    m_RightMargin = PropBag.ReadProperty(u"RightMargin"_s, 0).toInt();
    m_BorderColor = readColor(PropBag, u"BorderColor"_s, DefaultBorderColor);
    m_BackColor = readColor(PropBag, u"BackColor"_s, DefaultBackColor);
    m_WordWrap = readBool(PropBag, u"WordWrap"_s, false);
    m_CaptionColor = readColor(PropBag, u"CaptionColor"_s, TooltipText);
    setTextColour(lblHead, QPalette::WindowText, resolve(m_CaptionColor));
    m_TextColor = readColor(PropBag, u"TextColor"_s, TooltipText);
    // The text box needs no call here: Refresh, reached through Layout, copies the label's text
    // colour to it.
    setTextColour(lblTip, QPalette::WindowText, resolve(m_TextColor));
    m_PicPosLeft = PropBag.ReadProperty(u"PicPosLeft"_s, 8).toInt();
    m_PicPosTop = PropBag.ReadProperty(u"PicPosTop"_s, 6).toInt();
    lblHead->setWordWrap(m_WordWrap);
    Layout();
}

void TWXInfoPanel::WriteProperties(platform::PropertyBag &PropBag) const
{
    const QString name = objectName();
    // pFont is a guarded pointer and turns null when the host deletes its font object; no font is
    // written then.
    if (pFont)
        writeFont(PropBag, u"Font"_s, pFont->font());
    if (m_Picture.isSet())
        PropBag.WriteProperty(u"Picture"_s, m_Picture.toBytes());
    writeValue(PropBag, u"Caption"_s, m_Caption, name);
    writeValue(PropBag, u"Text"_s, m_Text, name);
    writeColor(PropBag, u"BorderColor"_s, m_BorderColor, DefaultBorderColor);
    writeColor(PropBag, u"BackColor"_s, m_BackColor, DefaultBackColor);
    writeColor(PropBag, u"CaptionColor"_s, m_CaptionColor, TooltipText);
    writeColor(PropBag, u"TextColor"_s, m_TextColor, TooltipText);
    writeValue(PropBag, u"RightMargin"_s, m_RightMargin, 0);
    writeBool(PropBag, u"WordWrap"_s, m_WordWrap, false);
    writeValue(PropBag, u"PicPosLeft"_s, m_PicPosLeft, 8);
    writeValue(PropBag, u"PicPosTop"_s, m_PicPosTop, 6);
}

void TWXInfoPanel::setCaption(const QString &value)
{
    m_Caption = value;
    if (!value.isEmpty())
        lblHead->setText(value);
    // The body starts at 26 below a heading and at 6 without one. This also sets the room for the
    // text: in a panel 100 high with m_PicPosTop 6, availableHeight gives 68 with a caption and 88
    // without.
    m_textTop = value.isEmpty() ? 6 : 26;
    lblTip->move(lblTip->x(), m_textTop);
    txtTip->move(txtTip->x(), m_textTop);
    notify(u"Caption"_s);
    MakeSize();
}

// Keeps the text as given, with its "<br>" marks, so that Text and WriteProperties return it
// unchanged; only the widgets get the converted form.
void TWXInfoPanel::setText(const QString &value)
{
    m_Text = value;
    lblTip->setText(labelText(value));
    txtTip->setPlainText(withBreaks(value, u"\r\n"_s));
    // Fits the label to its text at the present width. When Layout is the caller, this replaces
    // the full height it has just set.
    lblTip->resize(lblTip->width(), lblTip->heightForWidth(lblTip->width()));
    notify(u"Text"_s);
    MakeSize();
}

// Needs a full Layout and not just MakeSize, since the picture's width moves the left edge of the
// heading and the body.
void TWXInfoPanel::setPicture(const StdPicture &value)
{
    m_Picture = value;
    imgPicture->setPixmap(value.image());
    imgPicture->resize(value.size());
    notify(u"Picture"_s);
    Layout();
}

// Follows a font object that it does not take ownership of: when the object reports a change, this
// method runs again with the same pointer and passes the new font on to the labels and the text
// box.
void TWXInfoPanel::setFont(StdFont *value)
{
    if (!value)
        throw platform::ComError(380, u"Cannot set Font to Nothing"_s);
    // Connects only for a new object. Without this test each FontChanged would add another
    // connection, and the calls would multiply.
    if (pFont != value) {
        if (pFont)
            disconnect(pFont, nullptr, this, nullptr);
        pFont = value;
        connect(value, &StdFont::FontChanged, this, [this] { setFont(pFont); });
    }
    lblTip->setFont(value->font());
    txtTip->setFont(value->font());
    QFont head = headingFont(lblHead->font(), value->font());
    // The heading stays bold whatever weight the host's font has.
    head.setBold(true);
    lblHead->setFont(head);
    notify(u"Font"_s);
    Refresh();
}

void TWXInfoPanel::setBorderColor(quint32 value)
{
    m_BorderColor = value;
    notify(u"BorderColor"_s);
    Refresh();
}

void TWXInfoPanel::setBackColor(quint32 value)
{
    m_BackColor = value;
    notify(u"BackColor"_s);
    Refresh();
}

void TWXInfoPanel::setCaptionColor(quint32 value)
{
    m_CaptionColor = value;
    setTextColour(lblHead, QPalette::WindowText, resolve(value));
    notify(u"CaptionColor"_s);
}

void TWXInfoPanel::setTextColor(quint32 value)
{
    m_TextColor = value;
    setTextColour(lblTip, QPalette::WindowText, resolve(value));
    // Set here as well as in Refresh, because this setter does not call Refresh.
    setTextColour(txtTip, QPalette::Text, resolve(value));
    notify(u"TextColor"_s);
}

void TWXInfoPanel::setRightMargin(int value)
{
    m_RightMargin = value;
    notify(u"RightMargin"_s);
    // Only widths depend on the right margin, so the parts need no repositioning.
    MakeSize();
}

void TWXInfoPanel::setWordWrap(bool value)
{
    m_WordWrap = value;
    lblHead->setWordWrap(value);
    // A wrapping heading keeps its width and grows downwards; the body stays where it is.
    lblHead->resize(lblHead->width(),
                    value ? lblHead->heightForWidth(lblHead->width())
                          : lblHead->sizeHint().height());
    notify(u"WordWrap"_s);
}

void TWXInfoPanel::setPicPosLeft(int value)
{
    m_PicPosLeft = value;
    notify(u"PicPosLeft"_s);
    Layout();
}

void TWXInfoPanel::setPicPosTop(int value)
{
    m_PicPosTop = value;
    notify(u"PicPosTop"_s);
    Layout();
}

// With a picture, the gap m_PicPosLeft is counted on both sides of it: 32 pixels wide and a gap of
// 8 put the text at 32 + 16 = 48. Without one the text starts at 8.
int TWXInfoPanel::textLeft() const
{
    if (!m_Picture.isSet())
        return m_PicPosLeft;
    return int(std::nearbyint(m_Picture.size().width() + 2.0 * m_PicPosLeft));
}

// Can be negative in a narrow panel, so callers must check or clamp. At width 300, with the text
// at 48, a gap of 8 and no right margin, it gives 300 - 48 - 8 = 244.
int TWXInfoPanel::availableWidth() const
{
    return ScaleWidth() - textLeft() - m_PicPosLeft - m_RightMargin;
}

int TWXInfoPanel::availableHeight() const
{
    return ScaleHeight() - m_PicPosTop - m_textTop;
}

void TWXInfoPanel::MakeSize()
{
    const int w = availableWidth(), h = availableHeight();
    // Compares the room with the height the text needs at the label's present width, which Layout
    // has set before it gets here. With 68 pixels of room, a text needing 80 goes to the text box.
    // qMax keeps the width asked about at 1 or more.
    const bool tooLong = h < lblTip->heightForWidth(qMax(1, lblTip->width()));
    txtTip->setVisible(tooLong);
    lblTip->setVisible(!tooLong);
    // With no usable width, negative included, both body widgets are hidden again, overriding the
    // choice just made.
    if (w <= 1) {
        lblHead->resize(0, lblHead->height());
        lblTip->hide();
        txtTip->hide();
        return;
    }
    lblHead->resize(w, lblHead->height());
    lblTip->resize(w, lblTip->height());
    txtTip->resize(w, txtTip->height());
}

// Sets positions and sizes first, since the setters called near the end measure with the new label
// width. Those setters also notify, so listeners hear Caption and Text at every layout, each
// resize included; a listener that triggers another layout from there would recurse.
void TWXInfoPanel::Layout()
{
    platform::IgnoreErrors([&] {
        if (!m_Picture.isSet()) {
            imgPicture->hide();
        } else {
            imgPicture->move(m_PicPosLeft, m_PicPosTop);
            imgPicture->show();
        }
    });
    const int left = textLeft();
    const int w = qMax(0, ScaleWidth() - left - m_PicPosLeft - m_RightMargin);
    lblHead->setGeometry(left,
                         m_PicPosTop,
                         w,
                         m_WordWrap ? lblHead->heightForWidth(w) : lblHead->sizeHint().height());
    const int h = qMax(0, availableHeight());
    // Takes the width from the heading, so that heading, label and text box line up whichever body
    // is visible.
    lblTip->setGeometry(left, m_textTop, lblHead->width(), h);
    txtTip->setGeometry(left, m_textTop, lblHead->width(), h);
    setCaption(m_Caption);
    setText(m_Text);
    Refresh();
}

void TWXInfoPanel::Refresh()
{
    platform::IgnoreErrors([&] {
        setSurfaceBackColor(m_BackColor);
        QPainter *p = beginSurface();
        // Clearing comes before the border is drawn, because it would wipe the border out.
        Cls();
        drawRoundedBorder(*p, surface().size(), resolve(m_BorderColor));
        endSurface();
    });
    const QColor back = resolve(m_BackColor);
    setTextColour(txtTip, QPalette::Base, back);
    // The label's colour is the source for the text box, so both bodies look alike when MakeSize
    // switches between them.
    setTextColour(txtTip, QPalette::Text, lblTip->palette().color(QPalette::WindowText));
    setTextColour(imgPicture, QPalette::Window, back);
    repaint();
}

// Reports one mouse event to the host, first for the whole panel and then for the part hit: a
// press on the heading raises MouseDown with 4 and then with 2. Positions are relative to the
// widget hit in both raises.
void TWXInfoPanel::raiseMouse(QEvent::Type type,
                              int section,
                              const QMouseEvent &event,
                              double unitsPerPixel)
{
    // A move has no button of its own, so it reports all that are held; a press or release reports
    // the one that changed.
    const Qt::MouseButtons buttons = type == QEvent::MouseMove ? event.buttons()
                                                               : Qt::MouseButtons(event.button());
    // Each raise gets its own copies: what the host changes in one does not reach the next.
    for (const int bereich : {int(CntrlInf), section}) {
        int b = bereich;
        qint16 button = qint16(VK::buttonState(buttons)),
               shift = qint16(VK::shiftState(event.modifiers()));
        // The factor is 1 for pixels; the picture is reported in twips, so at 15 to the pixel, 10
        // pixels become 150.
        float x = float(event.position().x() * unitsPerPixel),
              y = float(event.position().y() * unitsPerPixel);
        if (type == QEvent::MouseButtonPress)
            Q_EMIT MouseDown(b, button, shift, x, y);
        else if (type == QEvent::MouseMove)
            Q_EMIT MouseMove(b, button, shift, x, y);
        else
            Q_EMIT MouseUp(b, button, shift, x, y);
        // On the bare panel both sections are the same, so the second raise is left out.
        if (section == CntrlInf)
            break;
    }
}

// Returning true for the picture and the labels stops their events there. Otherwise Qt would offer
// the unhandled event to the panel, whose own handlers would report it a second time.
bool TWXInfoPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTip) {
        // The box never keeps the focus: disabled, it hands the focus on, then takes input
        // again.
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(
                    txtTip,
                    [this] {
                        // Queued, so that it runs after Qt has finished with the focus event
                        // itself. As txtTip is also the context object, the call is dropped if the
                        // box is destroyed first.
                        txtTip->setEnabled(false);
                        txtTip->setEnabled(true);
                    },
                    Qt::QueuedConnection);
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return false;
    const auto &mouse = static_cast<const QMouseEvent &>(*event);
    // The label and the text box's viewport both count as TipInf, so the host sees no difference
    // between the two bodies.
    const int section = watched == imgPicture ? IconInf : watched == lblHead ? CaptionInf : TipInf;
    raiseMouse(type, section, mouse, watched == imgPicture ? platform::TwipsPerPixel : 1.0);
    if (type == QEvent::MouseButtonPress)
        m_pressedOn = watched;
    if (type == QEvent::MouseButtonRelease) {
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it, so this is no test of position. The pointer is only compared, never followed.
        const bool click = m_pressedOn == watched;
        m_pressedOn = nullptr;
        if (click)
            Q_EMIT Click();
    }
    // The text box keeps its own handling of the mouse: it scrolls.
    return watched != txtTip->viewport();
}

void TWXInfoPanel::mousePressEvent(QMouseEvent *event)
{
    raiseMouse(QEvent::MouseButtonPress, CntrlInf, *event, 1.0);
    m_pressedOn = this;
}

void TWXInfoPanel::mouseMoveEvent(QMouseEvent *event)
{
    raiseMouse(QEvent::MouseMove, CntrlInf, *event, 1.0);
}

void TWXInfoPanel::mouseReleaseEvent(QMouseEvent *event)
{
    raiseMouse(QEvent::MouseButtonRelease, CntrlInf, *event, 1.0);
    const bool click = m_pressedOn == this;
    // Cleared before Click is raised, so a handler that runs its own event loop finds no press
    // pending.
    m_pressedOn = nullptr;
    if (click)
        Q_EMIT Click();
}

} // namespace qx
