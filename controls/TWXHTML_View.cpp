// The HTML view's page on screen: the arrangement of view port and scroll-bar panes, Refresh,
// the copy of the visible window, keyboard scrolling, the mouse and link activation.
#include "TWXHTML.h"
#include "TWXHTML_ViewPort.h"

#include <platform/runtime/DataText.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/runtime/WindowMessage.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// Showing one bar can call for the other; past this many rounds the panes stay as they are.
constexpr int MaxRefreshRounds = 4;

// Reads a band width kept as text, in twips. Text that is not a whole number, zero and negatives
// such as -1 all give 0, so such a band takes no room from the view port.
int bandPixels(const QString &band)
{
    bool ok = false;
    const int twips = band.toInt(&ok);
    return ok && twips > 0 ? platform::twipsToPixels(twips) : 0;
}

// Turns the difference between document and port into a bar range. A document of 500 in a port of
// 600 gives -100 and so 0; a difference of 40000 is cut to 32767, the largest qint16.
int clampedRange(qint32 value)
{
    return std::clamp<qint32>(value, 0, std::numeric_limits<qint16>::max());
}

} // namespace

HtmlViewPort::HtmlViewPort(TWXHTML *view)
    : QWidget(view)
    , m_view(view)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the widget before a paint with this attribute, so picViewPort_Paint has to
    // cover the whole port itself; its fillRect does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hover, tooltips and the open hand follow moves without a button held.
    setMouseTracking(true);
}

void HtmlViewPort::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_view->picViewPort_Paint(painter);
}

void HtmlViewPort::keyPressEvent(QKeyEvent *event)
{
    namespace keys = platform::VirtualKeys;
    // The test below relies on the page, Home, End and arrow codes lying in one unbroken run from
    // KeyPageUp to KeyDown.
    const int code = keys::fromQtKey(event->key());
    // Only the scrolling keys stay here: Escape, Return and the rest go on to the host window.
    if (code < keys::KeyPageUp || code > keys::KeyDown) {
        // The base class ignores the event, and that is what makes Qt offer the key to the parent
        // widgets.
        QWidget::keyPressEvent(event);
        return;
    }
    // From here the event counts as handled, even if the view does not scroll, for example because
    // the bar is already at its end.
    m_view->picViewPort_KeyDown(code, keys::shiftState(event->modifiers()));
}

void HtmlViewPort::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const QPointF at = event->position();
    m_view->picViewPort_MouseDown(platform::VirtualKeys::buttonState(event->button()),
                                  platform::VirtualKeys::shiftState(event->modifiers()),
                                  float(at.x()),
                                  float(at.y()));
}

void HtmlViewPort::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // A move event has no single button of its own, so this passes the set of buttons held. The
    // view takes 0 as hovering and anything else as dragging.
    m_view->picViewPort_MouseMove(platform::VirtualKeys::buttonState(event->buttons()),
                                  platform::VirtualKeys::shiftState(event->modifiers()),
                                  float(at.x()),
                                  float(at.y()));
}

void HtmlViewPort::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    m_view->picViewPort_MouseUp(platform::VirtualKeys::buttonState(event->button()),
                                platform::VirtualKeys::shiftState(event->modifiers()),
                                float(at.x()),
                                float(at.y()));
    // Click follows the view's release handling, so handlers of MouseUp run first. The release
    // that ends a double click comes through here too and gives a second Click.
    if (event->button() == Qt::LeftButton)
        Q_EMIT m_view->Click();
}

void HtmlViewPort::mouseDoubleClickEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const QPointF at = event->position();
    // Qt sends this event in place of the second press, and the override keeps the base class from
    // turning it into one. The view therefore calls its own press handling from
    // picViewPort_DoubleClick.
    m_view->picViewPort_DoubleClick(platform::VirtualKeys::buttonState(event->button()),
                                    platform::VirtualKeys::shiftState(event->modifiers()),
                                    float(at.x()),
                                    float(at.y()));
}

void HtmlViewPort::focusOutEvent(QFocusEvent *event)
{
    int message = platform::WM_KILLFOCUS;
    int unused = 0;
    bool cancel = false;
    // Losing the focus is handed on as a window message, and the view answers by dropping the link
    // highlight. It reads only the message number, so one dummy can serve both parameters.
    m_view->mSubClass_NewMessage(message, unused, unused, cancel);
    QWidget::focusOutEvent(event);
}

