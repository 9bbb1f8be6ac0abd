// Shows the quick search bar finding in a text memo and saves a picture of the screen: "found"
// after typing a word and Find Next, "miss" after a text the memo lacks, "empty" with the
// placeholder over the empty box. scripts/screenshot runs it on a virtual X server.
#include <core/Global.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/QuickSearch.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/ProgramSettings.h>
#include <support/ShotWindowSettings.h>

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"quicksearch.png"_s;
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray("found");
    test::TempMemoFile file;
    test::ProgramSettings programSettings;
    frmMDI window(test::ShotWindowSettings());
    MainWindowStart::Connect(window);
    window.Form_Load();
    window.resize(1100, 700);
    window.OeffneMemo(file.path());
    frmMemo *memo = Global::CurrentMemoWindow;
    if (!memo)
        return 1;
    // The memo is saved without a question when the program ends.
    Global::AutoSave = true;
    window.show();
    window.activateWindow();
    QTimer::singleShot(300, &window, [&] {
        window.Dock_CommandClick(window.Dock->tool(u"NeuMemo"_s));
        memo->treMemo->endLabelEdit();
        memo->rtfText->setText(u"Einkaufsliste für Zoë\n\nÄpfel, Birnen und Kiwis vom Markt.\n"
                               u"Der Apfelbaum im Garten trägt dieses Jahr viele Äpfel.\n"
                               u"ÄPFEL für den Kuchen: zwei Kilo."_s);
        QComboBox *box = window.quickSearch().box();
        if (mode != "empty") {
            box->setFocus(Qt::MouseFocusReason);
            if (mode == "miss") {
                QTest::keyClicks(box, u"Pflaume"_s);
            } else {
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, u"ä"_s, {});
                QTest::keyClicks(box, u"pfel"_s);
                window.DockSuch->Execute(window.DockSuch->tool(u"TextSucheNext"_s));
            }
        } else {
            memo->treMemo->setFocus();
        }
        QTimer::singleShot(500, &window, [&] {
            window.screen()->grabWindow(0).save(out);
            app.exit(0);
        });
    });
    const int code = app.exec();
    MainWindowStart::Disconnect();
    return code;
}
