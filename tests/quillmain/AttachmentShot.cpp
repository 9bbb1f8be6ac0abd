// Runs the real program on a copy of the example database and pictures the attachment pane of
// a new text memo with three file links, one of them missing (attachments.png), and its
// context menu on the first link (attachments-menu.png). scripts/screenshot runs it on a
// virtual X server with a private home.
#include "ShotStart.h"

#include <database/MemoSchema.h>
#include <features/archive/sidAnhang.h>
#include <mainwindow/frmMDI.h>
#include <memosession/AttachmentLinks.h>
#include <memowindow/MemoAttachmentPane.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/reportlist/ReportList.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Window id 0 grabs the whole screen rather than one widget, so a context menu, which is a window
// of its own, is in the picture too.
void saveScreen(const QString &file)
{
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

// Returns the full path whether or not the file could be opened. The QFile closes as it goes out
// of scope, so the content is on disk before the caller uses the path.
QString writeFile(const QString &folder, const QString &name, const QByteArray &content)
{
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);
    // The order counts further down: the first file gets a caption in the database, and the
    // second, Kalkulation.csv, is deleted again.
    const QStringList files{writeFile(program.folder(), u"Angebot 2024.pdf"_s, "%PDF-1.4\n"),
                            writeFile(program.folder(), u"Kalkulation.csv"_s, "a;b\n1;2\n"),
                            writeFile(program.folder(), u"Protokoll.txt"_s, "Besprechung\n")};

    MainWindowStart start;
    if (Global::Main({program.database()}) != Global::StartEnd::MainWindowRunning)
        return 1;
    // The timer fires only once app.exec() runs below. The lambda may hold main's locals by
    // reference because they outlive the event loop.
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return app.exit(1);
        frmMDI &window = *start.window();
        window.activateWindow();
        window.Dock->Execute(window.Dock->tool(u"NeuMemoSplit"_s));
        // A new memo's title is edited in a line edit laid over the tree, and Return commits it.
        // With no editor open the step is skipped.
        if (auto *label = memo->treMemo->viewport()->findChild<QLineEdit *>()) {
            label->setText(u"Angebot Müller"_s);
            QTest::keyClick(label, Qt::Key_Return);
        }
        AttachmentLinks::AddFileLinks(*memo, memo->aktNode.DataKey, files);
        // Must follow AddFileLinks, since it looks for the row by the plain path. What follows the
        // bar is the link's text: ".../Angebot 2024.pdf" becomes ".../Angebot 2024.pdf|Endfassung,
        // unterschrieben".
        platform::ado::ExecuteWith(*memo->DB,
                                   u"UPDATE Memos_Links SET Pfad=? WHERE Pfad=?"_s,
                                   {files.first() + u"|Endfassung, unterschrieben"_s,
                                    files.first()});
        platform::ado::ExecuteWith(*memo->DB,
                                   u"INSERT INTO Memos_Links (ID,MemoID,Pfad) VALUES (?,?,?)"_s,
                                   {MemoSchema::NewGuid(),
                                    memo->aktNode.DataKey,
                                    u"../Archiv/Altes Angebot.pdf|verschoben?"_s});
        QFile::remove(files.at(1)); // the pane shows it as moved away
        // Comes after the SQL and the deletion, because those statements went straight to the
        // database and past the window.
        memo->ViewFolder();
        // memo is copied because it is a local of the outer lambda, which has returned by the time
        // this one runs.
        QTimer::singleShot(800, [&, memo] {
            saveScreen(out + u"/attachments.png"_s);
            sidAnhang *pane = qx::AttachmentPane::Of(*memo);
            platform::ReportList &list = *pane->rctAnhang;
            const QRect row = list.rowRect(list.row(0));
            // The row's rectangle is in the list's coordinates, but the click goes to the viewport
            // inside it, hence the mapping.
            QTest::mouseClick(list.view()->viewport(),
                              Qt::RightButton,
                              {},
                              list.view()->viewport()->mapFrom(&list, row.center()));
            QTimer::singleShot(600, [&] {
                saveScreen(out + u"/attachments-menu.png"_s);
                // The window is asked for again: the copy of memo belongs to the enclosing lambda,
                // which is gone by now.
                Global::CurrentMemoWindow->MemoSave(false);
                // Cuts all connections from the document host's signals before quitting, so that
                // closing down calls no handlers.
                start.window()->Documents->disconnect();
                app.quit();
            });
        });
    });
    return app.exec();
}
