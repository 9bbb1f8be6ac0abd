// Shows a memo window's tree as a user meets it and saves a picture of the screen:
// "bin" with elements in the recycle bin, "asking" while the deletion question is open,
// "movecopy" with the copy dialog open over two databases, "drag" while a memo is dragged over
// another one, "menu" with the context menu of a memo, "tags" with coloured and tagged nodes
// and the tag menu open, "filedrag" while documents from a file manager are dragged over a memo.
// scripts/screenshot runs it on a virtual X server.
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>

#include <support/MemoFileRows.h>

#include <support/ShotWindowSettings.h>
#include <support/MemoDatabaseFixture.h>
#include <support/ProgramSettings.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

QString add(platform::ado::Connection &db,
            const QString &parent,
            int pos,
            int typ,
            const QString &title)
{
    // Returns the new row's ID, which main passes on as the parent of further rows and as the key
    // of the tree node.
    return test::addMemoFileRow(db, parent, pos, typ, title);
}

// Clicks Yes on the message box that will be open by then.
void answerYesSoon(QObject *context)
{
    // Has to be armed before the question opens: the call that shows the box returns only after an
    // answer, and the timer fires inside the box's own event loop. 400 ms leave the box time to
    // appear.
    QTimer::singleShot(400, context, [] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || !top->isModal())
                continue;
            for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
                // A modalResult of 6 marks the Yes button. The property is compared instead of the
                // caption, so the language of the box does not matter.
                if (button->property("modalResult").toInt() == 6)
                    button->click();
            }
        }
    });
}

} // namespace

