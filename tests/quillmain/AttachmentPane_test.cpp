// The attachment pane of a memo file in the running program: links added through the open
// dialog and by drops, the context menu, the keys, opening, removing and commenting, and the
// rights that guard them.
#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/MemoSchema.h>
#include <features/archive/sidAnhang.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentar.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoAttachmentPane.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/reportlist/ReportList.h>

#include <support/CpuClock.h>
#include <support/DesktopHelpers.h>
#include <support/GridDropEvents.h>
#include <support/HostileFiles.h>
#include <support/OpenedAddresses.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

// Each test gets its own running program with a new text memo selected. Links are made either
// through the program or by writing rows with addLink(), which the pane shows after reopen().
// Results are checked on both sides: the stored rows through storedLinks() and the visible list
// through shown().
class AttachmentPane : public testing::Test
{
protected:
    void SetUp() override { memoId = program.newTextMemo(); }

    frmMemo &memo() { return program.memoWindow(); }
    sidAnhang &pane()
    {
        // The qx:: is needed because inside this class the bare name means the fixture itself.
        sidAnhang *pane = qx::AttachmentPane::Of(memo());
        EXPECT_NE(pane, nullptr);
        return *pane;
    }
    platform::ReportList &list() { return *pane().rctAnhang; }
    bool paneOpen()
    {
        // A pane that was not created yet and one that was closed both count as not open.
        const platform::Pane *p = memo().Panes->FindPane(MemoWindowPanes::AttachmentPaneId);
        return p && !p->IsClosed();
    }
    QString file(const QString &name, const QByteArray &content = "x")
    {
        const QString path = files.filePath(name);
        QFile f(path);
        // An ASSERT cannot be used here because it returns without a value, which a function
        // returning a QString does not allow. The file is flushed and closed when f goes out of
        // scope, before a test uses the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    QString databaseFolder() const
    {
        // The folder ends in a separator; callers append names such as "bare.txt" or "../Shared"
        // directly to it.
        return FileHandling::PathFromPathAndFileName(program.databasePath());
    }
    // Stores the text exactly as given, as a path or as a path, a bar and a comment. This lets
    // tests set up stored forms that the program itself would write differently. The open pane
    // does not learn of the row until reopen().
    void addLink(const QString &stored)
    {
        platform::ado::ExecuteWith(program.database(),
                                   u"INSERT INTO Memos_Links (ID,MemoID,Pfad) VALUES (?,?,?)"_s,
                                   {MemoSchema::NewGuid(), memoId, stored});
    }
    QStringList storedLinks()
    {
        QStringList links;
        // Sorting by path gives a fixed order, so that the result can be compared with a whole
        // list. Links of other memos are left out.
        for (platform::ado::Recordset rs = platform::ado::ExecuteWith(
                     program.database(),
                     u"SELECT Pfad FROM Memos_Links WHERE MemoID=? ORDER BY Pfad"_s,
                     {memoId});
             !rs.IsEOF();
             rs.MoveNext())
            links << rs.Value(0).toString();
        return links;
    }
    // The element opened again: its list is read afresh.
    void reopen()
    {
        program.clickNode(MemoSchema::RootID);
        program.clickNode(memoId);
        QApplication::processEvents();
    }
    QString shown(int record, int item)
    {
        // Captions are preferred because they are what the user sees; the value behind one may be
        // something else.
        const platform::ReportItem &i = list().record(record).item(item);
        return i.hasCaption() ? i.caption().toPlainText() : i.value().toString();
    }
    QPoint rowCentre(int index)
    {
        // rowRect() answers in the list's coordinates, while the clicks are sent to the viewport
        // inside it.
        return list().view()->viewport()->mapFrom(&list(),
                                                  list().rowRect(list().row(index)).center());
    }
    void rightClick(const QPoint &at)
    {
        QTest::mouseClick(list().view()->viewport(), Qt::RightButton, {}, at);
    }
    QPoint emptySpace()
    {
        QWidget *viewport = list().view()->viewport();
        // Three pixels above the lower edge lies below the last row as long as the rows do not
        // fill the viewport, so this suits lists with few entries.
        return {viewport->width() / 2, viewport->height() - 3};
    }
    void clickRow(int index)
    {
        QTest::mouseClick(list().view()->viewport(), Qt::LeftButton, {}, rowCentre(index));
    }
    void key(Qt::Key k)
    {
        // The keys act on the focused row of the list, so the view takes the keyboard focus first;
        // which row is meant must be settled beforehand by a click or setFocusedRow().
        list().view()->setFocus();
        QTest::keyClick(list().view(), k);
    }
    // A file manager's drop on the list; the action the list took it with.
    Qt::DropAction drop(const QStringList &paths)
    {
        QWidget *viewport = list().view()->viewport();
        return test::dropOnWidget(*viewport,
                                  {viewport->width() / 2, viewport->height() / 2},
                                  *test::filesData(paths));
    }
    // Gives the state as last set; for menu commands that is when the menu opened, so open it
    // before asking.
    bool enabled(const QString &key) { return program.mainBars().tool(key)->Enabled(); }
    QMenu *linkMenu() { return program.mainBars().popupMenu(u"ktxAnhangPopup"_s); }
    // The comment dialog answered: its field set to text, then OK when it can be pressed.
    void answerComment(const QString &text, QString *offered = nullptr)
    {
        // The handler runs when the dialog comes up, after this function has returned. The text is
        // therefore copied into it, and the string behind offered must live until then.
        program.answers().answerWith([text, offered](QDialog &d) {
            auto &dialog = dynamic_cast<frmKommentar &>(d);
            if (offered)
                *offered = dialog.txt->toPlainText();
            // The offered text has been read by now; setting the new one first would overwrite it.
            dialog.txt->setText(text);
            if (dialog.cmdAction[1]->isEnabled())
                dialog.cmdAction[1]->click();
            else
                dialog.cmdAction[0]->click();
        });
    }

    test::RunningProgram program;
    QTemporaryDir files;
    QString memoId;
};

} // namespace