void HtmlViewPort::leaveEvent(QEvent *event)
{
    int message = platform::WM_MOUSELEAVE;
    int unused = 0;
    bool cancel = false;
    m_view->mSubClass_NewMessage(message, unused, unused, cancel);
    QWidget::leaveEvent(event);
}

// --- arrangement and Refresh ----------------------------------------------------------------

int TWXHTML::borderWidth() const
{
    if (m_borderStyle != Fest)
        return 0;
    // Two pixels leave room for the two nested rectangles that paintEvent draws for a frame; the
    // other look needs just one.
    return m_appearance == Frame ? 2 : 1;
}

void TWXHTML::mArrangeViewPort()
{
    const int border = borderWidth();
    const QRect inner = rect().adjusted(border, border, -border, -border);
    // Without scrolling the bands are ignored and the port takes all the room inside the border.
    // The surface must follow the port's size here as well, since the layout is drawn on it.
    if (m_settings.EnableScroll == Keine) {
        m_viewPort->setGeometry(inner);
        m_surface.resize(inner.size());
        return;
    }
    const int bandV = bandPixels(m_bandV);
    const int bandH = bandPixels(m_bandH);
    const int pane = platform::twipsToPixels(PaneTwips);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With inner rows 0 to 99
    // and a pane of 17 the top is 99 + 1 - 17 = 83, and the pane fills rows 83 to 99.
    m_panH->setGeometry(inner.left(), inner.bottom() + 1 - pane, inner.width(), pane);
    // The vertical pane ends above a visible horizontal one, so the two do not overlap in the
    // corner.
    m_panV->setGeometry(inner.right() + 1 - pane,
                        inner.top(),
                        pane,
                        inner.height() - (m_panH->isVisible() ? pane : 0));
    m_vscScroll->setGeometry(0, 0, pane, m_panV->height());
    m_hscScroll->setGeometry(0, 0, qMax(0, m_panH->width() - bandV), pane);
    // The bands come off the right and bottom edges. The lower limit of 1 keeps the port from
    // getting an empty or negative size when the control is smaller than its bands.
    m_viewPort->setGeometry(inner.left(),
                            inner.top(),
                            qMax(1, inner.width() - bandV),
                            qMax(1, inner.height() - bandH));
    m_surface.resize(m_viewPort->size());
}

void TWXHTML::Refresh(bool PaintOnly)
{
    if (m_freezeUpdates)
        return;
    refreshPasses(PaintOnly);
    // Must come after the passes: updateScrollBars may have set a bar back to 0 once the picture
    // was drawn, and this call draws the window again if it no longer matches the bars. It also
    // schedules the repaint.
    followScrollBars();
}

// Repeats arrangement, layout and bar update until the panes stop changing. If a long document
// makes the vertical pane appear, the port becomes narrower, so the next round must lay the text
// out again. With PaintOnly the arrangement is left out and the port keeps its size.
void TWXHTML::refreshPasses(bool PaintOnly)
{
    // While this is set, followScrollBars does not draw, so a bar that changes during a pass
    // cannot start a layout inside the running one. The earlier value comes back when the function
    // is left.
    const QScopedValueRollback refreshing(m_refreshing, true);
    for (int round = 0; round < MaxRefreshRounds; ++round) {
        if (!PaintOnly)
            mArrangeViewPort();
        if (m_engine.mintElemCount() > 0) {
            const QSize port = m_viewPort->size();
            m_settings.ViewPort = port;
            // Only the last pass draws, and only the window the view port shows: the ones
            // before it measure, and a pass starts by clearing what an earlier one drew.
            m_surface.AutoRedraw = false;
            m_layout.mLayoutDocument(false);
            // The page has to hold the whole document, so the size is taken only after the
            // measuring pass. With a port 300 high and a document of 900 it becomes 900 high; in a
            // direction where the document fits, the surface's own scale stays.
            QSize page(m_surface.ScaleWidth(), m_surface.ScaleHeight());
            if (port.height() < m_layout.mlngDocHeight)
                page.setHeight(m_layout.mlngDocHeight);
            if (port.width() < m_layout.mlngDocWidth)
                page.setWidth(m_layout.mlngDocWidth);
            m_surface.setPage(page, scrolledWindow());
            // A second pass again, not a first: only a second pass draws cell backgrounds,
            // bevels and vertical alignment, and its boxes are the ones that stay.
            m_layout.mLayoutDocument(true);
            m_surface.AutoRedraw = true;
            m_layout.mLayoutDocument(true);
        }
        // Without scroll bars nothing can change the port's size, so one round is enough.
        if (m_settings.EnableScroll < 1)
            break;
        if (updateScrollBars())
            break;
    }
}

