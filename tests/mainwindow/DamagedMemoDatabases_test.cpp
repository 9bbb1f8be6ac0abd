// Damaged and hostile memo databases as a user might receive them, each opened by the real
// program from its command line: every case ends quickly with a message that says what is
// wrong, and a file that is refused (or can only be read) keeps every byte it had.
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>

#include <controls/cMyTools.h>
#include <database/BackgroundFileCheck.h>
#include <core/Global.h>
#include <core/GlobalStart.h>
#include <database/MemoFileOpener.h>
#include <database/MemoSchema.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/NetworkInstallation.h>
#include <support/ProgramRun.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>
#include <support/TestFiles.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>

#include <cstring>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace ado = platform::ado;

namespace {

const QString TextMemoId = u"{7E57DA7A-0000-4000-8000-000000000010}"_s;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs statements on the file, each with the values bound in order (byte arrays as blobs).
void sql(const QString &path, const QString &statement, const QVariantList &values = {})
{
    ado::Connection conn;
    ado::ConnectionOptions options;
    options.dataSource = path;
    conn.Open(options);
    ado::Command command(conn, statement);
    for (const QVariant &value : values) {
        const int index = command.Append(value.typeId() == QMetaType::QByteArray
                                                 ? ado::adLongVarBinary
                                                 : ado::adVarWChar);
        command.Parameters(index).Value = value;
    }
    command.Execute();
}

// The user's row as the first opening makes it, remembering startElement.
void rememberStartElement(const QString &path, const QString &startElement)
{
    sql(path,
        u"INSERT INTO Benutzer (ID, WinUsr, Fullname, Setting, ViewMode, TextWrap, PageSize, "
        u"PageSizeGrd, PageSizeCode, TableGrid, SuchOption, PLT, LastDataKey) "
        u"VALUES ('{7E57DA7A-0000-4000-8000-0000000000AA}', ?, 'Jürgen', '3345', 3, 3, "
        u"'1134|1418|1418|1418|12240|15840|0', '1418|1134|1134|1418|1|0|0|0', "
        u"'1000|1000|1000|1000|0|0|0', 1, 0, 0, ?)"_s,
        {cMyTools().WinUserName(), startElement});
}

void addTextMemo(const QString &path, const QByteArray &content)
{
    sql(path,
        u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 1, 10, 'Notiz von "
        u"Jürgen')"_s,
        {TextMemoId, MemoSchema::RootID});
    sql(path, u"INSERT INTO Memos_Texte (MemoID, RTF) VALUES (?, ?)"_s, {TextMemoId, content});
    sql(path, u"INSERT INTO Memos_Raw (MemoID, Raw) VALUES (?, 'Tabelle')"_s, {TextMemoId});
}

QByteArray storedInt(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    std::memcpy(bytes.data(), &value, 4); // little-endian, as the document stores it
    return bytes;
}

// A text with a table whose last cell sits in a row near 2^31: the bounds check of the reader
// used to overflow there and the load crashed.
QByteArray hostileDocument()
{
    platform::TextControl control;
    control.setSelText(u"Tabelle:"_s);
    control.tableInsert(3, 5);
    QTextTable *table = control.textCursor().currentTable();
    table->cellAt(2, 4).firstCursorPosition().insertText(u"letzte Zelle"_s);
    // Stored without compression, so that the cell's numbers can be found in the bytes.
    platform::DocumentParts parts;
    parts.Body = control.document();
    QByteArray bytes = platform::DocumentContainer::save(
            parts, platform::TextControl::FormatStorageAnsi,
            platform::DocumentContainer::Compression::Stored);
    const QByteArray cell = storedInt(2) + storedInt(4) + storedInt(1) + storedInt(1);
    EXPECT_TRUE(bytes.contains(cell));
    return bytes.replace(cell, storedInt(0x7FFFFFFF) + cell.mid(4));
}

QByteArray plainDocument()
{
    platform::TextControl control;
    control.setSelText(u"Nur lesen, nicht ändern."_s);
    return control.saveToMemory(platform::TextControl::FormatStorageAnsi);
}

// A file whose bytes from a page on are overwritten, as a broken disk leaves it.
void overwritePages(const QString &path, qint64 from, qint64 length = 8192)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(from);
    file.write(QByteArray(length, char(0xA5)));
}

