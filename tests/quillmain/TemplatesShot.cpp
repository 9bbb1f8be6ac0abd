// Runs the real program on a copy of the example database and pictures the new-memo menu with
// its template groups open on the group "Letters" (templates-menu.png), then the memo made from
// the sample form (templates-form.png), the templates panel grouped by group
// (templates-panel.png) and the details dialog of a template (templates-details.png).
// scripts/screenshot runs it on a virtual X server with a private home, so the first run has
// put the samples in place.
#include "ShotStart.h"

#include <core/Global.h>
#include <core/GlobalStart.h>
#include <features/templates/sidVor.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/textcontrol/TextControl.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>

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

// The templates tab of the memo window, grouped by group (templates-panel.png), then the
// details dialog of the letter with its preview (templates-details.png); then done().
void showPanelAndDetails(const QString &out, const std::function<void()> &done)
{
    frmMemo *memo = Global::CurrentMemoWindow;
    if (!memo)
        return done();
    QTest::mouseClick(memo->tabNav, Qt::LeftButton, {}, memo->tabNav->tabRect(4).center());
    QCoreApplication::processEvents();
    auto *panel = qobject_cast<sidVor *>(memo->SidePanels()[3].data());
    if (!panel)
        return done();
    panel->Init(u"Letters|Offer to Müller"_s);
    QTimer::singleShot(500, [out, done, panel] {
        QApplication::primaryScreen()->grabWindow(0).save(out + u"/templates-panel.png"_s);
        QTimer::singleShot(800, [out, done] {
            QApplication::primaryScreen()->grabWindow(0).save(out + u"/templates-details.png"_s);
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
            QTimer::singleShot(200, done);
        });
        Q_EMIT panel->Dock->CommandClick(panel->Dock->tool(u"Details"_s));
    });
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
    {
        platform::TextControl offer;
        offer.setText(u"Dear Mr Müller,\n\nthank you for your enquiry. We are pleased to offer:"_s);
        QDir().mkpath(Global::VorlPath + u"Letters"_s);
        QFile file(Global::VorlPath + u"Letters/Offer to Müller.qxv"_s);
        if (file.open(QIODevice::WriteOnly))
            file.write(offer.saveToMemory(platform::TextControl::FormatStorageUnicode));
    }
    for (const QString &file :
         {u"Letters/Invoice.mtv"_s, u"Letters/Reminder.qxv"_s, u"Code/Import Script.mcv"_s})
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
                showPanelAndDetails(out, [&] {
                    start.window()->Documents->disconnect();
                    app.quit();
                });
            });
        });
    });
    return app.exec();
}
