/*
 * Shows one borderless window with a fixed layout as either the splash or the about box. The
 * constructor builds the controls and leaves the window disabled; Init then picks the mode, sets
 * the pane's height and fits the bands to it. placeAndShape derives the window's position and
 * outline from that pane, so the pane's size must be final before the call. Paint and activation
 * events also record in Global::StartedMinimized whether the window came up minimised or
 * maximised.
 */
#include "frmAbout.h"

#include <controls/TWXLineHover.h>
#include <controls/TWXPane.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/HelpSystem.h>
#include <core/MSubclass.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Screens.h>
#include <platform/runtime/Twips.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>

using namespace Qt::StringLiterals;

namespace qx {

namespace {

constexpr int HelpTopic = 1;
constexpr int CornerEllipse = 9;
constexpr int AboveCentrePixels = 94;
constexpr int LinkRowTop = 3495;
constexpr int LinkHeight = 270;
constexpr int LegalLeftMargin = 135;
constexpr int BandHeight = 585;

// The constants carry red in the lowest byte: 0x00734E3D is red 0x3D, green 0x4E and blue 0x73.
QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

int px(int twips)
{
    return platform::twipsToPixels(twips);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A filled band with a one-pixel border, as the box's frame is drawn.
class Shape final : public QWidget
{
public:
    Shape(QWidget *parent, quint32 fill, quint32 border)
        : QWidget(parent)
        , m_fill(fromBgr(fill))
        , m_border(fromBgr(border))
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
        painter.setPen(m_border);
        // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's width and height;
        // without the -1 the right and bottom border would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_fill;
    QColor m_border;
};

// The rectangle is in twips and is converted here. Plain text keeps characters such as "<" from
// being read as markup.
QLabel *label(QWidget *parent, const QString &text, const QRect &twips)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setWordWrap(true);
    l->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return l;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(u"frmAbout"_s);
    setWindowTitle(u"Quillbox"_s);
    buildControls();
    // Takes no mouse input until the about box enables it; its texts stay as dark as the
    // about box's, where a disabled window would grey them.
    QPalette look = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = QPalette::ColorRole(role);
        look.setColor(QPalette::Disabled, colourRole, look.color(QPalette::Active, colourRole));
    }
    setPalette(look);
    setEnabled(false);
}

// Siblings stack in the order they are created: the three bands come before the gradient and the
// texts, which they would otherwise cover. shpMiddle gets its geometry only in Init.
void frmAbout::buildControls()
{
    pan = new TWXPane(this);
    pan->setObjectName(u"pan"_s);
    pan->setBackColor(0x00E0D6C5);
    pan->setGradient(true);
    pan->setGradientAngle(90);
    pan->setBackColor2(0x00E4DCBF);
    pan->setBorderStyle(1);
    pan->setCrossColor1(0x009B9B9B);
    pan->setGeometry(twipsRect(0, 0, 6495, 3870));

    shpTop = new Shape(pan, 0x00E4DCBF, 0x009B9B9B);
    shpTop->setGeometry(twipsRect(0, 0, 6495, BandHeight));
    shpMiddle = new Shape(pan, 0x00E0D6C5, 0x00E0D6C5);
    shpBottom = new Shape(pan, 0x00E0D6C5, 0x009B9B9B);
    shpBottom->setGeometry(twipsRect(0, 3870 - BandHeight, 6495, BandHeight));

    panGradient = new TWXPane(pan);
    panGradient->setObjectName(u"panGradient"_s);
    panGradient->setBackColor(0x00FFFFFF);
    panGradient->setGradient(true);
    panGradient->setGradientAngle(90);
    panGradient->setBackColor2(0x00E4DCBF);
    panGradient->setGeometry(twipsRect(15, 480, 6465, 2655));

    auto *logo = new QLabel(pan);
    logo->setObjectName(u"imgLogoEN"_s);
    logo->setTextFormat(Qt::PlainText);
    logo->setText(u"Quillbox"_s);
    QFont logoFont = logo->font();
    logoFont.setPointSize(20);
    logoFont.setBold(true);
    logo->setFont(logoFont);
    logo->setGeometry(twipsRect(135, 60, 3600, 420));

    // The version line: major, minor and revision joined by ".".
    lblVersion = label(pan, u"Version "_s + Global::ProgramVersion(), QRect(3840, 60, 2445, 240));
    lblVersion->setObjectName(u"lblVersion"_s);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette grey = lblVersion->palette();
    grey.setColor(QPalette::WindowText, fromBgr(0x00808080));
    lblVersion->setPalette(grey);

    label(panGradient,
          u"A desktop notes organiser: memos in a tree of folders inside a memo database."_s,
          QRect(135, 300, 6195, 480));
    label(panGradient,
          u"This program is protected by copyright law. Copying or distributing it without "
          u"permission is not allowed."_s,
          QRect(135, 1200, 6195, 720));
    m_lowestLegal = label(pan, u"All rights reserved."_s, QRect(LegalLeftMargin, 3240, 4800, 240));

    hovAct = new TWXLineHover(pan);
    hovAct->setObjectName(u"hovAct"_s);
    hovAct->setCaption(u"Close"_s);
    hovAct->setHoverStyle(1);
    QFont verdana(u"Verdana"_s);
    verdana.setPointSizeF(8.25);
    hovAct->setFont(verdana);
    hovAct->setBackColor(0x00E0D6C5);
    hovAct->setForeColor(0x00734E3D);
    hovAct->setGeometry(twipsRect(5325, LinkRowTop, 1080, LinkHeight));
    hovAct->hide();
    connect(hovAct, &TWXLineHover::Click, this, &QDialog::accept);

    // The borderless window is dragged by any of its labels and panes.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w != hovAct)
            w->installEventFilter(this);
    }
}

