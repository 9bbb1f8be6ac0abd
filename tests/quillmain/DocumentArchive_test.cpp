// The document archive of a server memo database, driven in the real program: files checked in
// from the menu and dropped on a calculation memo land in their containers and rows, and an
// element deleted for good takes its containers along.
#include <support/GridDropEvents.h>
#include <support/NetworkInstallation.h>
#include <support/RunningProgram.h>

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <features/archive/sidAnhang.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/Workbook.h>
#include <platform/office/OfficeConverter.h>
#include <platform/reportlist/ReportList.h>
#include <platform/treeview/TreeView.h>
#include <platform/zip/ZipContainer.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace qx {
namespace {

namespace ado = platform::ado;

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
        ado::ExecuteWith(server->conn(),
                         u"UPDATE Konfig SET ArchNetPath=?"_s,
                         {root.path() + u"/"_s});
        memo = MemoSchema::NewGuid();
        ado::ExecuteWith(
                server->conn(),
                u"INSERT INTO Memos12 (ID, Parent, Pos, Typ, Titel, FirstUsr, LastUsr) VALUES (?,?,?,?,?,?,?)"_s,
                {memo, MemoSchema::RootID, 1, 10, u"Vertrag"_s, owner, owner});
        test::RunningProgram::Start how;
        how.argument = u"-"_s;
        how.programFolder = server->programFolder();
        how.settings = {{u"ArchIndexing"_s, 1}};
        program = std::make_unique<test::RunningProgram>(how);
        server->writeClientConfig(login);
        ASSERT_TRUE(Global::WriteSetting(u"AStartE1"_s, u"12|Akten"_s, /*isNumber*/ false));
        program->restart();
        ASSERT_TRUE(program->hasMemoWindow());
    }
    void TearDown() override
    {
        program.reset();
        server.reset();
    }

    QString document(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QStringList containers() const
    {
        QStringList found;
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(root.path()).relativeFilePath(it.next());
        return found;
    }
    // Datei of each entry of the element, by name.
    QStringList entries(const QString &element)
    {
        QStringList names;
        ado::Recordset rs
                = ado::ExecuteWith(server->conn(),
                                   u"SELECT Datei FROM Memos12_Arch WHERE MemoID=? ORDER BY Datei"_s,
                                   {element});
        for (; !rs.IsEOF(); rs.MoveNext())
            names << rs.Fields(0).Value.toString();
        return names;
    }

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
    EXPECT_TRUE(stored.first().startsWith(u"00012/"_s + QDate::currentDate().toString(u"yyMM"_s)
                                          + u"/"_s));
    EXPECT_TRUE(stored.first().endsWith(u".txt"_s));
    const ado::Recordset raw = server->conn().Execute(u"SELECT ARaw FROM Memos12_ArchRaw"_s);
    ASSERT_FALSE(raw.IsEOF());
    EXPECT_EQ(raw.Fields(0).Value.toString(), u"preis: 100 euro lieferung sofort"_s);
    // The installation's own password opens the container.
    const QString password
            = server->conn().Execute(u"SELECT ArchPwd FROM Konfig"_s).Fields(0).Value.toString();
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
    EXPECT_EQ(test::dropOnCell(program->grid(), 2, 2, *dropped), Qt::CopyAction);
    QCoreApplication::processEvents();

    EXPECT_EQ(entries(calc), (QStringList{u"Beleg.PNG"_s, u"Rechnung.csv"_s}));
    QStringList names;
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
    EXPECT_EQ(shown.hasCaption() ? shown.caption().toPlainText() : shown.value().toString(),
              u"Lieferschein.txt"_s);
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(DocumentArchive, IndexingAWorkbookLeavesTheUsersCopiedCellsAlone)
{
    const QString office = platform::office::FindProgram();
    if (office.isEmpty() || !platform::office::HasSpreadsheetPart(office)) {
        if (test::ciRun())
            FAIL() << "LibreOffice's spreadsheet part is not installed under CI";
        GTEST_SKIP() << "LibreOffice's spreadsheet part is not installed";
    }
    platform::grid::Workbook *copied = MemoWindowHooks::GlobalCopyGrid();
    ASSERT_NE(copied, nullptr);
    copied->sheet(1).setText(1, 1, u"kopiert"_s);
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

    EXPECT_EQ(server->conn().Execute(u"SELECT ARaw FROM Memos12_ArchRaw"_s).Fields(0).Value.toString(),
              u"|umsatz|kosten|"_s);
    EXPECT_EQ(copied->sheet(1).text(1, 1), u"kopiert"_s);
    EXPECT_EQ(copied->sheet(1).text(2, 1), QString());
}

TEST_F(DocumentArchive, AnElementDeletedForGoodTakesItsContainersAndRows)
{
    program->clickNode(memo);
    program->memoWindow().archAdd(document(u"Anlage.txt"_s, "Anlage"));
    ASSERT_EQ(containers().size(), 1);

    program->answers().answer(6); // Yes, delete for good
    program->clickNode(memo);
    program->tree().setFocus();
    QTest::keyClick(&program->tree(), Qt::Key_Delete, Qt::ShiftModifier);
    QCoreApplication::processEvents();

    EXPECT_TRUE(containers().isEmpty());
    EXPECT_TRUE(entries(memo).isEmpty());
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
    EXPECT_EQ(window.aktNode.Text, u"Belege"_s);
    EXPECT_EQ(entries(window.aktNode.Key), (QStringList{u"Liste.txt"_s, u"x"_s}));
    EXPECT_EQ(containers().size(), 2);
    EXPECT_FALSE(QFile::exists(QDir(Global::TempFolder).absoluteFilePath(u"../../x"_s)));
}

} // namespace
} // namespace qx
