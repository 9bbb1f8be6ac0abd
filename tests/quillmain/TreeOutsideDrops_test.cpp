// Files and mails dragged from other programs onto the memo tree of the running program:
// documents become memos before the memo pointed at, in the order of the drop; a memo database
// file opens; nothing is made while the open memo has unsaved changes, nor in the bin.
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/Twips.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>
#include <tree/NodeDragDrop.h>

#include <support/GridDropEvents.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QApplication>
#include <QChildEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The numbers a message box returns for OK and No, queued for the boxes a test expects.
enum { AnswerOk = 1, AnswerNo = 7 };

// Counts the progress bars that a window shows while it works.
class ProgressWatch final : public QObject
{
public:
    explicit ProgressWatch(QObject &window) { window.installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // At this event the child is fully built and has its name. When a child is merely added,
        // its constructor may still be running and the name is not set yet.
        if (event->type() == QEvent::ChildPolished) {
            const QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child && child->objectName() == u"Progress"_s)
                ++shown;
        }
        // The base class does not swallow the event, so the window handles it as if nobody
        // watched.
        return QObject::eventFilter(watched, event);
    }
};

class TreeOutsideDrops : public testing::Test
{
protected:
    // A memo left with unsaved changes makes the program ask when it closes. The destructor body
    // runs before the members are destroyed, so the No is queued in time.
    ~TreeOutsideDrops() override
    {
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }

    QString file(const QString &name, const QByteArray &content = "Inhalt")
    {
        const QString path = dir.filePath(name);
        // A database file cannot be made from a few bytes, so the program's own template is copied
        // and the content argument is ignored. The copy is made writable, since QFile::copy takes
        // over the template's permissions.
        if (name.endsWith(u".qxr"_s, Qt::CaseInsensitive)) {
            QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            return path;
        }
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The file is written out and closed when the local QFile goes out of scope, which is
        // before a drop reads it.
        out.write(content);
        return path;
    }

    // The middle of the node's row, found through the tree's own hit test.
    QPoint pointOf(const QString &key)
    {
        platform::TreeView &view = program.tree();
        // Brings the row into view first, since the positions below count from the visible part of
        // the tree.
        view.node(key).ensureVisible();
        for (QTreeWidgetItemIterator it(&view); *it; ++it) {
            const QRect row = view.visualItemRect(*it);
            const QPoint at(row.left() + row.width() / 2, row.center().y());
            // The hit test takes twips while Qt measures in pixels, hence the conversion. An item
            // inside a closed folder has no usable rectangle; its point then fails the comparison
            // of keys and the walk goes on.
            const platform::TreeNode hit = view.nodeAt(platform::pixelsToTwips(at.x()),
                                                       platform::pixelsToTwips(at.y()));
            if (hit && hit.key().compare(key, Qt::CaseInsensitive) == 0)
                return at;
        }
        ADD_FAILURE() << "no row shows " << key.toStdString();
        return {};
    }

    Qt::DropAction dropOn(const QString &key, const QMimeData &data)
    {
        // Returns the action the tree agreed to. Events still waiting after the drop are handled
        // before the test looks at the result.
        const Qt::DropAction effect = test::dropOnWidget(*program.tree().viewport(),
                                                         pointOf(key),
                                                         data);
        QCoreApplication::processEvents();
        return effect;
    }

    // The titles of the elements from the node on, along its siblings.
    QStringList titlesFrom(const platform::TreeNode &first)
    {
        // Starts with the given node itself and not with the first child of its parent, so
        // elements standing before it do not show up.
        QStringList titles;
        for (platform::TreeNode n = first; n; n = n.next())
            titles << n.text();
        return titles;
    }

    int documents() const { return program.mainWindow().Documents->count(); }

    test::RunningProgram program;
    QTemporaryDir dir;
};