TEST_F(AttachmentPane, FilesChosenInTheOpenDialogBecomeLinksThatThePaneShows)
{
    EXPECT_FALSE(paneOpen()) << "a memo without attachments shows no pane";
    // The names are in alphabetical order, so the list can be compared directly with
    // storedLinks(), which sorts by path.
    const QStringList chosen{file(u"a.txt"_s), file(u"b.txt"_s), file(u"c.txt"_s)};
    program.answers().answerWith([&](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        EXPECT_EQ(dialog.windowTitle(), u"Please select the desired File Attachment"_s);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        // The names typed below carry no folder, so the dialog's directory decides which files
        // they mean.
        dialog.setDirectory(files.path());
        // fileNameEdit is the object name of the input field in Qt's own file dialog. Quoting each
        // name lets the field take several files at once.
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"\"a.txt\" \"b.txt\" \"c.txt\""_s);
        // QFileDialog declares done() as protected, but it is public in QDialog. Since the method
        // is virtual, the call through the base still runs the file dialog's version, which takes
        // over the typed names.
        static_cast<QDialog &>(dialog).done(QDialog::Accepted);
    });
    program.clickMenuItem(program.mainBars(), u"SubAttach"_s, u"Attach"_s);

    EXPECT_EQ(storedLinks(), chosen);
    EXPECT_TRUE(paneOpen());
    ASSERT_EQ(list().recordCount(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << shown(i, sidAnhang::ItemFile);
    // The order of the records is not part of what is tested, so the names are sorted before the
    // comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    EXPECT_EQ(shown(0, sidAnhang::ItemLocation), files.path() + u'/');
    EXPECT_EQ(shown(0, sidAnhang::ItemComment), u"-"_s);

    // Another element without attachments closes the pane; this one opens it again.
    const QString other = program.newTextMemo();
    EXPECT_FALSE(paneOpen());
    program.clickNode(memoId);
    EXPECT_TRUE(paneOpen());
    Q_UNUSED(other)
}

// Links to a FIFO and to an endless device: the pane lists them at once, its type and date
// looked up without reading them, and nothing waits on the FIFO.
TEST_F(AttachmentPane, LinksToAFifoAndAnEndlessDeviceAreListedWithoutBeingRead)
{
    const QString fifo = files.filePath(u"Rohr.txt"_s);
    const QString zero = files.filePath(u"Null.pdf"_s);
    // Opening a FIFO for reading blocks until somebody opens it for writing, and nobody does here.
    // Reading /dev/zero does not come to an end either, so touching the content of one of the two
    // would show.
    test::makeFifo(fifo);
    test::makeLink(u"/dev/zero"_s, zero);
    addLink(fifo);
    addLink(zero);
    double cpu = 0;
    bool waited = false;
    {
        // The block limits the three guards to the reopening alone. Their results are copied to
        // the variables outside, so the checks run when the guards are gone.
        const test::MemoryCeiling ceiling;
        const test::FifoWatchdog watchdog(fifo);
        const test::CpuClock clock;
        reopen();
        cpu = clock.elapsed();
        waited = watchdog.fired();
    }
    // Two different failures are covered: reading the endless device burns processor time, whereas
    // waiting on the FIFO uses none and needs the watchdog to be noticed.
    EXPECT_LT(cpu, 1000);
    EXPECT_FALSE(waited) << "the pane opened the FIFO and waited on it";
    ASSERT_EQ(list().recordCount(), 2);
    QStringList names;
    for (int i = 0; i < 2; ++i)
        names << shown(i, sidAnhang::ItemFile);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Null.pdf"_s, u"Rohr.txt"_s}));
}

TEST_F(AttachmentPane, StoredLinksShowTheirNameCommentTypeAndLocation)
{
    // The folder lies beside the database's own, so a link to it has to climb one level with "..".
    QDir(databaseFolder()).mkpath(u"../Shared"_s);
    QFile plan(databaseFolder() + u"../Shared/Plan.xls"_s);
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.close();
    const QString offer = file(u"Offer.pdf"_s, "%PDF-1.4\n");
    // The three links cover an absolute path with a comment, a relative path with Windows
    // separators, and a relative path that climbs far up to a file that does not exist.
    addLink(offer + u"|Final version"_s);
    addLink(u"..\\Shared\\Plan.xls"_s);
    addLink(u"../../../../../../../../../../../x/gone.txt"_s);
    reopen();
    ASSERT_EQ(list().recordCount(), 3);
    // Records are looked up by name because their order is not assumed.
    QHash<QString, int> byName;
    for (int i = 0; i < 3; ++i)
        byName.insert(shown(i, sidAnhang::ItemFile), i);

    const int o = byName.value(u"Offer.pdf"_s);
    EXPECT_EQ(shown(o, sidAnhang::ItemComment), u"Final version"_s);
    EXPECT_EQ(shown(o, sidAnhang::ItemLocation), files.path() + u'/');
    EXPECT_NE(shown(o, sidAnhang::ItemType), u"<deleted or moved>"_s);
    EXPECT_FALSE(shown(o, sidAnhang::ItemDate).isEmpty());

    const int p = byName.value(u"Plan.xls"_s);
    // The folder as the user finds it, not the stored relative form.
    EXPECT_EQ(shown(p, sidAnhang::ItemLocation),
              QDir::cleanPath(databaseFolder() + u"../Shared"_s) + u'/');
    EXPECT_NE(shown(p, sidAnhang::ItemType), u"<deleted or moved>"_s)
            << "found in the folder beside the database's";

    const int g = byName.value(u"gone.txt"_s);
    EXPECT_EQ(shown(g, sidAnhang::ItemType), u"<deleted or moved>"_s);
    EXPECT_EQ(shown(g, sidAnhang::ItemDate), QString());
    // A missing file gets neither a date nor an icon, while its name is still taken from the
    // stored path.
    EXPECT_EQ(list().record(g).item(sidAnhang::ItemFile).icon(), 0);

    // Opening a link that cannot be resolved says so and opens nothing.
    test::OpenedAddresses opened;
    // Record and row are separate indexes, as the list may show its records in another order;
    // rowOfRecord() leads from one to the other.
    list().setFocusedRow(list().rowOfRecord(list().record(g)));
    program.answers().answer(AnswerOk);
    key(Qt::Key_Return);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_TRUE(program.answers().shown().last().prompt.startsWith(
            u"The relative Data Path could not be resolved."_s));
    // Each box needs its own answer. The count below is 2 because shown() still holds the box from
    // the Enter key.
    program.answers().answer(AnswerOk);
    program.clickMenuItem(program.mainBars(), u"ktxAnhangPopup"_s, u"AttachOpenLocation"_s);
    EXPECT_EQ(program.answers().shown().size(), 2);
    EXPECT_TRUE(opened.opened.isEmpty());
}

TEST_F(AttachmentPane, AFileBesideTheDatabaseShowsTheDatabasesFolder)
{
    QFile beside(databaseFolder() + u"Notiz.txt"_s);
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    // A bare name without a folder is looked up beside the database, and the location column then
    // names that folder in full.
    addLink(u"Notiz.txt"_s);
    reopen();
    ASSERT_EQ(list().recordCount(), 1);
    EXPECT_EQ(shown(0, sidAnhang::ItemLocation),
              QFileInfo(program.databasePath()).absolutePath() + u'/');
    EXPECT_NE(shown(0, sidAnhang::ItemType), u"<deleted or moved>"_s);
}

// "|" is an ordinary character of Linux file names; the stored value once split on it.
TEST_F(AttachmentPane, FileNamesWithABarStayOneAttachmentKeepTheirCommentAndOpen)
{
    const QString barred = file(u"a|b.txt"_s, "bar");
    const QString plain = file(u"c.txt"_s);
    program.answers().answerWith([&](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        dialog.setDirectory(files.path());
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"\"a|b.txt\" \"c.txt\""_s);
        static_cast<QDialog &>(dialog).done(QDialog::Accepted);
    });
    program.clickMenuItem(program.mainBars(), u"SubAttach"_s, u"Attach"_s);
    // Reopening reads the links back from the database, so the checks below cover the whole way
    // from the dialog through the stored text to the list.
    reopen();
    ASSERT_EQ(list().recordCount(), 2) << storedLinks().join(u"  "_s).toStdString();
    QHash<QString, int> byName;
    for (int i = 0; i < 2; ++i)
        byName.insert(shown(i, sidAnhang::ItemFile), i);
    for (const QString &name : {u"a|b.txt"_s, u"c.txt"_s}) {
        // QHash::value() gives 0 for an unknown name, which would silently check the first record
        // instead; hence the assertion before it.
        ASSERT_TRUE(byName.contains(name)) << name.toStdString();
        EXPECT_EQ(shown(byName.value(name), sidAnhang::ItemComment), u"-"_s);
        EXPECT_EQ(shown(byName.value(name), sidAnhang::ItemLocation), files.path() + u'/');
    }
    EXPECT_TRUE(storedLinks().contains(plain)) << "a plain name keeps the plain form";

    // A comment that holds "|" itself stays apart from the path.
    const auto focusRowOf = [&](const QString &name) {
        // Rows without a record are passed over. The row is clicked and not just focused, so that
        // it is selected as well, and if no row has the name the earlier focus stays.
        for (int r = 0; r < list().rowCount(); ++r) {
            const platform::ReportRecord *record = list().row(r).record();
            if (record && record->item(sidAnhang::ItemFile).value().toString() == name)
                clickRow(r);
        }
    };
    focusRowOf(u"a|b.txt"_s);
    // These checks make sure that the comment goes to the barred file: focusRowOf() does not
    // report when it found nothing.
    ASSERT_TRUE(list().focusedRow().isValid());
    ASSERT_EQ(list().focusedRow().record()->item(sidAnhang::ItemFile).value().toString(),
              u"a|b.txt"_s);
    ASSERT_EQ(list().selectedRows().size(), 1);
    answerComment(u"Entwurf | alt"_s);
    pane().AnhangKommentar();
    reopen();
    // The reopened list has new records, so the position found before no longer counts.
    int barredRow = -1;
    for (int i = 0; i < list().recordCount(); ++i) {
        if (shown(i, sidAnhang::ItemFile) == u"a|b.txt"_s)
            barredRow = i;
    }
    ASSERT_GE(barredRow, 0) << storedLinks().join(u"  "_s).toStdString();
    EXPECT_EQ(shown(barredRow, sidAnhang::ItemComment), u"Entwurf | alt"_s);

    test::OpenedAddresses opened;
    focusRowOf(u"a|b.txt"_s);
    key(Qt::Key_Return);
    // The whole path must arrive, including the part after the bar in the file name and without
    // the comment that follows it in the stored text.
    EXPECT_EQ(opened.opened, QStringList{QUrl::fromLocalFile(barred).toString()});
}

