// Pictures the running program on the example database with its welcome memo open, in the
// design style given: build/shots/memowindow-style<N>.png.
//   memowindow_style_shot <picture file> <style>
// scripts/screenshot runs it on a virtual X server.
#include "ShotStart.h"

#include <core/Global.h>
#include <core/GlobalStart.h>
#include <mainwindow/MainWindowStart.h>
#include <memowindow/frmMemo.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

// Starts the program with preset numbers, opens the node titled Welcome from a timer once the
// event loop runs, then grabs the whole primary screen from a second timer. The exit code is 2 for
// missing arguments, 1 when the main window does not run, no memo window exists or the picture
// cannot be saved, and 0 otherwise.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 0);
    program.setNumber(u"DesignStyle"_s, QString::fromLocal8Bit(argv[2]).toInt());
    const QString database = program.database();

    MainWindowStart start;
    if (Global::Main({database}) != Global::StartEnd::MainWindowRunning)
        return 1;
    // Stays 1 until the picture is saved, so leaving the loop early without a memo window also
    // returns failure.
    int result = 1;
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return app.exit(1);
        for (const platform::TreeNode &node : memo->treMemo->allNodes()) {
            if (node.text() == u"Welcome") {
                memo->treMemo->setSelectedNode(node);
                // Sent by hand so that the listeners of NodeClick run for the node just selected.
                Q_EMIT memo->treMemo->NodeClick(node);
            }
        }
        QTimer::singleShot(600, [&] {
            result = QApplication::primaryScreen()->grabWindow(0).save(out) ? 0 : 1;
            QApplication::closeAllWindows();
            app.exit(result);
        });
    });
    app.exec();
    return result;
}
