// The import run on a memo file: which folders and memos the chosen files become, where they
// go, what their rows hold, and what an error or a stop leaves behind.
#include <features/exchange/ImportRun.h>

#include <core/GlobalExport.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <memosession/MemoCommands.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoStorage.h>
#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>
#include <platform/runtime/Win1252.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/TextControl.h>
#include <support/CpuClock.h>
#include <support/HostileFiles.h>
#include <support/MemoDatabaseFixture.h>
#include <support/ProgramSettings.h>
#include <support/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace ado = qx::platform::ado;

namespace {

// One memo row as children() reads it. It is filled by position from the query's columns, so the
// members must stay in the order ID, Parent, Pos, Typ, Titel.
struct Row
{
    QString id;
    QString parent;
    int pos = 0;
    // The assertions below tell the kinds apart by this number: 2 is a folder, 10 a text memo and
    // 21 a code memo.
    int typ = 0;
    QString title;
};

// GoogleTest builds a new fixture object for each test, so a test may change job, callbacks or the
// database without touching the next one. The helpers write source files under disk, run the
// import, and read the resulting rows back over the same connection.
class ImportRunTest : public ::testing::Test
{
protected:
    ImportRunTest()
    {
        // The session only points at the connection that file owns. Connection, table name and
        // user are filled in before the session goes to PrepareMemoCommands.
        session.DB = &file.conn();
        session.MemoTable = MemoSchema::FamilyBaseName(0);
        session.UserID = u"{11111111-2222-3333-4444-555555555555}"_s;
        PrepareMemoCommands(session, {});
        job.RootFolder = disk.path();
        job.DestinationId = MemoSchema::RootID;
    }

    // Creates a source file below the temporary folder. A failed ASSERT_TRUE leaves only this
    // helper: the failure is recorded, but the calling test goes on.
    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = disk.filePath(relative);
        // QFile does not create missing directories, so "A/S/1.txt" needs A/S made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // Chooses the files in this order; the least depth is worked out as the wizard does.
    ImportRun::Outcome import(const QStringList &files)
    {
        // The job is kept between calls, so what a test sets on it beforehand, such as HtmlChosen
        // or CodeStandard, holds for later imports too until the test changes it.
        job.ImportList = files;
        job.ImportMinDepth = 999;
        // Depth is the number of slashes plus one: "Docs/a.txt" has 2 and "Docs/Sub/Deep/c.txt"
        // has 4, so together they give 2. The 999 is only a start value above any depth used here.
        for (const QString &f : files)
            job.ImportMinDepth = std::min<int>(job.ImportMinDepth, int(f.count(u'/')) + 1);
        return ImportRun::Run(session, job, callbacks);
    }

    // The direct children of one element in the order of Pos, which lets the tests address rows by
    // index. An ID without children gives an empty list.
    QList<Row> children(const QString &parent)
    {
        ado::Command cmd(*session.DB,
                         u"SELECT ID,Parent,Pos,Typ,Titel FROM %1 WHERE Parent=? ORDER BY Pos"_s.arg(
                                 session.MemoTable));
        // 38 is the length of a GUID written with its braces: 36 characters and two brackets.
        cmd.Parameters(cmd.Append(ado::adVarChar, 38)).Value = parent;
        QList<Row> rows;
        for (ado::Recordset rs = cmd.Execute(); !rs.IsEOF(); rs.MoveNext())
            rows.append({rs.Value(0).toString(),
                         rs.Value(1).toString(),
                         rs.Value(2).toInt(),
                         rs.Value(3).toInt(),
                         rs.Value(4).toString()});
        return rows;
    }

    // Joins title and type, so one comparison checks names, kinds and order together: a folder Sub
    // followed by a text memo b reads "Sub:2", "b:10".
    QStringList titlesIn(const QString &parent)
    {
        QStringList titles;
        for (const Row &row : children(parent))
            titles << row.title + u":"_s + QString::number(row.typ);
        return titles;
    }

    // The first child by Pos with this title, or a null string if there is none. Calls can be
    // nested to walk down a path, as in A, then S. Where siblings share a title, only the first
    // can be found.
    QString childId(const QString &parent, const QString &title)
    {
        for (const Row &row : children(parent))
            if (row.title == title)
                return row.id;
        return {};
    }