TEST_F(AttachmentPane, AFileTheDesktopCannotOpenIsSaidWithItsPath)
{
    const QString document = file(u"Bericht.xyz"_s, "data");
    addLink(document);
    reopen();
    // xdg-open's "the action failed" (exit 4), after it took the file.
    const test::DesktopHelpers desktop(test::DesktopHelpers::FailedAction);
    // The answer has to be waiting before the key is pressed, because the box comes up later, when
    // the helper has failed.
    program.answers().answer(AnswerOk);
    clickRow(0);
    key(Qt::Key_Return);
    // The helper runs as a process of its own, so its failure arrives through the event loop some
    // time after the key press. The wait ends with the first box or after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.answers().shown().isEmpty(); }, 5000));
    EXPECT_EQ(desktop.calls(u"xdg-open"_s), QList<QStringList>{QStringList{document}});
    EXPECT_EQ(program.answers().shown().last().title, u"Error during file access"_s);
    EXPECT_TRUE(program.answers().shown().last().prompt.endsWith(document))
            << program.answers().shown().last().prompt.toStdString();
}

TEST_F(AttachmentPane, ThreeFilesDroppedOnTheListMakeThreeLinksWithOneRefresh)
{
    // A first link is needed so that the pane is open and there is a list to drop on.
    addLink(file(u"first.txt"_s));
    reopen();
    int refreshes = 0;
    // The original hook is kept so that the counting one can pass the call on; without that the
    // list would not be filled and the count of records below would fail.
    const std::function<void(frmMemo &)> real = MemoWindowHooks::ViewFolder.function();
    MemoWindowHooks::ViewFolder = [&](frmMemo &window) {
        ++refreshes;
        real(window);
    };
    const QStringList dropped{file(u"d1.txt"_s), file(u"d2.txt"_s), file(u"d3.txt"_s)};
    EXPECT_EQ(drop(dropped), Qt::CopyAction);
    // The hook outlives this test while the lambda refers to its local variables, so the original
    // goes back before they disappear.
    MemoWindowHooks::ViewFolder = real;
    EXPECT_EQ(refreshes, 1);
    // One link from the start plus the three dropped files makes four, both stored and shown.
    EXPECT_EQ(storedLinks().size(), 4);
    EXPECT_EQ(list().recordCount(), 4);
}

