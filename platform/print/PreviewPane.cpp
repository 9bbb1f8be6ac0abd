#include "PreviewPane.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::print {

namespace {

constexpr std::array ZoomSteps{25, 50, 75, 100, 150, 200};
const QString PageWidth = u"Page Width"_s;
const QString PageHeight = u"Page Height"_s;
const QString OriginalSize = u"Original Size"_s;

} // namespace

PreviewPane::PreviewPane(QPrinter &printer, QWidget *parent)
    : QWidget(parent)
{
    m_bar = new QToolBar(this);
    m_bar->setObjectName(u"ToolBar"_s);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addCommand(u"Printing"_s, u"Print"_s, u"document-print"_s);
    m_bar->addSeparator();
    m_zoomOut = addCommand(u"ZoomOut"_s, u"Zoom Out"_s, u"zoom-out"_s);
    m_zoomIn = addCommand(u"ZoomIn"_s, u"Zoom In"_s, u"zoom-in"_s);
    m_zoom = new QComboBox(m_bar);
    m_zoom->setObjectName(u"Zoom"_s);
    m_zoom->addItems({u"200%"_s, u"150%"_s, u"100%"_s, u"75%"_s, u"50%"_s, u"25%"_s, PageWidth,
                      PageHeight, OriginalSize});
    m_zoom->setCurrentText(u"100%"_s);
    m_bar->addWidget(m_zoom);
    m_bar->addSeparator();
    m_back = addCommand(u"Backw"_s, u"Previous Page"_s, u"go-previous"_s);
    m_forward = addCommand(u"Forw"_s, u"Next Page"_s, u"go-next"_s);
    m_bar->addSeparator();
    addCommand(u"Close"_s, u"Close"_s, u"window-close"_s);

    m_view = new QPrintPreviewWidget(&printer, this);
    m_view->setObjectName(u"Pages"_s);
    m_page = new QLabel(u"Page 1 of 1"_s, this);
    m_page->setObjectName(u"Page"_s);
    m_page->setContentsMargins(6, 2, 6, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_page);

    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &PreviewPane::PaintRequested);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &PreviewPane::showPageNumber);
    // Scrolling moves through the pages too.
    if (auto *pages = m_view->findChild<QGraphicsView *>())
        connect(pages->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &PreviewPane::showPageNumber);
    connect(m_zoom, &QComboBox::textActivated, this, &PreviewPane::applyZoom);
    applyZoom(m_zoom->currentText());
}

QAction *PreviewPane::addCommand(const QString &key, const QString &caption, const QString &icon)
{
    QAction *action = m_bar->addAction(QIcon::fromTheme(icon), caption);
    action->setObjectName(key);
    connect(action, &QAction::triggered, this, [this, key] {
        if (key == u"ZoomIn" || key == u"ZoomOut")
            zoomStep(key == u"ZoomIn");
        else if (key == u"Backw" || key == u"Forw")
            m_view->setCurrentPage(m_view->currentPage() + (key == u"Forw" ? 1 : -1));
        else
            Q_EMIT CommandClick(key);
        showPageNumber();
    });
    return action;
}

void PreviewPane::applyZoom(const QString &entry)
{
    const QString text = entry == OriginalSize ? u"100%"_s : entry;
    if (text == PageWidth) {
        m_view->fitToWidth();
    } else if (text == PageHeight) {
        m_view->fitInView();
    } else if (text.endsWith(u'%')) {
        bool ok = false;
        const int percent = text.chopped(1).toInt(&ok);
        if (ok)
            m_view->setZoomFactor(std::clamp(percent, MinZoom, MaxZoom) / 100.0);
    }
    // A fitted zoom stays within the limits as well.
    const int percent = zoomPercent();
    if (percent < MinZoom || percent > MaxZoom)
        m_view->setZoomFactor(std::clamp(percent, MinZoom, MaxZoom) / 100.0);
    m_zoom->setCurrentText(entry);
    m_zoomIn->setEnabled(zoomPercent() < MaxZoom);
    m_zoomOut->setEnabled(zoomPercent() > MinZoom);
    showPageNumber();
}

int PreviewPane::zoomPercent() const
{
    return int(std::lround(m_view->zoomFactor() * 100));
}

void PreviewPane::zoomStep(bool in)
{
    const int now = zoomPercent();
    int next = now;
    if (in) {
        const auto it = std::find_if(ZoomSteps.begin(), ZoomSteps.end(), [&](int s) { return s > now; });
        next = it == ZoomSteps.end() ? MaxZoom : *it;
    } else {
        const auto it = std::find_if(ZoomSteps.rbegin(), ZoomSteps.rend(), [&](int s) { return s < now; });
        next = it == ZoomSteps.rend() ? MinZoom : *it;
    }
    applyZoom(QString::number(next) + u'%');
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
    const int pages = std::max(1, m_view->pageCount());
    const int current = std::clamp(m_view->currentPage(), 1, pages);
    m_page->setText(u"Page %1 of %2"_s.arg(current).arg(pages));
    m_back->setEnabled(current > 1);
    m_forward->setEnabled(current < pages);
}

} // namespace qx::platform::print
