// The HTML view's page on screen: the arrangement of view port and scroll-bar panes, Refresh,
// the copy of the visible window, keyboard scrolling and link clicks.
#include "TWXHTML.h"
#include "TWXHTML_ViewPort.h"

#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/runtime/WindowMessage.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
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

int bandPixels(const QString &band)
{
    bool ok = false;
    const int twips = band.toInt(&ok);
    return ok && twips > 0 ? platform::twipsToPixels(twips) : 0;
}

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
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HtmlViewPort::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_view->picViewPort_Paint(painter);
}

void HtmlViewPort::keyPressEvent(QKeyEvent *event)
{
    namespace keys = platform::VirtualKeys;
    const int code = keys::fromQtKey(event->key());
    // Only the scrolling keys stay here: Escape, Return and the rest go on to the host window.
    if (code < keys::KeyPageUp || code > keys::KeyDown) {
        QWidget::keyPressEvent(event);
        return;
    }
    m_view->picViewPort_KeyDown(code, keys::shiftState(event->modifiers()));
}

void HtmlViewPort::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        m_view->picViewPort_Press(event->position().toPoint());
}

void HtmlViewPort::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_view->picViewPort_Release(event->position().toPoint());
}

void HtmlViewPort::mouseDoubleClickEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    m_view->picViewPort_DoubleClick(event->position().toPoint());
}

void HtmlViewPort::focusOutEvent(QFocusEvent *event)
{
    int message = platform::WM_KILLFOCUS;
    int unused = 0;
    bool cancel = false;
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
    return m_appearance == Frame ? 2 : 1;
}

void TWXHTML::mArrangeViewPort()
{
    const int border = borderWidth();
    const QRect inner = rect().adjusted(border, border, -border, -border);
    if (m_settings.EnableScroll == Keine) {
        m_viewPort->setGeometry(inner);
        m_surface.resize(inner.size());
        return;
    }
    const int bandV = bandPixels(m_bandV);
    const int bandH = bandPixels(m_bandH);
    const int pane = platform::twipsToPixels(PaneTwips);
    m_panH->setGeometry(inner.left(), inner.bottom() + 1 - pane, inner.width(), pane);
    m_panV->setGeometry(inner.right() + 1 - pane,
                        inner.top(),
                        pane,
                        inner.height() - (m_panH->isVisible() ? pane : 0));
    m_vscScroll->setGeometry(0, 0, pane, m_panV->height());
    m_hscScroll->setGeometry(0, 0, qMax(0, m_panH->width() - bandV), pane);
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
    for (int round = 0; round < MaxRefreshRounds; ++round) {
        if (!PaintOnly)
            mArrangeViewPort();
        if (m_engine.mintElemCount() > 0) {
            const QSize port = m_viewPort->size();
            m_settings.ViewPort = port;
            m_surface.AutoRedraw = false;
            m_layout.mLayoutDocument(false);
            QSize page(m_surface.ScaleWidth(), m_surface.ScaleHeight());
            if (port.height() < m_layout.mlngDocHeight)
                page.setHeight(m_layout.mlngDocHeight);
            if (port.width() < m_layout.mlngDocWidth)
                page.setWidth(m_layout.mlngDocWidth);
            m_surface.resize(page);
            m_surface.AutoRedraw = true;
            m_layout.mLayoutDocument(true);
            // A second pass again, not a first: only a second pass draws cell backgrounds,
            // bevels and vertical alignment, and this is the picture that stays on screen.
            m_layout.mLayoutDocument(true);
        }
        if (m_settings.EnableScroll < 1)
            break;
        if (updateScrollBars())
            break;
    }
    paintViewPort();
}

bool TWXHTML::updateScrollBars()
{
    const bool wasV = m_panV->isVisible();
    const bool wasH = m_panH->isVisible();
    const QSize port = m_viewPort->size();
    int maxV = 0;
    int maxH = 0;
    if (m_engine.mintElemCount() >= 1) {
        maxV = clampedRange(m_layout.mlngDocHeight - port.height());
        maxH = clampedRange(m_layout.mlngDocWidth - port.width());
    }
    m_vscScroll->setMaximum(maxV);
    m_hscScroll->setMaximum(maxH);
    m_hscScroll->setPageStep(port.width());
    m_vscScroll->setPageStep(port.height());
    const auto fit = [](QString &band, QWidget *pane, QScrollBar *bar) {
        if (band.toInt() <= -1)
            return;
        bar->setValue(0);
        const bool needed = bar->maximum() >= 1;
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
    m_viewPort->update();
}

void TWXHTML::picViewPort_Paint(QPainter &painter) const
{
    const QRect port = m_viewPort->rect();
    painter.fillRect(port, resolve(m_surface.BackColor()));
    painter.drawImage(QPoint(0, 0),
                      m_surface.image(),
                      QRect(QPoint(m_hscScroll->value(), m_vscScroll->value()), port.size()));
}

void TWXHTML::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(surfaceBackColor()));
    const int border = borderWidth();
    if (border == 0)
        return;
    painter.setPen(m_appearance == Frame ? palette().color(QPalette::Dark) : QColor(Qt::black));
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

// --- clicks ----------------------------------------------------------------------------------

int TWXHTML::linkAt(QPoint at) const
{
    if (!m_engine.EnableAnchors)
        return -1;
    const QPoint page = at + QPoint(m_hscScroll->value(), m_vscScroll->value());
    const QList<html::tHtmlElement> &records = m_engine.mElements();
    for (const qint16 index : m_engine.mintAnchors()) {
        if (index < 0 || index >= records.size())
            continue;
        const html::tHtmlElement &a = records[index];
        if (a.strHref.isEmpty() && a.strID.isEmpty())
            continue;
        if (page.x() >= a.lngLeft && page.x() <= a.lngRight && page.y() >= a.lngTop
            && page.y() <= a.lngBottom)
            return index;
    }
    return -1;
}

void TWXHTML::picViewPort_Press(QPoint at)
{
    m_pressedLink = linkAt(at);
}

void TWXHTML::picViewPort_Release(QPoint at)
{
    const int link = linkAt(at);
    const bool sameLink = link >= 0 && link == m_pressedLink;
    m_pressedLink = -1;
    if (!sameLink || m_engine.mElements()[link].strHref.isEmpty())
        return;
    mstrClickHref = m_engine.mElements()[link].strHref;
    mstrClickID = m_engine.mElements()[link].strID;
    m_tmrHyperlinkClick->start();
}

void TWXHTML::picViewPort_DoubleClick(QPoint at)
{
    // The second click of a double click counts as a left press too.
    Q_EMIT DblClick();
    picViewPort_Press(at);
}

void TWXHTML::tmrHyperlinkClick_Timer()
{
    Q_EMIT HyperlinkClick(mstrClickID, mstrClickHref);
}

void TWXHTML::mSubClass_NewMessage(int &uMsg, int &, int &, bool &)
{
    if (uMsg != platform::WM_KILLFOCUS && uMsg != platform::WM_MOUSELEAVE)
        return;
    if (m_settings.HoverIdx == 0)
        return;
    m_settings.HoverIdx = 0;
    // A second pass, so the backgrounds stay.
    m_layout.mLayoutDocument(true);
    paintViewPort();
}

QString TWXHTML::shownText() const
{
    QStringList runs;
    for (const html::tHtmlElement &rec : m_engine.mElements()) {
        if (rec.blnIsTag || rec.astrWords.isEmpty())
            continue;
        runs.append(rec.astrWords.join(u' ').trimmed());
    }
    runs.removeAll(QString());
    return runs.join(u'\n');
}

} // namespace qx