// Any mode other than NoSplash and Splash is treated as the about box.
void frmAbout::Init(quint8 bModus)
{
    if (bModus == NoSplash) {
        setGeometry(-40, -40, px(150), px(150));
        return;
    }
    int paneHeight = LinkRowTop;
    if (bModus != Splash) {
        // Makes room for the link's row below the splash's height: 3495 + 270 + 135 gives 3900
        // twips.
        paneHeight = LinkRowTop + LinkHeight + LegalLeftMargin;
        hovAct->show();
        setEnabled(true);
    }
    pan->resize(pan->width(), px(paneHeight));

    const int width = pan->width();
    const int height = pan->height();
    shpTop->setGeometry(0, 0, width, shpTop->height());
    shpBottom->setGeometry(0, height - shpBottom->height(), width, shpBottom->height());
    shpMiddle->setGeometry(1, panGradient->y(), width - 2, height - shpBottom->height());
    // Each lower() puts its band behind the others, so the last one ends up at the very back.
    // shpMiddle thus covers the top edge of shpBottom: in a pane of 3495 twips it runs from 480 to
    // 3390, while shpBottom starts at 2910.
    shpTop->lower();
    shpMiddle->lower();
    shpBottom->lower();

    placeAndShape();
    if (bModus == Splash) {
        show();
        // Paints at once; show() alone would leave the drawing to an event loop, which this
        // modeless branch does not run.
        repaint();
    } else {
        platform::ModalWait::Exec(*this, u"about"_s);
    }
}

void frmAbout::placeAndShape()
{
    const QList<platform::ScreenArea> screens = platform::Screens();
    const QRect screen = screens.isEmpty() ? QRect(0, 0, 1024, 768) : screens.constFirst().geometry;
    const int paneWidth = platform::pixelsToTwips(pan->width());
    const int paneHeight = platform::pixelsToTwips(pan->height());
    // Halved with the remainder dropped: the box stands 47 pixels above the centre.
    const int left = (platform::pixelsToTwips(screen.width()) - paneWidth) / 2;
    const int top = (platform::pixelsToTwips(screen.height()) - paneHeight
                     - platform::pixelsToTwips(AboveCentrePixels))
                    / 2;
    // Relative to the first screen's corner; the screen's own offset is added only for
    // setGeometry.
    m_positionTwips = QPoint(left, top);
    setGeometry(screen.x() + px(left), screen.y() + px(top), pan->width() + 1, pan->height() + 1);

    // The radius is half of CornerEllipse, 4.5 pixels. The mask cuts the corners off the window
    // itself and has to follow setGeometry, since it is built from the new width and height.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, width(), height()),
                           CornerEllipse / 2.0,
                           CornerEllipse / 2.0);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

// Starting a drag does not consume the move; the event still goes on to the base class.
bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton)
            MSubclass::DragFormByCaption(this, 1);
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        event->accept();
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
        return;
    }
    // Escape reaches QDialog here, which rejects and so closes the box.
    QDialog::keyPressEvent(event);
}

// The first state found wins: 0 means nothing noted yet, 1 minimised and 2 maximised, and a value
// other than 0 is not overwritten here.
void frmAbout::noteStartState()
{
    // The start routine sends the main window to the tray when the splash starts minimised.
    if (Global::StartedMinimized != 0)
        return;
    if (windowState() & Qt::WindowMinimized)
        Global::StartedMinimized = 1;
    else if (windowState() & Qt::WindowMaximized)
        Global::StartedMinimized = 2;
}

void frmAbout::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        noteStartState();
    QDialog::changeEvent(event);
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    // Must come before the maximised state is cleared below, or a maximised start could go
    // unrecorded. The state is cleared because the layout and mask are made for one fixed size.
    noteStartState();
    if (windowState() & Qt::WindowMaximized)
        setWindowState(windowState() & ~Qt::WindowMaximized);
    QDialog::paintEvent(event);
}

} // namespace qx