    // Reads one value of a memo from a side table. The table argument is only the suffix, so
    // "_Raw" with column "Raw" becomes SELECT Raw FROM <memo table>_Raw. Without a row the result
    // is an invalid QVariant, which turns into an empty string and fails a comparison with
    // expected text.
    QVariant column(const QString &table, const QString &col, const QString &id)
    {
        ado::Command cmd(*session.DB,
                         u"SELECT %2 FROM %1%3 WHERE MemoID=?"_s.arg(session.MemoTable, col, table));
        cmd.Parameters(cmd.Append(ado::adVarChar, 38)).Value = id;
        ado::Recordset rs = cmd.Execute();
        return rs.IsEOF() ? QVariant() : rs.Value(0);
    }

    // A database that refuses some rows, as a full disk or a constraint would.
    void refuse(const QString &when)
    {
        // The argument is the part of the trigger between BEFORE and BEGIN, with %1 for the memo
        // table. ABORT undoes only the refused statement and leaves SQLite's transaction open, so
        // whatever the document wrote before it disappears only if the run rolls it back. The
        // trigger name is fixed, so a database takes one refusal.
        session.DB->Execute(u"CREATE TRIGGER refusal BEFORE "_s + when.arg(session.MemoTable)
                            + u" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    }

    // A single arg() replaces every %1 in the text, so one query can name the memo table and its
    // side tables. COUNT(*) yields a row even for an empty table, hence no test for the end of the
    // recordset.
    int count(const QString &sql)
    {
        ado::Recordset rs = session.DB->Execute(sql.arg(session.MemoTable));
        return rs.Value(0).toInt();
    }

    // Word and RTF documents find LibreOffice through the settings.
    test::ProgramSettings settings;
    // Declared before session, so it is destroyed after it: the session holds a pointer to this
    // connection.
    test::TempMemoFile file;
    // Removes its folder and the files in it when the fixture is destroyed.
    QTemporaryDir disk;
    MemoSession session;
    ImportRun::Job job;
    // Left empty unless a test sets askGoOn or progress.
    ImportRun::Callbacks callbacks;
};

const QString Root = MemoSchema::RootID;

} // namespace

// Folders are made from the shallowest document down, never merged across branches.
struct DepthCase
{
    // Becomes part of the test's name through the generator below, so it may hold only letters,
    // digits and underscores and must be unique within the suite.
    const char *name;
    QStringList files;
    // The destination's direct children as titlesIn() writes them. Deeper levels are not part of
    // this list.
    QStringList inDestination;
};

class ImportDepth
    : public ImportRunTest
    , public ::testing::WithParamInterface<DepthCase>
{};

TEST_P(ImportDepth, MirrorsTheLevelsBelowTheShallowestDocument)
{
    for (const QString &f : GetParam().files)
        write(f, "text");
    // The file names go in as chosen, relative to the root folder, and import() derives the least
    // depth from them.
    const ImportRun::Outcome outcome = import(GetParam().files);
    EXPECT_EQ(outcome.ImportErrorCount, 0) << outcome.ImportErrorLog.toStdString();
    EXPECT_EQ(titlesIn(Root), GetParam().inDestination);
}

// In the first case a.txt has depth 2, so Docs makes no folder and Sub lands directly in the
// destination. In the second the least depth is again 2, which drops both A and B and leaves x and
// S side by side. In the third top.txt has depth 1, so A and B become folders themselves.
INSTANTIATE_TEST_SUITE_P(
        Examples,
        ImportDepth,
        ::testing::Values(DepthCase{"NoFolderForTheCommonTop",
                                    {u"Docs/a.txt"_s, u"Docs/Sub/b.txt"_s, u"Docs/Sub/Deep/c.txt"_s},
                                    {u"a:10"_s, u"Sub:2"_s}},
                          DepthCase{"NoFoldersForTwoTops",
                                    {u"A/x.txt"_s, u"B/S/y.txt"_s},
                                    {u"x:10"_s, u"S:2"_s}},
                          DepthCase{"SameNamesInTwoBranchesStayApart",
                                    {u"top.txt"_s, u"A/S/1.txt"_s, u"B/S/2.txt"_s},
                                    {u"top:10"_s, u"A:2"_s, u"B:2"_s}}),
        [](const auto &info) { return std::string(info.param.name); });

// The table above sees only the top level; here the path is followed down into each S. If both
// branches shared one S, one of the two lists would hold both memos or none.
TEST_F(ImportRunTest, TwoBranchesOfTheSameNameKeepTwoFolders)
{
    for (const QString &f : {u"top.txt"_s, u"A/S/1.txt"_s, u"B/S/2.txt"_s})
        write(f, "text");
    import({u"top.txt"_s, u"A/S/1.txt"_s, u"B/S/2.txt"_s});
    EXPECT_EQ(titlesIn(childId(childId(Root, u"A"_s), u"S"_s)), QStringList{u"1:10"_s});
    EXPECT_EQ(titlesIn(childId(childId(Root, u"B"_s), u"S"_s)), QStringList{u"2:10"_s});
}

TEST_F(ImportRunTest, ContinuesBehindTheDestinationsChildrenAndNumbersNewFoldersFromZero)
{
    // Five rows take positions 0 to 4, so the first imported element has to get 5.
    for (int pos = 0; pos < 5; ++pos)
        session.DB->Execute(
                u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel) VALUES ('%2','%3',%4,10,'old')"_s
                        .arg(session.MemoTable, MemoSchema::NewGuid(), Root, QString::number(pos)));
    for (const QString &f : {u"a.txt"_s, u"F/b.txt"_s, u"F/c.txt"_s})
        write(f, "text");
    import({u"a.txt"_s, u"F/b.txt"_s, u"F/c.txt"_s});
    const QList<Row> rows = children(Root);
    // Asserted rather than expected, because at(5) and at(6) below need these rows to exist.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.at(5).title, u"a"_s);
    EXPECT_EQ(rows.at(5).pos, 5);
    EXPECT_EQ(rows.at(6).title, u"F"_s);
    EXPECT_EQ(rows.at(6).pos, 6);
    // F is new and has no children yet, so b and c get 0 and 1 instead of carrying on from the
    // destination's 6.
    const QList<Row> inF = children(rows.at(6).id);
    ASSERT_EQ(inF.size(), 2);
    EXPECT_EQ(inF.at(0).pos, 0);
    EXPECT_EQ(inF.at(1).pos, 1);
}

TEST_F(ImportRunTest, EmptyFilesMakeNothingAndLogNothing)
{
    // The count covers the whole table, so a folder F left behind for the empty files would show
    // up as well as a memo.
    const int before = count(u"SELECT COUNT(*) FROM %1"_s);
    write(u"F/empty.txt"_s, "");
    write(u"F/empty.py"_s, "");
    // Spaces and a line break alone also count as empty. The .py file puts the same question to a
    // code extension.
    write(u"F/blank.txt"_s, "  \r\n");
    const ImportRun::Outcome outcome = import({u"F/empty.txt"_s, u"F/empty.py"_s, u"F/blank.txt"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1"_s), before);
    EXPECT_EQ(outcome.ImportErrorCount, 0);
    EXPECT_TRUE(outcome.ImportErrorLog.isEmpty());
}

TEST_F(ImportRunTest, HtmlBecomesATextMemoWhenChosenAndACodeMemoOtherwise)
{
    write(u"report.htm"_s, "<html><body><p>Quarter</p></body></html>");
    // The same file is imported twice with only this flag changed. The second run continues behind
    // the first, so row 0 is the text memo and row 1 the code memo.
    job.HtmlChosen = true;
    import({u"report.htm"_s});
    job.HtmlChosen = false;
    import({u"report.htm"_s});
    const QList<Row> rows = children(Root);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).typ, 10);
    // The plain text holds the words without their tags; trimming keeps white space around them
    // out of the comparison.
    EXPECT_EQ(column(u"_Raw"_s, u"Raw"_s, rows.at(0).id).toString().trimmed(), u"Quarter"_s);
    EXPECT_EQ(rows.at(1).typ, 21);
    // For a code memo the RTF column holds a header of fields separated by ¿ instead of a
    // document. It opens with the extension, twice.
    const QString header = QString::fromUtf8(
            column(u"_Texte"_s, u"RTF"_s, rows.at(1).id).toByteArray());
    EXPECT_TRUE(header.startsWith(u"htm¿htm¿"_s)) << header.toStdString();
}

TEST_F(ImportRunTest, CodeHeadersNameTheExtensionAndCarryTheCodeStandard)
{
    write(u"tool.vbs"_s, "MsgBox 1");
    write(u"wide.vbs"_s, "MsgBox 2");
    import({u"tool.vbs"_s});
    // Set only after tool.vbs was imported, so that memo keeps the default and wide.vbs gets the
    // changed standard.
    job.CodeStandard.Landscape = true;
    import({u"wide.vbs"_s});
    const auto header = [&](const QString &title) {
        return QString::fromUtf8(column(u"_Texte"_s, u"RTF"_s, childId(Root, title)).toByteArray());
    };
    // Counted from 0, fields 0 and 1 are the extension, 2 to 5 the four values of 1000, and field
    // 6 is the landscape mark, 0 here and 1 for wide.vbs below. The string ends with ten
    // separators after the last 0.
    EXPECT_EQ(header(u"tool"_s), u"vbs¿vbs¿1000¿1000¿1000¿1000¿0¿0¿0"_s + QString(10, u'¿'));
    EXPECT_EQ(header(u"wide"_s).split(u'¿').at(6), u"1"_s);
    EXPECT_EQ(column(u"_Raw"_s, u"Raw"_s, childId(Root, u"tool"_s)).toString(), u"MsgBox 1"_s);
}

TEST_F(ImportRunTest, UnlistedExtensionsImportAsPlainTextInEitherCodePage)
{
    write(u"main.c"_s, "int main() { return 0; }");
    // The same words in both encodings. In Windows-1252 ü is the single byte FC, which never
    // occurs in valid UTF-8; in UTF-8 it is C3 BC, which read as Windows-1252 would give two wrong
    // characters.
    write(u"utf8.txt"_s, u"Grüße aus Köln"_s.toUtf8());
    write(u"ansi.txt"_s, platform::ToWin1252(u"Grüße aus Köln"_s));
    import({u"main.c"_s, u"utf8.txt"_s, u"ansi.txt"_s});
    EXPECT_EQ(titlesIn(Root), (QStringList{u"main:10"_s, u"utf8:10"_s, u"ansi:10"_s}));
    for (const QString &title : {u"utf8"_s, u"ansi"_s})
        EXPECT_EQ(column(u"_Raw"_s, u"Raw"_s, childId(Root, title)).toString().trimmed(),
                  u"Grüße aus Köln"_s)
                << title.toStdString();
}

TEST_F(ImportRunTest, NoAtTheQuestionStopsAndKeepsWhatWasWritten)
{
    // Refuses the element row of the second document only; a.txt comes before it and c.txt after
    // it.
    refuse(u"INSERT ON %1 WHEN NEW.Titel='bad'"_s);
    write(u"a.txt"_s, "a");
    write(u"bad.txt"_s, "bad");
    write(u"c.txt"_s, "c");
    QStringList asked;
    // Returning false is the answer No. The titles are collected to show that the question came
    // once.
    callbacks.askGoOn = [&](const QString &title, const QString &) {
        asked << title;
        return false;
    };
    const ImportRun::Outcome outcome = import({u"a.txt"_s, u"bad.txt"_s, u"c.txt"_s});
    EXPECT_TRUE(outcome.Stopped);
    // The refused document counts as reached; c.txt was never begun.
    EXPECT_EQ(outcome.Reached, 2);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.at(0).startsWith(u"Errors in Data Import: "_s));
    EXPECT_EQ(titlesIn(Root), QStringList{u"a:10"_s});
    EXPECT_EQ(outcome.ImportErrorCount, 1);
    EXPECT_TRUE(outcome.ImportErrorLog.contains(u".x: "_s));
    // An entry closes with the full path of the file and an empty line, so the log can be matched
    // to its documents.
    EXPECT_TRUE(outcome.ImportErrorLog.endsWith(disk.filePath(u"bad.txt"_s) + u"\r\n\r\n"_s));
}