TEST_F(AttachmentPane, TheContextMenuFollowsTheRowUnderTheMouse)
{
    addLink(file(u"a.txt"_s));
    reopen();
    ASSERT_EQ(list().rowCount(), 1);

    rightClick(emptySpace());
    ASSERT_NE(linkMenu(), nullptr);
    EXPECT_TRUE(linkMenu()->isVisible());
    for (const QString &key :
         {u"AttachOpen"_s, u"AttachOpenLocation"_s, u"AttachDel"_s, u"AttachComment"_s})
        EXPECT_FALSE(enabled(key)) << key.toStdString();
    EXPECT_TRUE(enabled(u"Attach"_s));
    linkMenu()->hide();

    rightClick(rowCentre(0));
    EXPECT_TRUE(linkMenu()->isVisible());
    for (const QString &key :
         {u"AttachOpen"_s, u"AttachOpenLocation"_s, u"AttachDel"_s, u"AttachComment"_s})
        EXPECT_TRUE(enabled(key)) << key.toStdString();
    // The right click selects the row by itself; nothing was clicked or focused before it.
    EXPECT_EQ(list().selectedRows().size(), 1);
    linkMenu()->hide();

    // The toolbar's drop-down reads the focused row as it opens.
    const auto dropDown = [&] {
        QMenu *menu = program.mainBars().popupMenu(u"SubAttach"_s);
        // popup() returns at once, unlike exec(), so the test can go on. The menu is hidden again
        // straight away, and the states set while it opened remain to be read from the tools.
        menu->popup(program.mainWindow().mapToGlobal(QPoint(40, 40)));
        QApplication::processEvents();
        menu->hide();
    };
    // An empty row clears the focus, which stands for a list in which no document is chosen.
    list().setFocusedRow({});
    dropDown();
    EXPECT_FALSE(enabled(u"AttachOpen"_s));
    list().setFocusedRow(list().row(0));
    dropDown();
    EXPECT_TRUE(enabled(u"AttachOpen"_s));
    EXPECT_TRUE(enabled(u"AttachComment"_s));
}

