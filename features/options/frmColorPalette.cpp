/*
 * Offers colours in a drop-down and hands the chosen one to a callback. Mouse events map the
 * pointer to a cell number through CellAt and keep it in m_hot and m_pressed, from which painting
 * derives each cell's frame. A completed click goes to choose, which either swaps the colour table
 * or sets m_selected and closes the palette. The callback runs from closeEvent, so every way of
 * closing ends there, with or without a colour.
 */
#include "frmColorPalette.h"

#include <core/Global.h>
#include <core/GlobalStyling.h>
#include <core/GlobalWindows.h>
#include <platform/runtime/Screens.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

using namespace Qt::StringLiterals;

namespace qx {

namespace {

using namespace ColorPalette;

constexpr int ClassicLayout = 1;
constexpr int PlainBackground = 0x00EEEEEE;

// Red sits in the lowest byte: 0x000000FF is pure red.
QColor fromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QString buttonCaption(int cell)
{
    switch (cell) {
    case StandardButton:
        return u"Standard"_s;
    case PastelButton:
        return u"Pastel"_s;
    default:
        return u"More Colors..."_s;
    }
}

bool isButton(int cell)
{
    return cell >= StandardButton;
}

} // namespace

CustomColours &frmColorPalette::Customs()
{
    // The custom colours last as long as the program runs, across palettes.
    static CustomColours customs;
    return customs;
}

// The palette deletes itself when it closes, so the returned pointer is good only until then. It
// is a window without a parent, so the anchor has to be in screen coordinates.
frmColorPalette *frmColorPalette::ShowPalette(QWidget *owner,
                                              const QRect &anchor,
                                              int defaultColour,
                                              Apply apply)
{
    auto *palette = new frmColorPalette(owner, defaultColour, std::move(apply));
    const QList<platform::ScreenArea> screens = platform::Screens();
    int left = anchor.left();
    if (!screens.isEmpty()) {
        // Built from x and width because QRect::right() is one less than the true edge; for the
        // same reason the move below adds 1 to anchor.bottom().
        const int primaryRight = screens.constFirst().geometry.x()
                                 + screens.constFirst().geometry.width();
        const QRect all = platform::VirtualScreen();
        left = ClampLeft(left, palette->width(), primaryRight, all.x() + all.width());
    }
    palette->move(left, anchor.bottom() + 1);
    palette->show();
    palette->setFocus();
    return palette;
}

frmColorPalette::frmColorPalette(QWidget *owner, int defaultColour, Apply apply)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , m_owner(owner)
    , m_apply(std::move(apply))
    , m_layout(LayOut(m_parts))
    , m_table(&StandardColours())
    , m_defClr(defaultColour)
{
    setObjectName(u"frmColorPalette"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, moves would arrive only while a button is held and no cell could turn hot
    // under the bare pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QFont arial(u"Arial"_s);
    arial.setPointSizeF(8.25);
    setFont(arial);
    if (GlobalStyling::DesignStyle == ClassicLayout || !Global::ThemesActive) {
        QPalette p = palette();
        p.setColor(QPalette::Window, fromBgr(PlainBackground));
        setPalette(p);
    }
    setAutoFillBackground(true);
    setFixedSize(PaletteWidth, m_layout.height + 4);
}

// Grid cells index the current table from 0, while custom colours count from 1: FirstCustomCell
// asks for custom colour 1. A button cell has no colour and gives -1.
int frmColorPalette::CellColour(int cell) const
{
    if (cell == AutomaticCell)
        return m_defClr;
    if (cell >= FirstGridCell && cell <= LastGridCell)
        return (*m_table)[size_t(cell - FirstGridCell)];
    if (cell >= FirstCustomCell && cell <= LastCustomCell)
        return Customs().at(cell - FirstCustomCell + 1);
    return -1;
}

void frmColorPalette::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &p = palette();
    // A dark line directly above a light one makes each separator look engraved.
    for (int y : m_layout.separators) {
        painter.setPen(p.color(QPalette::Dark));
        painter.drawLine(4, y + 2, 171, y + 2);
        painter.setPen(p.color(QPalette::Light));
        painter.drawLine(4, y + 3, 171, y + 3);
    }
    for (int k = 1; k <= CellCount; ++k) {
        if (IsShown(k, m_parts))
            paintCell(painter, k);
    }
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
}

void frmColorPalette::paintCell(QPainter &painter, int cell) const
{
    QRect r = m_layout.cells[size_t(cell)];
    const QPalette &p = palette();
    const QColor grey = p.color(QPalette::Disabled, QPalette::Text);
    if (cell == AutomaticCell) {
        painter.setPen(grey);
        painter.drawRect(r.adjusted(3, 3, -3, -3));
        const QRect swatch(r.left() + 5, r.top() + 5, 12, 12);
        painter.fillRect(swatch, fromBgr(m_defClr));
        painter.drawRect(swatch);
        painter.setPen(p.color(QPalette::WindowText));
        QRect text;
        text.setCoords(r.left() + 17, r.top() + 3, r.right() - 2, r.bottom() - 3);
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, u"Automatic\u00A0"_s);
    } else if (isButton(cell)) {
        // The shift changes r itself, so the sunken frame drawn at the end moves along with the
        // caption.
        if (cell == m_pressed)
            r.translate(1, 1);
        painter.setPen(p.color(QPalette::ButtonText));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, buttonCaption(cell));
    } else {
        const QRect inner = r.adjusted(2, 2, -2, -2);
        painter.fillRect(inner, fromBgr(CellColour(cell)));
        painter.setPen(grey);
        painter.drawRect(inner);
    }
    // The frame shows the state: raised while hot, sunken while pressed.
    if (cell == m_pressed || cell == m_hot) {
        // Pressed is tested before hot, since a pressed cell is hot as well and must look sunken.
        painter.setPen(p.color(cell == m_pressed ? QPalette::Dark : QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(p.color(cell == m_pressed ? QPalette::Light : QPalette::Dark));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

void frmColorPalette::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held the hot cell stays frozen, so sliding off the pressed cell does not
    // light up others.
    if (m_pressed != -1)
        return;
    const int cell = CellAt(m_layout, m_parts, event->position().toPoint());
    if (cell != m_hot) {
        m_hot = cell;
        update();
    }
}

void frmColorPalette::mousePressEvent(QMouseEvent *event)
{
    // A popup also receives clicks outside itself, so the position is tested before any cell is
    // looked up.
    const QPoint at = event->position().toPoint();
    if (!rect().contains(at)) {
        // A click beside the palette closes it, as a drop-down's would.
        close();
        return;
    }
    m_hot = CellAt(m_layout, m_parts, at);
    if (event->button() == Qt::LeftButton && m_hot != -1) {
        m_pressed = m_hot;
        update();
    }
}

void frmColorPalette::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed == -1)
        return;
    const int cell = m_pressed;
    // Cleared before choose runs, as that may close the palette or open a dialog. Releasing
    // outside the pressed cell cancels the click.
    m_pressed = -1;
    m_hot = cell;
    update();
    if (m_layout.cells[size_t(cell)].contains(event->position().toPoint()))
        choose(cell);
}