// A row refused between the memo's element and the last of its content takes the document's
// folders and its element with it.
struct RefusalCase
{
    const char *name;
    // Goes to refuse(), which puts the memo table's name in for each %1.
    const char16_t *trigger;
};

class ImportRefusal
    : public ImportRunTest
    , public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(ImportRefusal, LeavesNoFolderAndNoMemoWithoutContent)
{
    refuse(QString::fromUtf16(GetParam().trigger));
    // Both files have depth 2, so the least depth is 2 and b lands directly in the destination.
    write(u"F/a.txt"_s, "boom");
    write(u"G/b.txt"_s, "b");
    // With questions suppressed an error is logged and the run carries on, which is why Stopped
    // stays false and b.txt still arrives.
    job.SuppressQuestions = true;
    const ImportRun::Outcome outcome = import({u"F/a.txt"_s, u"G/b.txt"_s});
    EXPECT_FALSE(outcome.Stopped);
    EXPECT_EQ(outcome.ImportErrorCount, 1);
    EXPECT_EQ(titlesIn(Root), QStringList{u"b:10"_s});
    // Counts memos that lack their row in _Texte or in _Raw. Folders have type 2 and are left out
    // by Typ>=10.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE Typ>=10 AND (ID NOT IN (SELECT MemoID FROM %1_Texte) OR ID NOT IN (SELECT MemoID FROM %1_Raw))"_s),
              0);
}