TEST_F(TreeOutsideDrops, DocumentsDroppedOnAMemoBecomeMemosBeforeItInTheOrderOfTheDrop)
{
    const QString first = program.newTextMemo();
    const QString target = program.newTextMemo();
    const QString firstTitle = program.tree().node(first).text();
    const QString targetTitle = program.tree().node(target).text();
    // Three names that are not in alphabetical order of creation matter here only as given: the
    // result must keep this order. The umlaut and the apostrophe must come through into the titles
    // unchanged.
    const auto data = test::filesData(
            {file(u"Angebot für Müller.txt"_s), file(u"Notiz.log"_s), file(u"O'Neil.txt"_s)});
    // Has to exist before the drop, because it counts only what happens while it is installed.
    ProgressWatch progress(program.memoWindow());
    EXPECT_EQ(dropOn(target, *data), Qt::CopyAction);
    EXPECT_EQ(progress.shown, 1);
    EXPECT_TRUE(program.answers().shown().isEmpty());
    // The node is fetched again by its key, as the drop has changed the tree.
    const platform::TreeNode firstNode = program.tree().node(first);
    ASSERT_TRUE(firstNode);
    // The new memos stand between the two old ones, so they went directly before the target.
    // Titles are the file names without their extension: "Notiz.log" becomes "Notiz".
    EXPECT_EQ(titlesFrom(firstNode),
              (QStringList{firstTitle,
                           u"Angebot für Müller"_s,
                           u"Notiz"_s,
                           u"O'Neil"_s,
                           targetTitle}));
    // The progress of the drop is gone with it.
    EXPECT_FALSE(program.memoWindow().findChild<QWidget *>(u"Progress"_s));
}

TEST_F(TreeOutsideDrops, ATextFileBeforeAMemoDocumentMakesOneMemoAndSkipsTheDocument)
{
    const QString target = program.newTextMemo();
    const platform::TreeNode parent = program.tree().node(target).parent();
    const int before = parent.children();
    const auto data = test::filesData({file(u"Brief.txt"_s), file(u"Mappe.qxo"_s)});
    ProgressWatch progress(program.memoWindow());
    // The drop as a whole is accepted even though one of its two files is passed over.
    EXPECT_EQ(dropOn(target, *data), Qt::CopyAction);
    // Two files, one of them a document: the bar shows.
    EXPECT_EQ(progress.shown, 1);
    EXPECT_EQ(program.tree().node(target).parent().children(), before + 1);
    // The memo made from the text file is the current one afterwards, which shows which of the two
    // files was used.
    EXPECT_EQ(program.memoWindow().aktNode.Text, u"Brief"_s);
}

TEST_F(TreeOutsideDrops, OneFileShowsNoProgressBar)
{
    const QString target = program.newTextMemo();
    ProgressWatch progress(program.memoWindow());
    // The dropped data is a temporary that lives until the whole call is finished, long enough for
    // the drop to read it.
    EXPECT_EQ(dropOn(target, *test::filesData({file(u"Brief.txt"_s)})), Qt::CopyAction);
    EXPECT_EQ(program.memoWindow().aktNode.Text, u"Brief"_s);
    EXPECT_EQ(progress.shown, 0);
}

TEST_F(TreeOutsideDrops, UnsavedChangesGiveTheMessageWhileAMemoDatabaseStillOpens)
{
    const QString target = program.newTextMemo();
    // Typing is what switches the save button on, and the next line makes sure of it. Without
    // unsaved text the first drop would simply make a memo.
    program.typeText(u"ungespeichert"_s);
    ASSERT_TRUE(program.saveEnabled());
    const int before = program.tree().node(target).parent().children();
    program.answers().answer(AnswerOk);
    dropOn(target, *test::filesData({file(u"Brief.txt"_s)}));
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().title, u"Action not executable."_s);
    EXPECT_TRUE(program.answers().shown().first().prompt.startsWith(
            u"Currently, no drag and drop to other Memo elements is possible."_s));
    // An unchanged number of siblings proves that the refused file left nothing behind.
    EXPECT_EQ(program.tree().node(target).parent().children(), before);

    // Counted after the refused drop, so that the difference below comes from the opened database
    // alone.
    const int windows = documents();
    // The other database opens in a window of its own; this window's memo is asked about.
    program.answers().answer(AnswerNo);
    EXPECT_EQ(dropOn(target, *test::filesData({file(u"Lager.qxr"_s), file(u"x.txt"_s)})),
              Qt::CopyAction);
    EXPECT_EQ(documents(), windows + 1);
}

