/*
 * Runs the docking panes of a main window: it creates them, asks Action handlers what is allowed,
 * moves panes in and out of auto-hide, and turns placement into text and back. An auto-hidden pane
 * remains as a hidden dock while its form sits in a SlideOutFrame beside a thin strip.
 * updateStrips derives the strips from the panes' flags and must follow a change to them; openRect
 * measures from a visible strip, so the strip has to be shown before a slide. Focus changes and
 * window events drive sliding back and following a resize.
 */
#include "PaneHost.h"

#include <QColor>

#include "Pane.h"
#include "SlideOutFrame.h"

#include <platform/runtime/Twips.h>

#include <QApplication>
#include <QColor>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// A slide takes this many steps of the animation delay.
constexpr int SlideSteps = 48;
// In pixels: the width of a strip at the left or right, the height of one at the top or bottom.
constexpr int StripThickness = 22;

Qt::DockWidgetArea areaOf(PaneDirection direction)
{
    switch (direction) {
    case PaneDirection::Left:
        return Qt::LeftDockWidgetArea;
    case PaneDirection::Right:
        return Qt::RightDockWidgetArea;
    case PaneDirection::Top:
        return Qt::TopDockWidgetArea;
    // Bottom shares the final return with values outside the enum.
    case PaneDirection::Bottom:
        break;
    }
    return Qt::BottomDockWidgetArea;
}

