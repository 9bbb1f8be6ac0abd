// Runs the real program on a copy of the example database and pictures the new-memo menu with
// its template groups open on the group "Letters" (templates-menu.png), then the memo made from
// the sample form (templates-form.png). scripts/screenshot runs it on a virtual X server with
// a private home, so the first run has put the samples in place.
#include "ShotStart.h"

#include <core/Global.h>
#include <core/GlobalStart.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

QAction *actionOf(const QMenu &menu, const QString &item)
{
    for (QAction *action : menu.actions())
        if (action->objectName() == item || action->text() == item)
            return action;
    return nullptr;
}

// Opens the sub-menu of an open menu's item with the arrow key, as a user does.
QMenu *openSubMenu(QMenu *menu, const QString &item)
{
    QAction *action = menu ? actionOf(*menu, item) : nullptr;
    if (!action)
        return nullptr;
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Right);
    QCoreApplication::processEvents();
    return action->menu();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    const QString database = program.database();

    MainWindowStart start;
    if (Global::Main({database}) != Global::StartEnd::MainWindowRunning)
        return 1;
    for (const QString &file : {u"Letters/Invoice.mtv"_s,
                                u"Letters/Offer to Müller.qxv"_s,
                                u"Letters/Reminder.qxv"_s,
                                u"Code/Import Script.mcv"_s})
        touch(Global::VorlPath + file);
    QTimer::singleShot(800, [&] {
        frmMDI &window = *start.window();
        window.activateWindow();
        QMenu *newMemo = window.Dock->popupMenu(u"NeuMemoSplit"_s);
        if (!newMemo)
            return app.exit(1);
        newMemo->popup(window.mapToGlobal(QPoint(60, 90)));
        QCoreApplication::processEvents();
        openSubMenu(openSubMenu(newMemo, u"SubVLNeuMemo"_s), u"Letters"_s);
        QTimer::singleShot(500, [&, newMemo] {
            QApplication::primaryScreen()->grabWindow(0).save(out + u"/templates-menu.png"_s);
            // The sample form from its entry: a new memo that opens as a form.
            newMemo->hide();
            newMemo->popup(window.mapToGlobal(QPoint(60, 90)));
            QCoreApplication::processEvents();
            QMenu *samples = openSubMenu(openSubMenu(newMemo, u"SubVLNeuMemo"_s), u"Samples"_s);
            if (QAction *form = samples ? actionOf(*samples, u"Example for a Data Entry Form"_s)
                                        : nullptr)
                form->trigger();
            newMemo->hide();
            QTimer::singleShot(800, [&] {
                QApplication::primaryScreen()->grabWindow(0).save(out + u"/templates-form.png"_s);
                start.window()->Documents->disconnect();
                app.quit();
            });
        });
    });
    return app.exec();
}