qint64 pageSizeOf(const QString &path)
{
    ado::Connection conn;
    ado::ConnectionOptions options;
    options.dataSource = path;
    conn.Open(options);
    return conn.Execute(u"PRAGMA page_size"_s).Value(0).toLongLong();
}

// The first page of a table's rows overwritten: the schema and the other tables still read.
void damageTablePage(const QString &path, const QString &table)
{
    const qint64 pageSize = pageSizeOf(path);
    ado::Connection conn;
    ado::ConnectionOptions options;
    options.dataSource = path;
    conn.Open(options);
    ado::Command root(conn, u"SELECT rootpage FROM sqlite_schema WHERE name=?"_s);
    root.Parameters(root.Append(ado::adVarWChar, 255)).Value = table;
    const qint64 page = root.Execute().Value(0).toLongLong();
    conn.Close();
    ASSERT_GT(page, 1);
    overwritePages(path, (page - 1) * pageSize, pageSize);
}

// The last page of an index overwritten: the opening's own statements never read it.
void damageDeepPage(const QString &path, const QString &index)
{
    const qint64 pageSize = pageSizeOf(path);
    ado::Connection conn;
    ado::ConnectionOptions options;
    options.dataSource = path;
    conn.Open(options);
    ado::Command last(conn, u"SELECT MAX(pageno), COUNT(*) FROM dbstat WHERE name=?"_s);
    last.Parameters(last.Append(ado::adVarWChar, 255)).Value = index;
    const ado::Recordset rs = last.Execute();
    const qint64 page = rs.Value(0).toLongLong();
    ASSERT_GT(rs.Value(1).toInt(), 2) << "the index has no page below its first leaf";
    conn.Close();
    overwritePages(path, (page - 1) * pageSize, pageSize);
}

// A file whose last change lives only in its write-ahead journal, as a copy taken while
// another SQLite program had it open: the file and its "-wal" beside it.
void changeInWriteAheadJournal(const QString &path, const QString &statement)
{
    QTemporaryDir side;
    const QString copy = side.filePath(u"copy.qxr"_s);
    {
        ado::Connection conn;
        ado::ConnectionOptions options;
        options.dataSource = path;
        conn.Open(options);
        conn.Execute(u"PRAGMA journal_mode=WAL"_s);
        conn.Execute(u"PRAGMA wal_autocheckpoint=0"_s);
        conn.Execute(statement);
        ASSERT_TRUE(QFile::copy(path, copy));
        ASSERT_TRUE(QFile::copy(path + u"-wal"_s, copy + u"-wal"_s));
    }
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(copy, path));
    ASSERT_TRUE(QFile::copy(copy + u"-wal"_s, path + u"-wal"_s));
    ASSERT_FALSE(QFile::exists(path + u"-shm"_s));
}

// Many elements: the statements of the opening have some work to do.
void addElements(const QString &path, int count)
{
    sql(path,
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT "_s
                + QString::number(count)
                + u") INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) "
                  u"SELECT printf('{7E57DA7A-0000-4000-8000-%012d}', i), ?, i, 10, 'Notiz ' || i FROM n"_s,
        {MemoSchema::RootID});
}

// A copy taken while another program was inside a transaction: the file and the rollback
// journal its writer left beside it, which the next reader plays back.
void leaveHotJournal(const QString &path)
{
    QTemporaryDir side;
    const QString copy = side.filePath(u"copy.qxr"_s);
    {
        ado::Connection conn;
        ado::ConnectionOptions options;
        options.dataSource = path;
        conn.Open(options);
        // A small cache spills the transaction into the file midway, after the journal is
        // complete: what a writer leaves that stops there.
        conn.Execute(u"PRAGMA cache_size=2"_s);
        conn.BeginTrans();
        conn.Execute(u"UPDATE Memos SET Titel='halb geschrieben'"_s);
        conn.Execute(u"CREATE TABLE Ballast AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     u"SELECT i + 1 FROM n LIMIT 200) SELECT randomblob(4000) AS B FROM n"_s);
        ASSERT_GT(QFileInfo(path + u"-journal"_s).size(), 0);
        ASSERT_TRUE(QFile::copy(path, copy));
        ASSERT_TRUE(QFile::copy(path + u"-journal"_s, copy + u"-journal"_s));
        conn.RollbackTrans();
    }
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(copy, path));
    ASSERT_TRUE(QFile::copy(copy + u"-journal"_s, path + u"-journal"_s));
}