// "Across" is the measure pointing away from the window's edge: width at the left and right,
// height at the top and bottom.
bool acrossIsWidth(Qt::DockWidgetArea area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

// A null on either side gives false. isAncestorOf stays within one window, so a dialog opened from
// a form is not inside it.
bool inside(const QWidget *widget, const QWidget *container)
{
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

} // namespace

PaneHost::PaneHost(QMainWindow &window)
    : QObject(&window)
    , m_window(window)
{
    m_window.installEventFilter(this);
    watchClientArea();
    connect(qApp, &QApplication::focusChanged, this, &PaneHost::focusChanged);
}

Pane *PaneHost::CreatePane(int id, int width, int height, PaneDirection direction)
{
    // A known id gives back its pane as it stands; the size and direction passed are ignored.
    if (Pane *existing = FindPane(id))
        return existing;
    auto *pane = new Pane(id, *this, &m_window);
    pane->resize(width, height);
    // Used if the pane is auto-hidden before it was ever visible. A pane of 200 by 150 keeps 200
    // at the left but 150 at the bottom.
    pane->m_autoHideSize = acrossIsWidth(areaOf(direction)) ? width : height;
    m_panes.append(pane);
    // This raises Action, so handlers meet the pane when FindPane already knows it but before it
    // has a place in the window.
    applyDockingRules(*pane);
    applyAppearance(*pane);
    m_window.addDockWidget(areaOf(direction), pane);
    watchClientArea();
    return pane;
}

void PaneHost::appearanceChanged()
{
    for (const QPointer<Pane> &pane : std::as_const(m_panes)) {
        if (pane)
            applyAppearance(*pane);
    }
}

void PaneHost::applyAppearance(Pane &pane) const
{
    const std::optional<quint32> &frame = m_appearance.Paint(5);
    if (!frame)
        return;
    // OLE colours are 0x00BBGGRR.
    const QColor colour(int(*frame & 0xFF), int((*frame >> 8) & 0xFF), int((*frame >> 16) & 0xFF));
    // For example 0x000080FF has red 255, green 128 and blue 0, which gives #ff8000.
    pane.setStyleSheet(u"QDockWidget::title { border: 1px solid %1; }"_s.arg(colour.name()));
}

Pane *PaneHost::FindPane(int id) const
{
    for (const QPointer<Pane> &pane : m_panes) {
        // A pane deleted elsewhere leaves a null entry in the list, which is passed over.
        if (pane && pane->Id() == id)
            return pane;
    }
    return nullptr;
}

bool PaneHost::askAction(PaneAction action, Pane &pane, PaneContainer container)
{
    // With no handler the action is allowed. The answer is read as soon as the signal returns, so
    // a handler must set it during the call.
    bool cancel = false;
    Q_EMIT Action(action, &pane, container, cancel);
    return !cancel;
}

void PaneHost::tell(PaneAction action, Pane &pane)
{
    // These actions cannot be refused: a handler's cancel is not read.
    bool cancel = false;
    Q_EMIT Action(action, &pane, PaneContainer::Side, cancel);
}

void PaneHost::applyDockingRules(Pane &pane)
{
    // Qt docks without asking first, so the handler is asked once per kind of container and
    // the refused kinds are taken out of what the pane allows.
    Qt::DockWidgetAreas areas;
    // Left and right count as one kind of container, so a refusal takes both away.
    if (askAction(PaneAction::Docking, pane, PaneContainer::Side))
        areas |= Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    if (askAction(PaneAction::Docking, pane, PaneContainer::Top))
        areas |= Qt::TopDockWidgetArea;
    if (askAction(PaneAction::Docking, pane, PaneContainer::Bottom))
        areas |= Qt::BottomDockWidgetArea;
    pane.setAllowedAreas(areas);
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetClosable;
    if (askAction(PaneAction::Docking, pane, PaneContainer::Floating))
        features |= QDockWidget::DockWidgetFloatable;
    // A pane that may go nowhere else stays where it is: it cannot be dragged at all.
    if (areas != Qt::NoDockWidgetArea || features.testFlag(QDockWidget::DockWidgetFloatable))
        features |= QDockWidget::DockWidgetMovable;
    pane.setFeatures(features);
    // Qt sets tabbing for the window and not per dock, so one pane's refusal turns it off for all
    // of them.
    if (!askAction(PaneAction::Docking, pane, PaneContainer::Tabbed))
        m_window.setDockOptions(m_window.dockOptions() & ~QMainWindow::AllowTabbedDocks);
}

// --- auto-hide ---------------------------------------------------------------------------------

QDockWidget *PaneHost::autoHideStrip(PaneDirection side)
{
    return stripAt(areaOf(side));
}

QDockWidget *PaneHost::stripAt(Qt::DockWidgetArea area)
{
    // An area gets one strip, made on first need and kept from then on.
    if (QDockWidget *strip = m_strips.value(area))
        return strip;
    auto *strip = new QDockWidget(&m_window);
    strip->setObjectName(u"AutoHideStrip%1"_s.arg(int(area)));
    strip->setFeatures(QDockWidget::NoDockWidgetFeatures);
    Pane::removeTitleBar(*strip);
    auto *page = new QWidget(strip);
    page->setObjectName(u"AutoHideStripPage"_s);
    if (acrossIsWidth(area))
        page->setFixedWidth(StripThickness);
    else
        page->setFixedHeight(StripThickness);
    strip->setWidget(page);
    m_window.addDockWidget(area, strip);
    // Stays hidden until updateStrips finds an open auto-hidden pane for this area.
    strip->hide();
    m_strips.insert(area, strip);
    return strip;
}

void PaneHost::setAutoHide(Pane &pane, bool on)
{
    if (pane.m_autoHidden == on)
        return;
    if (on) {
        const Qt::DockWidgetArea area = m_window.dockWidgetArea(&pane);
        // A pane that is in no dock area keeps the side it had before.
        if (area != Qt::NoDockWidgetArea)
            pane.m_autoHideArea = area;
        // Only a visible pane has a size worth keeping; otherwise the size recorded earlier
        // stands.
        if (pane.isVisible())
            pane.m_autoHideSize = acrossIsWidth(pane.m_autoHideArea) ? pane.width() : pane.height();
        // The form leaves the dock for the frame it slides out in.
        QPointer<SlideOutFrame> &frame = m_frames[&pane];
        // The frame outlives the return to the dock and is used again the next time.
        if (!frame)
            frame = new SlideOutFrame(&m_window);
        QWidget *form = pane.widget();
        pane.setWidget(nullptr);
        frame->setForm(form);
        pane.m_autoHidden = true;
        pane.hide();
        // Only makes sure that the strip exists; updateStrips at the end gives it its title and
        // shows it.
        stripAt(pane.m_autoHideArea);
    } else {
        SlideOutFrame *frame = m_frames.value(&pane);
        QWidget *form = frame ? frame->takeForm() : nullptr;
        // The form is already out, so the empty frame is put away where it is, with a duration of
        // 0.
        if (frame)
            frame->slide(frame->geometry(), pane.m_autoHideArea, /*out*/ false, 0);
        pane.m_autoHidden = false;
        if (form)
            pane.setWidget(form);
        // A pane closed while auto-hidden comes back to its dock still closed.
        if (!pane.m_closed)
            pane.show();
    }
    updateStrips();
}

void PaneHost::setSlideOutForm(Pane &pane, QWidget *form)
{
    if (SlideOutFrame *frame = m_frames.value(&pane)) {
        // The old form is only taken out here; Pane::attach has already arranged its deletion.
        frame->takeForm();
        frame->setForm(form);
    }
}

void PaneHost::DockPane(Pane &pane, int width, int height, PaneDirection direction)
{
    // The form has to be back in the dock before minimumSizeHint below can take it into account.
    setAutoHide(pane, false);
    pane.m_closed = false;
    pane.setFloating(false);
    const Qt::DockWidgetArea area = areaOf(direction);
    // Adding the pane again to the area it is already in could change its place among its
    // neighbours.
    if (m_window.dockWidgetArea(&pane) != area)
        m_window.addDockWidget(area, &pane);
    pane.show();
    // Never narrower than its form needs to show its tabs and tools.
    const QSize least = pane.minimumSizeHint();
    // A width of 100 for a form that needs 180 becomes 180. Only the measure across the side is
    // set; the other is left to the window's layout.
    if (acrossIsWidth(area))
        m_window.resizeDocks({&pane}, {std::max(width, least.width())}, Qt::Horizontal);
    else
        m_window.resizeDocks({&pane}, {std::max(height, least.height())}, Qt::Vertical);
}

void PaneHost::updateStrips()
{
    // The strips are worked out afresh from the panes, so a caller need not say what has changed.
    for (auto it = m_strips.cbegin(); it != m_strips.cend(); ++it) {
        QStringList names;
        for (const QPointer<Pane> &pane : m_panes) {
            if (pane && pane->m_autoHidden && !pane->m_closed
                && int(pane->m_autoHideArea) == it.key())
                names << (pane->TabCaption().isEmpty() ? pane->Title() : pane->TabCaption());
        }
        if (QDockWidget *strip = it.value()) {
            // A screen reader reads a dock by its title: the strip by the panes it brings back.
            if (!names.isEmpty())
                strip->setWindowTitle(names.join(u", "_s));
            strip->setVisible(!names.isEmpty());
        }
    }
}

QRect PaneHost::openRect(const Pane &pane) const
{
    const QDockWidget *strip = m_strips.value(pane.m_autoHideArea);
    const QRect along = strip && strip->isVisible() ? strip->geometry() : m_window.rect();
    // At least as large as the form needs, at most as far as the window's edge.
    const bool across = acrossIsWidth(pane.m_autoHideArea);
    const SlideOutFrame *frame = m_frames.value(&pane);
    const QSize least = frame ? frame->minimumSizeHint() : QSize();
    // Without a frame the least size is -1 by -1 and drops out of the maximum.
    int size = std::max({pane.m_autoHideSize, across ? least.width() : least.height(), 1});
    switch (pane.m_autoHideArea) {
    case Qt::LeftDockWidgetArea:
        // QRect's right() is the last pixel inside. In a window 1000 wide a left strip of 22 ends
        // at 21, which leaves 1000 - 21 - 1 = 978 for the form.
        size = std::min(size, m_window.width() - along.right() - 1);
        break;
    case Qt::TopDockWidgetArea:
        size = std::min(size, m_window.height() - along.bottom() - 1);
        break;
    case Qt::BottomDockWidgetArea:
        size = std::min(size, along.top());
        break;
    default:
        size = std::min(size, along.left());
        break;
    }
    // A window with no room left still gets a rectangle one pixel deep.
    size = std::max(size, 1);
    switch (pane.m_autoHideArea) {
    case Qt::LeftDockWidgetArea:
        return QRect(along.right() + 1, along.top(), size, along.height());
    case Qt::TopDockWidgetArea:
        return QRect(along.left(), along.bottom() + 1, along.width(), size);
    case Qt::BottomDockWidgetArea:
        return QRect(along.left(), along.top() - size, along.width(), size);
    default:
        // With a right strip starting at 978 and a size of 300, the form starts at 678 and ends at
        // 977, right beside the strip.
        return QRect(along.left() - size, along.top(), size, along.height());
    }
}

bool PaneHost::isSlidOut(const Pane &pane) const
{
    const SlideOutFrame *frame = m_frames.value(&pane);
    return pane.m_autoHidden && frame && frame->isOut();
}

void PaneHost::slide(Pane &pane, bool out)
{
    SlideOutFrame *frame = m_frames.value(&pane);
    // A pane already in the wanted state tells nothing, so handlers hear of real slides only.
    if (!frame || !pane.m_autoHidden || frame->isOut() == out)
        return;
    // Told before the frame moves: a form that a handler attaches now is still measured by
    // openRect below.
    tell(out ? PaneAction::SlidingOut : PaneAction::SlidingBack, pane);
    // A delay of 0.005 gives 0.005 * 48 * 1000 = 240.
    const int duration = int(std::lround(m_animationDelay * SlideSteps * 1000));
    frame->slide(openRect(pane), pane.m_autoHideArea, out, duration);
    if (out) {
        // When the focus comes from outside the form, focusChanged goes on to tell Activated.
        if (QWidget *form = pane.form())
            form->setFocus(Qt::OtherFocusReason);
    }
}

void PaneHost::openAutoHidden(Pane &pane)
{
    pane.m_closed = false;
    // Shows the strip first, because openRect measures from it.
    updateStrips();
    slide(pane, /*out*/ true);
}

void PaneHost::closeAutoHidden(Pane &pane)
{
    if (SlideOutFrame *frame = m_frames.value(&pane); frame && frame->isOut()) {
        tell(PaneAction::SlidingBack, pane);
        // Goes back at once instead of through slide(). The rectangle is taken before updateStrips
        // below may hide the strip.
        frame->slide(openRect(pane), pane.m_autoHideArea, /*out*/ false, 0);
    }
    pane.m_closed = true;
    updateStrips();
}

void PaneHost::focusChanged(QWidget *old, QWidget *now)
{
    for (const QPointer<Pane> &p : std::as_const(m_panes)) {
        if (!p)
            continue;
        Pane &pane = *p;
        const QWidget *form = pane.form();
        const bool wasIn = inside(old, form);
        const bool isIn = inside(now, form);
        // Focus moving between two widgets of the same form tells nothing.
        if (!wasIn && isIn)
            tell(PaneAction::Activated, pane);
        else if (wasIn && !isIn)
            tell(PaneAction::Deactivated, pane);
        // A slid-out pane goes back when the user works elsewhere in the window; a dialog or
        // a pop-up opened from it leaves it out.
        const SlideOutFrame *frame = m_frames.value(&pane);
        // A null widget means that the application lost the focus, and the pane stays out. The
        // test uses the frame and not the form, so the frame's other parts count as inside too.
        if (isSlidOut(pane) && now && !inside(now, frame) && now->window() == m_window.window())
            slide(pane, /*out*/ false);
    }
}

// --- the client area ---------------------------------------------------------------------------

void PaneHost::watchClientArea()
{
    QWidget *client = m_window.centralWidget();
    // The filter moves from the old central widget to the new one only on a real change, so
    // eventFilter reports on the current one.
    if (client == m_clientWidget)
        return;
    if (m_clientWidget)
        m_clientWidget->removeEventFilter(this);
    m_clientWidget = client;
    if (client)
        client->installEventFilter(this);
}

QRect PaneHost::ClientRect() const
{
    const QWidget *client = m_window.centralWidget();
    // Without a central widget the whole window counts as client area.
    return client ? client->geometry() : m_window.rect();
}

bool PaneHost::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == &m_window) {
        // The central widget is a child of the window, so a change among the children is the time
        // to look for another.
        if (type == QEvent::ChildAdded || type == QEvent::ChildRemoved)
            watchClientArea();
        if (type == QEvent::Resize) {
            // A slid-out form keeps lying beside its strip.
            for (const QPointer<Pane> &pane : std::as_const(m_panes)) {
                if (pane && isSlidOut(*pane))
                    m_frames.value(pane)->follow(openRect(*pane));
            }
        }
    } else if (watched == m_clientWidget && (type == QEvent::Resize || type == QEvent::Move)) {
        Q_EMIT ClientAreaChanged(ClientRect());
    }
    // The events are only observed: the base returns false and they go on to their receiver.
    return QObject::eventFilter(watched, event);
}

