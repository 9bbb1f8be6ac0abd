// Runs the real program on a copy of the example database and pictures the export wizard's
// tree opened for the root with everything ticked and the first folder open
// (export-wizard-tree.png). scripts/screenshot runs it on a virtual X server with a private
// home.
#include "ShotStart.h"

#include <features/exchange/wizExport.h>
#include <mainwindow/frmMDI.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);

    return program.shootModalOfRoot(u"ExportAssist"_s, [&](QWidget &modal) {
        auto *wizard = qobject_cast<wizExport *>(&modal);
        if (!wizard)
            return app.exit(1);
        if (wizard->page() == wizExport::Welcome)
            wizard->cmdAction[2]->click();
        wizard->optTyp[1]->click();
        wizard->cmdAction[2]->click();
        wizard->treTree->setFocus();
        QTest::keyClick(wizard->treTree, Qt::Key_Space);
        if (QTreeWidgetItem *top = wizard->treTree->topLevelItem(0); top && top->childCount())
            top->child(0)->setExpanded(true);
        QTimer::singleShot(500, [&, wizard] {
            QApplication::primaryScreen()->grabWindow(0).save(out + u"/export-wizard-tree.png"_s);
            wizard->reject();
            program.finish();
        });
    });
}