TEST_F(TreeOutsideDrops, DroppedMailsGoToTheMailImportAsNewMemos)
{
    const QString target = program.newTextMemo();
    const platform::TreeNode parent = program.tree().node(target).parent();
    const int before = parent.children();
    // The smallest useful mail: one header line, the empty line that ends the header, and a body
    // of one word. The title and the stored text are checked against it below.
    EXPECT_EQ(dropOn(target,
                     *test::filesData({file(u"Anfrage.eml"_s, "Subject: Anfrage\r\n\r\nText")})),
              Qt::CopyAction);
    // dropOn has already handled the waiting events once; this second round is for work that those
    // events have queued in turn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(program.answers().shown().isEmpty());
    // One new text memo for the mail, none for the file as a document.
    EXPECT_EQ(program.tree().node(target).parent().children(), before + 1);
    EXPECT_EQ(program.memoWindow().aktNode.Text, u"Anfrage"_s);
    // Looks at the text stored under the new memo's key, so the body must have been saved and not
    // merely shown.
    EXPECT_TRUE(program.storedText(program.memoWindow().aktNode.DataKey).contains(u"Text"_s));
}

TEST_F(TreeOutsideDrops, AFolderHeldUnderTheDragForMoreThan400MsOpens)
{
    const QString folder = program.newFolder();
    program.newTextMemo();
    program.tree().node(folder).setExpanded(false);
    // A clock under the test's control replaces waiting. It starts at 1000 and moves only where
    // the test adds to it.
    qint64 now = 1000;
    program.memoWindow().memoTree().nodeDrag().setClock([&] { return now; });
    const auto data = test::filesData({file(u"Brief.txt"_s)});
    const QPoint at = pointOf(folder);
    // Repeats the move at the same point, so that between two calls only the time differs.
    const auto over = [&] {
        QDragMoveEvent move(at, test::OfferedActions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(program.tree().viewport(), &move);
        return move.isAccepted();
    };
    QDragEnterEvent enter(at, test::OfferedActions, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(program.tree().viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The pointer entered at 1000. At 1300 it has rested for 300 ms, which is too short, and the
    // folder stays closed; the next step to 1500 makes it 500 ms, and the folder opens.
    now += 300;
    EXPECT_TRUE(over());
    EXPECT_FALSE(program.tree().node(folder).expanded());
    now += 200;
    EXPECT_TRUE(over());
    EXPECT_TRUE(program.tree().node(folder).expanded());
    EXPECT_EQ(program.tree().dropHighlight().key(), program.tree().node(folder).key());
    // Ends the drag without a drop, so no memo is made from the file.
    QDragLeaveEvent leave;
    QApplication::sendEvent(program.tree().viewport(), &leave);
}

TEST_F(TreeOutsideDrops, TheRecycleBinTakesNothing)
{
    program.newTextMemo();
    const platform::TreeNode bin = program.tree().node(MemoTreeNodes::BinKey);
    ASSERT_TRUE(bin);
    const int before = bin.children();
    // The returned action is not looked at. What counts is that the bin has as many children as
    // before and that no message came up.
    dropOn(MemoTreeNodes::BinKey, *test::filesData({file(u"Brief.txt"_s)}));
    EXPECT_EQ(program.tree().node(MemoTreeNodes::BinKey).children(), before);
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

TEST_F(TreeOutsideDrops, TextFromOtherProgramsAndUnknownFilesAreRefusedDuringTheDrag)
{
    const QString target = program.newTextMemo();
    const QPoint at = pointOf(target);
    // The text begins like a mail header but comes as plain text and not as a file. The other two
    // are files of kinds the tree does not take.
    for (const auto &data : {test::textData(u"Subject: kein Mail"_s),
                             test::filesData({file(u"Foto.jpg"_s)}),
                             test::filesData({file(u"Seite.htx"_s)})}) {
        QDragEnterEvent enter(at, test::OfferedActions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(program.tree().viewport(), &enter);
        // The verdict is read from the move and not from the enter event, because a drag over the
        // tree is decided anew for each position.
        QDragMoveEvent move(at, test::OfferedActions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(program.tree().viewport(), &move);
        EXPECT_FALSE(move.isAccepted());
    }
}

} // namespace