// The part of the page now on view, in page pixels. With bars at 0 and 120 and a port of 400 by
// 300 it spans columns 0 to 399 and rows 120 to 419.
QRect TWXHTML::scrolledWindow() const
{
    return {QPoint(m_hscScroll->value(), m_vscScroll->value()), m_viewPort->size()};
}

void TWXHTML::followScrollBars()
{
    const QRect window = scrolledWindow();
    // Draws only if the bars have moved away from the window the surface holds. During a refresh,
    // in a frozen view or without elements the old picture stays.
    if (!m_refreshing && !m_freezeUpdates && m_engine.mintElemCount() > 0
        && window != m_surface.window()) {
        // The page keeps its size and only the window on it moves, so no measuring pass is needed.
        m_surface.setPage(QSize(m_surface.ScaleWidth(), m_surface.ScaleHeight()), window);
        m_layout.mLayoutDocument(true);
    }
    paintViewPort();
}

// Sets the ranges and shows or hides the panes; true means that neither pane changed and
// refreshPasses can stop. Inside a hidden parent isVisible() is false before and after, so the
// loop then ends after its first round.
bool TWXHTML::updateScrollBars()
{
    const bool wasV = m_panV->isVisible();
    const bool wasH = m_panH->isVisible();
    const QSize port = m_viewPort->size();
    int maxV = 0;
    int maxH = 0;
    if (m_engine.mintElemCount() >= 1) {
        // The range is what does not fit: a document of 900 in a port of 300 gives 600, and at
        // that value the last row of the document sits at the bottom of the port.
        maxV = clampedRange(m_layout.mlngDocHeight - port.height());
        maxH = clampedRange(m_layout.mlngDocWidth - port.width());
    }
    m_vscScroll->setMaximum(maxV);
    m_hscScroll->setMaximum(maxH);
    // One page is the port's size; picViewPort_KeyDown reads the vertical step back for the page
    // keys.
    m_hscScroll->setPageStep(port.width());
    m_vscScroll->setPageStep(port.height());
    // Decides for one direction whether its bar is needed. A band of -1 or less leaves position
    // and pane as they are; any other band is managed here and its bar goes back to the start.
    const auto fit = [](QString &band, QWidget *pane, QScrollBar *bar) {
        if (band.toInt() <= -1)
            return;
        bar->setValue(0);
        const bool needed = bar->maximum() >= 1;
        // The band written here takes effect only when mArrangeViewPort reads it in the next
        // round, which the changed pane visibility brings about. 255 twips are 17 pixels at 96
        // dpi.
        band = needed ? u"255"_s : u"0"_s;
        if (!needed)
            bar->setMaximum(0);
        pane->setVisible(needed);
    };
    fit(m_bandV, m_panV, m_vscScroll);
    fit(m_bandH, m_panH, m_hscScroll);
    return wasV == m_panV->isVisible() && wasH == m_panH->isVisible();
}

void TWXHTML::paintViewPort()
{
    // Only asks for a repaint; Qt merges several requests into one paint event, so calling this
    // repeatedly costs little.
    m_viewPort->update();
}

// Copies the drawn window to the port, shifted by the distance between where it was drawn and
// where the bars stand now. If it was drawn at row 100 and the bar is at 130, the image starts at
// -30.
void TWXHTML::picViewPort_Paint(QPainter &painter) const
{
    const QRect port = m_viewPort->rect();
    painter.fillRect(port, resolve(m_surface.BackColor()));
    // A frozen view keeps the window it drew last where it drew it.
    painter.drawImage(m_surface.window().topLeft() - scrolledWindow().topLeft(), m_surface.image());
}