// The first trigger finds the document by its title in the memo table, so it can fire only once
// the element row is in place. The second recognises the plain text itself and needs it to be
// exactly "boom".
INSTANTIATE_TEST_SUITE_P(Rows,
                         ImportRefusal,
                         ::testing::Values(RefusalCase{"TheContent",
                                                       u"INSERT ON %1_Texte WHEN NEW.MemoID IN "
                                                       u"(SELECT ID FROM %1 WHERE Titel='a')"},
                                           RefusalCase{"ThePlainText",
                                                       u"INSERT ON %1_Raw WHEN NEW.Raw='boom'"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A run whose process is killed part way: whatever it was writing goes with the rollback that
// the next opening of the file makes.
TEST_F(ImportRunTest, AKilledRunLeavesNoMemoWithoutContent)
{
    // Each finished document committed at once: the run keeps all it finished before the kill.
    job.CommitInterval = std::chrono::milliseconds(0);
    // Enough documents that the run is still busy when the parent has counted its beats. If it
    // finished first, the check of the exit status below fails.
    constexpr int Files = 300;
    QStringList files;
    for (int i = 0; i < Files; ++i) {
        files << u"F%1/code%2.py"_s.arg(i / 10).arg(i);
        write(files.last(), "print('" + QByteArray(2000, 'x') + "')");
    }
    // Made before fork() so that both processes share it: the child sends one byte per progress
    // call and the parent counts them.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The child works on its own copy of the fixture, so setting callbacks there changes nothing
    // in the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        callbacks.progress = [&](int number, const QString &) {
            // The remainder keeps the number within the range of a char. The parent counts the
            // bytes and ignores their value.
            const char beat = char(number % 100);
            // The leading colons are needed because the fixture's own write() hides the system
            // call.
            if (::write(pipeEnds[1], &beat, 1) != 1)
                _exit(2);
        };
        import(files);
        // Ends the child without running destructors. A normal return would let its copy of the
        // fixture delete the folder that the parent still uses, and would carry on with the
        // remaining tests in a second process.
        _exit(0);
    }
    // While the parent kept its own write end open, read() could never report the end of the pipe,
    // and a child that died early would leave the loop waiting for ever.
    close(pipeEnds[1]);
    // Killed while it works on the 31st document.
    char beat = 0;
    for (int seen = 0; seen < 31 && ::read(pipeEnds[0], &beat, 1) == 1;)
        ++seen;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    // If the child had already ended, the signal changes nothing and waitpid() reports a normal
    // exit, so a run that was never interrupted cannot pass as a killed one.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";

    const int memos = count(u"SELECT COUNT(*) FROM %1 WHERE Typ>=10"_s);
    // With the 31st document under way thirty lie behind it, so 29 leaves a margin of one. The
    // upper bound shows that the run did not get to its end.
    EXPECT_GE(memos, 29);
    EXPECT_LT(memos, Files);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE Typ>=10 AND (ID NOT IN (SELECT MemoID FROM %1_Texte) OR ID NOT IN (SELECT MemoID FROM %1_Raw))"_s),
              0);
    // Counts folders without any child, which is what a folder kept without its document would
    // look like.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE Typ=2 AND ID NOT IN (SELECT Parent FROM %1)"_s),
              0);
}