// The SHA-256 of every file in the folder: the memo file and whatever lies beside it.
QMap<QString, QByteArray> hashesIn(const QString &folder)
{
    QMap<QString, QByteArray> hashes;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        hashes[name] = QCryptographicHash::hash(bytesOf(folder + u'/' + name),
                                                QCryptographicHash::Sha256)
                               .toHex();
    return hashes;
}

struct Opened
{
    frmMDI *window = nullptr;
    bool docked = false;
    frmMemo *memo = nullptr;
};

struct DamagedDatabase
{
    const char *name;
    std::function<void(const QString &path)> damage;
    QString message; // part of a message the user must see; empty: no message at all
    bool opens = false;
    std::function<void(const Opened &, test::ShownMessages &)> look = {};
    bool readOnly = false; // opens read-only: nothing in it is written
};

// A file the tree cannot show opens read-only and says why.
void opensReadOnlyBecauseDamaged(const Opened &opened, test::ShownMessages &)
{
    EXPECT_FALSE(opened.memo->lblReadOnly->isHidden());
    EXPECT_TRUE(opened.memo->lblReadOnly->text().contains(u"Read-only: the file is damaged"_s))
            << opened.memo->lblReadOnly->text().toStdString();
    EXPECT_FALSE(opened.memo->rEdit);
}

// The opening reads only what the tree needs; the check of every page that starts once the
// tree is there finds what is damaged: the window turns read-only and says so.
std::function<void(const Opened &, test::ShownMessages &)> turnsReadOnlyOnceChecked(QString finding)
{
    return [finding](const Opened &opened, test::ShownMessages &shown) {
        EXPECT_TRUE(opened.memo->lblReadOnly->isHidden()) << "the opening found it already";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.memo->lblReadOnly->isHidden(); }, 20000));
        EXPECT_TRUE(opened.memo->lblReadOnly->text().contains(u"Read-only: the file is damaged"_s))
                << opened.memo->lblReadOnly->text().toStdString();
        EXPECT_TRUE(shown.contains({u"The Memo-Database is damaged"_s, finding, u"read-only"_s}))
                << shown.boxes().join(u" | "_s).toStdString();
        // SQLite itself refuses every write from now on.
        EXPECT_THROW(opened.memo->DB->Execute(u"DELETE FROM Memos_Raw"_s), ado::DatabaseError);
    };
}

void PrintTo(const DamagedDatabase &c, std::ostream *os)
{
    *os << c.name;
}

