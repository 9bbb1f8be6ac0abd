// Runs the real program on a copy of the example database and pictures the folder content
// window opened for the root with everything ticked (folder-content.png), and the print
// preview of its memos with a Formal table of contents on the first page
// (folder-contents-formal.png). scripts/screenshot runs it on a virtual X server with a private
// home.
#include "ShotStart.h"

#include <database/MemoSchema.h>
#include <features/exchange/frmPrintExpSel.h>
#include <mainwindow/frmMDI.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

void saveScreen(const QString &file)
{
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

void closeModal()
{
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);

    return program.shootModalOfRoot(u"PrintPreview"_s, [&](QWidget &modal) {
        auto *folder = qobject_cast<frmPrintExpSel *>(&modal);
        if (!folder)
            return app.exit(1);
        folder->cboVerzeichnis->setCurrentIndex(1);
        folder->treTree->setFocus();
        QTest::keyClick(folder->treTree, Qt::Key_Space);
        if (QTreeWidgetItem *top = folder->treTree->topLevelItem(0); top && top->childCount())
            top->child(0)->setExpanded(true);
        QTimer::singleShot(500, [&, folder] {
            saveScreen(out + u"/folder-content.png"_s);
            QTimer::singleShot(1500, [&] {
                saveScreen(out + u"/folder-contents-formal.png"_s);
                closeModal();
                program.finish();
            });
            folder->cboVerzeichnis->setCurrentIndex(1);
            folder->cmdAktion[0]->click();
        });
    });
}
