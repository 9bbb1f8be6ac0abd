// The attachment pane of a server memo database in the running program: archived documents
// with the state of their history, the archive menu by that state read fresh, and comments.
#include <core/GlobalSettings.h>
#include <database/ADOZeugs.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <features/archive/sidAnhang.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentar.h>
#include <memowindow/MemoAttachmentPane.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/reportlist/ReportList.h>

#include <support/NetworkInstallation.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerOk = 1 };

void run(platform::ado::Connection &db, const QString &sql, const QVariantList &values)
{
    platform::ado::ExecuteWith(db, sql, values);
}

// The fixture starts the running program, logged in as Anna, on a server database whose catalogue
// entry 12 holds a single memo. Tests write document and history rows straight into the server
// tables, behind the program's back, then call open() and read the result from the pane's list.
class AttachmentPaneOnServer : public testing::Test
{
protected:
    void SetUp() override
    {
        QX_REQUIRE_PG(pg);
        server = std::make_unique<test::NetworkInstallation>(pg);
        const QString login = server->newLogin(u"anna"_s);
        // AddUser returns the user's id, which the memo and history rows refer to; the login name
        // is kept apart because the client config is written with it. The program runs as owner,
        // so rows by other come from someone else.
        owner = server->admin().AddUser({login, u"Anna Archiv"_s, 3, 3, false, true});
        other = server->admin().AddUser(
                {server->newLogin(u"otto"_s), u"Otto Other"_s, 3, 3, false, true});
        admin::CatalogueSpec entry;
        entry.title = u"Archiv"_s;
        entry.ownerId = owner;
        entry.number = 12;
        // The number is built into the table names used below (Memos12, Memos12_Arch,
        // Memos12_ArchHis) and into the start setting, so a different one has to stop the setup
        // here.
        ASSERT_EQ(server->admin().AddCatalogueEntry(entry), 12);
        platform::ado::Connection &db = server->conn();
        memoId = MemoSchema::NewGuid();
        // The memo hangs directly under the root, where open() clicks it, and every document a
        // test adds belongs to it.
        run(db,
            u"INSERT INTO Memos12 (ID, Parent, Pos, Typ, Titel, FirstUsr, LastUsr) VALUES (?,?,?,?,?,?,?)"_s,
            {memoId, MemoSchema::RootID, 0, 10, u"Akte"_s, owner, owner});
        // The program object is made before the client config and the start setting are written,
        // so it is restart() that brings the program up with them. The check for a memo window
        // stops the test if the database did not open.
        test::RunningProgram::Start how;
        how.argument = u"-"_s;
        how.programFolder = server->programFolder();
        program = std::make_unique<test::RunningProgram>(how);
        server->writeClientConfig(login);
        ASSERT_TRUE(Global::WriteSetting(u"AStartE1"_s, u"12|Archiv"_s, false));
        program->restart();
        ASSERT_TRUE(program->hasMemoWindow());
    }
    void TearDown() override
    {
        // The program goes before the server it works on. GoogleTest also runs this after an
        // ASSERT stopped SetUp, when program may still be null; reset() on an empty pointer does
        // nothing.
        program.reset();
        server.reset();
    }

