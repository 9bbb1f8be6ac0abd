// Runs the real program on a copy of the example database and pictures the print preview of a
// calculation memo with a few dozen filled rows (calcmemo-preview.png), then the memo once the
// preview closed (calcmemo-previewed.png).
// scripts/screenshot runs it on a virtual X server with a private home.
#include "ShotStart.h"

#include <editors/calc/CalcMemoEditor.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/treeview/TreeView.h>

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

// Creates a calculation memo through the program's own command, fills its sheet directly and opens
// the print preview on it. The preview is modal and holds up the code that opened it, so a timer
// started beforehand takes its picture and closes it. The picture of the memo itself is left to
// shoot, which gets its file name and the callback that prepares the memo. An optional first
// argument names the output folder; without it the current folder is used.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);
    return program.shoot(
            out + u"/calcmemo-previewed.png"_s,
            [out](frmMemo &memo) {
                auto *window = qobject_cast<frmMDI *>(Global::MainWindow());
                if (!window)
                    return QCoreApplication::exit(1);
                window->Dock->Execute(window->Dock->tool(u"NeuMemoGrid"_s));
                // A label editor may be open in the tree for the new memo; Return accepts the
                // proposed title.
                if (auto *label = memo.treMemo->viewport()->findChild<QLineEdit *>())
                    QTest::keyClick(label, Qt::Key_Return);
                platform::grid::Sheet &sheet = memo.calc().sprGrid->sheet();
                const QStringList shelves{u"Schrauben"_s, u"Muttern"_s, u"Dübel"_s, u"Nägel"_s};
                sheet.setText(1, 1, u"Artikel"_s);
                sheet.setText(2, 1, u"Fach"_s);
                sheet.setText(3, 1, u"Bestand"_s);
                sheet.setText(4, 1, u"Preis"_s);
                // Row 14, for example, becomes "Dübel M14" (14 % 4 = 2), "R2-4", 8 (238 % 230) and
                // "4.90".
                for (int row = 2; row <= 70; ++row) {
                    sheet.setText(1, row, shelves.at(row % 4) + u" M%1"_s.arg(row));
                    sheet.setText(2, row, u"R%1-%2"_s.arg(row / 10 + 1).arg(row % 10));
                    sheet.setText(3, row, QString::number(row * 17 % 230));
                    sheet.setText(4, row, QString::number(row * 0.35, 'f', 2));
                }
                sheet.printSettings().gridLines = true;
                sheet.setColumnWidth(1, 16);
                // Both timers fire after this callback has returned, so they hold copies of the
                // window pointer and the folder rather than references.
                QTimer::singleShot(300, [window, out] {
                    // Has to be started before the Execute below, which returns only once the
                    // preview is closed; the timer fires in the dialog's own event loop.
                    QTimer::singleShot(1500, [out] {
                        QGuiApplication::primaryScreen()->grabWindow(0).save(
                                out + u"/calcmemo-preview.png"_s);
                        // Without a modal dialog there is nothing to close. Rejecting the preview
                        // lets the waiting Execute return.
                        if (auto *preview = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                            preview->reject();
                    });
                    window->Dock->Execute(window->Dock->tool(u"PrintPreview"_s));
                });
            },
            3000);
}
