// Damaged and hostile memo databases as a user might receive them, each opened by the real
// program from its command line: every case ends quickly with a message that says what is
// wrong, and a file that is refused (or can only be read) keeps every byte it had.
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>

#include <controls/cMyTools.h>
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

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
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
void overwritePages(const QString &path, qint64 from)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(from);
    file.write(QByteArray(8192, char(0xA5)));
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
};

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
            {"DamagedPages", [](const QString &p) { overwritePages(p, 4096); }, u"malformed"_s},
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
            // The memo window's set-up fails after the opening's checks: nothing it did stays.
            {"RootRowMissing",
             [](const QString &p) { sql(p, u"DELETE FROM Memos WHERE ID=?"_s, {MemoSchema::RootID}); },
             u"root element of the memo database is missing"_s},
            {"UserTableLacksAColumn",
             [](const QString &p) { sql(p, u"ALTER TABLE Benutzer DROP COLUMN PLT"_s); },
             u"The user settings could not be read."_s},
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
        test::ProgramSettings before;
        EXPECT_TRUE(before.settings().SetSetting({}, u"UpdRemember"_s, u"0"_s, /*IsNumberValue*/ true));
    }
    ~DamagedMemoDatabase() override
    {
        MemoFileOpener::ReadOnlyProbe = {};
        test::EndProgramRun();
    }

    test::TestEnvironment m_env;
    QTemporaryDir m_data;
};

TEST_P(DamagedMemoDatabase, OpeningEndsWithAClearMessageAndLeavesTheFileAsItWas)
{
    const DamagedDatabase &c = GetParam();
    const QString path = m_data.filePath(u"Notizen von Jürgen.qxr"_s);
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    c.damage(path);
    const QByteArray before = bytesOf(path);
    const bool readOnly = bool(MemoFileOpener::ReadOnlyProbe);

    test::ShownMessages shown;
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
        EXPECT_TRUE(bytesOf(path) == before) << "the file changed";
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
