// Runs the real program on a copy of the example database and pictures the links of a
// calculation memo: the Create Link dialog opened on a cell (calclink-dialog.png), the dialog
// of a memo link (calclink-memolink.png) and the preview of the linked memo (calclink-preview.png).
// scripts/screenshot runs it on a virtual X server with a private home.
#include "ShotStart.h"

#include <core/Global.h>
#include <core/GlobalStart.h>
#include <editors/calc/CalcMemoEditor.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/DocumentHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/Twips.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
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

// While the modal dialog the command opens is up: the picture, then work on it.
void withDialog(const QString &file, const std::function<void(QDialog &)> &work)
{
    QTimer::singleShot(800, [file, work] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        saveScreen(file);
        if (dialog)
            work(*dialog);
    });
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
        frmMDI &window = *start.window();
        window.activateWindow();
        // A text memo of the database to link to: its welcome memo.
        QString target;
        platform::ado::Recordset rs =
                memo->DB->Execute(u"SELECT ID FROM Memos WHERE Typ=10 AND Titel='Welcome'"_s);
        if (!rs.IsEOF())
            target = rs.Value(0).toString();
        const QString link = u"L|M"_s + memo->DBPfad + u"|"_s + memo->aktDBID + u"|"_s + target + u"||"_s;
        // A new calculation memo with its proposed title.
        window.Dock_CommandClick(window.Dock->tool(u"NeuMemoGrid"_s));
        if (auto *label = memo->treMemo->viewport()->findChild<QLineEdit *>())
            QTest::keyClick(label, Qt::Key_Return);
        G::SpreadGrid &grid = *memo->calc().sprGrid;
        grid.sheet().setText(2, 2, u"Angebot Müller"_s);
        grid.setActiveCell(2, 2);
        withDialog(out + u"/calclink-dialog.png"_s, [](QDialog &dialog) {
            if (auto *address = dialog.findChild<QLineEdit *>(u"txtLink"_s))
                address->setText(u"https://example.org/angebot"_s);
            dialog.reject();
        });
        window.Dock_CommandClick(window.Dock->tool(u"LinkURL"_s));

        grid.setActiveCell(2, 4);
        platform::CommandTool *noted = window.Dock->addTool(u"BM1"_s, platform::ToolKind::Button);
        noted->setTag(link);
        noted->setCaption(u"Memo: Zum Text"_s);
        withDialog(out + u"/calclink-memolink.png"_s, [](QDialog &dialog) {
            for (auto *button : dialog.findChildren<QWidget *>(u"cmdAction"_s))
                if (button->property("Index").toInt() == 0)
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        window.Dock_CommandClick(noted);

        QCursor::setPos(window.mapToGlobal(QPoint(420, 260)));
        window.Dock_CommandClick(window.Dock->tool(u"Preview"_s));
        QTimer::singleShot(800, [&, memo] {
            saveScreen(out + u"/calclink-preview.png"_s);
            memo->MemoSave(false);
            start.window()->Documents->disconnect();
            app.quit();
        });
    });
    return app.exec();
}
