// The document archive of a server memo database, driven in the real program: files checked in
// from the menu and dropped on a calculation memo land in their containers and rows, an
// element deleted for good takes its containers along, and an archived document is opened,
// checked out and in, cancelled, shown and deleted from the archive list with another user
// at work.
#include <support/GridDropEvents.h>
#include <support/NetworkInstallation.h>
#include <support/OpenedAddresses.h>
#include <support/RunningProgram.h>

#include <controls/TWXLineHover.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <features/archive/clsCheckIO.h>
#include <features/archive/frmArchHistory.h>
#include <features/archive/sidAnhang.h>
#include <memowindow/MemoAttachmentPane.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/Workbook.h>
#include <platform/office/OfficeConverter.h>
#include <platform/reportlist/ReportList.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <platform/zip/ZipContainer.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace qx {
namespace {

namespace ado = platform::ado;

// SetUp() prepares the server side first and then restarts the program on it. The tests act
// through the program's menus, lists and drops and check the outcome in three places: rows read
// over the server's connection, container files below root, and the boxes recorded by answers().
class DocumentArchive : public testing::Test
{
protected:
    void SetUp() override
    {
        QX_REQUIRE_PG(pg);
        server = std::make_unique<test::NetworkInstallation>(pg);
        const QString login = server->newLogin(u"greta"_s);
        owner = server->admin().AddUser({login, u"Greta"_s, 3, 3, false, true});
        admin::CatalogueSpec entry;
        entry.title = u"Akten"_s;
        entry.ownerId = owner;
        entry.number = 12;
        ASSERT_EQ(server->admin().AddCatalogueEntry(entry), 12);
        // Archive containers go below this temporary folder, which is why containers() can find
        // them all. The path is written with its trailing slash.
        ado::ExecuteWith(server->conn(),
                         u"UPDATE Konfig SET ArchNetPath=?"_s,
                         {root.path() + u"/"_s});
        memo = MemoSchema::NewGuid();
        // The memo is inserted straight into the table of catalogue entry 12, below the root,
        // before the program opens that database.
        ado::ExecuteWith(
                server->conn(),
                u"INSERT INTO Memos12 (ID, Parent, Pos, Typ, Titel, FirstUsr, LastUsr) VALUES (?,?,?,?,?,?,?)"_s,
                {memo, MemoSchema::RootID, 1, 10, u"Vertrag"_s, owner, owner});
        test::RunningProgram::Start how;
        how.argument = u"-"_s;
        how.programFolder = server->programFolder();
        how.settings = {{u"ArchIndexing"_s, 1}};
        // The program has to exist before the client configuration and the start entry are
        // written, and only the restart makes it open "12|Akten". The final assertion stops a test
        // whose database did not open.
        program = std::make_unique<test::RunningProgram>(how);
        server->writeClientConfig(login);
        ASSERT_TRUE(Global::WriteSetting(u"AStartE1"_s, u"12|Akten"_s, /*isNumber*/ false));
        program->restart();
        ASSERT_TRUE(program->hasMemoWindow());
    }
    void TearDown() override
    {
        // The program goes first, as it works on the installation's database. Both pointers are
        // still null when SetUp() stopped early, and resetting a null pointer does nothing.
        program.reset();
        server.reset();
    }

