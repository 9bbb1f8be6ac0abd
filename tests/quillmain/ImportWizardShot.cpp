// Runs the real program on a copy of the example database and pictures the import wizard's
// folder page: the home folder with a folder of documents open, one document ticked and its
// folders partly ticked (import-wizard-folders.png). scripts/screenshot runs it on a virtual X
// server with a private home.
#include "ShotStart.h"

#include <features/exchange/wizImport.h>
#include <mainwindow/frmMDI.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// What a user keeps in the home folder: documents of several kinds in a few folders.
void writeDocuments()
{
    const QString documents = QDir::home().filePath(u"Documents"_s);
    writeFile(documents + u"/Projects/Garden/plan.txt"_s, "Beds and paths");
    writeFile(documents + u"/Projects/Garden/plants.rtf"_s, "{\\rtf1 Roses\\par}");
    writeFile(documents + u"/Projects/Garden/watering.py"_s, "print('daily')");
    writeFile(documents + u"/Projects/Kitchen/shopping list.txt"_s, "Tiles");
    writeFile(documents + u"/Projects/readme.txt"_s, "Projects of the year");
    writeFile(documents + u"/Letters/bank.txt"_s, "Dear Sir");
    writeFile(documents + u"/notes.log"_s, "log");
    writeFile(documents + u"/photo.jpg"_s, "not listed");
}

platform::TreeNode childNamed(const platform::TreeNode &parent, const QString &text)
{
    for (platform::TreeNode at = parent.firstChild(); at; at = at.next())
        if (at.text() == text)
            return at;
    return {};
}

platform::TreeNode opened(const platform::TreeNode &parent, const QString &text)
{
    const platform::TreeNode node = childNamed(parent, text);
    if (node)
        node.setExpanded(true);
    return node;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);
    writeDocuments();

    return program.shootModalOfRoot(u"ImportAssist"_s, [&](QWidget &modal) {
        auto *wizard = qobject_cast<wizImport *>(&modal);
        if (!wizard)
            return app.exit(1);
        if (wizard->tabTab->currentIndex() == wizImport::WelcomePage)
            wizard->cmdWiz[wizImport::NextButton]->click();
        for (int type : {0, 2, 4})
            if (!wizard->chk[type]->isChecked())
                wizard->chk[type]->click();
        wizard->cmdWiz[wizImport::NextButton]->click();
        const platform::TreeNode home = wizard->treTree->firstNode();
        const platform::TreeNode projects = opened(opened(home, u"Documents"_s), u"Projects"_s);
        const platform::TreeNode garden = opened(projects, u"Garden"_s);
        wizard->treTree->setSelectedNode(childNamed(garden, u"plan.txt"_s));
        wizard->treTree->setFocus();
        QTest::keyClick(wizard->treTree, Qt::Key_Space);
        QTimer::singleShot(500, [&, wizard] {
            QApplication::primaryScreen()->grabWindow(0).save(out + u"/import-wizard-folders.png"_s);
            wizard->cmdWiz[wizImport::CancelButton]->click();
            program.finish();
        });
    });
}
