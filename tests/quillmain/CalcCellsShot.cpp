// Runs the real program on a copy of the example database and pictures the cell commands of a
// calculation memo: a picture put into a cell from the Insert menu beside a page break
// (calccells-picture.png) and the comment dialog over the grid (calccells-comment.png).
// scripts/screenshot runs it on a virtual X server with a private home.
#include "ShotStart.h"

#include <editors/calc/CalcMemoEditor.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentar.h>
#include <mainwindow/frmMDI.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/ModalWait.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

void saveScreen(const QString &file)
{
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

// A small chart as the picture file.
QString writePicture(const QString &folder)
{
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QList<int> bars{40, 70, 55, 80};
    // Bars are 26 wide at steps of 36 and stand on y = 85. The third (i = 2, value 55) starts at x
    // = 87 and reaches from y = 30 down to 85; the last ends at x = 149, inside the 160 of the
    // image.
    for (int i = 0; i < bars.size(); ++i)
        painter.fillRect(15 + i * 36, 85 - bars.at(i), 26, bars.at(i), QColor(46, 117, 182));
    // The painter lets go of the image before it is saved.
    painter.end();
    const QString path = folder + u"/Umsatz.png"_s;
    image.save(path);
    return path;
}

// Runs a menu command as a user would, with the menu open. popup() returns at once, unlike exec(),
// so the events are processed by hand before the action is looked up by its object name. A key the
// menu does not have triggers nothing.
void run(frmMDI &window, const QString &menu, const QString &key)
{
    QMenu *popup = window.Dock->popupMenu(menu);
    popup->popup(window.mapToGlobal(QPoint(120, 60)));
    QCoreApplication::processEvents();
    for (QAction *action : popup->actions())
        if (action->objectName() == key)
            action->trigger();
    popup->hide();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);
    const QString picture = writePicture(program.folder());

    MainWindowStart start;
    if (Global::Main({program.database()}) != Global::StartEnd::MainWindowRunning)
        return 1;
    // The file dialog is answered with the picture; the comment dialog is typed into and
    // pictured before its OK.
    platform::ModalWait::SetAnswerer([&](QDialog &dialog, const QString &kind) {
        // Accepting the dialog by done() needs no click on its button, only the name in its edit
        // field.
        if (kind == u"filedialog") {
            dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(picture);
            dialog.done(QDialog::Accepted);
            return;
        }
        if (auto *comment = qobject_cast<frmKommentar *>(&dialog)) {
            // Each character is sent as a key event carrying its text, so none needs a key code of
            // its own; only the line break goes in as a real Return.
            for (const QChar c : u"Zahlen vom 3. Quartal,\nnoch ohne Gutschriften"_s) {
                if (c == u'\n')
                    QTest::keyClick(comment->txt, Qt::Key_Return);
                else
                    QTest::sendKeyEvent(QTest::Click, comment->txt, Qt::Key_unknown, QString(c), {});
            }
            // Runs the event loop so that the dialog is painted with its text. The picture has to
            // be taken before the click below, which ends the dialog.
            QTest::qWait(600);
            saveScreen(out + u"/calccells-comment.png"_s);
            comment->cmdAction[1]->click();
            return;
        }
        // Any other dialog is turned down, so that the run does not stand still at a question
        // nobody answers.
        dialog.done(QDialog::Rejected);
    });
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return app.exit(1);
        frmMDI &window = *start.window();
        window.activateWindow();
        run(window, u"NeuMemoSplit"_s, u"NeuMemoGrid"_s);
        if (auto *label = memo->treMemo->viewport()->findChild<QLineEdit *>()) {
            label->setText(u"Umsatz 2024"_s);
            QTest::keyClick(label, Qt::Key_Return);
        }
        G::SpreadGrid &grid = *memo->calc().sprGrid;
        const QStringList texts{u"Quartal"_s,
                                u"Umsatz"_s,
                                u"Q1"_s,
                                u"40"_s,
                                u"Q2"_s,
                                u"70"_s,
                                u"Q3"_s,
                                u"55"_s,
                                u"Q4"_s,
                                u"80"_s};
        // Column first, then row: even entries go to column 1 and odd ones to column 2, two to a
        // row. Entry 5, "70", lands in column 2, row 3, beside "Q2" in column 1.
        for (int i = 0; i < texts.size(); ++i)
            grid.sheet().setText(1 + i % 2, 1 + i / 2, texts.at(i));
        // Column 4 is clear of the table, which fills columns 1 and 2 down to row 5, so the
        // picture covers none of it.
        grid.setActiveCell(4, 2);
        run(window, u"mnuInsert"_s, u"InsertImage"_s);
        grid.setActiveCell(2, 4);
        grid.setSelection(G::CellRange::cell(2, 4));
        // The comment goes on the cell holding "55". Its dialog is answered and pictured by the
        // answerer above while this command runs.
        run(window, u"ktxGridPopup"_s, u"CellTipAdd"_s);
        // Row 7 lies below the table's last row, 5, so the break does not cut through the table.
        grid.setActiveCell(1, 7);
        grid.setSelection(G::CellRange::cell(1, 7));
        run(window, u"mnuInsert"_s, u"PageBreak"_s);
        grid.setActiveCell(4, 2);
        // Started only after all commands are done, so the waiting inside the comment dialog
        // cannot bring this picture forward.
        QTimer::singleShot(800, [&] {
            saveScreen(out + u"/calccells-picture.png"_s);
            // The answerer refers to locals of main, so it is taken back before the program
            // closes.
            platform::ModalWait::SetAnswerer({});
            Global::CurrentMemoWindow->MemoSave(false);
            start.window()->Documents->disconnect();
            app.quit();
        });
    });
    return app.exec();
}
