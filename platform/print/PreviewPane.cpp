/*
 * Surrounds a QPrintPreviewWidget with a tool bar, a page number and pointer tools. Each button or
 * menu item is a QAction paired by its key with a CommandTool; a click is handled here if it zooms
 * or pages, and goes out as CommandClick otherwise. The zoom list, the zoom buttons and the zoom
 * pointer all end in applyZoom, while showPageNumber brings the label and the paging buttons back
 * in step with the view. Mouse events reach the pointer tools through an event filter on the
 * viewport of the pages.
 */
#include "PreviewPane.h"

#include <platform/commandbars/CommandBars.h>

#include <QAction>
#include <QComboBox>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::print {

namespace {

// These texts are list entries and keys at once: applyZoom and NextZoomEntry recognise the entries
// by them.
const QString PageWidth = u"Page Width"_s;
const QString PageHeight = u"Page Height"_s;
const QString OriginalSize = u"Original Size"_s;

// A magnifying glass, black with a white edge, the hot spot in the lens.
QCursor magnifier()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The wide white stroke is drawn first and the black one over it, which leaves 1.25 pixels of
    // white on either side, so the glass shows on dark and light pages.
    for (const auto &[colour, width] :
         {std::pair{QColor(Qt::white), 5.0}, {QColor(Qt::black), 2.5}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.drawLine(QPointF(18, 18), QPointF(28, 28));
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    p.drawLine(QPointF(12, 8), QPointF(12, 16));
    return QCursor(picture, 12, 12);
}

// The button or item shows the tool's texts, as the bars of a command host show them.
void showTexts(const CommandTool &tool, QAction &action)
{
    action.setText(tool.Caption());
    action.setToolTip(ShownToolTip(tool, tool.Caption()));
    action.setStatusTip(tool.Description());
}

} // namespace

PreviewPane::PreviewPane(QPrinter &printer, QWidget *parent)
    : QWidget(parent)
{
    // The host has to exist before the first addCommand, which registers a tool with it.
    m_commands = new CommandBars(this);
    m_commands->setObjectName(u"Dock"_s);
    m_bar = new QToolBar(this);
    m_bar->setObjectName(u"ToolBar"_s);
    m_commands->addStyledWidget(m_bar);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addCommand(u"Printing"_s, u"Print"_s, u"document-print"_s);
    // The separators are kept because addTool inserts the owner's buttons in front of them.
    m_zoomGroup = m_bar->addSeparator();
    m_zoomOut = addCommand(u"ZoomOut"_s, u"Zoom Out"_s, u"zoom-out"_s);
    m_zoomIn = addCommand(u"ZoomIn"_s, u"Zoom In"_s, u"zoom-in"_s);
    m_zoom = new QComboBox(m_bar);
    m_zoom->setObjectName(u"Zoom"_s);
    m_zoom->addItems({u"200%"_s,
                      u"150%"_s,
                      u"100%"_s,
                      u"75%"_s,
                      u"50%"_s,
                      u"25%"_s,
                      PageWidth,
                      PageHeight,
                      OriginalSize});
    m_zoom->setCurrentText(u"100%"_s);
    m_bar->addWidget(m_zoom);
    CommandTool *zoomList = m_commands->addTool(u"Zoom"_s, ToolKind::Combo);
    QStringList entries;
    for (int i = 0; i < m_zoom->count(); ++i)
        entries.append(m_zoom->itemText(i));
    // The tool gets the entries in the order of the combo box, because the handler below copies
    // changed texts back by position.
    zoomList->setComboItems(entries);
    connect(zoomList, &CommandTool::changed, m_zoom, [this, zoomList] {
        const QStringList items = zoomList->ComboItems();
        // The shorter of the two lists sets the end, so a tool list of another length cannot run
        // past either one.
        for (int i = 0; i < std::min(int(items.size()), m_zoom->count()); ++i)
            m_zoom->setItemText(i, items.at(i));
    });
    m_pagingGroup = m_bar->addSeparator();
    m_back = addCommand(u"Backw"_s, u"Previous Page"_s, u"go-previous"_s);
    m_forward = addCommand(u"Forw"_s, u"Next Page"_s, u"go-next"_s);
    m_bar->addSeparator();
    addCommand(u"Close"_s, u"Close"_s, u"window-close"_s);

    m_stack = new QStackedWidget(this);
    m_view = new QPrintPreviewWidget(&printer, m_stack);
    m_stack->addWidget(m_view);
    m_view->setObjectName(u"Pages"_s);
    m_page = new QLabel(u"Page 1 of 1"_s, this);
    m_page->setObjectName(u"Page"_s);
    m_page->setContentsMargins(6, 2, 6, 2);
    // The number is the pane's own: the tool only carries the text its table gives.
    m_commands->addTool(u"Page"_s, ToolKind::Label)->setText(m_page->text());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    m_stackArea = new QGridLayout;
    m_stackArea->setContentsMargins(0, 0, 0, 0);
    m_stackArea->setSpacing(0);
    // The pages sit in cell (1, 1), which leaves row 0 and column 0 free for the rulers.
    m_stackArea->addWidget(m_stack, 1, 1);
    layout->addLayout(m_stackArea, 1);
    layout->addWidget(m_page);

    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &PreviewPane::PaintRequested);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &PreviewPane::showPageNumber);
    // Scrolling moves through the pages too.
    if (auto *pages = m_view->findChild<QGraphicsView *>()) {
        connect(pages->verticalScrollBar(),
                &QScrollBar::valueChanged,
                this,
                &PreviewPane::showPageNumber);
        // A scroll area gets its mouse events on the viewport, so the filter and the cursors
        // belong there and not on the view itself.
        m_pages = pages->viewport();
        m_pages->installEventFilter(this);
    }
    // textActivated comes only from a choice by the user, so the setCurrentText in applyZoom does
    // not call applyZoom again.
    connect(m_zoom, &QComboBox::textActivated, this, &PreviewPane::applyZoom);
    // This has to stay last: applyZoom uses the view and the zoom buttons, and through
    // showPageNumber the page label and the paging buttons.
    applyZoom(m_zoom->currentText());
}