// After the attach dialog the list is filled anew and no row is focused. A right click whose
// press went elsewhere (it closed another menu, as X11 delivers it) brings only its release:
// the row under it is the one "Comment..." is enabled for and the one it comments, not another.
TEST_F(AttachmentPane, AfterTheAttachDialogTheRightClickedRowIsTheOneCommented)
{
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s})
        file(name);
    program.answers().answerWith([&](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        dialog.setDirectory(files.path());
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"\"a.txt\" \"b.txt\" \"c.txt\""_s);
        static_cast<QDialog &>(dialog).done(QDialog::Accepted);
    });
    // Here the toolbar button itself is clicked, not the entry in its menu, and it opens the same
    // dialog.
    program.click(program.mainBars(), u"SubAttach"_s);
    ASSERT_EQ(list().rowCount(), 3);
    // The pane here is two rows high: the rows clicked are kept in view.
    const auto releaseOnly = [&](int row) {
        // rowCentre() is useful only for a row that is in view; scrolling to the top brings the
        // first two there, which is why the loop below stops at row 1.
        list().view()->scrollToTop();
        QTest::mouseRelease(list().view()->viewport(), Qt::RightButton, {}, rowCentre(row));
        QApplication::processEvents();
    };
    const auto fileOf = [&](int row) {
        return list().row(row).record()->item(sidAnhang::ItemFile).value().toString();
    };

    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        releaseOnly(row);
        ASSERT_TRUE(linkMenu()->isVisible());
        EXPECT_TRUE(enabled(u"AttachComment"_s));
        // The name is read before the comment is stored, since the list may be filled again
        // afterwards.
        const QString name = fileOf(row);
        // The starting text shows whether the dialog came up at all. If it did not, this text
        // stays and the check for an empty offer fails.
        QString offered = u"not asked"_s;
        answerComment(u"Nummer "_s + name, &offered);
        program.clickMenuItem(program.mainBars(), u"ktxAnhangPopup"_s, u"AttachComment"_s);
        EXPECT_EQ(offered, QString());
        EXPECT_TRUE(storedLinks().contains(files.filePath(name) + u"|Nummer "_s + name))
                << storedLinks().join(u' ').toStdString();
        // A bar marks a link with a comment. After row 0 there must be one and after row 1 two;
        // commenting the first row twice would leave one.
        EXPECT_EQ(storedLinks().filter(u"|"_s).size(), row + 1) << "another row commented";
    }
    // The toolbar's drop-down goes with the row the context menu chose.
    QMenu *menu = program.mainBars().popupMenu(u"SubAttach"_s);
    releaseOnly(0);
    linkMenu()->hide();
    menu->popup(program.mainWindow().mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    EXPECT_TRUE(enabled(u"AttachComment"_s));
    menu->hide();
}

