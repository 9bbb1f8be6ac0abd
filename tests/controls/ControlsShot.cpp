// Pictures the library's self-drawn controls in their looks: the hover link label normal,
// under the pointer, pressed and disabled, with a compacted path; picture buttons up, hot and
// pressed; the light information panel.
//   controls_shot <picture file>
// scripts/screenshot runs it on a virtual X server.
#include <controls/TWXHoverPic.h>
#include <controls/TWXInfoPanelLight.h>
#include <controls/TWXLineHover.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Acts as the mouse at a point 5 pixels inside the control. A move carries no button; a press
// names the left button both as the cause and as held down, as a real press does.
void sendMouse(QWidget *w, QEvent::Type type)
{
    const QPointF at(5, 5);
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type,
                  at,
                  QPointF(w->mapToGlobal(at.toPoint())),
                  b,
                  type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton,
                  Qt::NoModifier);
    // sendEvent delivers before it returns, so the event may live on the stack; postEvent would
    // need one from the heap.
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Checked after QApplication is built, because that removes the Qt options it knows from argc
    // and argv.
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QWidget window;
    window.resize(420, 330);
    const struct
    {
        QString caption;
        QEvent::Type look;
        bool enabled;
    } labels[] = {
            {u"Normal: Müller & Söhne"_s, QEvent::None, true},
            {u"Hover: Müller & Söhne"_s, QEvent::MouseMove, true},
            {u"Pressed: Müller & Söhne"_s, QEvent::MouseButtonPress, true},
            {u"Disabled: Müller & Söhne"_s, QEvent::None, false},
    };
    int top = 10;
    for (const auto &l : labels) {
        auto *label = new TWXLineHover(&window);
        label->move(10, top);
        label->setCaption(l.caption);
        label->setEnabled(l.enabled);
        top += label->height() + 4;
        // Sent from the event loop, once the window is shown. The label is the timer's context, so
        // the call is dropped if the label dies first.
        if (l.look != QEvent::None)
            QTimer::singleShot(100, label, [label, look = l.look] { sendMouse(label, look); });
    }
    auto *path = new TWXLineHover(&window);
    path->move(10, top);
    path->setIcon(window.style()->standardIcon(QStyle::SP_DirOpenIcon));
    // The 200 filler characters make the path far wider than the 420 pixel window, which forces it
    // to be shortened.
    path->setCaption(u"/home/user/Documents/Quillbox/"_s + QString(200, u'x') + u"/Memos.qxr"_s);
    top += path->height() + 8;

    const QPixmap icon = window.style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16);
    for (int i = 0; i < 3; ++i) {
        auto *button = new TWXHoverPic(&window);
        button->setImageDown(StdPicture());
        button->setImageUp(StdPicture::icon(icon));
        button->move(10 + i * 30, top);
        // Button 0 stays up, button 1 gets a move and turns hot, button 2 gets a press.
        if (i > 0)
            QTimer::singleShot(100, button, [button, i] {
                sendMouse(button, i == 1 ? QEvent::MouseMove : QEvent::MouseButtonPress);
            });
    }
    top += 30;
    auto *panel = new TWXInfoPanelLight(&window);
    panel->setGeometry(10, top, 300, 88);
    panel->setText(u"A light information panel\rwith two lines & an ampersand"_s);

    window.show();
    // Runs 300 ms after the mouse events, so the picture shows their effect. Capturing by
    // reference is sound, because exec returns before main's locals go.
    QTimer::singleShot(400, &window, [&] {
        window.grab().save(file);
        app.quit();
    });
    return app.exec();
}