// --- placement ---------------------------------------------------------------------------------

QString PaneHost::placement(const Pane &pane) const
{
    const QString value = QString::number(pane.Id());
    if (pane.isFloating()) {
        // Screen pixels, unchanged on any monitor; a frame that cannot be read gives nothing.
        const QRect frame = pane.frameGeometry();
        if (!frame.isValid())
            return {};
        // Right and bottom are written one past the last pixel: a frame from 100 with a width of
        // 300 has right() 399 and is written as 400.
        return u"1|0|%1|%2|%3|%4|%5"_s.arg(value)
                .arg(frame.left())
                .arg(frame.top())
                .arg(frame.right() + 1)
                .arg(frame.bottom() + 1);
    }
    // An auto-hidden pane is where its form slides out to.
    const QRect docked = pane.m_autoHidden ? openRect(pane) : pane.geometry();
    // Only the left and right edges are real here, in twips. The fixed 300 and 4500 fill the
    // places where a floating pane has its top and bottom, and restorePlacement does not use them
    // for a docked pane.
    return u"0|%1|%2|%3|300|%4|4500"_s.arg(pane.m_autoHidden ? 1 : 0)
            .arg(value)
            .arg(pixelsToTwips(docked.left()))
            .arg(pixelsToTwips(docked.right() + 1));
}

