// picTableGrid: the picture box of the main window that the table-size chooser draws on. It
// keeps what was drawn (a persistent picture) until it is cleared, and reports the mouse as
// the form's picture boxes do: button, shift state and position in twips of its client area.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace qx {

class TableGridPicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(TableGridPicture)

public:
    explicit TableGridPicture(QWidget *parent = nullptr);

    // The persistent picture, as large as the client area; drawing on it shows after Refresh.
    QPixmap &Image() { return m_image; }
    const QPixmap &Image() const { return m_image; }
    // Grows the picture to at least size, keeping what it shows.
    void ensureImage(const QSize &size);
    void Cls();
    void Refresh();

    // The text of the status pane drawn last, as the user reads it below the cells.
    QString statusText() const { return m_statusText; }
    void setStatusText(const QString &text) { m_statusText = text; }

Q_SIGNALS:
    // Buttons 1 left, 2 right, 4 middle; x and y in twips of the client area.
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    // Hidden by whatever hid it (as a pop-up also by Escape or a closing application).
    void Hidden();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPixmap m_image;
    QString m_statusText;
};

} // namespace qx
