// Runs the real program on a copy of the example database and pictures a calculation memo as a
// user makes it: a small table typed into the grid with a sum, a named cell and a copied block
// (calcmemo.png), a function being built from selected cells (calcmemo-function.png), the
// table style dialog over the table (calcmemo-tablestyle.png), the styled table
// (calcmemo-styled.png) and the tip of a cell's comment (calcmemo-comment.png).
// scripts/screenshot runs it on a virtual X server with a private home.
#include "ShotStart.h"

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <core/ProgramFolder.h>
#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/FunctionBar.h>
#include <editors/calc/frmSprFormatVorlage.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/Twips.h>
#include <platform/treeview/TreeView.h>

#include <support/GridMouse.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

void saveScreen(const QString &file)
{
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A click on the cell, the text and Enter, as a user types it.
void typeIntoCell(G::SpreadGrid &grid, int col, int row, const QString &text)
{
    const std::optional<QRect> cell = grid.cellRect(col, row);
    if (!cell)
        return;
    QWidget *viewport = grid.mainView()->viewport();
    const QPoint at(platform::twipsToPixels(cell->center().x()),
                    platform::twipsToPixels(cell->center().y()));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&grid, at));
    const auto focused = [&] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : static_cast<QWidget *>(grid.mainView());
    };
    typeInto(focused(), text);
    QTest::keyClick(focused(), Qt::Key_Return);
}

void makeCalcMemo(frmMDI &window, frmMemo &memo)
{
    QMenu *menu = window.Dock->popupMenu(u"NeuMemoSplit"_s);
    menu->popup(window.mapToGlobal(QPoint(120, 60)));
    for (QAction *action : menu->actions())
        if (action->objectName() == u"NeuMemoGrid")
            action->trigger();
    menu->hide();
    if (auto *label = memo.treMemo->viewport()->findChild<QLineEdit *>()) {
        label->selectAll();
        typeInto(label, u"Haushalt März"_s);
        QTest::keyClick(label, Qt::Key_Return);
    }
    G::SpreadGrid &grid = *memo.calc().sprGrid;
    const QStringList items{u"Miete"_s, u"Strom"_s, u"Lebensmittel"_s, u"Versicherung"_s};
    const QStringList amounts{u"850"_s, u"74.5"_s, u"412.8"_s, u"96"_s};
    typeIntoCell(grid, 1, 1, u"Posten"_s);
    typeIntoCell(grid, 2, 1, u"Betrag"_s);
    for (int i = 0; i < items.size(); ++i) {
        typeIntoCell(grid, 1, i + 2, items.at(i));
        typeIntoCell(grid, 2, i + 2, amounts.at(i));
    }
    typeIntoCell(grid, 1, 7, u"Summe"_s);
    typeIntoCell(grid, 2, 7, u"=sum(b2:b5)"_s);
    typeIntoCell(grid, 4, 2, u"www.example.org"_s);
    // The sum cell gets a name in the go-to box.
    grid.setActiveCell(2, 7);
    FunctionBar &bar = *memo.calc().panFunc;
    auto *box = static_cast<QLineEdit *>(bar.goToEdit());
    box->setFocus();
    box->selectAll();
    typeInto(box, u"Summe"_s);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);
    const QString database = program.database();

    MainWindowStart start;
    if (Global::Main({database}) != Global::StartEnd::MainWindowRunning)
        return 1;
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return app.exit(1);
        start.window()->activateWindow();
        makeCalcMemo(*start.window(), *memo);
        G::SpreadGrid &grid = *memo->calc().sprGrid;
        // The amounts selected: the status bar shows their statistics; then copied.
        grid.setSelection({2, 2, 2, 5});
        Q_EMIT grid.BlockSelected(2, 2, 2, 5);
        start.window()->Dock_CommandClick(start.window()->Dock->tool(u"Copy"_s));
        Q_EMIT grid.BlockSelected(2, 2, 2, 5);
        QTimer::singleShot(800, [&, memo] {
            saveScreen(out + u"/calcmemo.png"_s);
            G::SpreadGrid &g = *memo->calc().sprGrid;
            memo->calc().GridSelBorder(-1);
            g.setActiveCell(3, 7);
            memo->calc().panFunc->hovF_Click(2);
            g.setSelection({2, 2, 2, 5});
            QTimer::singleShot(800, [&, memo] {
                saveScreen(out + u"/calcmemo-function.png"_s);
                memo->calc().panFunc->hovF_Click(0);
                // The table selected and a style chosen in the table style dialog.
                memo->calc().sprGrid->setSelection({1, 1, 2, 7});
                auto *dialog = new frmSprFormatVorlage(memo->calc(), memo->window());
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                const auto found = dialog->lstStil->findItems(u"Quillbox Style, blue "_s,
                                                              Qt::MatchExactly);
                if (!found.isEmpty())
                    dialog->lstStil->setCurrentItem(found.first());
                dialog->show();
                QTimer::singleShot(800, [&, memo, dialog] {
                    saveScreen(out + u"/calcmemo-tablestyle.png"_s);
                    dialog->cmdAction[0]->click();
                    memo->calc().sprGrid->setActiveCell(4, 9);
                    QTimer::singleShot(800, [&, memo] {
                        saveScreen(out + u"/calcmemo-styled.png"_s);
                        // The mouse over a commented cell: its tip and the status pane.
                        G::SpreadGrid &g = *memo->calc().sprGrid;
                        g.sheet().setNote(2, 3, u"Anna Müller:\r\nStrom wird ab April teurer: "
                                                u"bitte den Abschlag prüfen."_s);
                        QCursor::setPos(g.mainView()->viewport()->mapToGlobal(
                                test::cellCentre(g, 2, 3)));
                        test::moveMouseOnto(g, 2, 3);
                        QTimer::singleShot(800, [&, memo] {
                            saveScreen(out + u"/calcmemo-comment.png"_s);
                            memo->MemoSave(false);
                            start.window()->Documents->disconnect();
                            app.quit();
                        });
                    });
                });
            });
        });
    });
    return app.exec();
}