    // Returns the new id, which addHistory needs as ArchID. The document stays out of the pane
    // until it has at least one history row.
    QString addDocument(const QString &file, const QString &comment)
    {
        const QString id = MemoSchema::NewGuid();
        run(server->conn(),
            u"INSERT INTO Memos12_Arch (ID,MemoID,Datei,FileSize,CreateDate,AInf) VALUES (?,?,?,?,?,?)"_s,
            {id, memoId, file, 10, u"2026-03-01 10:00:00"_s, comment});
        return id;
    }
    // In these tests chkState 1 is a check-in and 0 a check-out. The time is passed in, so that a
    // test can insert entries out of their chronological order.
    void addHistory(const QString &archId, int chkState, const QString &when, const QString &user)
    {
        run(server->conn(),
            u"INSERT INTO Memos12_ArchHis (ID,ArchID,UserID,ChkState,Datum) VALUES (?,?,?,?,?)"_s,
            {MemoSchema::NewGuid(), archId, user, chkState, when});
    }
    // The root is clicked first so that the click on the memo is a real change of element and the
    // pane reads its rows again.
    void open()
    {
        program->clickNode(MemoSchema::RootID);
        program->clickNode(memoId);
        QApplication::processEvents();
    }
    frmMemo &memo() { return program->memoWindow(); }
    platform::ReportList &list() { return *qx::AttachmentPane::Of(memo())->rctAnhang; }
    // The caption wins over the value because the two can differ: the location column shows a
    // user's name while its value holds a user id.
    QString shown(int record, int item)
    {
        const platform::ReportItem &i = list().record(record).item(item);
        return i.hasCaption() ? i.caption().toPlainText() : i.value().toString();
    }
    // Searches by the displayed file name, so tests need not rely on the order of the records.
    // Without a match it returns -1, which callers must rule out before using it as an index.
    int recordOf(const QString &file)
    {
        for (int i = 0; i < list().recordCount(); ++i)
            if (shown(i, sidAnhang::ItemFile) == file)
                return i;
        return -1;
    }
    int rowOf(const QString &file)
    {
        for (int i = 0; i < list().rowCount(); ++i)
            if (list().row(i).record() && list().row(i).record()->item(1).value() == file)
                return i;
        return -1;
    }
    // The row's rectangle is in the list's coordinates, but the mouse events go to the viewport,
    // hence the mapping.
    QPoint rowCentre(int index)
    {
        return list().view()->viewport()->mapFrom(&list(),
                                                  list().rowRect(list().row(index)).center());
    }
    void rightClick(const QPoint &at)
    {
        QTest::mouseClick(list().view()->viewport(), Qt::RightButton, {}, at);
    }
    // Reads the state the tool was left in when the menu last opened, so a right click has to come
    // first.
    bool visible(const QString &key) { return program->mainBars().tool(key)->Visible(); }
    QMenu *archiveMenu() { return program->mainBars().popupMenu(u"ktxArchivPopup"_s); }
    QString storedComment(const QString &id)
    {
        const platform::ado::Recordset rs
                = platform::ado::ExecuteWith(server->conn(),
                                             u"SELECT AInf FROM Memos12_Arch WHERE ID=?"_s,
                                             {id});
        return rs.Value(0).toString();
    }

    std::unique_ptr<test::NetworkInstallation> server;
    std::unique_ptr<test::RunningProgram> program;
    QString owner;
    QString other;
    QString memoId;
};

} // namespace

TEST_F(AttachmentPaneOnServer, DocumentsShowTheirHistoryFoldedAndDocumentsWithoutHistoryAreLeftOut)
{
    const QString worked = addDocument(u"Bericht.docx"_s, u"Entwurf"_s);
    // The entries go in newest first: checked in on 9 March, checked out by Otto on the 5th,
    // checked in on the 1st. The pane folds the three into one record.
    addHistory(worked, 1, u"2026-03-09 10:00:00"_s, owner);
    addHistory(worked, 0, u"2026-03-05 10:00:00"_s, other);
    addHistory(worked, 1, u"2026-03-01 10:00:00"_s, owner);
    const QString out = addDocument(u"Plan.xlsx"_s, QString());
    addHistory(out, 0, u"2026-03-07 10:00:00"_s, other);
    addHistory(out, 1, u"2026-03-02 10:00:00"_s, owner);
    addDocument(u"Ohne.pdf"_s, u"no history"_s);
    open();

    // Three documents were added, but Ohne.pdf has no history, which leaves two.
    ASSERT_EQ(list().recordCount(), 2);
    const int w = recordOf(u"Bericht.docx"_s);
    ASSERT_GE(w, 0);
    EXPECT_EQ(shown(w, sidAnhang::ItemComment), u"Entwurf"_s);
    EXPECT_EQ(shown(w, sidAnhang::ItemType), u"<No Access to the Archive>"_s);
    // The date is that of the middle entry, the check-out of 5 March, and not that of the newest
    // one.
    EXPECT_EQ(list().record(w).item(sidAnhang::ItemDate).value().toDateTime().date(),
              QDate(2026, 3, 5));
    EXPECT_EQ(shown(w, sidAnhang::ItemLocation), u"Otto Other"_s);
    EXPECT_EQ(list().record(w).item(sidAnhang::ItemLocation).value().toString(), owner);
    EXPECT_EQ(shown(w, sidAnhang::ItemCheckOut), QString());

    const int o = recordOf(u"Plan.xlsx"_s);
    ASSERT_GE(o, 0);
    // Plan.xlsx was last checked out, on 7 March by Otto, so the location gives way to a notice
    // and the check-out column names him. Its missing comment is shown as a dash.
    EXPECT_EQ(shown(o, sidAnhang::ItemComment), u"-"_s);
    EXPECT_EQ(shown(o, sidAnhang::ItemLocation), u"In preparation..."_s);
    EXPECT_EQ(shown(o, sidAnhang::ItemCheckOut), u"Otto Other"_s);
}

