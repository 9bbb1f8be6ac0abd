/*
 * Checks the way of an archived document's text into the index: which extensions are accepted, how
 * the raw text is cleaned, and what is stored or reported in the end. The indexing tests build an
 * IndexFixture, write a source file into its temporary folder, run frmTextExtract::Init on it and
 * then read the Memos_ArchRaw table back. Where a document is refused, the message box is answered
 * in advance and its text compared, and the row count shows that nothing was added. The extractor
 * path for PDF files and the temp folder are global state, so they are set and put back around the
 * tests.
 */
#include <core/DOSOutputs.h>
#include <core/Global.h>
#include <core/GlobalTempFolder.h>
#include <features/archive/frmTextExtract.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/office/OfficeConverter.h>
#include <support/CpuClock.h>
#include <support/HostileFiles.h>
#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/OfficeSpreadsheet.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QFile>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace qx {
namespace {

namespace ado = platform::ado;

// With its braces and hyphens the id has 38 characters, just the width of the ArchID column. Most
// tests index under this same id, so a later text replaces the earlier one.
const QString EntryId = u"{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}"_s;

// A memo file with the archive's text table, and a session on it.
class IndexFixture
{
public:
    // Sets up the temp folder, then creates the table that stored() and rows() query. The session
    // only points to the connection, which file goes on owning.
    IndexFixture()
    {
        Global::SetUpTempFolder();
        file.conn().Execute(
                u"CREATE TABLE Memos_ArchRaw (ArchID varchar(38) NOT NULL PRIMARY KEY, ARaw text)"_s);
        session.DB = &file.conn();
        session.MemoTable = u"Memos"_s;
    }
    // The body of the destructor runs before the members are destroyed, so the temp folder is
    // cleaned up while environment and settings still exist.
    ~IndexFixture() { Global::CleanUpTempFolder(); }

    // Writes bytes to a file in the fixture's folder and returns its path. A second call with the
    // same name replaces the content, and the file is closed on return, so Init reads all of it.
    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // The stored text; null without a row.
    QString stored()
    {
        const ado::Recordset rs = ado::ExecuteWith(file.conn(),
                                                   u"SELECT ARaw FROM Memos_ArchRaw WHERE ArchID=?"_s,
                                                   {EntryId});
        return rs.IsEOF() ? QString() : rs.Fields(0).Value.toString();
    }
    int rows()
    {
        return file.conn().Execute(u"SELECT COUNT(*) FROM Memos_ArchRaw"_s).Fields(0).Value.toInt();
    }

