#include "cTooltips.h"

#include <controls/OleColor.h>
#include <platform/textcontrol/OleColor.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The balloon keeps this far below and right of the mouse, out of the pointer's way.
constexpr int MouseGap = 16;
constexpr int BalloonMaxWidth = 420;

class QtTipTimer final : public TipTimer
{
public:
    QtTipTimer() { m_timer.setSingleShot(true); }
    void start(int ms, std::function<void()> due) override
    {
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, [due = std::move(due)] { due(); });
        m_timer.start(ms);
    }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

// The system colours by their index, as the tooltips' palette has them.
QColor tipColour(int value)
{
    if ((quint32(value) >> 24) != 0x80)
        return platform::colorFromOle(value);
    return OleColor::TranslateColor(quint32(value), QToolTip::palette());
}

QWidget *makeBalloon(QLabel *&title, QLabel *&text)
{
    auto *balloon = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    balloon->setObjectName(u"cTooltipsBalloon"_s);
    balloon->setAttribute(Qt::WA_ShowWithoutActivating);
    balloon->setFrameShape(QFrame::Box);
    balloon->setPalette(QToolTip::palette());
    balloon->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(balloon);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    title = new QLabel(balloon);
    title->setObjectName(u"title"_s);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    text = new QLabel(balloon);
    text->setObjectName(u"text"_s);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMaximumWidth(BalloonMaxWidth);
    layout->addWidget(title);
    layout->addWidget(text);
    return balloon;
}

} // namespace

// Hides the balloon when the mouse leaves the control; the next tip there shows anew.
class cTooltips::LeaveWatch final : public QObject
{
public:
    explicit LeaveWatch(cTooltips &tips)
        : m_tips(tips)
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            m_tips.forget();
        return QObject::eventFilter(watched, event);
    }

private:
    cTooltips &m_tips;
};

cTooltips::cTooltips(const TimerFactory &makeTimer)
    : m_leaveWatch(std::make_unique<LeaveWatch>(*this))
{
    setTimers(makeTimer);
}

void cTooltips::setTimers(const TimerFactory &makeTimer)
{
    if (m_showTimer)
        hide();
    const TimerFactory factory = makeTimer
                                         ? makeTimer
                                         : [] { return std::unique_ptr<TipTimer>(new QtTipTimer); };
    m_showTimer = factory();
    m_hideTimer = factory();
}

cTooltips::~cTooltips()
{
    if (m_control)
        m_control->removeEventFilter(m_leaveWatch.get());
    delete m_balloon;
}

void cTooltips::AddTool4Spread(QWidget *control, QWidget *, int, const QString &)
{
    if (control == m_control)
        return;
    forget();
    if (m_control)
        m_control->removeEventFilter(m_leaveWatch.get());
    m_control = control;
    if (control)
        control->installEventFilter(m_leaveWatch.get());
}

void cTooltips::ErzeugeTTip(const QString &text,
                            const QString &title,
                            QWidget *control,
                            int initialDelayMs,
                            int autoHideMs)
{
    if (m_enabled && text == m_lastText && title == m_lastTitle)
        return;
    AddTool4Spread(control, nullptr, 0, {});
    m_lastText = text;
    m_lastTitle = title;
    m_enabled = true;
    m_autoHideMs = autoHideMs;
    hide();
    m_showTimer->start(initialDelayMs, [this] { show(); });
}

void cTooltips::setEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        hide();
}

void cTooltips::show()
{
    if (!m_enabled || !m_control || !m_control->isVisible())
        return;
    if (!m_balloon) {
        m_balloon = makeBalloon(m_title, m_text);
        applyColours();
    }
    m_title->setText(m_lastTitle);
    m_title->setVisible(!m_lastTitle.isEmpty());
    m_text->setText(m_lastText);
    m_balloon->adjustSize();
    QPoint at = QCursor::pos() + QPoint(MouseGap, MouseGap);
    // A balloon at the screen's edge opens towards its inside.
    if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect area = screen->availableGeometry();
        if (at.x() + m_balloon->width() > area.right())
            at.setX(std::max(area.left(), area.right() - m_balloon->width()));
        if (at.y() + m_balloon->height() > area.bottom())
            at.setY(std::max(area.top(), QCursor::pos().y() - MouseGap - m_balloon->height()));
    }
    m_balloon->move(at);
    m_balloon->show();
    m_hideTimer->start(m_autoHideMs, [this] { hide(); });
}

void cTooltips::hide()
{
    m_showTimer->stop();
    m_hideTimer->stop();
    if (m_balloon)
        m_balloon->hide();
}

void cTooltips::forget()
{
    hide();
    m_lastText.clear();
    m_lastTitle.clear();
}

bool cTooltips::isShown() const
{
    return m_balloon && m_balloon->isVisible();
}

QString cTooltips::shownTitle() const
{
    return isShown() ? m_title->text() : QString();
}

QString cTooltips::shownText() const
{
    return isShown() ? m_text->text() : QString();
}

QWidget *cTooltips::balloon() const
{
    return m_balloon;
}

void cTooltips::setBackColor(int colour)
{
    m_backColour = colour;
    applyColours();
}

int cTooltips::BackColor() const
{
    return platform::oleFromColor(m_backColour ? tipColour(*m_backColour)
                                               : QToolTip::palette().color(QPalette::Window));
}

void cTooltips::setForeColor(int colour)
{
    m_foreColour = colour;
    applyColours();
}

int cTooltips::ForeColor() const
{
    return platform::oleFromColor(m_foreColour ? tipColour(*m_foreColour)
                                               : QToolTip::palette().color(QPalette::WindowText));
}

void cTooltips::applyColours()
{
    if (!m_balloon)
        return;
    // Unset colours stay the desktop's.
    QPalette palette = QToolTip::palette();
    if (m_backColour)
        palette.setColor(QPalette::Window, tipColour(*m_backColour));
    if (m_foreColour)
        palette.setColor(QPalette::WindowText, tipColour(*m_foreColour));
    m_balloon->setPalette(palette);
}

} // namespace qx