// Takes the picture's path and the mode, with tree.png and "bin" as defaults. The database and
// window are set up first; the rest happens in single-shot timers once exec() runs. The timers
// capture locals by reference, which holds because exec() returns before main's locals are
// destroyed. The exit code is 1 when no memo window opened.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"tree.png"_s;
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray("bin");
    // Set before the archive is deleted, so that the deletion moves it into the bin that the
    // pictures show.
    Global::UseTrash = true;
    test::TempMemoFile file;
    platform::ado::Connection &db = file.conn();
    // The numbers after the parent are the position among its siblings and the element type.
    const QString projects = add(db, MemoSchema::RootID, 1, 2, u"Projekte"_s);
    const QString offer = add(db, projects, 1, 10, u"Angebot Müller"_s);
    const QString costs = add(db, projects, 2, 15, u"Kalkulation 2024"_s);
    const QString ideas = add(db, MemoSchema::RootID, 2, 10, u"Ideen"_s);
    const QString script = add(db, MemoSchema::RootID, 3, 21, u"Skript"_s);
    const QString old = add(db, MemoSchema::RootID, 4, 2, u"Altes Archiv"_s);
    add(db, old, 1, 10, u"Protokoll"_s);

    test::ProgramSettings programSettings;
    frmMDI window(test::ShotWindowSettings());
    MainWindowStart::Connect(window);
    window.Form_Load();
    window.resize(1100, 700);
    window.OeffneMemo(file.path());
    frmMemo *memo = Global::CurrentMemoWindow;
    if (!memo)
        return 1;
    // Declared outside the branch below, because the file has to exist for as long as the event
    // loop runs and not just while it is being opened.
    test::TempMemoFile second;
    if (mode == "movecopy") {
        add(second.conn(), MemoSchema::RootID, 1, 2, u"Eingang"_s);
        window.OeffneMemo(second.path());
        // Opening the second database can bring its window to the front. The first is activated
        // again, since the steps below work on its tree.
        window.Documents->activate(u"f "_s + QString::number(memo->WindowHandle()));
    }
    platform::TreeView &tree = *memo->treMemo;
    window.show();
    // The old archive goes into the bin the way the user sends it there.
    tree.setSelectedNode(tree.node(old));
    Q_EMIT tree.NodeClick(tree.node(old));
    // Runs once the event loop has started. The timer for the answer is armed first, since the
    // deletion then waits in its question; the lines after it run only when Yes has been clicked,
    // about 700 ms after the start.
    QTimer::singleShot(300, &window, [&] {
        answerYesSoon(&window);
        memo->memoTree().EditTree(u"Delete"_s);
        tree.node(projects).setExpanded(true);
        const platform::TreeNode bin = tree.node(MemoTreeNodes::BinKey);
        bin.setExpanded(true);
        // Leaves the memo "Ideen" selected; the deletion in "asking" mode applies to it.
        tree.setSelectedNode(tree.node(ideas));
        Q_EMIT tree.NodeClick(tree.node(ideas));
        if (mode == "movecopy") {
            tree.setSelectedNode(tree.node(projects));
            Q_EMIT tree.NodeClick(tree.node(projects));
            // Armed before the copy dialog opens, because the call below does not return while the
            // dialog is up. The timer fires in the dialog's event loop, takes the picture with the
            // dialog on screen and ends the program.
            QTimer::singleShot(600, &window, [&] {
                window.screen()->grabWindow(0).save(out);
                app.exit(0);
            });
            memo->memoTree().EditTree(u"NodeCopy"_s);
        }
        if (mode == "asking") {
            // As with the copy dialog, the timer comes before the blocking call. No answer is
            // armed this time, so the question is still open when the picture is taken 600 ms
            // later.
            QTimer::singleShot(600, &window, [&] {
                window.screen()->grabWindow(0).save(out);
                app.exit(0);
            });
            memo->memoTree().EditTree(u"Delete"_s);
        }
    });
    if (mode == "drag" || mode == "menu") {
        // 900 ms is later than the answer to the deletion question, due at about 300 + 400 ms, so
        // the rows have moved to their final places before their positions are read.
        QTimer::singleShot(900, &window, [&] {
            // Finds the row by its title at any depth and returns its centre in viewport
            // coordinates. With several equal titles the last match would count, and without a
            // match the result is the point (0, 0); the titles looked up here are unique.
            const auto rowOf = [&](const QString &id) {
                QPoint at;
                for (QTreeWidgetItem *item : tree.findItems(tree.node(id).text(),
                                                            Qt::MatchExactly | Qt::MatchRecursive))
                    at = tree.visualItemRect(item).center();
                return QPointF(at);
            };
            // Sends a mouse event straight to the viewport, without moving the real pointer. The
            // button is the one that changed and held is the state after the event: a release
            // names its button but holds none, and a move names none but still holds the left one.
            const auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButton button,
                                  Qt::MouseButtons held) {
                QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), button, held, {});
                QCoreApplication::sendEvent(tree.viewport(), &event);
            };
            if (mode == "menu") {
                const QPointF at = rowOf(ideas);
                send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
                send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
            } else {
                const QPointF from = rowOf(ideas);
                send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
                // The first move covers 10 pixels, Qt's default start distance for a drag. The
                // next goes to the target row, and a small last one follows there. No release is
                // sent, so the drag is still going on in the picture.
                send(QEvent::MouseMove, from + QPointF(10, 0), Qt::NoButton, Qt::LeftButton);
                const QPointF to = rowOf(script);
                send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
                send(QEvent::MouseMove, to + QPointF(2, 0), Qt::NoButton, Qt::LeftButton);
            }
            // Before the line's timer takes it away (200 ms after the last move).
            QTimer::singleShot(100, &window, [&] {
                window.screen()->grabWindow(0).save(out);
                app.exit(0);
            });
        });
    }
    // Declared at function level because the timer's lambda uses it by reference after the block
    // below has ended, and drag events hold only a pointer to their data.
    QMimeData documents;
    if (mode == "filedrag") {
        QTimer::singleShot(900, &window, [&] {
            // Only the addresses matter for the picture: no drop follows, and the documents need
            // not exist.
            documents.setUrls({QUrl::fromLocalFile(u"/tmp/Angebot für Müller.docx"_s),
                               QUrl::fromLocalFile(u"/tmp/Notiz.txt"_s)});
            QPoint at;
            for (QTreeWidgetItem *item :
                 tree.findItems(tree.node(script).text(), Qt::MatchExactly | Qt::MatchRecursive))
                at = tree.visualItemRect(item).center();
            const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
            // The enter event comes first, as in a real drag, where a widget gets move events only
            // after it has been entered. Neither a leave nor a drop is sent, so the mark on the
            // row remains for the picture.
            QDragEnterEvent enter(at, offered, &documents, Qt::LeftButton, {});
            QCoreApplication::sendEvent(tree.viewport(), &enter);
            QDragMoveEvent move(at + QPoint(2, 0), offered, &documents, Qt::LeftButton, {});
            QCoreApplication::sendEvent(tree.viewport(), &move);
            // Before the line's timer takes it away (200 ms after the last move).
            QTimer::singleShot(100, &window, [&] {
                window.screen()->grabWindow(0).save(out);
                app.exit(0);
            });
        });
    }
    if (mode == "tags") {
        QTimer::singleShot(900, &window, [&] {
            // Each element gets its colour and tag from the main window's commands.
            const struct
            {
                QString id;
                const char16_t *colour;
                const char16_t *tag;
            } marks[] = {{projects, u"TreC3", u"T213"},
                         {offer, u"TreC14", u"T237"},
                         {costs, u"TreC5", u"T178"},
                         {ideas, u"TreC2", u"T26"},
                         {script, u"TreC1", u"T179"}};
            for (const auto &m : marks) {
                // The commands work on the current element, so each one is selected and clicked
                // before its two tools are run.
                tree.setSelectedNode(tree.node(m.id));
                Q_EMIT tree.NodeClick(tree.node(m.id));
                for (const char16_t *key : {m.colour, m.tag})
                    window.Dock_CommandClick(window.Dock->tool(QString::fromUtf16(key)));
            }
            tree.setSelectedNode(tree.node(costs));
            Q_EMIT tree.NodeClick(tree.node(costs));
            const QPoint at = tree.visualItemRect(tree.currentItem()).center();
            // The popup opens 120 pixels to the right of the row's centre, in screen coordinates,
            // beside the marked titles instead of on top of them.
            window.Dock->ShowPopup(u"NodeTag"_s, tree.viewport()->mapToGlobal(at + QPoint(120, 0)));
            QTimer::singleShot(300, &window, [&] {
                window.screen()->grabWindow(0).save(out);
                app.exit(0);
            });
        });
    }
    if (mode == "bin") {
        // By 1500 ms the question opened at 300 ms has been answered at about 700 ms, and the
        // window has had time to draw the opened bin.
        QTimer::singleShot(1500, &window, [&] {
            window.screen()->grabWindow(0).save(out);
            app.quit();
        });
    }
    return app.exec();
}
