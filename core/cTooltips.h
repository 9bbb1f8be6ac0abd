// The main window's balloon tips for controls that show many tips of their own, such as the
// grid's comments and links: one balloon with a bold title over its text, shown after an
// initial delay near the mouse and hidden again after the auto-hide time, when the mouse leaves
// the control or when the tips are switched off. The timers are injectable so that the delays
// need no waiting in tests.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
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
    using TimerFactory = std::function<std::unique_ptr<TipTimer>()>;
    // Without a factory the tips use Qt's timers.
    explicit cTooltips(const TimerFactory &makeTimer = {});
    ~cTooltips();
    // New timers for the tips to come (the main window's tips in tests).
    void setTimers(const TimerFactory &makeTimer);
    cTooltips(const cTooltips &) = delete;
    cTooltips &operator=(const cTooltips &) = delete;

    // Makes control the one the tips belong to; a tip shown for another control goes.
    // parentWindow, flags and text are kept for the tool's owner; the balloon needs none.
    void AddTool4Spread(QWidget *control, QWidget *parentWindow, int flags, const QString &text);
    // Shows the balloon with title and text after initialDelayMs for autoHideMs, unless text,
    // title and enabled state are those of the last call (the shown tip then stays as it is).
    // Switches the tips on.
    void ErzeugeTTip(const QString &text,
                     const QString &title,
                     QWidget *control,
                     int initialDelayMs,
                     int autoHideMs);
    // Off hides the balloon and keeps it from coming.
    void setEnabled(bool on);
    bool Enabled() const { return m_enabled; }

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

    // What a user sees: the balloon, its title and text.
    bool isShown() const;
    QString shownTitle() const;
    QString shownText() const;
    QWidget *balloon() const;

private:
    class LeaveWatch;
    void show();
    void hide();
    void forget();
    void applyColours();

    std::unique_ptr<TipTimer> m_showTimer;
    std::unique_ptr<TipTimer> m_hideTimer;
    std::unique_ptr<LeaveWatch> m_leaveWatch;
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_balloon;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QString m_lastText;
    QString m_lastTitle;
    std::optional<int> m_backColour;
    std::optional<int> m_foreColour;
    bool m_enabled = false;
    int m_autoHideMs = 0;
};

} // namespace qx