TEST_F(AttachmentPane, EnterOpensTheFileAndAScriptAsksBeforeItRuns)
{
    const QString document = file(u"note.txt"_s, "hello");
    addLink(document);
    reopen();
    test::OpenedAddresses opened;
    // The click gives the row the focus that Enter works on.
    clickRow(0);
    key(Qt::Key_Return);
    EXPECT_EQ(opened.opened, QStringList{QUrl::fromLocalFile(document).toString()});

    // A double click opens as well.
    opened.opened.clear();
    QTest::mouseDClick(list().view()->viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_FALSE(opened.opened.isEmpty());

    const QString script = file(u"run.sh"_s, "#!/bin/sh\ntouch \"$0.ran\"\n");
    // The file gets the owner's execute permission, so that it is a program that could really run
    // and not just text with a script's name.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // With the text file's link gone, the script is the single entry and row 0 is sure to mean it.
    platform::ado::ExecuteWith(program.database(), u"DELETE FROM Memos_Links"_s, {});
    addLink(script);
    reopen();
    opened.opened.clear();
    program.answers().answer(AnswerNo);
    clickRow(0);
    key(Qt::Key_Return);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_TRUE(program.answers().shown().last().prompt.contains(u"run.sh"_s));
    EXPECT_TRUE(opened.opened.isEmpty());
    // If run, the script would create a file with its own path plus ".ran", so the absence of that
    // file shows that refusing the question kept it from starting.
    EXPECT_FALSE(QFile::exists(script + u".ran"_s));
}

TEST_F(AttachmentPane, DeleteRemovesTheLinkAfterTheQuestionAndKeepsTheFile)
{
    const QString kept = file(u"keep.txt"_s);
    addLink(kept);
    reopen();
    clickRow(0);
    program.answers().answer(AnswerNo);
    key(Qt::Key_Delete);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().last().title, u"Delete File Link?"_s);
    // Refusing leaves the link in place and the row focused, so the second Delete below needs no
    // new click.
    EXPECT_EQ(storedLinks().size(), 1);

    program.answers().answer(AnswerYes);
    key(Qt::Key_Delete);
    EXPECT_TRUE(storedLinks().isEmpty());
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(paneOpen()) << "the last link gone closes the pane";
}

