// The HTML view's visible window on its page: paints what the view copies from the page surface
// and hands keys and mouse events to the view.
#pragma once

#include <QWidget>

namespace qx {

class TWXHTML;

class HtmlViewPort final : public QWidget
{
    Q_OBJECT

public:
    explicit HtmlViewPort(TWXHTML *view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TWXHTML *m_view;
};

} // namespace qx