QAction *PreviewPane::makeCommand(const QString &key,
                                  const QString &caption,
                                  const QString &icon,
                                  QObject *owner)
{
    // Themes such as Adwaita carry some pictures only in their symbolic form.
    const QIcon picture = QIcon::fromTheme(icon, QIcon::fromTheme(icon + u"-symbolic"_s));
    auto *action = new QAction(picture, caption, owner);
    action->setObjectName(key);
    CommandTool *tool = m_commands->addTool(key, ToolKind::Button);
    tool->setCaption(caption);
    showTexts(*tool, *action);
    // The action is the context of the connection, so the handler is not called once the action is
    // gone.
    connect(tool, &CommandTool::changed, action, [tool, action] { showTexts(*tool, *action); });
    connect(action, &QAction::triggered, this, [this, key] {
        if (key == u"ZoomIn" || key == u"ZoomOut")
            zoomStep(key == u"ZoomIn");
        else if (key == u"Backw" || key == u"Forw")
            m_view->setCurrentPage(m_view->currentPage() + (key == u"Forw" ? 1 : -1));
        else
            Q_EMIT CommandClick(key);
        // This runs after each command, also one sent out as CommandClick. A slot called directly
        // by that signal must therefore leave the pane alive.
        showPageNumber();
    });
    return action;
}

QAction *PreviewPane::addCommand(const QString &key, const QString &caption, const QString &icon)
{
    QAction *action = makeCommand(key, caption, icon, m_bar);
    m_bar->addAction(action);
    return action;
}

QAction *PreviewPane::addTool(ToolPlace place,
                              const QString &key,
                              const QString &caption,
                              const QString &icon,
                              bool checkable)
{
    QAction *action = makeCommand(key, caption, icon, m_bar);
    action->setCheckable(checkable);
    // Each new button goes directly before the separator, so several tools for the same place
    // stand in the order they were added.
    m_bar->insertAction(place == ToolPlace::AfterPrint ? m_zoomGroup : m_pagingGroup, action);
    return action;
}

QAction *PreviewPane::addMenuItem(QMenu &menu, const QString &key, const QString &caption)
{
    // The menu owns the action, which is deleted along with it.
    QAction *action = makeCommand(key, caption, {}, &menu);
    menu.addAction(action);
    m_commands->addStyledWidget(&menu);
    return action;
}