// Any key closes the palette without choosing a colour.
void frmColorPalette::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    close();
}

void frmColorPalette::choose(int cell)
{
    if (cell < StandardButton) {
        // Set before close(), because closeEvent reads it to decide whether to call the callback.
        m_selected = CellColour(cell);
        close();
    } else if (cell == StandardButton) {
        switchTable(StandardColours());
    } else if (cell == PastelButton) {
        switchTable(PastelColours());
    } else {
        // The dialog takes over from the drop-down: the palette must not close under it.
        hide();
        const int colour = Global::ShowColorDialog(m_owner, QString(), -1);
        // Black is 0 and counts as a choice; a negative result leaves m_selected unchanged. The
        // palette closes in both cases.
        if (colour >= 0) {
            m_selected = colour;
            Customs().add(colour);
        }
        close();
    }
}

// Tables are told apart by address, and m_table keeps pointing at the one passed in, so it must
// outlive the palette. The palette stays open after the switch.
void frmColorPalette::switchTable(const ColourTable &table)
{
    if (m_table == &table)
        return;
    m_table = &table;
    update();
}

void frmColorPalette::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A negative m_selected means no colour was chosen. m_applied is set before the callback runs,
    // so a second close event, even one caused by the callback, does not apply the colour again.
    // Deletion on close is deferred, which keeps the members usable here.
    if (m_applied || m_selected < 0 || !m_apply)
        return;
    m_applied = true;
    m_apply(m_selected);
}

} // namespace qx