bool PaneHost::restorePlacement(Pane &pane, const QString &text)
{
    const QStringList fields = text.split(u'|');
    if (fields.size() != 7)
        return false;
    std::array<int, 7> n{};
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        n[i] = fields[i].trimmed().toInt(&ok);
        // All seven fields are parsed before the pane is touched, so malformed text changes
        // nothing.
        if (!ok)
            return false;
    }
    if (n[0] == 1) {
        if (!pane.features().testFlag(QDockWidget::DockWidgetFloatable))
            return false;
        // Undoes the extra pixel: 1|0|7|100|50|400|250 gives a frame at 100, 50 of 300 by 200.
        const QRect frame(QPoint(n[3], n[4]), QPoint(n[5] - 1, n[6] - 1));
        setAutoHide(pane, false);
        pane.setFloating(true);
        pane.setGeometry(frame.normalized());
        // The numbers are the frame's: the window's own edges lie inside it.
        const QRect outer = pane.frameGeometry();
        const QRect inner = pane.geometry();
        // setGeometry places the inside of the window. With a left edge of 8, a frame wanted at
        // 100 first lands at 92; the second call moves the inside to 108 and the frame to 100.
        const QMargins edges(inner.left() - outer.left(),
                             inner.top() - outer.top(),
                             outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        if (!edges.isNull())
            pane.setGeometry(frame.normalized() - edges);
        return true;
    }
    if (n[0] != 0 || (n[1] != 0 && n[1] != 1))
        return false;
    // Docked again first, since setAutoHide reads the pane's area and visible size.
    pane.setFloating(false);
    setAutoHide(pane, n[1] == 1);
    const int width = twipsToPixels(n[5] - n[3]);
    // Only the distance between the edges counts, not their position. A width of zero or less is
    // passed over, and the call still succeeds.
    if (width > 0) {
        // Comes after setAutoHide, which may just have recorded the pane's present size; the
        // restored one replaces it.
        pane.m_autoHideSize = width;
        if (!pane.m_autoHidden)
            m_window.resizeDocks({&pane}, {width}, Qt::Horizontal);
    }
    return true;
}

} // namespace qx::platform