// Names are test names: letters and digits only.
std::vector<DamagedDatabase> cases()
{
    return {
            {"NotADatabase",
             [](const QString &p) { test::writeFile(p, "Liebe Grüße, dies ist ein Brief."); },
             u"Unknown Memo-Database format"_s},
            {"EmptyFile", [](const QString &p) { test::writeFile(p, {}); }, u"Error while opening"_s},
            {"Truncated",
             [](const QString &p) { test::writeFile(p, bytesOf(p).left(3000)); },
             u"Memo-Database"_s},
            {"DamagedPages", [](const QString &p) { overwritePages(p, 4096); }, u"is damaged"_s},
            // The pages of the memos' content are damaged, the tree's are sound.
            {"DamagedContentPage",
             [](const QString &p) {
                 addTextMemo(p, plainDocument());
                 damageTablePage(p, u"Memos_Texte"_s);
             },
             u"The Memo-Database is damaged"_s,
             true,
             opensReadOnlyBecauseDamaged,
             true},
            // A writer stopped midway: every page is read, the deep one too.
            {"DamagedDeepPageWithAHotJournalBeside",
             [](const QString &p) {
                 addElements(p, 3000);
                 damageDeepPage(p, u"Memos_Parent"_s);
                 leaveHotJournal(p);
             },
             u"is damaged"_s},
            {"PagesCutOff",
             [](const QString &p) {
                 const QByteArray bytes = bytesOf(p);
                 test::writeFile(p, bytes.left(bytes.size() - pageSizeOf(p)));
             },
             u"is damaged"_s},
            {"EmptyConfiguration",
             [](const QString &p) { sql(p, u"DELETE FROM Konfig"_s); },
             u"'Konfig' holds no row"_s},
            {"NoConfigurationTable",
             [](const QString &p) { sql(p, u"DROP TABLE Konfig"_s); },
             u"its configuration cannot be read"_s},
            {"NewerBuild",
             [](const QString &p) { sql(p, u"UPDATE Konfig SET Build=999"_s); },
             u"newer version of Quillbox"_s},
            {"OlderBuildNotConverted",
             [](const QString &p) { sql(p, u"UPDATE Konfig SET Build=150"_s); },
             u"earlier version of Quillbox"_s},
            {"NewerBuildInWalMode",
             [](const QString &p) {
                 sql(p, u"UPDATE Konfig SET Build=999"_s);
                 sql(p, u"PRAGMA journal_mode=WAL"_s);
             },
             u"newer version of Quillbox"_s},
            // The newer build is known only from the journal: it must be read, yet neither
            // copied into the file nor removed.
            {"NewerBuildWithItsJournalBeside",
             [](const QString &p) {
                 changeInWriteAheadJournal(p, u"UPDATE Konfig SET Build=999"_s);
             },
             u"newer version of Quillbox"_s},
            {"NewerBuildWithAHotJournalBeside",
             [](const QString &p) {
                 sql(p, u"UPDATE Konfig SET Build=999"_s);
                 leaveHotJournal(p);
             },
             u"newer version of Quillbox"_s},
            {"TriggerInTheJournalBeside",
             [](const QString &p) {
                 changeInWriteAheadJournal(p,
                                           u"CREATE TRIGGER leeren AFTER INSERT ON Benutzer BEGIN "
                                           u"DELETE FROM Memos_Texte; END"_s);
             },
             u"trigger 'leeren'"_s},
            {"RootRowMissing",
             [](const QString &p) {
                 sql(p, u"DELETE FROM Memos WHERE ID=?"_s, {MemoSchema::RootID});
             },
             u"root element of the memo database is missing"_s},
            {"UserTableLacksAColumn",
             [](const QString &p) { sql(p, u"ALTER TABLE Benutzer DROP COLUMN PLT"_s); },
             u"the table 'Benutzer' has no column 'PLT'"_s},
            {"ForeignMemosTable",
             [](const QString &p) {
                 sql(p, u"DROP TABLE Memos"_s);
                 sql(p, u"CREATE TABLE Memos (ID VARCHAR(38), Titel TEXT)"_s);
             },
             u"the table 'Memos' has no column 'Parent'"_s},
            // Logic of the file's own would run on the program's writes.
            {"TriggerOnTheUserRowEmptiesEveryText",
             [](const QString &p) {
                 addTextMemo(p, plainDocument());
                 sql(p,
                     u"CREATE TRIGGER leeren AFTER INSERT ON Benutzer BEGIN "
                     u"UPDATE Memos_Texte SET RTF=zeroblob(10); UPDATE Memos_Raw SET Raw=''; END"_s);
             },
             u"trigger 'leeren' on Benutzer"_s},
            {"TriggerOnThePlainTextDeletesOtherTexts",
             [](const QString &p) {
                 addTextMemo(p, plainDocument());
                 sql(p,
                     u"CREATE TRIGGER weg AFTER UPDATE ON Memos_Raw BEGIN "
                     u"DELETE FROM Memos_Texte WHERE MemoID<>NEW.MemoID; END"_s);
             },
             u"trigger 'weg' on Memos_Raw"_s},
            {"EndlessViewStandsInForMemos",
             [](const QString &p) {
                 sql(p, u"ALTER TABLE Memos RENAME TO Memos_Echt"_s);
                 sql(p,
                     u"CREATE VIEW Memos AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
                     u"1 FROM n) "
                     u"SELECT m.* FROM Memos_Echt AS m, n"_s);
             },
             u"view 'Memos'"_s},
            // Rows the tree cannot show.
            {"ElementIdsDifferOnlyInCase",
             [](const QString &p) {
                 const QString folder = u"{7E57DA7A-0000-4000-8000-0000000000F0}"_s;
                 sql(p,
                     u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 1, 10, 'Groß')"_s,
                     {TextMemoId, MemoSchema::RootID});
                 sql(p,
                     u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 2, 2, 'Ordner')"_s,
                     {folder, MemoSchema::RootID});
                 sql(p,
                     u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 1, 10, 'klein')"_s,
                     {TextMemoId.toLower(), folder});
             },
             {},
             true,
             turnsReadOnlyOnceChecked(u"differ only in letter case"_s)},
            // Nothing that the opening reads is damaged, and no writer left a journal beside it.
            {"DamagedDeepPage",
             [](const QString &p) {
                 addElements(p, 3000);
                 damageDeepPage(p, u"Memos_Tag"_s);
             },
             {},
             true,
             turnsReadOnlyOnceChecked(u"Page"_s)},
            {"RootInALoop",
             [](const QString &p) {
                 sql(p,
                     u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 1, 2, 'Ordner')"_s,
                     {TextMemoId, MemoSchema::RootID});
                 sql(p, u"UPDATE Memos SET Parent=? WHERE ID=?"_s, {TextMemoId, MemoSchema::RootID});
             },
             u"the root element is filed inside the element"_s},
            // A statement of the opening that runs past its time limit cancels the opening.
            {"StatementPastItsTimeLimit",
             [](const QString &p) {
                 // Thousands of tables: the opening's comparison of the schema takes a while.
                 QString script = u"BEGIN;"_s;
                 for (int i = 0; i < 3000; ++i)
                     script += u"CREATE TABLE Ballast%1 (A, B, C, D, E, F, G, H);"_s.arg(i);
                 ado::Connection conn;
                 ado::ConnectionOptions options;
                 options.dataSource = p;
                 conn.Open(options);
                 conn.ExecuteScript(script + u"COMMIT"_s);
                 MemoFileOpener::StatementTimeLimitMs = 1;
             },
             u"did not answer within"_s},
            // Opened: the damage is told where the user meets it.
            {"StartElementIsNoElementId",
             [](const QString &p) {
                 sql(p, u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES ('kaputt', ?, 1, "
                        u"10, 'Kaputt')"_s,
                     {MemoSchema::RootID});
                 rememberStartElement(p, u"kaputt"_s);
             },
             u"'kaputt' is no element id"_s,
             true,
             [](const Opened &opened, test::ShownMessages &shown) {
                 // Clicking the node of that row: a value that does not fit, not another user.
                 shown.clear();
                 const platform::TreeNode node = opened.memo->treMemo->node(u"kaputt"_s);
                 ASSERT_TRUE(node);
                 opened.memo->treMemo->setSelectedNode(node);
                 Q_EMIT opened.memo->treMemo->NodeClick(node);
                 EXPECT_TRUE(shown.contains({u"a value does not fit the database"_s}))
                         << shown.lines().join(u" | "_s).toStdString();
                 EXPECT_FALSE(shown.contains({u"modify the same data"_s}));
             }},
            {"StartElementInAParentLoop",
             [](const QString &p) {
                 const QString a = u"{7E57DA7A-0000-4000-8000-0000000000A1}"_s;
                 const QString b = u"{7E57DA7A-0000-4000-8000-0000000000B2}"_s;
                 sql(p, u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 1, 2, 'A')"_s, {a, b});
                 sql(p, u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 1, 2, 'B')"_s, {b, a});
                 rememberStartElement(p, a);
             },
             u"form a loop"_s,
             true},
            {"StartElementWithHostileContent",
             [](const QString &p) {
                 addTextMemo(p, hostileDocument());
                 rememberStartElement(p, TextMemoId);
             },
             u"The document cannot be read"_s,
             true,
             [](const Opened &opened, test::ShownMessages &) {
                 // Nothing of the memo can be typed over and stored as its empty text.
                 EXPECT_TRUE(opened.memo->rtfText->isReadOnly());
                 EXPECT_FALSE(opened.memo->hasUnsavedChanges());
             }},
            {"HugeTitleAndAbsurdUserSettings",
             [](const QString &p) {
                 sql(p, u"UPDATE Memos SET Titel=? WHERE ID=?"_s,
                     {QString(100'000, u'ü'), MemoSchema::RootID});
                 rememberStartElement(p, {});
                 sql(p, u"UPDATE Benutzer SET Setting='NaN', TextWrap=99, ViewMode=-7, "
                        u"PageSize='x|y|-1e300', PageSizeCode='||||'"_s);
             },
             {},
             true},
            // Write-protected (the probe stands in for the file mode: the tests run as root).
            {"WriteProtected",
             [](const QString &p) {
                 addTextMemo(p, plainDocument());
                 rememberStartElement(p, TextMemoId);
                 MemoFileOpener::ReadOnlyProbe = [](const QString &) {
                     return u"the file is write-protected"_s;
                 };
             },
             {},
             true,
             [](const Opened &opened, test::ShownMessages &shown) {
                 const QLabel *notice = opened.memo->lblReadOnly;
                 EXPECT_FALSE(notice->isHidden());
                 EXPECT_TRUE(notice->text().contains(u"Read-only: the file is write-protected"_s));
                 EXPECT_EQ(opened.memo->rtfText->text().trimmed(), u"Nur lesen, nicht ändern."_s);
                 EXPECT_TRUE(opened.memo->rtfText->isReadOnly());
                 EXPECT_FALSE(opened.memo->rEdit);
                 EXPECT_FALSE(opened.memo->MemoSave(false));
                 // A new memo is refused with the reason, before anything is written.
                 shown.clear();
                 opened.window->Dock_CommandClick(opened.window->Dock->tool(u"NeuMemo"_s));
                 EXPECT_TRUE(shown.contains({u"Read-only"_s, u"write-protected"_s}))
                         << shown.boxes().join(u" | "_s).toStdString();
             }},
    };
}

class DamagedMemoDatabase : public testing::TestWithParam<DamagedDatabase>
{
protected:
    DamagedMemoDatabase()
    {
        Global::ResetState();
        // The build's program folder: the program's files (pictures, tags) as delivered.
        Global::SetProgramFolder(test::binDir());
        BackgroundFileCheck::ForgetChecked();
        BackgroundFileCheck::IdleMs = 0;
        test::ProgramSettings before;
        EXPECT_TRUE(before.settings().SetSetting({}, u"UpdRemember"_s, u"0"_s, /*IsNumberValue*/ true));
    }
    ~DamagedMemoDatabase() override
    {
        MemoFileOpener::ReadOnlyProbe = {};
        MemoFileOpener::StatementTimeLimitMs = m_timeLimit;
        BackgroundFileCheck::IdleMs = m_checkIdleMs;
        test::EndProgramRun();
    }

    test::TestEnvironment m_env;
    QTemporaryDir m_data;
    const int m_timeLimit = MemoFileOpener::StatementTimeLimitMs;
    const int m_checkIdleMs = BackgroundFileCheck::IdleMs;
};

TEST_P(DamagedMemoDatabase, OpeningEndsWithAClearMessageAndLeavesTheFileAsItWas)
{
    const DamagedDatabase &c = GetParam();
    const QString path = m_data.filePath(u"Notizen von Jürgen.qxr"_s);
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    c.damage(path);
    const QMap<QString, QByteArray> before = hashesIn(m_data.path());
    const QStringList files = before.keys();
    const bool readOnly = c.readOnly || bool(MemoFileOpener::ReadOnlyProbe);

    test::ShownMessages shown;
    // Nothing is made beside a file while the user reads why it is refused or read-only.
    shown.whileShown([&] {
        if (!c.opens || readOnly) {
            EXPECT_EQ(QDir(m_data.path()).entryList(QDir::Files), files);
        }
    });
    QElapsedTimer clock;
    clock.start();
    {
        MainWindowStart start;
        ASSERT_EQ(Global::Main({path}), Global::StartEnd::MainWindowRunning);
        Opened opened;
        opened.window = start.window();
        opened.docked = start.window()->Documents->count() == 1;
        opened.memo = Global::CurrentMemoWindow;
        EXPECT_EQ(opened.docked, c.opens);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.boxes().isEmpty()) << shown.boxes().join(u" | "_s).toStdString();
        } else {
            EXPECT_TRUE(shown.contains({c.message})) << shown.boxes().join(u" | "_s).toStdString();
        }
        if (c.opens && opened.docked && opened.memo && c.look)
            c.look(opened, shown);
    }
    EXPECT_LT(clock.elapsed(), 5000);
    if (!c.opens || readOnly) {
        EXPECT_EQ(hashesIn(m_data.path()), before) << "the file or a journal beside it changed";
    }
    if (std::string_view(c.name) == "NewerBuildInWalMode") {
        ado::Connection conn;
        ado::ConnectionOptions options;
        options.dataSource = path;
        conn.Open(options);
        EXPECT_EQ(conn.Execute(u"PRAGMA journal_mode"_s).Fields(0).Value.toString(), u"wal"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         DamagedMemoDatabase,
                         testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<DamagedDatabase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