TEST_F(AttachmentPaneOnServer, TheArchiveMenuFollowsTheStateReadAtTheClick)
{
    const QString doc = addDocument(u"Bericht.docx"_s, QString());
    addHistory(doc, 1, u"2026-03-01 10:00:00"_s, owner);
    open();
    ASSERT_EQ(list().rowCount(), 1);

    // Empty space: only adding and the comment stay.
    rightClick({list().view()->viewport()->width() / 2, list().view()->viewport()->height() - 3});
    ASSERT_NE(archiveMenu(), nullptr);
    EXPECT_TRUE(archiveMenu()->isVisible());
    for (const QString &key : {u"archOpen"_s,
                               u"archSave"_s,
                               u"archSendMail"_s,
                               u"archCheckIn"_s,
                               u"archCheckOut"_s,
                               u"archDel"_s,
                               u"archCheckCancel"_s,
                               u"archInfo"_s})
        EXPECT_FALSE(visible(key)) << key.toStdString();
    EXPECT_TRUE(visible(u"archAdd"_s));
    EXPECT_TRUE(visible(u"AttachComment"_s));
    archiveMenu()->hide();

    // Checked in: it can be checked out.
    rightClick(rowCentre(0));
    EXPECT_TRUE(visible(u"archCheckOut"_s));
    EXPECT_FALSE(visible(u"archCheckIn"_s));
    archiveMenu()->hide();

    // Another workstation checks it out meanwhile: the click refreshes the list and offers
    // the check-in, but not the discarding of someone else's check-out.
    addHistory(doc, 0, u"2026-03-08 10:00:00"_s, other);
    rightClick(rowCentre(0));
    EXPECT_EQ(shown(0, sidAnhang::ItemLocation), u"In preparation..."_s);
    EXPECT_TRUE(visible(u"archCheckIn"_s));
    EXPECT_FALSE(visible(u"archCheckOut"_s));
    EXPECT_FALSE(visible(u"archCheckCancel"_s));
    // Item 0 carries the document's id, which identifies the row even after the refresh has
    // rebuilt the list.
    EXPECT_EQ(list().focusedRow().record()->item(0).value().toString(), doc)
            << "the same document is selected again";
    // The menu must be down before the last click, or the check that it stays hidden would see
    // this one still open.
    archiveMenu()->hide();

    // Gone from the archive: the notice, a refreshed list and no menu.
    run(server->conn(), u"DELETE FROM Memos12_ArchHis WHERE ArchID=?"_s, {doc});
    // The answer is set before the click because the notice comes up while the click is still
    // being handled.
    program->answers().answer(AnswerOk);
    rightClick(rowCentre(0));
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().last().title, u"For your information!"_s);
    EXPECT_FALSE(archiveMenu()->isVisible());
    EXPECT_EQ(list().recordCount(), 0);
}

TEST_F(AttachmentPaneOnServer, ACommentOnADocumentIsStoredAndCleared)
{
    const QString doc = addDocument(u"Bericht.docx"_s, u"abc"_s);
    addHistory(doc, 1, u"2026-03-01 10:00:00"_s, owner);
    open();
    // The cases build on each other with one document: "abc" survives the blanks, is replaced by
    // "Endfassung", and that is then cleared. Their order therefore matters.
    const struct
    {
        const char *what;
        QString typed;
        QString stored;
    } cases[] = {
            {"blanks only: nothing stored", u" abc "_s, u"abc"_s},
            {"a new comment", u"Endfassung"_s, u"Endfassung"_s},
            {"cleared", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        list().setFocusedRow(list().row(0));
        program->answers().answerWith([&](QDialog &d) {
            // The cast to a reference throws if a dialog other than the comment dialog comes up.
            auto &dialog = dynamic_cast<frmKommentar &>(d);
            dialog.txt->setText(c.typed);
            (dialog.cmdAction[1]->isEnabled() ? dialog.cmdAction[1] : dialog.cmdAction[0])->click();
        });
        program->clickMenuItem(program->mainBars(), u"ktxArchivPopup"_s, u"AttachComment"_s);
        // A null QString equals an empty one, so the cleared case holds whether the column reads
        // back as null or as empty text.
        EXPECT_EQ(storedComment(doc), c.stored);
        EXPECT_EQ(shown(0, sidAnhang::ItemComment), c.stored.isEmpty() ? u"-"_s : c.stored);
    }
}
