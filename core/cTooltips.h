// The main window's hint window and the tools registered with it: the text editors and grids
// of the memo windows, whose link and comment hints show as one box with a bold title over the
// text, after an initial delay near the mouse, hidden again after the auto-hide time, when the
// mouse leaves the tool or when the hints are switched off. Until Create nothing of it works.
// The timers are injectable so that the delays need no waiting in tests.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QFont;
class QLabel;
class QWidget;
QT_END_NAMESPACE

namespace qx {

// A one-shot timer of the tips: start calls due once after ms unless stopped or started again.
class TipTimer
{
public:
    virtual ~TipTimer() = default;
    virtual void start(int ms, std::function<void()> due) = 0;
    virtual void stop() = 0;
};

class cTooltips final
{
public:
    // Styles of Create.
    enum : int { TTS_NOANIMATE = 16, TTS_BALLOON = 64 };
    // Flags of a tool; the two that every tool gets.
    enum : int { TTF_IDISHWND = 1, TTF_SUBCLASS = 16 };
    // Modes of the delays.
    enum : int { TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };
    // Title icons.
    enum : int { TTI_NONE = 0, TTI_INFO = 1, TTI_WARNING = 2, TTI_ERROR = 3 };

    using TimerFactory = std::function<std::unique_ptr<TipTimer>()>;
    // Without a factory the tips use Qt's timers.
    explicit cTooltips(const TimerFactory &makeTimer = {});
    ~cTooltips();
    // New timers for the tips to come (the main window's tips in tests).
    void setTimers(const TimerFactory &makeTimer);
    cTooltips(const cTooltips &) = delete;
    cTooltips &operator=(const cTooltips &) = delete;

    // Makes the hint window for the form frm, a balloon (TTS_BALLOON) or a plain box; a second
    // call replaces it and forgets every tool. Enabled, no icon, no title.
    void Create(QWidget *frm, int flags);
    bool isCreated() const { return m_created; }
    bool isBalloonStyle() const { return m_flags & TTS_BALLOON; }

    // Registers ctl as a tool of its owner parentHwnd; a tool with a text shows it when the
    // mouse rests on it. Tools of controls that are gone are gone with them.
    void AddTool(QWidget *ctl, QWidget *parentHwnd, int flags, const QString &text);
    void DeleteTool(QWidget *ctl);
    // For a grid, whose control may be replaced: one tool for the grid registered last.
    void AddTool4Spread(QWidget *ctl, QWidget *parentHwnd, int flags, const QString &text);
    int ToolCount() const;
    // Whether the point of ctl (pixels in ctl) lies on ctl's tool.
    bool HitTest(QWidget *ctl, int x, int y) const;
    // The tool's area in ctl (pixels); empty is the whole control.
    void SetToolRect(QWidget *ctl, int left, int top, int right, int bottom);
    // The text of ctl's tool, also in the shown hint; an unknown control changes nothing.
    void SetTipText(QWidget *ctl, const QString &text);

    // Shows the hint with title and text for the registered ctrl after initialDelayMs for
    // autoHideMs, unless text, title and enabled state are those of the last call (the shown
    // hint then stays as it is). Switches the hints on.
    void ErzeugeTTip(const QString &text,
                     const QString &title,
                     QWidget *ctrl,
                     int initialDelayMs,
                     int autoHideMs);
    // Off hides the hint and keeps it from coming.
    void setEnabled(bool on);
    bool Enabled() const { return m_enabled; }

    QString Title() const { return m_title; }
    void setTitle(const QString &title);
    int Icon() const { return m_icon; }
    void setIcon(int icon);

    // Milliseconds by mode; a negative value gives the mode its default back.
    int GetDelayTime(int mode) const;
    void SetDelayTime(int mode, int milliseconds);
    void HideTips();

    // Space between the hint window's edge and its text, pixels.
    int MarginLeft() const { return m_margins.left(); }
    int MarginTop() const { return m_margins.top(); }
    int MarginRight() const { return m_margins.right(); }
    int MarginBottom() const { return m_margins.bottom(); }
    void setMarginLeft(int margin);
    void setMarginTop(int margin);
    void setMarginRight(int margin);
    void setMarginBottom(int margin);

    // The widest text in pixels before a hint wraps; -1 (the start value) leaves the box its
    // own width of 420 pixels.
    int MaxTipWidth() const;
    void setMaxTipWidth(int width);

    // The size of the hint window that ctl's tool shows; 0 for a control without a tool.
    int GetTooltipWidth(QWidget *ctl) const;
    int GetTooltipHeight(QWidget *ctl) const;
    // The hint window around one line of text in font, and the text space a window leaves.
    int ToolTipWidthFromText(const QFont &font, const QString &text) const;
    int ToolTipHeightFromText(const QFont &font, const QString &text) const;
    int TextWidthFromToolTipWidth(int width) const;
    int TextHeightFromToolTipHeight(int height) const;

    // Colours as 0x00BBGGRR; a value with 0x80 in its top byte is a system colour by the index
    // in its lowest byte. The getters give the colour in effect.
    void setBackColor(int colour);
    int BackColor() const;
    void setForeColor(int colour);
    int ForeColor() const;

    // The value whose low word is low and whose high word is high.
    static constexpr int MakeLong(qint16 low, qint16 high)
    {
        return int((quint32(quint16(high)) << 16) | quint16(low));
    }
    static constexpr int GetShellVersion() { return 0; }

    // What a user sees: the hint, its title and text.
    bool isShown() const;
    QString shownTitle() const;
    QString shownText() const;
    QWidget *balloon() const;

private:
    class ToolWatch;
    struct Tool
    {
        QPointer<QWidget> control;
        QPointer<QWidget> owner;
        int flags = 0;
        QString text;
        QRect rect;
    };

    Tool *findTool(const QWidget *ctl);
    const Tool *findTool(const QWidget *ctl) const;
    void dropGoneTools() const;
    void destroyWindow();
    void show();
    void hide();
    void forget();
    void applyColours();
    void applyLayout();
    void fillBalloon(const QString &title, const QString &text) const;
    QMargins chrome() const;
    QSize balloonSizeFor(const QString &text) const;
    void pointerRests(QWidget *control, const QPoint &at);
    void pointerLeft(QWidget *control);

    std::unique_ptr<TipTimer> m_showTimer;
    std::unique_ptr<TipTimer> m_hideTimer;
    std::unique_ptr<ToolWatch> m_toolWatch;
    mutable std::vector<Tool> m_tools;
    QPointer<QWidget> m_grid;
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_balloon;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QString m_lastText;
    QString m_title;
    std::optional<int> m_backColour;
    std::optional<int> m_foreColour;
    QMargins m_margins;
    bool m_created = false;
    bool m_enabled = false;
    int m_flags = 0;
    int m_icon = TTI_NONE;
    int m_maxTipWidth = -1;
    int m_initialMs = 0;
    int m_autoHideMs = 0;
    int m_reshowMs = 0;
};

} // namespace qx
