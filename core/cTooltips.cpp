/*
 * Shows one shared hint box near the mouse for the widgets registered as tools. A hint starts
 * either in ToolWatch, which reports the mouse entering a tool to pointerRests, or in a call of
 * ErzeugeTTip; both set m_control and m_lastText and start the show timer. When that is due,
 * show() fills, sizes and places the box and starts the hide timer. hide() stops both timers and
 * keeps m_lastText, while forget() clears it too, so that the same text can come again. Create has
 * to run first, since it builds the box and sets the delays.
 */
#include "cTooltips.h"

#include <controls/OleColor.h>
#include <platform/textcontrol/OleColor.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The hint keeps this far below and right of the mouse, out of the pointer's way.
constexpr int MouseGap = 16;
// Without a maximum width of their own, long hints wrap here.
constexpr int DefaultWrapWidth = 420;
constexpr int FrameWidth = 1;
// The box's own padding around its text, inside the frame and before the margins.
constexpr QMargins Padding(8, 6, 8, 6);
constexpr int TitleSpacing = 4;
constexpr int IconSize = 16;
constexpr int IconSpacing = 4;
// The delays' defaults derive from this, as the desktop's double-click time would give them.
constexpr int BaseDelayMs = 500;

class QtTipTimer final : public TipTimer
{
public:
    QtTipTimer() { m_timer.setSingleShot(true); }
    void start(int ms, std::function<void()> due) override
    {
        // Drops the callback of the previous start; otherwise each start would add one more and a
        // single timeout would run them all.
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
    // The cast to unsigned is needed: 0x80000005 is negative as an int, and a signed shift would
    // give -128 instead of 0x80.
    if ((quint32(value) >> 24) != 0x80)
        return platform::colorFromOle(value);
    return OleColor::TranslateColor(quint32(value), QToolTip::palette());
}

QFont titleFont()
{
    QFont bold = QToolTip::font();
    bold.setBold(true);
    return bold;
}

QIcon titleIcon(int icon)
{
    QStyle *style = QApplication::style();
    switch (icon) {
    case cTooltips::TTI_INFO:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case cTooltips::TTI_WARNING:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case cTooltips::TTI_ERROR:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    default:
        return {};
    }
}

bool hasTitleIcon(int icon)
{
    // Relies on the three icon values being consecutive, 1 to 3; other values count as no icon, as
    // in titleIcon.
    return icon >= cTooltips::TTI_INFO && icon <= cTooltips::TTI_ERROR;
}

} // namespace

// Shows a tool's own text when the mouse comes onto it, and hides the hint when the mouse
// leaves the control the hint belongs to; the next hint there shows anew.
class cTooltips::ToolWatch final : public QObject
{
public:
    explicit ToolWatch(cTooltips &tips)
        : m_tips(tips)
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Makes the cast below valid, as an event filter can be installed on objects that are no
        // widgets.
        if (!watched->isWidgetType())
            return false;
        auto *control = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Enter:
            m_tips.pointerRests(control, static_cast<QEnterEvent *>(event)->position().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            m_tips.pointerLeft(control);
            break;
        default:
            break;
        }
        // The events are only observed; returning true would keep them from the control.
        return false;
    }

private:
    cTooltips &m_tips;
};

cTooltips::cTooltips(const TimerFactory &makeTimer)
    : m_toolWatch(std::make_unique<ToolWatch>(*this))
{
    setTimers(makeTimer);
}

void cTooltips::setTimers(const TimerFactory &makeTimer)
{
    // The constructor comes here before there are timers, and hide() uses both of them. On later
    // calls it cancels a waiting hint and takes a shown one down before its timers are replaced.
    if (m_showTimer)
        hide();
    const TimerFactory factory = makeTimer ? makeTimer : [] {
        return std::unique_ptr<TipTimer>(new QtTipTimer);
    };
    m_showTimer = factory();
    m_hideTimer = factory();
}

cTooltips::~cTooltips()
{
    // Runs while the timers and m_toolWatch still exist, which destroyWindow needs.
    destroyWindow();
}

// Brings the object back to the state before Create; used by the destructor and by Create itself.
// Timers are stopped first, so that no callback reaches labels that are about to be deleted.
void cTooltips::destroyWindow()
{
    if (m_showTimer)
        hide();
    for (const Tool &tool : m_tools)
        if (tool.control)
            tool.control->removeEventFilter(m_toolWatch.get());
    m_tools.clear();
    m_grid = nullptr;
    m_control = nullptr;
    delete m_balloon;
    // The labels are children of the box and were deleted with it, so these plain pointers would
    // dangle.
    m_iconLabel = m_titleLabel = m_textLabel = nullptr;
    m_created = false;
}

