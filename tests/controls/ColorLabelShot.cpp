// Pictures the markup label: a word-wrapped label with colours, styles and line breaks, an
// automatically sized one, and the caption editor open on the first.
//   colorlabel_shot <label picture> <editor picture>
// scripts/screenshot runs it on a virtual X server.
#include <controls/Caption.h>
#include <controls/TWXColorLabel.h>

#include <platform/runtime/Twips.h>

#include <QApplication>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString labelFile = QString::fromLocal8Bit(argv[1]);
    const QString editorFile = QString::fromLocal8Bit(argv[2]);
    QWidget form;
    form.resize(360, 220);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(13);
    form.setFont(font);

    auto *wrapped = new TWXColorLabel(&form);
    wrapped->move(10, 10);
    wrapped->setBackColor(0x00FFFFFF);
    wrapped->setWordWrap(true);
    wrapped->setCaption(
            u"<b>Grüße</b> aus dem <c255>roten</c> und dem <c&h8000&><i>grünen</i></c> "
            u"Büro: <u>unterstrichen</u>, <s>gestrichen</s> und ein sehr langer Satz, "
            u"der an Leerzeichen umbricht.<br><c&hff0000&><b><i>Neue Zeile</i></b></c>"_s);

    auto *sized = new TWXColorLabel(&form);
    sized->move(10, 160);
    sized->setWidthTwips(15);
    sized->setAutosize(true);
    sized->setCaption(u"Autosize: <b>fett</b> <c&h800080&>violett</c>"_s);

    form.show();
    Caption editor;
    editor.setSelectedControls({wrapped});
    QTimer::singleShot(300, &form, [&] {
        form.grab().save(labelFile);
        editor.show();
        QTimer::singleShot(300, &editor, [&] {
            editor.grab().save(editorFile);
            app.quit();
        });
    });
    return app.exec();
}