    QString document(const QString &name, const QByteArray &bytes)
    {
        // Writes the bytes unchanged and returns the full path. The file is closed on return, so
        // its content is on disk before the program reads it. The same name a second time
        // overwrites the first file.
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QStringList containers() const
    {
        // Hidden files are included, so anything left behind in the archive folder shows up. The
        // order is that of the file system and not fixed, so callers with several files have to
        // sort.
        QStringList found;
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(root.path()).relativeFilePath(it.next());
        return found;
    }
    // Datei of each entry of the element, by name.
    QStringList entries(const QString &element)
    {
        // Sorted by the database, so tests can compare the whole list whatever the order in which
        // the files were checked in. An element without entries gives an empty list.
        QStringList names;
        ado::Recordset rs
                = ado::ExecuteWith(server->conn(),
                                   u"SELECT Datei FROM Memos12_Arch WHERE MemoID=? ORDER BY Datei"_s,
                                   {element});
        for (; !rs.IsEOF(); rs.MoveNext())
            names << rs.Fields(0).Value.toString();
        return names;
    }

    // The archive list of the window's current element.
    platform::ReportList &list() { return *AttachmentPane::Of(program->memoWindow())->rctAnhang; }
    QPoint rowCentre(int index)
    {
        // Row rectangles are in the list's coordinates, while the clicks are sent to the viewport
        // inside it, so the centre has to be mapped.
        return list().view()->viewport()->mapFrom(&list(),
                                                  list().rowRect(list().row(index)).center());
    }
    // The item of the archive list's context menu on the first row, as the user clicks it.
    void contextCommand(const QString &key)
    {
        QTest::mouseClick(list().view()->viewport(), Qt::RightButton, {}, rowCentre(0));
        QMenu *menu = program->mainBars().popupMenu(u"ktxArchivPopup"_s);
        ASSERT_TRUE(menu && menu->isVisible()) << key.toStdString();
        QAction *item = nullptr;
        // Looks the item up by its key rather than its caption, and clicks it at its place in the
        // open menu.
        for (QAction *action : menu->actions())
            if (action->objectName() == key)
                item = action;
        // An open popup would catch the clicks that follow, so it is hidden before the failure is
        // reported. FAIL() leaves only this helper; the test itself goes on.
        if (!item || !item->isVisible()) {
            menu->hide();
            FAIL() << "the archive menu offers no " << key.toStdString();
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QCoreApplication::processEvents();
    }
    bool offered(const QString &key)
    {
        // Opens the menu as contextCommand() does, but closes it without choosing. An action that
        // is hidden or not in the menu at all counts as not offered.
        QTest::mouseClick(list().view()->viewport(), Qt::RightButton, {}, rowCentre(0));
        QMenu *menu = program->mainBars().popupMenu(u"ktxArchivPopup"_s);
        bool shown = false;
        for (QAction *action : menu->actions())
            if (action->objectName() == key)
                shown = action->isVisible();
        menu->hide();
        return shown;
    }
    // "user|state" of each history row, newest first.
    QStringList history()
    {
        QStringList rows;
        // The left join keeps rows whose user no longer exists, with an empty name. Seq decides
        // between rows of the same time. The query takes in the history of all documents, so it
        // suits tests with a single one. State 0 is checked out and 1 is checked in.
        ado::Recordset rs = server->conn().Execute(
                u"SELECT Benutzer.Fullname, Memos12_ArchHis.ChkState FROM Memos12_ArchHis LEFT "
                u"JOIN Benutzer ON Benutzer.ID=Memos12_ArchHis.UserID "
                u"ORDER BY Memos12_ArchHis.Datum DESC, Memos12_ArchHis.Seq DESC"_s);
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << rs.Fields(0).Value.toString() + u'|' + rs.Fields(1).Value.toString();
        return rows;
    }
    void chooseFileNext(const QString &path)
    {
        // Has to be called before the command that opens the file dialog. The path is captured by
        // value because the function runs later.
        program->answers().answerWith([path](QDialog &d) {
            d.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
            d.done(QDialog::Accepted);
        });
    }

    // Kept apart from the folder of source documents, so that containers() counts only what the
    // program stored.
    QTemporaryDir root;
    QTemporaryDir files;
    QString owner;
    QString memo;
    std::unique_ptr<test::NetworkInstallation> server;
    std::unique_ptr<test::RunningProgram> program;
};

TEST_F(DocumentArchive, AFileChosenFromTheMenuIsCheckedInAndIndexed)
{
    const QString path = document(u"Angebot März.txt"_s, "Preis: 100 Euro.\nLieferung, sofort");
    program->clickNode(memo);
    program->answers().answerWith([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Document in Quillbox archive..."_s);
        d.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        d.done(QDialog::Accepted);
    });
    program->clickMenuItem(program->mainBars(), u"SubArchiv"_s, u"archAdd"_s);

    EXPECT_EQ(entries(memo), QStringList{u"Angebot März.txt"_s});
    const QStringList stored = containers();
    ASSERT_EQ(stored.size(), 1);
    // The folder is the entry's number padded to five digits, then year and month in two digits
    // each: number 12 in December 2026 gives "00012/2612/".
    EXPECT_TRUE(stored.first().startsWith(u"00012/"_s + QDate::currentDate().toString(u"yyMM"_s)
                                          + u"/"_s));
    EXPECT_TRUE(stored.first().endsWith(u".txt"_s));
    const ado::Recordset raw = server->conn().Execute(u"SELECT ARaw FROM Memos12_ArchRaw"_s);
    ASSERT_FALSE(raw.IsEOF());
    // The indexed text is lower case, and the full stop with its line break, like the comma with
    // its space, has become a single space. The colon stays.
    EXPECT_EQ(raw.Fields(0).Value.toString(), u"preis: 100 euro lieferung sofort"_s);
    // The installation's own password opens the container.
    const QString password
            = server->conn().Execute(u"SELECT ArchPwd FROM Konfig"_s).Fields(0).Value.toString();
    // Checks the entry inside the container under its original name, although the container's own
    // file name is a different one that keeps only the suffix.
    EXPECT_EQ(platform::zip::CRCCheck(root.filePath(stored.first()),
                                      u"Angebot März.txt"_s,
                                      password),
              platform::zip::CrcIntact);
}

TEST_F(DocumentArchive, FilesDroppedOnACalculationMemoAreCheckedInWithoutADialog)
{
    const QString calc = program->newCalcMemo(u"Kosten"_s);
    const QString first = document(u"Rechnung.csv"_s, "Betrag;12,50");
    const QString second = document(u"Beleg.PNG"_s, "\x89PNG");
    const auto dropped = test::filesData({first, second});
    // The drop goes to a cell of the calculation sheet, and the copy action tells the source to
    // keep its files.
    EXPECT_EQ(test::dropOnCell(program->grid(), 2, 2, *dropped), Qt::CopyAction);
    QCoreApplication::processEvents();

    EXPECT_EQ(entries(calc), (QStringList{u"Beleg.PNG"_s, u"Rechnung.csv"_s}));
    QStringList names;
    // Only the part after the last dot is compared. "Beleg.PNG" keeps its capitals in the entry,
    // but its container ends in "png". The list is sorted because the folder's order is not fixed.
    for (const QString &container : containers())
        names << container.section(u'.', -1);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"csv"_s, u"png"_s}));
    // The dropped files stay where they were.
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(DocumentArchive, FilesDroppedOnATextMemosAttachmentPaneAreCheckedInAndListed)
{
    program->clickNode(memo);
    frmMemo *window = Global::CurrentMemoWindow;
    ASSERT_NE(window, nullptr);
    sidAnhang *pane = AttachmentPane::Of(*window);
    ASSERT_NE(pane, nullptr);
    QWidget *viewport = pane->rctAnhang->view()->viewport();
    const QString path = document(u"Lieferschein.txt"_s, "Lieferung 4711");

    EXPECT_EQ(test::dropOnWidget(*viewport,
                                 {viewport->width() / 2, viewport->height() / 2},
                                 *test::filesData({path})),
              Qt::CopyAction);
    QCoreApplication::processEvents();

    EXPECT_EQ(entries(memo), QStringList{u"Lieferschein.txt"_s});
    EXPECT_EQ(containers().size(), 1);
    ASSERT_EQ(pane->rctAnhang->recordCount(), 1);
    const platform::ReportItem &shown = pane->rctAnhang->record(0).item(sidAnhang::ItemFile);
    // A list item shows its caption if it has one and its plain value otherwise, so the test reads
    // whichever the user would see.
    EXPECT_EQ(shown.hasCaption() ? shown.caption().toPlainText() : shown.value().toString(),
              u"Lieferschein.txt"_s);
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(DocumentArchive, FilesDroppedOnATextMemoAreCheckedInWhenKept)
{
    program->clickNode(memo);
    const QString letter = document(u"Brief an Zoë.txt"_s, "Sehr geehrte");
    const QString photo = document(u"Foto.jpg"_s, "jpeg");
    program->answers().answer(20); // "Add File into Archive"
    test::dropOnWidget(*program->editor().viewport(), {40, 10}, *test::filesData({letter, photo}));
    QCoreApplication::processEvents();

    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().first().title, u"Please select..."_s);
    EXPECT_EQ(entries(memo), (QStringList{u"Brief an Zoë.txt"_s, u"Foto.jpg"_s}));
    EXPECT_EQ(containers().size(), 2);
    // The files were archived, so neither their names nor their contents may have gone into the
    // text.
    EXPECT_EQ(program->editor().text(), QString());
}

TEST_F(DocumentArchive, IndexingAWorkbookLeavesTheUsersCopiedCellsAlone)
{
    const QString office = platform::office::FindProgram();
    // Without the spreadsheet part no real workbook can be made. Under CI that is a failure, so
    // that the test cannot drop out unnoticed; elsewhere it is skipped.
    if (office.isEmpty() || !platform::office::HasSpreadsheetPart(office)) {
        if (test::ciRun())
            FAIL() << "LibreOffice's spreadsheet part is not installed under CI";
        GTEST_SKIP() << "LibreOffice's spreadsheet part is not installed";
    }
    platform::grid::Workbook *copied = MemoWindowHooks::GlobalCopyGrid();
    ASSERT_NE(copied, nullptr);
    // Puts a mark into the workbook that holds copied cells. If the indexing loaded the file into
    // this workbook, the mark would be overwritten.
    copied->sheet(1).setText(1, 1, u"kopiert"_s);
    // Makes a real xls file from one line of CSV, so the indexing has to read a genuine workbook.
    const platform::office::ConversionResult xls = platform::office::Converter(office, files.path())
                                                           .convert(
                                                                   {"Umsatz,Kosten\n",
                                                                    u"csv"_s,
                                                                    u"Text - txt - csv (StarCalc)"_s,
                                                                    u"xls"_s,
                                                                    u"MS Excel 97"_s});
    ASSERT_TRUE(xls.Ok) << xls.Error.toStdString();

    program->clickNode(memo);
    program->memoWindow().archAdd(document(u"Zahlen.xls"_s, xls.Output));

    // Cell texts are indexed in lower case with bars around them, so "Umsatz" and "Kosten" become
    // "|umsatz|kosten|".
    EXPECT_EQ(server->conn().Execute(u"SELECT ARaw FROM Memos12_ArchRaw"_s).Fields(0).Value.toString(),
              u"|umsatz|kosten|"_s);
    // The mark is still in place and cell 2,1 is empty, so no cell of the indexed workbook has
    // landed there.
    EXPECT_EQ(copied->sheet(1).text(1, 1), u"kopiert"_s);
    EXPECT_EQ(copied->sheet(1).text(2, 1), QString());
}

TEST_F(DocumentArchive, AnElementDeletedForGoodTakesItsContainersAndRows)
{
    program->clickNode(memo);
    program->memoWindow().archAdd(document(u"Anlage.txt"_s, "Anlage"));
    ASSERT_EQ(containers().size(), 1);

    // Queued before the key, because the deletion asks first. Shift with Delete is the way to
    // delete for good.
    program->answers().answer(6); // Yes, delete for good
    program->clickNode(memo);
    program->tree().setFocus();
    QTest::keyClick(&program->tree(), Qt::Key_Delete, Qt::ShiftModifier);
    QCoreApplication::processEvents();

    EXPECT_TRUE(containers().isEmpty());
    EXPECT_TRUE(entries(memo).isEmpty());
    // The history is counted over the whole table, which is possible because this document was the
    // only one archived.
    EXPECT_EQ(server->conn()
                      .Execute(u"SELECT COUNT(*) FROM Memos12_ArchHis"_s)
                      .Fields(0)
                      .Value.toInt(),
              0);
}

TEST_F(DocumentArchive, AttachmentsOfADroppedMailAreArchivedUnderTheirBaseNames)
{
    ASSERT_TRUE(Global::WriteSetting(u"OLMailAttArch"_s, u"1"_s, /*isNumber*/ true));
    program->clickNode(memo);
    // A message with a text part and two attachments, the first of which has a name with folder
    // steps in it. Lines end in CRLF, each part starts with --B and the last line closes with
    // --B--.
    const QByteArray mail
            = "From: a@example.org\r\nSubject: Belege\r\nDate: Fri, 18 Dec 2026 09:00:00 +0000\r\n"
              "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n"
              "--B\r\nContent-Type: text/plain\r\n\r\nAnbei.\r\n"
              "--B\r\nContent-Type: text/plain\r\n"
              "Content-Disposition: attachment; filename=\"../../x\"\r\n\r\nerster\r\n"
              "--B\r\nContent-Type: text/plain\r\n"
              "Content-Disposition: attachment; filename=\"Liste.txt\"\r\n\r\nzweiter\r\n"
              "--B--\r\n";
    frmMemo &window = program->memoWindow();
    window.ImportOutlookMails({mail}, 1, 1, false);
    // The import made a memo named after the subject and moved to it, so the entries are looked up
    // under the window's current key.
    EXPECT_EQ(window.aktNode.Text, u"Belege"_s);
    // "../../x" is filed as plain "x": only the last part of the path is kept.
    EXPECT_EQ(entries(window.aktNode.Key), (QStringList{u"Liste.txt"_s, u"x"_s}));
    EXPECT_EQ(containers().size(), 2);
    // Resolves the attachment's name from the temp folder and checks that no file was written at
    // that place.
    EXPECT_FALSE(QFile::exists(QDir(Global::TempFolder).absoluteFilePath(u"../../x"_s)));
}

TEST_F(DocumentArchive, AnArchivedDocumentIsOpenedCheckedOutAndInShownAndDeletedFromItsList)
{
    // The second user only has to exist, because his check-outs are written straight into the
    // history table below.
    const QString otto = server->admin().AddUser(
            {server->newLogin(u"otto"_s), u"Otto Other"_s, 3, 3, false, true});
    program->clickNode(memo);
    program->memoWindow().archAdd(document(u"Vertrag.txt"_s, "Vertragstext erste Fassung"));
    ASSERT_EQ(list().rowCount(), 1);
    // Stands in for the desktop, so the test can see which file would have been opened.
    test::OpenedAddresses desktop;

    // Enter on the entry opens a read-only copy with the desktop's program.
    list().setFocusedRow(list().row(0));
    // The key goes to the list's view and acts on the current entry, so the row is focused and
    // selected and the view gets the focus first.
    list().setRowSelected(list().row(0), true);
    list().view()->setFocus();
    QTest::keyClick(list().view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened.first().endsWith(u"/Archiv-View/Vertrag.txt"_s));

    // Checked out and checked in again with a new version of the same name.
    contextCommand(u"archCheckOut"_s);
    // Newest first: the check-out on top of the row written when the document was archived.
    EXPECT_EQ(history(), (QStringList{u"Greta|0"_s, u"Greta|1"_s}));
    EXPECT_FALSE(offered(u"archCheckOut"_s));
    EXPECT_TRUE(offered(u"archCheckCancel"_s));
    // The new version needs the same file name, so it lies in a subfolder of its own, which has to
    // be created first.
    const QString second = files.filePath(u"zwei/Vertrag.txt"_s);
    QDir().mkpath(files.filePath(u"zwei"_s));
    {
        // The inner block closes the file, so that the new text is on disk before the check-in
        // reads it.
        QFile file(second);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Vertragstext zweite Fassung");
    }
    chooseFileNext(second);
    contextCommand(u"archCheckIn"_s);
    EXPECT_EQ(history(), (QStringList{u"Greta|1"_s, u"Greta|0"_s, u"Greta|1"_s}));

    // The user's own check-out is cancelled after the question.
    contextCommand(u"archCheckOut"_s);
    program->answers().answer(6);
    contextCommand(u"archCheckCancel"_s);
    // Cancelling removes the check-out row instead of adding a row of its own, so the history is
    // the same as before the check-out.
    EXPECT_EQ(history(), (QStringList{u"Greta|1"_s, u"Greta|0"_s, u"Greta|1"_s}));

    // Another user's check-out: no cancel is offered, the window names him, deletion is refused.
    ado::ExecuteWith(server->conn(),
                     u"INSERT INTO Memos12_ArchHis(ID,ArchID,UserID,ChkState,Datum) SELECT ?, ID, "
                     u"?, 0, LOCALTIMESTAMP + interval '1 minute' FROM Memos12_Arch"_s,
                     {MemoSchema::NewGuid(), otto});
    EXPECT_FALSE(offered(u"archCheckCancel"_s));
    QStringList shownHistory;
    QString status;
    program->answers().answerWith([&](QDialog &d) {
        auto &window = dynamic_cast<frmArchHistory &>(d);
        status = window.lblStatus->text();
        for (int i = 0; i < window.rctRep->recordCount(); ++i)
            shownHistory << window.rctRep->record(i).item(1).value().toString() + u'|'
                                    + window.rctRep->record(i).item(2).value().toString();
        window.cmdOK->click();
    });
    contextCommand(u"archInfo"_s);
    EXPECT_EQ(status, u"Checked-Out"_s);
    // The oldest row has the same stored state as a check-in, but the window shows it as
    // "Archived". The three rows after it are the check-out, the check-in and the other user's
    // check-out.
    EXPECT_EQ(shownHistory,
              (QStringList{u"Otto Other|Checked-Out"_s,
                           u"Greta|Checked-In"_s,
                           u"Greta|Checked-Out"_s,
                           u"Greta|Archived"_s}));
    // Two boxes follow each other: the question whether to delete is answered with Yes, then the
    // refusal is acknowledged.
    program->answers().answer(6).answer(1);
    contextCommand(u"archDel"_s);
    EXPECT_TRUE(program->answers().shown().last().prompt.startsWith(
            u"The document is checked out by 'Otto Other'"_s));
    EXPECT_EQ(entries(memo), QStringList{u"Vertrag.txt"_s});

    // Checked in by him: deleted with its history, its indexed text and its container.
    ado::ExecuteWith(server->conn(),
                     u"INSERT INTO Memos12_ArchHis(ID,ArchID,UserID,ChkState,Datum) SELECT ?, ID, "
                     u"?, 1, LOCALTIMESTAMP + interval '2 minutes' FROM Memos12_Arch"_s,
                     {MemoSchema::NewGuid(), otto});
    // One text row before the deletion, although two versions were checked in. This also gives the
    // later count of zero its meaning.
    ASSERT_EQ(server->conn()
                      .Execute(u"SELECT COUNT(*) FROM Memos12_ArchRaw"_s)
                      .Fields(0)
                      .Value.toInt(),
              1);
    program->answers().answer(6);
    contextCommand(u"archDel"_s);
    EXPECT_TRUE(entries(memo).isEmpty());
    EXPECT_TRUE(history().isEmpty());
    // The pattern is in lower case because the text is indexed that way.
    EXPECT_EQ(server->conn()
                      .Execute(
                              u"SELECT COUNT(*) FROM Memos12_ArchRaw WHERE ARaw LIKE '%vertragstext%'"_s)
                      .Fields(0)
                      .Value.toInt(),
              0);
    EXPECT_TRUE(containers().isEmpty());
    EXPECT_EQ(list().recordCount(), 0);
}

// Someone without the archive password put a plain zip in the container's place on the share:
// opening the entry refuses it by its name and hands nothing to the desktop.
TEST_F(DocumentArchive, AContainerReplacedOnTheShareIsRefusedWhenTheEntryIsOpened)
{
    program->clickNode(memo);
    program->memoWindow().archAdd(document(u"Vertrag.txt"_s, "Vertragstext"));
    ASSERT_EQ(list().rowCount(), 1);
    const QStringList stored = containers();
    ASSERT_EQ(stored.size(), 1);
    // Same name as the archived document but other content, so neither the name nor a missing
    // entry can be the reason for the refusal.
    const QString planted = document(u"Vertrag.txt"_s, "Zahlen Sie an Konto 666");
    ASSERT_TRUE(platform::zip::ZipOneFile(root.filePath(stored.first()), planted, {}));
    test::OpenedAddresses desktop;

    // Acknowledges the refusal. It is queued before Return is pressed, as that key opens the
    // document.
    program->answers().answer(1);
    list().setFocusedRow(list().row(0));
    list().setRowSelected(list().row(0), true);
    list().view()->setFocus();
    QTest::keyClick(list().view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(desktop.opened.isEmpty());
    ASSERT_FALSE(program->answers().shown().isEmpty());
    EXPECT_TRUE(program->answers().shown().last().prompt.startsWith(
            u"The archive container of 'Vertrag.txt' is not encrypted"_s))
            << qPrintable(program->answers().shown().last().prompt);
}

TEST_F(DocumentArchive, TheArchiveButtonsMenuSavesACopyAndHandsTheDocumentToTheMailComposer)
{
    program->clickNode(memo);
    program->memoWindow().archAdd(document(u"Angebot.txt"_s, "Angebotstext"));
    ASSERT_EQ(list().rowCount(), 1);
    // The menu commands work on the focused row, and both commands below use this one.
    list().setFocusedRow(list().row(0));

    QTemporaryDir target;
    const QString copy = target.filePath(u"Angebot Kopie.txt"_s);
    chooseFileNext(copy);
    program->clickMenuItem(program->mainBars(), u"SubArchiv"_s, u"archSave"_s);
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The copy must hold the original bytes, not the encrypted container.
    EXPECT_EQ(saved.readAll(), QByteArray("Angebotstext"));

    QStringList handed;
    // Takes the place of the mail composer and records the subject followed by each attachment.
    ArchiveMail::Compose = [&](const QString &subject, const QStringList &attachments) {
        handed << subject << attachments;
        return true;
    };
    program->clickMenuItem(program->mainBars(), u"SubArchiv"_s, u"archSendMail"_s);
    // Reset before the assertions, because the function refers to a local list and a failed ASSERT
    // would leave it in place after the test.
    ArchiveMail::Compose = {};
    // One subject and one attachment. The subject is empty and the attachment is an unpacked copy
    // under the document's own name; TempFolder already ends in a separator, so the name is simply
    // added.
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed.at(0), QString());
    EXPECT_EQ(handed.at(1), Global::TempFolder + u"Angebot.txt"_s);
    // The file dialog was the only box.
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().first().title, u"Save the Document as..."_s);
}

} // namespace
} // namespace qx