void TWXHTML::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(surfaceBackColor()));
    const int border = borderWidth();
    if (border == 0)
        return;
    painter.setPen(m_appearance == Frame ? palette().color(QPalette::Dark) : QColor(Qt::black));
    // A one pixel pen draws the right and bottom lines one pixel beyond the rectangle's size, so
    // without the -1 they would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (border == 2) {
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TWXHTML::resizeEvent(QResizeEvent *event)
{
    TwxControl::resizeEvent(event);
    fullRefresh();
}

void TWXHTML::showEvent(QShowEvent *event)
{
    TwxControl::showEvent(event);
    // Outside user mode the port is disabled, so it takes neither keys nor mouse events.
    if (!UserMode())
        m_viewPort->setEnabled(false);
    // A loaded text gets the Text assignment once; showing again must not halve its runs of
    // blanks once more.
    if (std::exchange(m_loadedTextUnparsed, false))
        setText(m_engine.Text());
    else
        m_engine.parse();
}

// --- scroll bars, keys and focus -----------------------------------------------------------

bool TWXHTML::eventFilter(QObject *watched, QEvent *event)
{
    // A scroll bar must not keep the focus, because the scrolling keys are handled by the view
    // port. The event itself still goes on to the base class.
    if (event->type() == QEvent::FocusIn && (watched == m_vscScroll || watched == m_hscScroll))
        m_focusWeg->setFocus(Qt::OtherFocusReason);
    return TwxControl::eventFilter(watched, event);
}

void TWXHTML::picViewPort_KeyDown(int KeyCode, int Shift)
{
    namespace keys = platform::VirtualKeys;
    const bool ctrl = (Shift & keys::CtrlBit) != 0;
    const bool vertical = m_settings.EnableScroll == Vertikal || m_settings.EnableScroll == Beide;
    const bool across = m_settings.EnableScroll == horizontal || m_settings.EnableScroll == Beide;
    // Moves a bar by a step and stops at its ends: at 500 with a maximum of 600, a page of 300
    // leads to 600. A bar already at the end in question is not touched.
    const auto step = [](QScrollBar *bar, int by) {
        const int now = bar->value();
        if ((by < 0 && now > bar->minimum()) || (by > 0 && now < bar->maximum()))
            bar->setValue(std::clamp(now + by, bar->minimum(), bar->maximum()));
    };
    if (vertical) {
        switch (KeyCode) {
        case keys::KeyUp:
            step(m_vscScroll, -SmallStep);
            break;
        case keys::KeyDown:
            step(m_vscScroll, SmallStep);
            break;
        case keys::KeyPageUp:
            step(m_vscScroll, -m_vscScroll->pageStep());
            break;
        case keys::KeyPageDown:
            step(m_vscScroll, m_vscScroll->pageStep());
            break;
        // Home and End scroll only together with Ctrl; alone they are taken but do nothing.
        case keys::KeyHome:
            if (ctrl)
                m_vscScroll->setValue(m_vscScroll->minimum());
            break;
        case keys::KeyEnd:
            if (ctrl)
                m_vscScroll->setValue(m_vscScroll->maximum());
            break;
        default:
            break;
        }
    }
    if (across) {
        if (KeyCode == keys::KeyLeft)
            step(m_hscScroll, -SmallStep);
        else if (KeyCode == keys::KeyRight)
            step(m_hscScroll, SmallStep);
    }
}

// --- mouse: hover, page mover and link activation -----------------------------------------

const html::tHtmlElement *TWXHTML::linkAt(float X, float Y, LinkTest test) const
{
    // The result points into the engine's records, so a caller must copy what it needs before
    // anything can parse the text again.
    const QList<html::tHtmlElement> &records = m_engine.mElements();
    // On the page: the point plus the scroll positions.
    const float x = X + float(m_hscScroll->value());
    const float y = Y + float(m_vscScroll->value());
    const bool hover = test == LinkTest::Hover;
    // The first area that holds the point wins, so the order of the anchors decides where areas
    // overlap.
    for (const qint16 index : m_engine.mintAnchors()) {
        if (index < 0 || index >= records.size())
            continue;
        const html::tHtmlElement &a = records[index];
        // Hovering passes over anchors without a target and may find a link further on; a release
        // stops at them.
        if (hover && a.strHref.isEmpty())
            continue;
        // The edges count for a release but not for hovering: a point exactly on lngLeft does not
        // highlight the link, yet a release there activates it.
        const bool inside = hover ? x > a.lngLeft && x < a.lngRight && y > a.lngTop
                                            && y < a.lngBottom
                                  : x >= a.lngLeft && x <= a.lngRight && y >= a.lngTop
                                            && y <= a.lngBottom;
        if (inside)
            return &a;
    }
    return nullptr;
}