QAction *PreviewPane::command(const QString &key) const
{
    // Only the bar is searched, so an item made by addMenuItem is not found here.
    for (QAction *action : m_bar->actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

void PreviewPane::applyZoom(const QString &entry)
{
    // "Original Size" zooms like "100%", but entry keeps its own text for the list further down.
    const QString text = entry == OriginalSize ? u"100%"_s : entry;
    const bool byPercent = text.endsWith(u'%');
    if (byPercent) {
        bool ok = false;
        const int percent = text.chopped(1).toInt(&ok);
        // The factor is a fraction: "150%" gives 1.5, and "400%" would be held at 2.0. Text before
        // the sign that is not a number leaves the zoom as it is.
        if (ok)
            m_view->setZoomFactor(std::clamp(percent, MinZoom, MaxZoom) / 100.0);
    } else if (text == PageWidth) {
        m_view->fitToWidth();
    } else if (text == PageHeight) {
        m_view->fitInView();
    }
    // A fitted zoom stays within the limits as well.
    const int percent = zoomPercent();
    // Fitting takes its zoom from the window size. A large page in a small window may come out at
    // 12 percent and is then raised to 25.
    if (percent < MinZoom || percent > MaxZoom)
        m_view->setZoomFactor(std::clamp(percent, MinZoom, MaxZoom) / 100.0);
    // The list is not editable, so an entry it does not hold leaves the shown one in place.
    m_zoom->setCurrentText(entry);
    // The zoom is read again, as it may just have been limited. At 200 percent "ZoomIn" goes off
    // and "ZoomOut" stays on; a fitted entry turns both off.
    m_zoomIn->setEnabled(byPercent && zoomPercent() < MaxZoom);
    m_zoomOut->setEnabled(byPercent && zoomPercent() > MinZoom);
    showPageNumber();
    // The signal is sent on each call, also when the percentage is the same as before.
    Q_EMIT ZoomApplied(zoomPercent());
}

// Looks the entry up in a table for the direction. The fitted entries have no fixed percentage, so
// both directions lead from them to "100%"; "Original Size" steps as "100%" does, to "150%" or
// "75%".
QString PreviewPane::NextZoomEntry(const QString &entry, bool zoomIn)
{
    struct Step
    {
        QStringList from;
        QString to;
    };
    static const std::vector<Step> in{{{u"150%"_s}, u"200%"_s},
                                      {{u"100%"_s, OriginalSize}, u"150%"_s},
                                      {{u"75%"_s, PageWidth, PageHeight}, u"100%"_s},
                                      {{u"50%"_s}, u"75%"_s},
                                      {{u"25%"_s}, u"50%"_s}};
    static const std::vector<Step> out{{{u"200%"_s}, u"150%"_s},
                                       {{u"150%"_s, PageWidth, PageHeight}, u"100%"_s},
                                       {{u"100%"_s, OriginalSize}, u"75%"_s},
                                       {{u"75%"_s}, u"50%"_s},
                                       {{u"50%"_s}, u"25%"_s}};
    for (const Step &step : zoomIn ? in : out)
        if (step.from.contains(entry))
            return step.to;
    // The ends of the list have no row: zooming in from "200%" or out from "25%" gives the same
    // entry back.
    return entry;
}

void PreviewPane::zoomStep(bool in)
{
    // The limit is checked against the real zoom and not the entry, because a fitted entry does
    // not tell its percentage.
    if (in ? zoomPercent() >= MaxZoom : zoomPercent() <= MinZoom)
        return;
    applyZoom(NextZoomEntry(m_zoom->currentText(), in));
}

int PreviewPane::zoomPercent() const
{
    // Rounding matters, since a factor such as 0.29 times 100 comes out just below 29 and a plain
    // cast would give 28.
    return int(std::lround(m_view->zoomFactor() * 100));
}

QString PreviewPane::zoomEntry() const
{
    return m_zoom->currentText();
}

void PreviewPane::setPointerTool(PointerTool tool)
{
    m_tool = tool;
    // Without a text page the stack stays on the painted pages, even for the selection tool.
    if (m_textPage)
        m_stack->setCurrentWidget(tool == PointerTool::Select ? m_textPage : m_view);
    showPointer(false);
}

void PreviewPane::setTextPage(QWidget *page)
{
    // removeWidget only takes the old page out of the stack; it does not delete it.
    if (m_textPage)
        m_stack->removeWidget(m_textPage);
    m_textPage = page;
    if (page)
        m_stack->addWidget(page);
    // Applying the current tool again shows a new text page at once if the selection tool is
    // already chosen.
    setPointerTool(m_tool);
}

void PreviewPane::setRulers(QWidget *above, QWidget *beside)
{
    // The rulers lie outside the stack, so switching between the pages and the text does not hide
    // them.
    m_stackArea->addWidget(above, 0, 1);
    m_stackArea->addWidget(beside, 1, 0);
}

void PreviewPane::showPointer(bool grabbing)
{
    if (!m_pages)
        return;
    switch (m_tool) {
    case PointerTool::Arrow:
    case PointerTool::Select:
        m_pages->unsetCursor();
        break;
    case PointerTool::Zoom:
        m_pages->setCursor(magnifier());
        break;
    case PointerTool::Hand:
        m_pages->setCursor(grabbing ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        break;
    }
}

void PreviewPane::setSurroundColor(const QColor &color)
{
    if (auto *pages = m_view->findChild<QGraphicsView *>())
        pages->setBackgroundBrush(color);
}

bool PreviewPane::eventFilter(QObject *watched, QEvent *event)
{
    // With the arrow and the selection tool the events go on to the view untouched.
    if (watched == m_pages && (m_tool == PointerTool::Zoom || m_tool == PointerTool::Hand)
        && pointerEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool PreviewPane::pointerEvent(QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    // The cast is valid only because the test above let nothing but mouse events through. Wheel
    // and key events have already returned false, so they still scroll the pages.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    if (m_tool == PointerTool::Zoom) {
        // The second of two quick clicks arrives as a double click instead of a press; without
        // that case it would not zoom.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            zoomStep(mouse->button() == Qt::LeftButton);
            showPageNumber();
        }
        // Presses and releases stop here, while moves go on to the view.
        return type != QEvent::MouseMove;
    }
    // The hand tool: the left button grabs the pages.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // dragPages measures the way of the pointer from this point.
        m_dragAnchor = at;
        showPointer(true);
    } else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        // A move event names no single button, so the held buttons are asked instead.
        dragPages(at);
        showPointer(true);
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        showPointer(false);
    }
    // The other mouse events are swallowed too, so the view does not react to them during the hand
    // tool.
    return true;
}

// One line of scrolling per axis whenever the pointer got a step away from where the last one
// happened, against the pointer's way, so that the page follows the hand. The step grows with
// the zoom.
void PreviewPane::dragPages(const QPoint &at)
{
    auto *pages = m_view->findChild<QGraphicsView *>();
    if (!pages)
        return;
    // At 100 percent the step is 22 pixels, at 200 percent 44, and at 25 percent 5, as 5.5 is
    // rounded down.
    const int step = int(std::floor(22.0 * zoomPercent() / 100.0));
    const auto follow = [step](QScrollBar *bar, int &anchor, int now) {
        // With step 22 and anchor 100, a pointer at 122 does nothing, while 123 scrolls one line
        // back and makes 123 the new anchor. A longer jump still scrolls one line only, because
        // the anchor moves all the way to the pointer.
        if (now > anchor + step) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            anchor = now;
        } else if (now < anchor - step) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            anchor = now;
        }
    };
    // ry and rx hand out references into m_dragAnchor, so each axis moves its own anchor and the
    // other keeps its distance.
    follow(pages->verticalScrollBar(), m_dragAnchor.ry(), at.y());
    follow(pages->horizontalScrollBar(), m_dragAnchor.rx(), at.x());
}

QString PreviewPane::pageText() const
{
    return m_page->text();
}

void PreviewPane::updatePreview()
{
    m_view->updatePreview();
    showPageNumber();
}

void PreviewPane::showPageNumber()
{
    // A count of 0 is treated as one page. This gives "Page 1 of 1" with both paging buttons off,
    // and keeps the range for the clamp below valid.
    const int pages = std::max(1, m_view->pageCount());
    const int current = std::clamp(m_view->currentPage(), 1, pages);
    m_page->setText(u"Page %1 of %2"_s.arg(current).arg(pages));
    m_back->setEnabled(current > 1);
    m_forward->setEnabled(current < pages);
}

} // namespace qx::platform::print