TEST_F(AttachmentPane, WithoutTheRightsTheListOnlyOpens)
{
    addLink(file(u"a.txt"_s));
    reopen();
    // The first case keeps the delete right and still expects no removal, so removing a link takes
    // both rights. Opening is expected to work in both cases.
    const struct
    {
        const char *what;
        bool rEdit;
        bool rDel;
        bool menu;
        bool drops;
    } cases[] = {
            {"without the edit right: no menu, no drop, no removal", false, true, false, false},
            {"without the delete right: the menu without removal", true, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The rights are changed on the open window without reopening the memo, so the pane has to
        // look at them at the moment of each action.
        memo().rEdit = c.rEdit;
        memo().rDel = c.rDel;
        rightClick(rowCentre(0));
        EXPECT_EQ(linkMenu()->isVisible(), c.menu);
        // Without the edit right no menu opens, so the tool's state would not have been brought up
        // to date and says nothing.
        if (c.menu) {
            EXPECT_FALSE(enabled(u"AttachDel"_s));
        }
        linkMenu()->hide();
        EXPECT_EQ(drop({file(u"dropped.txt"_s)}) == Qt::CopyAction, c.drops);
        // The second case accepts the drop. Its link is removed again so that the count of one
        // below speaks for the original link alone.
        platform::ado::ExecuteWith(program.database(),
                                   u"DELETE FROM Memos_Links WHERE Pfad LIKE '%dropped.txt'"_s,
                                   {});
        list().setFocusedRow(list().row(0));
        key(Qt::Key_Delete); // no question: a box would fail the test
        // The command reaching the pane anyway (a shortcut, a stale menu state) removes nothing.
        MemoWindowHooks::MainCommandClick(program.mainBars().tool(u"AttachDel"_s));
        EXPECT_EQ(storedLinks().size(), 1);
        test::OpenedAddresses opened;
        key(Qt::Key_Return);
        EXPECT_EQ(opened.opened.size(), 1);
    }
}

TEST_F(AttachmentPane, ACommentIsStoredOnlyWhenItChanged)
{
    // Stored as a bare name: any write brings its folder mark, so a write shows.
    QFile bare(databaseFolder() + u"bare.txt"_s);
    ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
    bare.close();
    // In each case, before is the text put into the table, typed the answer in the dialog, stored
    // the text expected in the table afterwards, and shownComment what the list displays for it.
    const struct
    {
        const char *what;
        QString before;
        QString typed;
        QString stored;
        QString shownComment;
    } cases[] = {
            {"blanks around the same text store nothing",
             u"bare.txt|abc"_s,
             u"abc  "_s,
             u"bare.txt|abc"_s,
             u"abc"_s},
            {"another letter case is a change",
             u"bare.txt|abc"_s,
             u"Abc"_s,
             u".\\bare.txt|Abc"_s,
             u"Abc"_s},
            {"a cleared comment leaves no bar",
             u"bare.txt|abc"_s,
             QString(),
             u".\\bare.txt"_s,
             u"-"_s},
            {"a comment with a dash is offered as stored",
             u"bare.txt|Q3 - final"_s,
             u"Q3 - final!"_s,
             u".\\bare.txt|Q3 - final!"_s,
             u"Q3 - final!"_s},
            {"a first comment", u"bare.txt"_s, u"here"_s, u".\\bare.txt|here"_s, u"here"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a single fresh link, so row 0 is the right one and the cases do
        // not depend on each other.
        platform::ado::ExecuteWith(program.database(), u"DELETE FROM Memos_Links"_s, {});
        addLink(c.before);
        reopen();
        // Beside the database: its folder as the user knows it.
        EXPECT_EQ(shown(0, sidAnhang::ItemLocation),
                  QFileInfo(program.databasePath()).absolutePath() + u'/');
        list().setFocusedRow(list().row(0));
        QString offered;
        answerComment(c.typed, &offered);
        program.clickMenuItem(program.mainBars(), u"ktxAnhangPopup"_s, u"AttachComment"_s);
        // The offered text is everything after the first bar: "bare.txt|Q3 - final" gives "Q3 -
        // final", and "bare.txt" without a bar gives an empty text.
        EXPECT_EQ(offered, c.before.section(u'|', 1));
        // Comparing the whole list also catches a change that adds a second row instead of
        // replacing the first.
        EXPECT_EQ(storedLinks(), QStringList{c.stored});
        // There is no reopen() before this, so the pane has to show the new comment on its own.
        EXPECT_EQ(shown(0, sidAnhang::ItemComment), c.shownComment);
        EXPECT_NE(shown(0, sidAnhang::ItemType), u"<deleted or moved>"_s)
                << "still found in the database folder";
    }
}

TEST_F(AttachmentPane, FilesDroppedOnACalculationMemoShowInItsPane)
{
    program.newCalcMemo(u"Kosten"_s);
    EXPECT_FALSE(paneOpen());
    QMimeData data;
    // The file arrives as a URL, as from a file manager, but on a cell of the calculation grid and
    // not on the list.
    data.setUrls({QUrl::fromLocalFile(file(u"Beleg.pdf"_s))});
    test::dropOnCell(program.grid(), 2, 2, data);
    // The drop alone must open the pane and fill it; the memo is not clicked again.
    EXPECT_TRUE(paneOpen());
    ASSERT_EQ(list().recordCount(), 1);
    EXPECT_EQ(shown(0, sidAnhang::ItemFile), u"Beleg.pdf"_s);
}

TEST_F(AttachmentPane, OnlyTheSplitterDragKeepsThePaneHeight)
{
    addLink(file(u"a.txt"_s));
    reopen();
    platform::Pane *p = memo().Panes->FindPane(MemoWindowPanes::AttachmentPaneId);
    // Taken once the pane is open, as the height both drags are measured against.
    const int first = Global::AttH;
    QWidget &main = *memo().window();
    const auto resizeTo = [&](int height, const QPoint &mouse) {
        // The mouse is placed before the resize because its position is all that tells the two
        // drags apart; the docks are resized in the same way in both.
        QCursor::setPos(main.mapToGlobal(mouse));
        memo().resizeDocks({p}, {height}, Qt::Vertical);
        QApplication::processEvents();
    };
    // The window's bottom edge dragged: the mouse is at the edge.
    resizeTo(first + 40, {main.width() / 2, main.height() - 2});
    EXPECT_EQ(Global::AttH, first);
    // The pane's splitter dragged, well above the edge.
    resizeTo(first + 70, {main.width() / 2, main.height() / 2});
    // Only a change is expected and not exactly 70 pixels more, since the layout may grant another
    // height than asked for. The next check compares with the height the pane really got.
    EXPECT_NE(Global::AttH, first);
    EXPECT_EQ(Global::AttH, p->widget()->height());
    // The height is also written to the settings, not just held in the global variable.
    EXPECT_EQ(Global::ReadSetting(u"AttH"_s, 0).toInt(), Global::AttH);
}