bool TWXHTML::pageMoverPossible() const
{
    // isHidden() looks at the pane's own setting, while isVisible() would also be false whenever a
    // parent is hidden.
    return m_pageMover && (!m_panV->isHidden() || !m_panH->isHidden());
}

// Draws the page again in its present window, without measuring or arranging. Callers set HoverIdx
// first.
void TWXHTML::hoverRedraw()
{
    // A second pass, so cell backgrounds and bevels stay on the picture.
    if (m_engine.mintElemCount() > 0)
        m_layout.mLayoutDocument(true);
    paintViewPort();
}

void TWXHTML::picViewPort_MouseDown(int Button, int Shift, float X, float Y)
{
    // Any button starts a drag; a press on a link never does, nor do the moves it holds on.
    m_pressedOnLink = mblnOverLink;
    // mblnOverLink comes from the latest move, not from this point. The rounded position becomes
    // the anchor from which pageDragStep measures; halves go to the even number, so 10.5 gives 10
    // and 11.5 gives 12.
    if (!mblnOverLink && pageMoverPossible()) {
        mlngMoverY = qint32(platform::vb::RoundHalfEven(Y));
        mlngMoverX = qint32(platform::vb::RoundHalfEven(X));
        m_viewPort->setCursor(Qt::ClosedHandCursor);
    }
    Q_EMIT MouseDown(Button, Shift, X, Y);
}

void TWXHTML::picViewPort_MouseMove(int Button, int Shift, float X, float Y)
{
    if (!m_enabled)
        return;
    // Qt's leave event stands in for the mouse-leave request: the port always gets it.
    if (m_engine.EnableAnchors) {
        if (const html::tHtmlElement *link = linkAt(X, Y, LinkTest::Hover)) {
            mblnOverLink = true;
            m_viewPort->setCursor(Qt::PointingHandCursor);
            if (m_enableTooltips)
                m_viewPort->setToolTip(platform::plainToolTip(
                        link->strTitle.isEmpty() ? link->strHref : link->strTitle));
            // Copied before the redraw and the signal, as a handler may replace the records that
            // link points into.
            const QString id = link->strID;
            const QString href = link->strHref;
            if (m_hoverEnabled) {
                // Every move over a link draws the page again, changed or not.
                m_settings.HoverIdx = link->intIndex;
                hoverRedraw();
            }
            Q_EMIT MouseMove(id, href, Button, Shift, X, Y);
            return;
        }
        m_viewPort->setToolTip(QString());
        // Reached when the pointer is over no link. Index 0 stands for no highlight, so the page
        // is drawn again once on leaving a link and not on every later move.
        if (m_settings.HoverIdx != 0) {
            m_settings.HoverIdx = 0;
            hoverRedraw();
        }
    }
    mblnOverLink = false;
    if (Button != 0) {
        if (pageMoverPossible() && !m_pressedOnLink)
            pageDragStep(X, Y);
    } else if (pageMoverPossible()) {
        m_viewPort->setCursor(Qt::OpenHandCursor);
    } else {
        m_viewPort->setCursor(Qt::ArrowCursor);
    }
    // The text -1 in place of id and target tells handlers that no link is involved.
    const QString none = u"-1"_s;
    Q_EMIT MouseMove(none, none, Button, Shift, X, Y);
}

void TWXHTML::pageDragStep(float X, float Y)
{
    m_viewPort->setCursor(Qt::ClosedHandCursor);
    // A step past a bar's range leaves that axis where it is; the anchor follows the pointer
    // all the same.
    const auto move = [](QScrollBar *bar, qint32 anchor, float to) {
        // The page follows the pointer. With the anchor at 200, the pointer at 180 and the bar at
        // 50 the result is 70: dragging up by 20 scrolls down by 20.
        const double wanted = platform::vb::RoundHalfEven(anchor - double(to) + bar->value());
        if (wanted >= bar->minimum() && wanted <= bar->maximum()
            && wanted <= std::numeric_limits<qint16>::max())
            bar->setValue(int(wanted));
    };
    move(m_vscScroll, mlngMoverY, Y);
    mlngMoverY = qint32(platform::vb::RoundHalfEven(Y));
    move(m_hscScroll, mlngMoverX, X);
    mlngMoverX = qint32(platform::vb::RoundHalfEven(X));
}

