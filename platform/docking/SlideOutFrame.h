// The frame in which the form of an auto-hidden pane slides out over the client area of its
// window, from the inner edge of the pane's strip, and back.
#pragma once

#include <QFrame>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QVariantAnimation;
QT_END_NAMESPACE

namespace qx::platform {

class SlideOutFrame final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY(SlideOutFrame)

public:
    explicit SlideOutFrame(QWidget *window);

    // The form shown in the frame; the frame takes it. takeForm gives it back (unparented
    // from the frame's layout, still a child until the caller reparents it).
    void setForm(QWidget *form);
    QWidget *takeForm();

    // Slides to open, the rectangle the frame fills when out, or back to nothing at the
    // edge of open that lies against the strip at side. A duration of 0 moves at once.
    void slide(const QRect &open, Qt::DockWidgetArea side, bool out, int durationMs);
    bool isOut() const { return m_out; }
    // While out: the open rectangle again (the window changed its size).
    void follow(const QRect &open);

private:
    static QRect collapsed(const QRect &open, Qt::DockWidgetArea side);

    QPointer<QWidget> m_form;
    QVariantAnimation *m_animation = nullptr;
    bool m_out = false;
};

} // namespace qx::platform
