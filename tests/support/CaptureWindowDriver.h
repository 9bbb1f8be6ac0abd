// Drives the capture window while a capture call waits for it: once the window is on screen,
// the script runs on it (presses, moves and releases as the mouse sends them).
//
//     test::CaptureWindowDriver driver([](QWidget &window) {
//         test::CaptureWindowDriver::drag(window, {10, 10}, {60, 40});
//     });
//     capture.Capture2Picture(...);   // returns once the script has ended the capture
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace qx::test {

class CaptureWindowDriver final
{
public:
    explicit CaptureWindowDriver(std::function<void(QWidget &window)> script)
        : m_script(std::move(script))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *window = visibleCaptureWindow();
            if (!window)
                return;
            m_poll.stop();
            ++m_runs;
            m_script(*window);
        });
        m_poll.start();
    }

    // How many captures the script drove.
    int runs() const { return m_runs; }

    static QWidget *visibleCaptureWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("frmCapt") && widget->isVisible())
                return widget;
        return nullptr;
    }

    static void send(QWidget &window,
                     QEvent::Type type,
                     QPoint at,
                     Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(window.mapToGlobal(at)), button, buttons, {});
        QApplication::sendEvent(&window, &event);
    }
    static void press(QWidget &window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        send(window, QEvent::MouseButtonPress, at, button, button);
    }
    static void move(QWidget &window, QPoint to, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        send(window, QEvent::MouseMove, to, Qt::NoButton, buttons);
    }
    static void release(QWidget &window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        send(window, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    // Press at from, one move to to, release there.
    static void drag(QWidget &window, QPoint from, QPoint to)
    {
        press(window, from);
        move(window, to);
        release(window, to);
    }

private:
    std::function<void(QWidget &)> m_script;
    QTimer m_poll;
    int m_runs = 0;
};

} // namespace qx::test