void TWXHTML::picViewPort_MouseUp(int Button, int Shift, float X, float Y)
{
    m_pressedOnLink = false;
    const QString none = u"-1"_s;
    const html::tHtmlElement *link = m_engine.EnableAnchors ? linkAt(X, Y, LinkTest::Release)
                                                            : nullptr;
    // The first area under the point decides, also one without a target.
    if (link == nullptr || link->strHref.isEmpty()) {
        Q_EMIT MouseUp(none, none, Button, Shift, X, Y);
        return;
    }
    const bool vertical = m_settings.EnableScroll == Vertikal || m_settings.EnableScroll == Beide;
    // A target inside the page is a jump only if the view scrolls vertically; otherwise it goes to
    // the host like other links. After a jump the host sees a plain release without id or target.
    if (vertical && link->strHref.startsWith(u'#')) {
        jumpTo(link->strHref.mid(1));
        Q_EMIT MouseUp(none, none, Button, Shift, X, Y);
        return;
    }
    // The host hears of the link after its release handlers have run; a later release
    // before then replaces it.
    mstrClickHref = link->strHref;
    mstrClickID = link->strID;
    m_tmrHyperlinkClick->start();
    // Local copies keep the arguments steady even if a handler leads to the members being
    // replaced.
    const QString id = mstrClickID;
    const QString href = mstrClickHref;
    Q_EMIT MouseUp(id, href, Button, Shift, X, Y);
}

void TWXHTML::jumpTo(const QString &name)
{
    // Every element with that id is applied in turn: the last one decides.
    for (const html::tHtmlElement &rec : m_engine.mElements()) {
        if (rec.strID != name || rec.lngTop < 0)
            continue;
        // A target near the end cannot reach the top of the port: with lngTop at 900 and a maximum
        // of 600 the bar stops at 600.
        m_vscScroll->setValue(qMin(rec.lngTop, m_vscScroll->maximum()));
    }
}

void TWXHTML::picViewPort_DoubleClick(int Button, int Shift, float X, float Y)
{
    // The second click of a double click counts as a press too.
    Q_EMIT DblClick();
    picViewPort_MouseDown(Button, Shift, X, Y);
}

void TWXHTML::tmrHyperlinkClick_Timer()
{
    m_tmrHyperlinkClick->stop();
    // Taking the target out while reading it makes each stored click count once.
    const QString href = std::exchange(mstrClickHref, QString());
    if (href.isEmpty())
        return;
    // The prefix is matched in any case, so vb: works like VB:. What follows it is split into a
    // name and arguments and goes to the link handlers, and HyperlinkClick is not raised.
    if (href.left(3).toUpper() == u"VB:"_s) {
        const html::LinkCall call = html::mParseVBLink(href.mid(3));
        m_linkHandlers.mCallParentMethod(call.name, call.arguments);
        return;
    }
    Q_EMIT HyperlinkClick(mstrClickID, href);
}

void TWXHTML::mSubClass_NewMessage(int &uMsg, int &, int &, bool &)
{
    if (uMsg != platform::WM_KILLFOCUS && uMsg != platform::WM_MOUSELEAVE)
        return;
    // Without a highlight there is nothing to remove, so leaving the port or losing the focus
    // costs no redraw.
    if (m_settings.HoverIdx == 0)
        return;
    m_settings.HoverIdx = 0;
    hoverRedraw();
}

QString TWXHTML::shownText() const
{
    QStringList runs;
    for (const html::tHtmlElement &rec : m_engine.mElements()) {
        if (rec.blnIsTag || rec.astrWords.isEmpty())
            continue;
        runs.append(rec.astrWords.join(u' ').trimmed());
    }
    // Runs made up only of blanks are empty after trimming and would otherwise leave blank lines
    // in the result.
    runs.removeAll(QString());
    return runs.join(u'\n');
}

} // namespace qx
