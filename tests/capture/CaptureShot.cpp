// A picture of the capture window in the middle of a selection, on a made-up desktop:
// capture_shot <file.png>
#include <capture/CaptState.h>
#include <capture/frmCapt.h>

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

QImage madeUpDesktop(QSize size)
{
    QImage desktop(size, QImage::Format_RGB32);
    QPainter painter(&desktop);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(40, 90, 150));
    sky.setColorAt(1, QColor(150, 190, 220));
    painter.fillRect(desktop.rect(), sky);
    const QRect window(160, 120, 640, 420);
    painter.fillRect(window, Qt::white);
    painter.fillRect(window.x(), window.y(), window.width(), 28, QColor(60, 60, 70));
    painter.setPen(Qt::white);
    painter.drawText(window.x() + 10, window.y() + 19, QStringLiteral("Notes - Quillbox"));
    painter.setPen(Qt::black);
    for (int line = 0; line < 12; ++line)
        painter.drawText(window.x() + 20,
                         window.y() + 60 + line * 24,
                         QStringLiteral("A line of a memo, number %1, to be clipped.").arg(line + 1));
    return desktop;
}

// Delivers one mouse event synchronously, so the window has handled it when the call returns. The
// same point serves as local and global position, which fits a window whose corner lies at the
// origin of the screen.
void send(QWidget &window, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(at), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(&window, &event);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The language is set in the shared capture state before the window is built and shown.
    qx::capture::Capt().CaptEnglish = true;
    // The window gets its desktop from this function, so the picture does not depend on what the
    // real screen shows.
    qx::capture::frmCapt window([screen] { return madeUpDesktop(screen); });
    window.ShowPicture(nullptr, qx::capture::ToPicture, false);
    // The press and the move have no release after them: the selection from (260, 200) to (620,
    // 410) is still open when the window is grabbed.
    send(window, QEvent::MouseButtonPress, {260, 200}, Qt::LeftButton);
    send(window, QEvent::MouseMove, {620, 410}, Qt::LeftButton);
    QCoreApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
