// Quillmain's entry.
#include <QApplication>
#include <QMainWindow>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(u"Quillbox\u00A0"_s);
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