// Word documents that the conversion refuses are logged with the kind of their extension (the
// RTF reader takes any bytes as text); an old Word document holding RTF is read once more as
// RTF.
struct RefusedKindCase
{
    const char *name;
    const char16_t *file;
    // The words that stand between "no valid " and "-File." in the logged message.
    const char16_t *kind;
};

class ImportRefusedKind
    : public ImportRunTest
    , public ::testing::WithParamInterface<RefusedKindCase>
{};

TEST_P(ImportRefusedKind, IsLoggedWithTheKindOfItsExtension)
{
    const QString file = QString::fromUtf16(GetParam().file);
    // The bytes start with the signature of a ZIP archive, as a real .docx does, but no archive
    // follows.
    write(file, QByteArray("PK\x03\x04 no document at all ") + QByteArray(64, '\x7f'));
    const ImportRun::Outcome outcome = import({file});
    EXPECT_EQ(outcome.ImportErrorCount, 1);
    // Compared as a whole, so a second message or a changed line end would fail as well.
    EXPECT_EQ(outcome.ImportErrorLog,
              u"321: This document is no valid "_s + QString::fromUtf16(GetParam().kind)
                      + u"-File.\r\n"_s + disk.filePath(file) + u"\r\n\r\n"_s);
    EXPECT_TRUE(children(Root).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
        Kinds,
        ImportRefusedKind,
        ::testing::Values(RefusedKindCase{"Docx", u"letter.docx", u"Microsoft Word"},
                          RefusedKindCase{"Dotx", u"form.dotx", u"Microsoft Word"}),
        [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImportRunTest, AnOldWordDocumentHoldingRtfImportsAsRtf)
{
    if (!Global::OfficeInstalled())
        GTEST_SKIP() << "Word and RTF documents are read through LibreOffice";
    // Only the extension says Word; the content starts as RTF. The bold group ends in the middle
    // of the sentence, so the check below also shows that the text is joined again without its
    // control words.
    write(u"letter.doc"_s, "{\\rtf1\\ansi {\\b Sehr geehrte} Damen\\par}");
    const ImportRun::Outcome outcome = import({u"letter.doc"_s});
    EXPECT_EQ(outcome.ImportErrorCount, 0) << outcome.ImportErrorLog.toStdString();
    ASSERT_EQ(titlesIn(Root), QStringList{u"letter:10"_s});
    EXPECT_TRUE(column(u"_Raw"_s, u"Raw"_s, childId(Root, u"letter"_s))
                        .toString()
                        .contains(u"Sehr geehrte Damen"_s));
}

// Files that are no documents, or no text a memo can hold, are refused with a line in the log
// each, at once, and the other documents of the run are imported all the same.
TEST_F(ImportRunTest, HostileFilesAreLoggedAndTheOtherDocumentsImported)
{
    // Opening a FIFO for reading waits until a writer comes, and /dev/zero never reaches an end,
    // so neither can be read in the ordinary way.
    test::makeFifo(disk.filePath(u"fifo.txt"_s));
    test::makeLink(u"/dev/zero"_s, disk.filePath(u"zero.txt"_s));
    test::makeLink(u"/dev/zero"_s, disk.filePath(u"zero.py"_s));
    write(u"big.txt"_s, QByteArray("Wort ").repeated(1'000'000)); // 5 MB, 5,000,000 characters
    // The length is given because a plain C string would end at the NUL: 6 characters, the NUL and
    // 7 more make 14.
    write(u"nul.txt"_s, QByteArray("vorher\0nachher", 14));
    write(u"good.txt"_s, "gut");
    job.SuppressQuestions = true;
    const struct
    {
        const char *file;
        // A part of the expected message; the path is checked separately.
        const char *logged;
    } refused[] = {{"fifo.txt", "is a FIFO"},
                   {"zero.txt", "is a device"},
                   {"zero.py", "is a device"},
                   {"big.txt", "too large for a memo"},
                   {"nul.txt", "NUL character"}};
    QStringList files;
    for (const auto &r : refused)
        files << QString::fromLatin1(r.file);
    // Last in the list, so it is imported only if none of the five refusals before it ended the
    // run.
    files << u"good.txt"_s;
    // The ceiling and the watchdog are scoped objects: they have to exist before the import starts
    // and stay alive until the checks are done.
    const test::MemoryCeiling ceiling;
    const test::FifoWatchdog watchdog(disk.filePath(u"fifo.txt"_s));
    // Started after the files are written, so that preparing them does not count against the
    // limit.
    const test::CpuClock clock;
    const ImportRun::Outcome outcome = import(files);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(watchdog.fired()) << "the run opened the FIFO and waited on it";
    EXPECT_FALSE(outcome.Stopped);
    // Reached counts refused documents too: six here, against one memo made.
    EXPECT_EQ(outcome.Reached, files.size());
    EXPECT_EQ(outcome.ImportErrorCount, int(std::size(refused)));
    for (const auto &r : refused) {
        SCOPED_TRACE(r.file);
        const QString path = disk.filePath(QString::fromLatin1(r.file));
        EXPECT_TRUE(outcome.ImportErrorLog.contains(QString::fromLatin1(r.logged)))
                << outcome.ImportErrorLog.toStdString();
        EXPECT_TRUE(outcome.ImportErrorLog.contains(path + u"\r\n\r\n"_s));
    }
    EXPECT_EQ(titlesIn(Root), QStringList{u"good:10"_s});
    EXPECT_EQ(outcome.MemosMade, 1);
}

TEST_F(ImportRunTest, ASixtyMegabyteTextIsRefusedWithinTwoSeconds)
{
    // The line has 23 bytes, so the division gives 2,735,415 repeats and 62,914,545 bytes, 15
    // short of 60 MB.
    write(u"huge.txt"_s, QByteArray("Sechzig Megabyte Text.\n").repeated(60 * 1024 * 1024 / 23));
    const test::CpuClock clock;
    const ImportRun::Outcome outcome = import({u"huge.txt"_s});
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(outcome.ImportErrorCount, 1);
    EXPECT_TRUE(outcome.ImportErrorLog.contains(u"too large for a memo"_s));
    EXPECT_TRUE(children(Root).isEmpty());
}

// Every character arrives: a byte-order mark decides the encoding, for text and code alike.
TEST_F(ImportRunTest, ByteOrderMarksAreHonouredForTextAndCode)
{
    // The last two characters do not exist in Windows-1252, so falling back to that code page
    // could not bring the text through.
    const QString text = u"Grüße, café – 日本"_s;
    // A new encoder is built for each call, since the mark is written only at the start of an
    // encoder's output.
    const auto encoded = [&](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder(text));
    };
    const struct
    {
        const char *file;
        QStringConverter::Encoding encoding;
    } cases[] = {{"utf16le.txt", QStringConverter::Utf16LE},
                 {"utf16be.txt", QStringConverter::Utf16BE},
                 {"utf32le.txt", QStringConverter::Utf32LE},
                 {"utf8bom.txt", QStringConverter::Utf8},
                 {"utf16.py", QStringConverter::Utf16LE}};
    QStringList files;
    for (const auto &c : cases) {
        files << QString::fromLatin1(c.file);
        write(files.last(), encoded(c.encoding));
    }
    const ImportRun::Outcome outcome = import(files);
    EXPECT_EQ(outcome.ImportErrorCount, 0) << outcome.ImportErrorLog.toStdString();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // The part before the first dot, which is the memo's title. The stems all differ, as
        // childId() needs.
        const QString title = QString::fromLatin1(c.file).section(u'.', 0, 0);
        const QString id = childId(Root, title);
        EXPECT_EQ(column(u"_Raw"_s, u"Raw"_s, id).toString().trimmed(), text);
        // A code memo keeps a header in the RTF column, so the document checks below apply to the
        // text memos alone.
        if (QString::fromLatin1(c.file).endsWith(u".py"_s))
            continue;
        // The document the memo opens with, stored beside its plain text, holds them too.
        EXPECT_TRUE(platform::DocumentContainer::needsText(
                column(u"_Texte"_s, u"RTF"_s, id).toByteArray()));
        const std::optional<QByteArray> stored
                = MemoStorage::ReadContent(*session.DB, session.MemoTable, id);
        // Must hold before *stored is read below.
        ASSERT_TRUE(stored);
        platform::TextControl opened;
        opened.loadFromMemory(*stored, platform::TextControl::FormatStorageAnsi);
        EXPECT_EQ(opened.text().trimmed(), text);
    }
}

