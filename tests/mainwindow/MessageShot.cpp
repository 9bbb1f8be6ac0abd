// Shows what a user meets with damaged input and saves a picture of the screen:
//   msgbox    a long message of several paragraphs with a long path, on the main window
//   msgbox-tall  a message taller than the screen, which scrolls inside the box
//   readonly  a memo database opened read-only (the file given as second argument)
// scripts/screenshot runs it on a virtual X server.
#include <mainwindow/frmMDI.h>

#include <controls/msg.h>
#include <core/Global.h>

#include <QApplication>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

void showTallMessage(qx::frmMDI &window)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << u"%1. Element „Müller's Notizen %1“ could not be copied."_s.arg(i);
    window.msg().MsgBoxEx(lines.join(u"\r"_s), 48, u"Copy"_s, {}, 0, qx::msg::exCenterOwner);
}

void showLongMessage(qx::frmMDI &window)
{
    const QString path
            = u"/home/jürgen/Dokumente/Quillbox/Archiv/Projekte_2024_mit_einem_sehr_"
              u"langen_Ordnernamen_der_nicht_umbricht/Unterordner/Notizen von Jürgen.qxr"_s;
    window.msg().MsgBoxEx(
            u"The Memo-Database could not be opened:\r\r'"_s + path
                    + u"'.\r\rThe file is not a database or it is damaged (file is not a "
                      u"database). If it was copied from another computer, copy it again; "
                      u"otherwise restore it from your last backup.\r\rWould you like to see "
                      u"the folder of the file now?\rThe file itself is left as it is."_s,
            4 + 48,
            u"Error while opening..."_s,
            {},
            0,
            qx::msg::exCenterOwner);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"message.png"_s;
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray("msgbox");
    qx::MainWindowSettings settings{[](const QString &key, const QVariant &def) {
                                        return key == u"WinState" ? QVariant(0) : def;
                                    },
                                    [](const QString &, const QString &, bool) {
                                        return true;
                                    }};
    qx::frmMDI window(settings);
    window.Form_Load();
    window.show();
    QTimer::singleShot(1500, &window, [&] {
        window.screen()->grabWindow(0).save(out);
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
        window.hide();
        app.quit();
    });
    if (mode == "msgbox")
        QTimer::singleShot(300, &window, [&] { showLongMessage(window); });
    if (mode == "msgbox-tall")
        QTimer::singleShot(300, &window, [&] { showTallMessage(window); });
    return app.exec();
}