// Builds the box and resets title, icon, text and delays (500 ms until shown, 5000 ms until
// hidden, 100 ms between tools). Margins, maximum width and colours of an earlier box are not
// reset; applyColours and applyLayout carry them over to the new one.
void cTooltips::Create(QWidget *frm, int flags)
{
    destroyWindow();
    m_enabled = true;
    m_icon = TTI_NONE;
    m_title.clear();
    m_lastText.clear();
    m_flags = flags;
    m_initialMs = BaseDelayMs;
    m_autoHideMs = BaseDelayMs * 10;
    m_reshowMs = BaseDelayMs / 5;

    // A tool window of its own: above the program's windows, never taking the focus.
    // frm only names the owner: the window goes with this object, not with the form.
    Q_UNUSED(frm);
    auto *balloon = new QFrame(nullptr,
                               Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    balloon->setObjectName(u"cTooltipsBalloon"_s);
    balloon->setAttribute(Qt::WA_ShowWithoutActivating);
    balloon->setFrameShape(isBalloonStyle() ? QFrame::StyledPanel : QFrame::Box);
    balloon->setLineWidth(FrameWidth);
    balloon->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(balloon);
    layout->setSpacing(TitleSpacing);
    // Keeps the layout from setting size limits of its own: the size comes from balloonSizeFor
    // through setFixedSize.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(IconSpacing);
    m_iconLabel = new QLabel(balloon);
    m_iconLabel->setObjectName(u"icon"_s);
    m_iconLabel->setTextFormat(Qt::PlainText);
    m_iconLabel->setFixedSize(IconSize, IconSize);
    m_titleLabel = new QLabel(balloon);
    m_titleLabel->setObjectName(u"title"_s);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(titleFont());
    titleRow->addWidget(m_iconLabel);
    titleRow->addWidget(m_titleLabel, 1);
    m_textLabel = new QLabel(balloon);
    m_textLabel->setObjectName(u"text"_s);
    // Plain text shows markup characters literally and matches the measuring in balloonSizeFor,
    // which knows no markup.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setFont(QToolTip::font());
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(titleRow);
    layout->addWidget(m_textLabel, 1);
    m_balloon = balloon;
    m_created = true;
    applyColours();
    applyLayout();
}

cTooltips::Tool *cTooltips::findTool(const QWidget *ctl)
{
    // Lets both overloads share one search. The cast is valid because this object is not const
    // here. The pointer leads into m_tools and holds only until that vector changes.
    return const_cast<Tool *>(std::as_const(*this).findTool(ctl));
}

const cTooltips::Tool *cTooltips::findTool(const QWidget *ctl) const
{
    if (!ctl)
        return nullptr;
    dropGoneTools();
    const auto found = std::find_if(m_tools.cbegin(), m_tools.cend(), [ctl](const Tool &tool) {
        return tool.control == ctl;
    });
    return found == m_tools.cend() ? nullptr : &*found;
}

void cTooltips::dropGoneTools() const
{
    // An entry's pointer turns null when its widget is destroyed. m_tools is mutable so that const
    // queries such as ToolCount can clear such entries before they look.
    std::erase_if(m_tools, [](const Tool &tool) { return !tool.control; });
}

void cTooltips::AddTool(QWidget *ctl, QWidget *parentHwnd, int flags, const QString &text)
{
    if (!m_created || !ctl)
        return;
    dropGoneTools();
    // A control registered twice gets two entries: findTool returns the older one, ToolCount
    // counts both and DeleteTool removes both. The empty rectangle stands for the whole control.
    m_tools.push_back({ctl, parentHwnd, flags | TTF_SUBCLASS | TTF_IDISHWND, text, {}});
    ctl->installEventFilter(m_toolWatch.get());
}

void cTooltips::DeleteTool(QWidget *ctl)
{
    if (!m_created || !findTool(ctl))
        return;
    std::erase_if(m_tools, [ctl](const Tool &tool) { return tool.control == ctl; });
    ctl->removeEventFilter(m_toolWatch.get());
    // The hint waiting or shown for this control goes with its tool.
    if (m_control == ctl) {
        forget();
        m_control = nullptr;
    }
}

void cTooltips::AddTool4Spread(QWidget *ctl, QWidget *parentHwnd, int flags, const QString &text)
{
    // Registering the current grid again changes nothing, not even its text. A null ctl removes
    // the current grid's tool and adds none.
    if (!m_created || ctl == m_grid)
        return;
    if (m_grid)
        DeleteTool(m_grid);
    m_grid = ctl;
    AddTool(ctl, parentHwnd, flags, text);
}

int cTooltips::ToolCount() const
{
    if (!m_created)
        return 0;
    dropGoneTools();
    return int(m_tools.size());
}

bool cTooltips::HitTest(QWidget *ctl, int x, int y) const
{
    if (!m_created)
        return false;
    const Tool *tool = findTool(ctl);
    if (!tool)
        return false;
    const QRect area = tool->rect.isEmpty() ? ctl->rect() : tool->rect;
    return area.contains(x, y);
}

void cTooltips::SetToolRect(QWidget *ctl, int left, int top, int right, int bottom)
{
    // Right and bottom lie just outside the area, while QRect built from two points includes both:
    // 0, 0, 10, 10 covers 10 by 10 pixels, up to (9, 9). With right equal to left the rectangle is
    // empty, which HitTest takes as the whole control.
    if (Tool *tool = m_created ? findTool(ctl) : nullptr)
        tool->rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void cTooltips::SetTipText(QWidget *ctl, const QString &text)
{
    Tool *tool = m_created ? findTool(ctl) : nullptr;
    if (!tool)
        return;
    tool->text = text;
    m_lastText = text;
    // Only a hint on the screen has to be refilled and resized; one still waiting takes its text
    // from m_lastText in show().
    if (isShown() && m_control == ctl) {
        fillBalloon(m_title, text);
        m_balloon->setFixedSize(balloonSizeFor(text));
    }
}

void cTooltips::ErzeugeTTip(const QString &text,
                            const QString &title,
                            QWidget *ctrl,
                            int initialDelayMs,
                            int autoHideMs)
{
    if (!m_created)
        return;
    // Repeated calls with the same strings neither restart the delay nor make the hint flicker.
    // Once forget() has cleared m_lastText, the same non-empty text passes again; after a mere
    // auto-hide it does not.
    if (m_title == title && m_lastText == text && m_enabled)
        return;
    // The delays stay set for later hints too, also for those that start from the mouse entering a
    // tool.
    SetDelayTime(TTDT_AUTOPOP, autoHideMs);
    SetDelayTime(TTDT_INITIAL, initialDelayMs);
    setTitle(title);
    SetTipText(ctrl, text);
    const bool known = findTool(ctrl) != nullptr;
    setEnabled(true);
    // For an unregistered control the title, the delays and the enabled state have been taken
    // over, but no hint is started.
    if (!known)
        return;
    if (m_control && m_control != ctrl)
        forget();
    m_control = ctrl;
    // Needed again although SetTipText has set it, because forget() above clears it when the hint
    // changes to another control.
    m_lastText = text;
    // Takes down the current hint and stops its timers, so the new delay starts from zero.
    hide();
    m_showTimer->start(m_initialMs, [this] { show(); });
}

void cTooltips::setEnabled(bool on)
{
    if (!m_created)
        return;
    m_enabled = on;
    if (!on)
        hide();
}

void cTooltips::setTitle(const QString &title)
{
    if (!m_created)
        return;
    m_title = title;
    if (isShown())
        fillBalloon(m_title, m_textLabel->text());
}

void cTooltips::setIcon(int icon)
{
    if (!m_created)
        return;
    m_icon = icon;
    if (isShown())
        fillBalloon(m_title, m_textLabel->text());
}

int cTooltips::GetDelayTime(int mode) const
{
    if (!m_created)
        return 0;
    switch (mode) {
    case TTDT_RESHOW:
        return m_reshowMs;
    case TTDT_AUTOPOP:
        return m_autoHideMs;
    case TTDT_INITIAL:
        return m_initialMs;
    default:
        return 0;
    }
}

void cTooltips::SetDelayTime(int mode, int milliseconds)
{
    if (!m_created)
        return;
    const auto value = [milliseconds](int byDefault) {
        // For TTDT_AUTOPOP, -1 gives 5000 ms again, while 0 is kept as a delay of its own. A
        // running timer is not changed; the value counts from the next start.
        return milliseconds < 0 ? byDefault : milliseconds;
    };
    switch (mode) {
    case TTDT_RESHOW:
        m_reshowMs = value(BaseDelayMs / 5);
        break;
    case TTDT_AUTOPOP:
        m_autoHideMs = value(BaseDelayMs * 10);
        break;
    case TTDT_INITIAL:
        m_initialMs = value(BaseDelayMs);
        break;
    default:
        break;
    }
}

void cTooltips::HideTips()
{
    if (m_created)
        hide();
}

void cTooltips::setMarginLeft(int margin)
{
    if (!m_created)
        return;
    m_margins.setLeft(margin);
    applyLayout();
}

void cTooltips::setMarginTop(int margin)
{
    if (!m_created)
        return;
    m_margins.setTop(margin);
    applyLayout();
}

void cTooltips::setMarginRight(int margin)
{
    if (!m_created)
        return;
    m_margins.setRight(margin);
    applyLayout();
}

void cTooltips::setMarginBottom(int margin)
{
    if (!m_created)
        return;
    m_margins.setBottom(margin);
    applyLayout();
}

int cTooltips::MaxTipWidth() const
{
    return m_created ? m_maxTipWidth : 0;
}

void cTooltips::setMaxTipWidth(int width)
{
    if (!m_created)
        return;
    m_maxTipWidth = width;
    if (isShown())
        m_balloon->setFixedSize(balloonSizeFor(m_textLabel->text()));
}

// What the box adds around its content on each side: with margins of 0 that is 8 + 1 = 9 pixels
// left and right and 6 + 1 = 7 at top and bottom.
QMargins cTooltips::chrome() const
{
    return Padding + m_margins + QMargins(FrameWidth, FrameWidth, FrameWidth, FrameWidth);
}

void cTooltips::applyLayout()
{
    if (m_balloon)
        m_balloon->layout()->setContentsMargins(Padding + m_margins);
}

// Measures the wrapped text, adds a row for title or icon and then the chrome. With margins of 0,
// a text of 200 by 30 and a title of 150 by 18 with an icon make max(200, 150 + 20) = 200 by 30 +
// 18 + 4 = 52 inside, so 218 by 66 outside. The title is not wrapped and can make the box wider
// than the maximum text width.
QSize cTooltips::balloonSizeFor(const QString &text) const
{
    const int wrap = m_maxTipWidth > 0 ? m_maxTipWidth : DefaultWrapWidth;
    // The height of 1 << 20 is just room enough for the wrapped lines; the result is the space
    // they really take.
    const QRect textRect = QFontMetrics(QToolTip::font())
                                   .boundingRect(QRect(0, 0, wrap, 1 << 20),
                                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                 text);
    QSize inside = textRect.size();
    if (!m_title.isEmpty() || hasTitleIcon(m_icon)) {
        const QSize titleSize = QFontMetrics(titleFont()).size(Qt::TextSingleLine, m_title);
        const int iconWidth = hasTitleIcon(m_icon) ? IconSize + IconSpacing : 0;
        inside.setWidth(std::max(inside.width(), titleSize.width() + iconWidth));
        inside.setHeight(inside.height() + std::max(titleSize.height(), IconSize) + TitleSpacing);
    }
    return inside.grownBy(chrome());
}

int cTooltips::GetTooltipWidth(QWidget *ctl) const
{
    const Tool *tool = m_created ? findTool(ctl) : nullptr;
    // Worked out from the tool's stored text and the current title and icon, so the hint need not
    // be on the screen.
    return tool ? balloonSizeFor(tool->text).width() : 0;
}

int cTooltips::GetTooltipHeight(QWidget *ctl) const
{
    const Tool *tool = m_created ? findTool(ctl) : nullptr;
    return tool ? balloonSizeFor(tool->text).height() : 0;
}

// Measures a single unwrapped line without title or icon: with margins of 0, a text 100 pixels
// wide gives 118.
int cTooltips::ToolTipWidthFromText(const QFont &font, const QString &text) const
{
    if (!m_created)
        return 0;
    const QMargins c = chrome();
    return QFontMetrics(font).horizontalAdvance(text) + c.left() + c.right();
}

int cTooltips::ToolTipHeightFromText(const QFont &font, const QString &text) const
{
    if (!m_created)
        return 0;
    const QMargins c = chrome();
    return QFontMetrics(font).size(Qt::TextSingleLine, text).height() + c.top() + c.bottom();
}

int cTooltips::TextWidthFromToolTipWidth(int width) const
{
    if (!m_created)
        return 0;
    const QMargins c = chrome();
    // The reverse of ToolTipWidthFromText: 118 gives 100 with margins of 0, and a width smaller
    // than the chrome gives 0 instead of a negative number.
    return std::max(0, width - c.left() - c.right());
}

int cTooltips::TextHeightFromToolTipHeight(int height) const
{
    if (!m_created)
        return 0;
    const QMargins c = chrome();
    return std::max(0, height - c.top() - c.bottom());
}

void cTooltips::fillBalloon(const QString &title, const QString &text) const
{
    const bool withIcon = hasTitleIcon(m_icon);
    m_iconLabel->setPixmap(withIcon ? titleIcon(m_icon).pixmap(IconSize) : QPixmap());
    m_iconLabel->setVisible(withIcon);
    m_titleLabel->setText(title);
    // The title label stays visible beside an icon even without a title, under the same condition
    // by which balloonSizeFor reserves the row.
    m_titleLabel->setVisible(!title.isEmpty() || withIcon);
    m_textLabel->setText(text);
}

void cTooltips::pointerRests(QWidget *control, const QPoint &at)
{
    const Tool *tool = findTool(control);
    // Tools without a text are left to ErzeugeTTip, which gives them one when it is called.
    if (!m_enabled || !tool || tool->text.isEmpty() || !HitTest(control, at.x(), at.y()))
        return;
    // Has to be read before hide(), after which it would always be false.
    const bool moving = isShown();
    m_control = control;
    m_lastText = tool->text;
    hide();
    // From one tool to the next the hint follows after the shorter delay.
    m_showTimer->start(moving ? m_reshowMs : m_initialMs, [this] { show(); });
}

void cTooltips::pointerLeft(QWidget *control)
{
    // A leave event of some other control must not take down the hint that now belongs to
    // m_control.
    if (control == m_control)
        forget();
}

void cTooltips::show()
{
    // Checked again because time has passed since the timer was started: the control may have been
    // destroyed, which makes m_control null, or hidden.
    if (!m_created || !m_enabled || !m_control || !m_control->isVisible())
        return;
    fillBalloon(m_title, m_lastText);
    // The size has to be set before the box is placed, as the edge tests below use its width and
    // height.
    m_balloon->setFixedSize(balloonSizeFor(m_lastText));
    QPoint at = QCursor::pos() + QPoint(MouseGap, MouseGap);
    // A hint at the screen's edge opens towards its inside.
    if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect area = screen->availableGeometry();
        // Sideways the box is only shifted: with the right edge at 1919, the mouse at 1800 and a
        // width of 218, 1816 + 218 is too far, so it starts at 1701.
        if (at.x() + m_balloon->width() > area.right())
            at.setX(std::max(area.left(), area.right() - m_balloon->width()));
        // Downwards the box flips above the mouse, since a shift on both axes could put it under
        // the pointer: with the bottom at 1079, the mouse at 1060 and a height of 66, it starts at
        // 1060 - 16 - 66 = 978.
        if (at.y() + m_balloon->height() > area.bottom())
            at.setY(std::max(area.top(), QCursor::pos().y() - MouseGap - m_balloon->height()));
    }
    m_balloon->move(at);
    m_balloon->show();
    // Started only now, so the auto-hide time counts from the moment the hint appears.
    m_hideTimer->start(m_autoHideMs, [this] { hide(); });
}

void cTooltips::hide()
{
    // Without this a hint still waiting would appear after it had been called off.
    m_showTimer->stop();
    m_hideTimer->stop();
    if (m_balloon)
        m_balloon->hide();
}

void cTooltips::forget()
{
    hide();
    m_lastText.clear();
}

bool cTooltips::isShown() const
{
    return m_balloon && m_balloon->isVisible();
}

QString cTooltips::shownTitle() const
{
    // Reads the label, not m_title, and so gives what is really displayed; empty while the box is
    // hidden.
    return isShown() ? m_titleLabel->text() : QString();
}

QString cTooltips::shownText() const
{
    return isShown() ? m_textLabel->text() : QString();
}

QWidget *cTooltips::balloon() const
{
    return m_balloon;
}

void cTooltips::setBackColor(int colour)
{
    if (!m_created)
        return;
    // Keeps the value as given; a system colour is resolved by tipColour only when it is applied
    // or read, so BackColor returns the resulting colour, not the index.
    m_backColour = colour;
    applyColours();
}

int cTooltips::BackColor() const
{
    if (!m_created)
        return 0;
    return platform::oleFromColor(m_backColour ? tipColour(*m_backColour)
                                               : QToolTip::palette().color(QPalette::Window));
}

void cTooltips::setForeColor(int colour)
{
    if (!m_created)
        return;
    m_foreColour = colour;
    applyColours();
}

int cTooltips::ForeColor() const
{
    if (!m_created)
        return 0;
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