    // The order of the members matters: session comes after file and is therefore destroyed first,
    // before the connection it points to.
    test::TestEnvironment environment;
    test::ProgramSettings settings;
    test::TempMemoFile file;
    QTemporaryDir files;
    MemoSession session;
};

TEST(ArchiveTextCleaning, WordsEndUpInLowerCaseSeparatedBySingleBlanks)
{
    // Points, commas, semicolons and line breaks turn into blanks, and runs of blanks shrink to
    // one. The ends are not trimmed: "ÄRGER." becomes "ärger " with a trailing blank. The 37
    // blanks need more than one pass over pairs, which would still leave 19 of them.
    const struct
    {
        const char *name;
        QString raw;
        QString cleaned;
    } cases[] = {
            {"points, commas and a double blank", u"One.  Two,three"_s, u"one two three"_s},
            {"line breaks, tabs and semicolons",
             u"Erste Zeile;\r\nZWEITE\tZeile"_s,
             u"erste zeile zweite zeile"_s},
            {"a long run of blanks", u"a"_s + QString(37, u' ') + u"b"_s, u"a b"_s},
            {"a workbook's separators stay", u"|A|b c|"_s, u"|a|b c|"_s},
            {"an empty workbook", u"|"_s, u"|"_s},
            {"umlauts and numbers", u"Grüße 2026, ÄRGER."_s, u"grüße 2026 ärger "_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frmTextExtract::CleanText(c.raw), c.cleaned);
    }
}

TEST(ArchiveTextExtraction, OnlyTheListedExtensionsAreIndexedAndPdfOnlyWithItsConverter)
{
    const struct
    {
        const char *name;
        QString extension;
        QString extractor; // empty: the system's pdftotext
        bool indexable;
    } cases[] = {
            {"a Word template", u"dotx"_s, {}, true},
            {"an upper-case extension", u"HTM"_s, {}, true},
            {"a workbook of the newer kind", u"xlsx"_s, {}, false},
            {"a picture", u"png"_s, {}, false},
            {"a PDF with the converter", u"pdf"_s, {}, true},
            {"a PDF without it", u"pdf"_s, u"/nonexistent/pdftotext"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without pdftotext on this machine the case that expects a PDF to be indexable cannot
        // hold, so it is left out. The case with a nonexistent extractor still runs.
        if (c.extension == u"pdf" && c.extractor.isEmpty()
            && QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            continue;
        DOSOutputs::SetPdfExtractor(c.extractor);
        EXPECT_EQ(frmTextExtract::IsIndexable(c.extension), c.indexable);
    }
    // The last case leaves a nonexistent extractor set. Going back to the system's one keeps the
    // PDF cases of later tests from depending on it.
    DOSOutputs::SetPdfExtractor({});
}

TEST(ArchiveTextExtraction, IndexingTwiceKeepsOneRowWithTheSecondText)
{
    IndexFixture f;
    test::MsgBoxAnswers answers;
    frmTextExtract first(f.session);
    first.Init(EntryId, f.source(u"a.txt"_s, "Erste Fassung."), u"txt"_s);
    EXPECT_EQ(f.stored(), u"erste fassung "_s);
    frmTextExtract second(f.session);
    // ArchID is the primary key, so a plain second insert would fail; the row has to be replaced.
    // The new text has no point at its end and so no trailing blank.
    second.Init(EntryId, f.source(u"a.txt"_s, "Zweite,Fassung"), u"txt"_s);
    EXPECT_EQ(f.stored(), u"zweite fassung"_s);
    EXPECT_EQ(f.rows(), 1);
}

TEST(ArchiveTextExtraction, ADocumentWithoutTextIsReportedAndStoresNothing)
{
    IndexFixture f;
    const struct
    {
        const char *name;
        QString file;
        QByteArray bytes;
        QString extension;
        QString prompt;
        QString title;
    } cases[] = {
            {"an empty text file",
             u"leer.txt"_s,
             {},
             u"txt"_s,
             u"This document is not a valid text file or text does not contain any information."_s,
             u"The indexing failed."_s},
            {"a missing text file",
             u"fehlt.txt"_s,
             QByteArray(),
             u"txt"_s,
             u"This document is not a valid text file or text does not contain any information."_s,
             u"The indexing failed."_s},
            {"a PDF without a text layer",
             u"kaputt.pdf"_s,
             "%PDF-1.4 no pages",
             u"pdf"_s,
             u"This document is not a valid PDF file or contains protected or no text information."_s,
             u"The indexing failed."_s},
            {"a Word file that is none",
             u"alt.doc"_s,
             "this is no Word document",
             u"doc"_s,
             u"This document is no valid doc-File."_s,
             u"321: Indexation failed."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The missing file gets only a path and is never written. The other cases are written to
        // disk first.
        const QString path = c.file == u"fehlt.txt" ? f.files.filePath(c.file)
                                                    : f.source(c.file, c.bytes);
        // Made anew for each case, so shown() holds only this case's message. The answer has to be
        // in place before Init brings up the box.
        test::MsgBoxAnswers answers;
        answers.answer(1);
        frmTextExtract extract(f.session);
        extract.Init(EntryId, path, c.extension);
        // Stops the test if no box was shown, since first() must not be called on an empty list.
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().prompt, c.prompt);
        EXPECT_EQ(answers.shown().first().title, c.title);
        // All cases share one database, so a row stored by any of them would make this check fail
        // from then on.
        EXPECT_EQ(f.rows(), 0);
    }
}

// Text files are read as the import reads them: every character of UTF-8 or a marked
// encoding is indexed, so "café" is found; a NUL or a FIFO is refused with its reason.
TEST(ArchiveTextExtraction, TextFilesKeepEveryCharacterOrAreRefusedWithTheReason)
{
    IndexFixture f;
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The three encodings have to give the same kind of clean text. In the last one the byte E9 is
    // followed by a blank, which is not valid UTF-8, so the file has to be read as Windows-1252.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString stored;
    } read[] = {{"UTF-8", u"Ein café in Köln."_s.toUtf8(), u"ein café in köln "_s},
                {"UTF-16 with its mark", QByteArray(utf16(u"Grüße, Zoë"_s)), u"grüße zoë"_s},
                {"Windows-1252", QByteArray("caf\xE9 cr\xE8me"), u"café crème"_s}};
    for (const auto &c : read) {
        SCOPED_TRACE(c.name);
        test::MsgBoxAnswers answers;
        frmTextExtract extract(f.session);
        extract.Init(EntryId, f.source(u"text.txt"_s, c.bytes), u"txt"_s);
        EXPECT_EQ(f.stored(), c.stored);
    }
    const QString fifo = f.files.filePath(u"pipe.txt"_s);
    test::makeFifo(fifo);
    // The length 8 is passed along because the text has a NUL after "vor"; without it the array
    // would end there, and the file would hold three harmless letters.
    const struct
    {
        const char *name;
        QString path;
        QString prompt;
    } refused[] = {{"NUL", f.source(u"nul.txt"_s, QByteArray("vor\0nach", 8)), u"NUL character"_s},
                   {"FIFO", fifo, u"is a FIFO"_s}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        test::MsgBoxAnswers answers;
        answers.answer(1);
        const test::CpuClock clock;
        frmTextExtract extract(f.session);
        // Another id than that of the texts read above. A refused file that was stored all the
        // same would add a second row instead of replacing the first.
        extract.Init(u"{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C99}"_s, c.path, u"txt"_s);
        EXPECT_LT(clock.elapsed(), 1000);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_TRUE(answers.shown().first().prompt.contains(c.prompt))
                << answers.shown().first().prompt.toStdString();
        // The one row is left over from the loop above, where each text replaced the one before
        // under EntryId.
        EXPECT_EQ(f.rows(), 1);
    }
}

// A FIFO or a link to an endless device under the name of any indexed kind: refused at once,
// naming what it is, with nothing waiting on the FIFO and nothing stored.
TEST(ArchiveTextExtraction, AFifoOrADeviceOfAnyKindIsNamedAndNotRead)
{
    IndexFixture f;
    // Each extension gets its own FIFO and link, since the refusal must not depend on which reader
    // the kind would use.
    for (const QString &extension : {u"txt"_s, u"pdf"_s, u"xls"_s, u"doc"_s, u"html"_s}) {
        const QString fifo = f.files.filePath(u"Rohr."_s + extension);
        const QString zero = f.files.filePath(u"Null."_s + extension);
        test::makeFifo(fifo);
        // /dev/zero never reaches an end, so reading it to the end would not finish.
        test::makeLink(u"/dev/zero"_s, zero);
        const struct
        {
            QString path;
            const char *kind;
        } cases[] = {{fifo, "a FIFO"}, {zero, "a device"}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.path.toStdString());
            test::MsgBoxAnswers answers;
            answers.answer(1);
            // Declared outside the block because the guard ends with it. The result is taken while
            // the guard still exists and checked afterwards.
            bool waited = false;
            {
                // Set up before Init, so that it covers the whole time in which the FIFO could be
                // opened.
                const test::HostileReadGuard guard(c.path);
                const test::CpuClock clock;
                frmTextExtract extract(f.session);
                extract.Init(EntryId, c.path, extension);
                EXPECT_LT(clock.elapsed(), 1000);
                waited = guard.waitedOnFifo();
            }
            EXPECT_FALSE(waited) << "the indexing opened the FIFO and waited on it";
            ASSERT_EQ(answers.shown().size(), 1);
            const QString prompt = answers.shown().first().prompt;
            EXPECT_TRUE(prompt.contains(QString::fromLatin1(c.kind))) << prompt.toStdString();
            EXPECT_TRUE(prompt.contains(c.path)) << prompt.toStdString();
            EXPECT_EQ(f.rows(), 0);
        }
    }
}

TEST(ArchiveTextExtraction, AWorkbookGivesItsNonEmptyCellsBetweenBars)
{
    QX_REQUIRE_OFFICE_SPREADSHEET(program);
    IndexFixture f;
    // Makes an xls file from CSV text with the office program. The working folder goes away on
    // return, but the bytes are handed back as a copy.
    const auto workbook = [&](const QByteArray &csv) {
        QTemporaryDir work;
        const platform::office::ConversionResult xls
                = platform::office::Converter(program, work.path())
                          .convert({csv,
                                    u"csv"_s,
                                    u"Text - txt - csv (StarCalc)"_s,
                                    u"xls"_s,
                                    u"MS Excel 97"_s});
        // ASSERT cannot be used here because the lambda returns a value. After a failed conversion
        // the test goes on and reports the stored text as well.
        EXPECT_TRUE(xls.Ok) << xls.Error.toStdString();
        return xls.Output;
    };
    // Empty cells and rows leave no bars of their own: "X,,y", an empty row and "Z" give |x|y|z|,
    // with one bar between two values even across rows.
    const struct
    {
        const char *name;
        QByteArray csv;
        QString stored;
    } cases[] = {
            {"two cells in one row", "A,b c\n", u"|a|b c|"_s},
            {"cells with empty ones between", "X,,y\n,,\nZ\n", u"|x|y|z|"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::MsgBoxAnswers answers;
        frmTextExtract extract(f.session);
        extract.Init(EntryId, f.source(u"Mappe.xls"_s, workbook(c.csv)), u"xls"_s);
        EXPECT_EQ(f.stored(), c.stored);
    }
}

TEST(ArchiveTextExtraction, AWordDocumentsTextIsIndexed)
{
    const QString program = platform::office::FindProgram();
    if (program.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    IndexFixture f;
    test::MsgBoxAnswers answers;
    // The document is made from RTF on the spot, so the test needs no stored sample file.
    const platform::office::ConversionResult docx
            = platform::office::Converter(program, f.files.path())
                      .convert(platform::office::RtfToDocx(
                              "{\\rtf1\\ansi Quartals Bericht.\\par Umsatz, Kosten\\par}"));
    ASSERT_TRUE(docx.Ok) << docx.Error.toStdString();
    frmTextExtract extract(f.session);
    extract.Init(EntryId, f.source(u"Bericht.docx"_s, docx.Output), u"docx"_s);
    // The point with the paragraph break, and the comma with its blank, each end up as a single
    // blank. The final paragraph may leave one at the end, so the text is trimmed before
    // comparing.
    EXPECT_EQ(f.stored().trimmed(), u"quartals bericht umsatz kosten"_s);
}

} // namespace
} // namespace qx