// The same run on a server database: every value bound, each document in its own
// transaction there too.
TEST(ImportRunOnAServer, DocumentsBecomeMemosWithTheirContentAndARefusedOneGoesWhole)
{
    QX_REQUIRE_PG(pg);
    test::ProgramSettings settings;
    test::TempServerDatabase server(pg);
    admin::CatalogueSpec entry;
    entry.title = u"Import"_s;
    // The new entry's number names both the current database and the family of tables the session
    // works on.
    const int id = admin::ServerAdmin(server.conn()).AddCatalogueEntry(entry);
    MemoSession session;
    session.DB = &server.conn();
    session.IsSQLDB = true;
    session.aktDBID = QString::number(id);
    session.MemoTable = MemoSchema::FamilyBaseName(id);
    session.UserID = u"{11111111-2222-3333-4444-555555555555}"_s;
    PrepareMemoCommands(session, {});
    // A constraint takes the place of the SQLite trigger: the plain text "boom" of b.txt is
    // refused after the table is already in use.
    session.DB->Execute(u"ALTER TABLE %1_Raw ADD CONSTRAINT refusal CHECK (Raw <> 'boom')"_s.arg(
            session.MemoTable));

    QTemporaryDir disk;
    const auto write = [&](const QString &relative, const QByteArray &bytes) {
        const QString path = disk.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    write(u"Docs/a.txt"_s, u"Grüße"_s.toUtf8());
    write(u"Docs/Bad/b.txt"_s, "boom");
    write(u"Docs/Sub/tool.vbs"_s, "MsgBox 1");
    ImportRun::Job job;
    job.RootFolder = disk.path();
    job.ImportList = {u"Docs/a.txt"_s, u"Docs/Bad/b.txt"_s, u"Docs/Sub/tool.vbs"_s};
    // Set by hand, as import() is not available: Docs/a.txt has depth 2 and the others 3, so Docs
    // itself makes no folder.
    job.ImportMinDepth = 2;
    job.DestinationId = MemoSchema::RootID;
    job.SuppressQuestions = true;
    const ImportRun::Outcome outcome = ImportRun::Run(session, job);

    EXPECT_EQ(outcome.ImportErrorCount, 1) << outcome.ImportErrorLog.toStdString();
    EXPECT_EQ(outcome.MemosMade, 2);
    // Returns the first column of each row as text. The value is bound only when one is passed, so
    // the same helper serves queries with and without a parameter.
    const auto rows = [&](const QString &sql, const QVariant &value = {}) {
        ado::Command cmd(*session.DB, sql.arg(session.MemoTable));
        if (value.isValid())
            cmd.Parameters(cmd.Append(ado::adVarChar, 38)).Value = value;
        QStringList found;
        for (ado::Recordset rs = cmd.Execute(); !rs.IsEOF(); rs.MoveNext())
            found << rs.Value(0).toString();
        return found;
    };
    // Bad is gone together with its document, and Sub has position 1: the refused branch leaves no
    // gap in the numbering.
    EXPECT_EQ(rows(u"SELECT Titel || ':' || Typ || ':' || Pos FROM %1 WHERE Parent=? ORDER BY Pos"_s,
                   MemoSchema::RootID),
              (QStringList{u"a:10:0"_s, u"Sub:2:1"_s}));
    EXPECT_EQ(rows(u"SELECT r.Raw FROM %1 e JOIN %1_Raw r ON r.MemoID=e.ID WHERE e.Titel='a'"_s),
              QStringList{u"Grüße"_s});
    // Both the first and the last user of a new memo are the session's user.
    EXPECT_EQ(rows(u"SELECT e.FirstUsr || e.LastUsr FROM %1 e WHERE e.Titel='tool'"_s),
              QStringList{session.UserID + session.UserID});
    EXPECT_EQ(rows(u"SELECT ID FROM %1 WHERE Typ>=10 AND (ID NOT IN (SELECT MemoID FROM %1_Texte) OR ID NOT IN (SELECT MemoID FROM %1_Raw))"_s),
              QStringList{});
}
