/*
 * Runs StructuredExport::Run on lists of folders and memos and reads the written files back from a
 * temporary folder. The fixture keeps the memo contents in maps by key, and Run asks for them
 * through two callbacks while it walks the list, in which a folder stands before what lies in it.
 * The type number of an item decides how its content is read and written. Failures come back as
 * counts and log text in the outcome, so the tests check both beside the files. The Word tests
 * further down send the texts through an office program and count its starts.
 */
#include <features/exchange/StructuredExport.h>

#include <core/Global.h>
#include <memosession/MemoContent.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/Workbook.h>
#include <platform/office/OfficeConverter.h>
#include <platform/textcontrol/TextControl.h>

#include <support/FakeOffice.h>
#include <support/QtGtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;
using StructuredExport::ExportItem;

namespace {

// Each test gets a new instance, so contents, formats and target folder start fresh, and files of
// one test cannot cause numbered names in another.
class StructuredExportRun : public ::testing::Test
{
protected:
    // Passes the text through a scratch control to get the bytes a stored memo would have. The
    // format follows Global::StorageFormat, so it must not change between this call and the
    // export.
    void addText(const QString &key, const QString &text)
    {
        TextControl scratch;
        scratch.setText(text);
        stored.insert(key,
                      scratch.saveToMemory(MemoContent::TextStorageFormat(Global::StorageFormat)));
    }

    void addTextWithPicture(const QString &key, const QString &text)
    {
        // AWebPageHasItsPicturesBesideIt compares the exported picture with this size of 8 by 8;
        // change both together.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        TextControl scratch;
        scratch.setText(text);
        scratch.imageInsert(png);
        stored.insert(key,
                      scratch.saveToMemory(MemoContent::TextStorageFormat(Global::StorageFormat)));
    }

    // A code memo is kept in two places under the same key: stored has just the header with the
    // suffix, raw has the code. Run gets them through separate callbacks, so a key in only one map
    // would make an incomplete memo.
    void addCode(const QString &key, const QString &suffix, const QString &code)
    {
        MemoContent::CodeMemoHeader header;
        header.Suffix = suffix;
        stored.insert(key, MemoContent::CodeMemoHeaderBytes(header));
        raw.insert(key, code);
    }

    // setText takes the column first: the text export of this sheet is "Menge;12" on one line, so
    // (1, 1) and (2, 1) are neighbours in the first row.
    void addCalc(const QString &key)
    {
        platform::grid::Workbook workbook;
        workbook.sheet(1).setText(1, 1, u"Menge"_s);
        workbook.sheet(1).setText(2, 1, u"12"_s);
        stored.insert(key, workbook.save());
    }

    StructuredExport::Outcome run(const QList<ExportItem> &items)
    {
        StructuredExport::Contents contents;
        // An unknown key gives no value at all, which is not the same as an empty memo;
        // AMemoWithoutContentIsSkippedSilently relies on the difference.
        contents.Stored = [this](const QString &key) -> std::optional<QByteArray> {
            if (!stored.contains(key))
                return std::nullopt;
            return stored.value(key);
        };
        contents.CodeText = [this](const QString &key) -> std::optional<QString> {
            if (!raw.contains(key))
                return std::nullopt;
            return raw.value(key);
        };
        return StructuredExport::Run(items, dir.path(), formats, contents, document);
    }

    // Gives a marker instead of failing when the file cannot be opened, so that a failed
    // comparison shows the reason. To check that a file is absent, use QFile::exists.
    QByteArray file(const QString &relative) const
    {
        QFile f(dir.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Looks at the first level only and includes folders. What lies inside Root has to be checked
    // separately.
    QStringList filesBelow() const
    {
        QStringList found;
        for (const QString &f :
             QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            found << f;
        return found;
    }

    QHash<QString, QByteArray> stored;
    QHash<QString, QString> raw;
    // Tests that leave this alone get text memos as .txt. The path of the office program is empty
    // by default, which counts as not installed.
    StructuredExport::Formats formats;
    TextControl document;
    QTemporaryDir dir;
};

} // namespace

TEST_F(StructuredExportRun, FoldersAndMemosMirrorTheTree)
{
    addText(u"{t1}"_s, u"Erster Brief"_s);
    addText(u"{t2}"_s, u"Zweiter Brief"_s);
    // An item is key, path below the target, title, a number that is 0 throughout these tests, and
    // type: 2 folder, 10 text, 15 calculation, 18 PDF, 21 code. The two memos named Brief do not
    // clash, as they lie in different folders.
    const auto out = run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2},
                          {u"{f}"_s, u"Root/Sub"_s, u"Sub"_s, 0, 2},
                          {u"{t1}"_s, u"Root/Sub/Brief"_s, u"Brief"_s, 0, 10},
                          {u"{t2}"_s, u"Root/Brief"_s, u"Brief"_s, 0, 10}});
    EXPECT_EQ(out.ErrorCount, 0) << out.Log.toStdString();
    EXPECT_TRUE(file(u"Root/Sub/Brief.txt"_s).contains("Erster Brief"));
    EXPECT_TRUE(file(u"Root/Brief.txt"_s).contains("Zweiter Brief"));
}

// Names are compared without regard to case, and the numbers follow the order of the items: Plan
// takes the plain name, plan becomes plan (2), the calculation Plan (3) and the last text Plan
// (4). The spelling of each title is kept.
TEST_F(StructuredExportRun, ClashingNamesAreNumberedPerExtension)
{
    addText(u"{a}"_s, u"eins"_s);
    addText(u"{b}"_s, u"zwei"_s);
    addText(u"{c}"_s, u"drei"_s);
    addCalc(u"{calc}"_s);
    // Gives the calculation the same extension as the texts; with another one it would not compete
    // for their names.
    formats.CalcFormat = u"txt"_s;
    const auto out = run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2},
                          {u"{a}"_s, u"Root/Plan"_s, u"Plan"_s, 0, 10},
                          {u"{b}"_s, u"Root/plan"_s, u"plan"_s, 0, 10},
                          {u"{calc}"_s, u"Root/Plan"_s, u"Plan"_s, 0, 15},
                          {u"{c}"_s, u"Root/Plan"_s, u"Plan"_s, 0, 10}});
    EXPECT_EQ(out.ErrorCount, 0) << out.Log.toStdString();
    EXPECT_TRUE(file(u"Root/Plan.txt"_s).contains("eins"));
    EXPECT_TRUE(file(u"Root/plan (2).txt"_s).contains("zwei"));
    // The calculation memo's text file no longer replaces a text memo's.
    EXPECT_EQ(file(u"Root/Plan (3).txt"_s), "Menge;12\r");
    EXPECT_TRUE(file(u"Root/Plan (4).txt"_s).contains("drei"));
}

TEST_F(StructuredExportRun, CodeMemosTakeTheirSuffixOrTxt)
{
    addCode(u"{sql}"_s, u"sql"_s, u"SELECT 1;"_s);
    // An empty suffix would leave the file without an extension, so txt takes its place.
    addCode(u"{none}"_s, u""_s, u"plain"_s);
    const auto out = run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2},
                          {u"{sql}"_s, u"Root/Query"_s, u"Query"_s, 0, 21},
                          {u"{none}"_s, u"Root/Note"_s, u"Note"_s, 0, 21}});
    EXPECT_EQ(out.ErrorCount, 0);
    EXPECT_EQ(file(u"Root/Query.sql"_s), "SELECT 1;");
    EXPECT_EQ(file(u"Root/Note.txt"_s), "plain");
}

TEST_F(StructuredExportRun, AGridWebPageHasGreyCellLinesAndNoHeaders)
{
    addCalc(u"{calc}"_s);
    formats.CalcFormat = u"htm"_s;
    const auto out = run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2},
                          {u"{calc}"_s, u"Root/Sheet"_s, u"Sheet"_s, 0, 15}});
    EXPECT_EQ(out.ErrorCount, 0) << out.Log.toStdString();
    const QByteArray html = file(u"Root/Sheet.htm"_s);
    // The grey lines are no borders: the table's background shows through the gaps of one pixel
    // between the cells. Spacing and colour are therefore needed together.
    EXPECT_TRUE(html.contains("CELLSPACING=1 BGCOLOR=\"#666666\" CELLPADDING=1")) << html.data();
    EXPECT_TRUE(html.contains("Menge"));
}

TEST_F(StructuredExportRun, PdfMemosAreWrittenAsStored)
{
    // These bytes are no complete PDF. The export copies them without reading them, which an exact
    // comparison can show.
    stored.insert(u"{pdf}"_s, QByteArray("%PDF-1.4 bytes"));
    run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2}, {u"{pdf}"_s, u"Root/Scan"_s, u"Scan"_s, 0, 18}});
    EXPECT_EQ(file(u"Root/Scan.pdf"_s), "%PDF-1.4 bytes");
}

// No content is stored under {gone}, so the callback returns nothing. That counts neither as an
// error nor as a reason to write an empty file.
TEST_F(StructuredExportRun, AMemoWithoutContentIsSkippedSilently)
{
    const auto out = run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2},
                          {u"{gone}"_s, u"Root/Gone"_s, u"Gone"_s, 0, 10}});
    EXPECT_EQ(out.ErrorCount, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Root/Gone.txt"_s)));
}

// The bytes cannot be loaded as a workbook. The failure is counted in the total and once more
// under calculations, and the run goes on to the memo behind it.
TEST_F(StructuredExportRun, ADamagedGridIsLoggedAndCountedAsACalculationError)
{
    stored.insert(u"{bad}"_s, QByteArray("no grid"));
    addText(u"{t}"_s, u"still written"_s);
    const auto out = run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2},
                          {u"{bad}"_s, u"Root/Bad"_s, u"Bad"_s, 0, 15},
                          {u"{t}"_s, u"Root/Good"_s, u"Good"_s, 0, 10}});
    EXPECT_EQ(out.ErrorCount, 1);
    EXPECT_EQ(out.CalcErrorCount, 1);
    EXPECT_TRUE(out.Log.contains(u"Root/Bad"_s)) << out.Log.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Root/Bad.xls"_s)));
    EXPECT_TRUE(file(u"Root/Good.txt"_s).contains("still written"));
}

TEST_F(StructuredExportRun, AFolderLinkLeadingOutsideIsRefused)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"Root"_s));
    // The link is set where the export would make its folder Sub, so a plain check that the folder
    // exists would be satisfied and the memo would land in the other directory.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(u"Root/Sub"_s)));
    addText(u"{t}"_s, u"secret"_s);
    const auto out = run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2},
                          {u"{f}"_s, u"Root/Sub"_s, u"Sub"_s, 0, 2},
                          {u"{t}"_s, u"Root/Sub/Brief"_s, u"Brief"_s, 0, 10}});
    // Both the folder and the memo below it are counted here, unlike a folder that cannot be made,
    // where the memos inside add nothing.
    EXPECT_EQ(out.ErrorCount, 2);
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}

TEST_F(StructuredExportRun, AFolderThatCannotBeMadeIsLoggedOnceNotForEachMemoInside)
{
    // A file where the folder should go.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"Root"_s));
    QFile blocker(dir.filePath(u"Root/Akten"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    addText(u"{t}"_s, u"Brief"_s);
    addCode(u"{c}"_s, u"sql"_s, u"SELECT 1"_s);
    addText(u"{ok}"_s, u"beside"_s);
    const auto out = run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2},
                          {u"{f}"_s, u"Root/Akten"_s, u"Akten"_s, 0, 2},
                          {u"{t}"_s, u"Root/Akten/Brief"_s, u"Brief"_s, 0, 10},
                          {u"{c}"_s, u"Root/Akten/Abfrage"_s, u"Abfrage"_s, 0, 21},
                          {u"{ok}"_s, u"Root/Daneben"_s, u"Daneben"_s, 0, 10}});
    EXPECT_EQ(out.ErrorCount, 1) << out.Log.toStdString();
    EXPECT_EQ(out.OtherErrorCount, 1);
    // An entry in the log is the reason, the path and an empty line, each ended by CRLF. Comparing
    // the whole log also shows that neither of the two memos inside the folder added an entry.
    EXPECT_EQ(out.Log, u"The folder could not be created.\r\nRoot/Akten\r\n\r\n"_s);
    // The missing folder must not be mistaken for one that leads out of the target, which is
    // another message.
    EXPECT_FALSE(out.Log.contains(u"outside"_s));
    EXPECT_TRUE(file(u"Root/Daneben.txt"_s).contains("beside"));
}

TEST_F(StructuredExportRun, AWebPageHasItsPicturesBesideIt)
{
    addTextWithPicture(u"{t}"_s, u"Mit Bild"_s);
    // The format and the extension are separate settings, so a test that changes one has to set
    // the other to match.
    formats.TextFormat = TextControl::FormatHtml;
    formats.TextExtension = u"htm"_s;
    const auto out = run({{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2},
                          {u"{t}"_s, u"Root/Bild"_s, u"Bild"_s, 0, 10}});
    EXPECT_EQ(out.ErrorCount, 0) << out.Log.toStdString();
    const QByteArray html = file(u"Root/Bild.htm"_s);
    // The picture is named after the page with a running number, Bild_1.png, and linked without a
    // folder, so page and pictures can be moved together.
    EXPECT_TRUE(html.contains("src=\"Bild_1.png\"")) << html.data();
    EXPECT_FALSE(html.contains("data:"));
    // A base tag would make the browser look for the relative picture name in another place than
    // beside the page.
    EXPECT_FALSE(html.contains("<base h"));
    // A file that is missing or cannot be read gives an image of size 0 by 0, so this one check
    // covers existence, readability and size.
    EXPECT_TRUE(QImage(dir.filePath(u"Root/Bild_1.png"_s)).size() == QSize(8, 8));
}

namespace {

// Text memos "Brief 1" ... in the root, as Word files through the stand-in.
class WordExport : public StructuredExportRun
{
protected:
    // Stores the contents and returns the matching items, the root folder first; the title serves
    // as key too. The memo named by brokenAt gets the text "broken", on which the fake program
    // fails, as with Brief 2 further down.
    QList<ExportItem> letters(int count, const QString &brokenAt = {})
    {
        QList<ExportItem> items{{u"{root}"_s, u"Root"_s, u"Root"_s, 0, 2}};
        for (int i = 1; i <= count; ++i) {
            const QString title = u"Brief %1"_s.arg(i);
            addText(title, title == brokenAt ? u"broken"_s : u"Inhalt von "_s + title);
            items.append({title, u"Root/"_s + title, title, 0, StructuredExport::TextMemo});
        }
        return items;
    }

    // Kept apart from the export folder, so that the program and its record of starts do not turn
    // up among the exported files.
    QTemporaryDir officeFolder;
};

} // namespace

TEST_F(WordExport, TheMemosGoThroughLibreOfficeInBatchesAndLandUnderTheirNames)
{
    formats.OfficeProgram = test::fakeBatchOffice(QDir(officeFolder.path()));
    const struct
    {
        const char *name;
        int format;
        QString extension;
        int memos;
        // Memos are converted a batch at a time, with one start of the program for each batch:
        // OfficeBatchSize + 2 memos make one full batch and one of two, hence two starts.
        int starts;
        // The bytes a file of this format begins with. They show that the file was converted and
        // not just given the extension.
        QByteArray signature;
    } cases[] = {
            {"one batch as docx", TextControl::FormatDocx, u"docx"_s, 3, 1, "PK\x03\x04"},
            {"a full batch and the rest as doc",
             TextControl::FormatDoc,
             u"doc"_s,
             StructuredExport::OfficeBatchSize + 2,
             2,
             "\xD0\xCF\x11\xE0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The record of starts stays between runs, so without this the second case would count the
        // start of the first as well.
        QFile::remove(QDir(officeFolder.path()).filePath(u"starts.txt"_s));
        formats.TextFormat = c.format;
        formats.TextExtension = c.extension;
        const auto out = run(letters(c.memos));
        EXPECT_EQ(out.ErrorCount, 0) << out.Log.toStdString();
        EXPECT_EQ(test::fakeOfficeStarts(QDir(officeFolder.path())), c.starts);
        // Only memos are listed as written; the root folder in the items does not count.
        EXPECT_EQ(out.Written.size(), c.memos);
        for (int i = 1; i <= c.memos; ++i) {
            const QByteArray bytes = file(u"Root/Brief %1.%2"_s.arg(i).arg(c.extension));
            EXPECT_TRUE(bytes.startsWith(c.signature)) << i;
            EXPECT_TRUE(bytes.contains("Inhalt von Brief " + QByteArray::number(i)))
                    << bytes.data();
            // "Brief 1" is also the beginning of "Brief 10", so the check above would accept the
            // tenth memo's text in the first file. This one notices such a swap within a batch.
            EXPECT_FALSE(bytes.contains("Inhalt von Brief " + QByteArray::number(i) + "0")) << i;
        }
    }
}

TEST_F(WordExport, AMemoThatLibreOfficeCannotConvertIsLoggedAndTheOthersAreWritten)
{
    formats.OfficeProgram = test::fakeBatchOffice(QDir(officeFolder.path()));
    formats.TextFormat = TextControl::FormatDocx;
    formats.TextExtension = u"docx"_s;
    // All three memos share a batch. The failure of the middle one must neither spoil its
    // neighbours nor shift their results onto wrong names.
    const auto out = run(letters(3, u"Brief 2"_s));
    EXPECT_EQ(out.ErrorCount, 1);
    EXPECT_TRUE(out.Log.startsWith(u"LibreOffice could not convert the document."_s))
            << out.Log.toStdString();
    EXPECT_TRUE(out.Log.contains(u"\r\nRoot/Brief 2\r\n\r\n"_s)) << out.Log.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Root/Brief 2.docx"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"Root/Brief 1.docx"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"Root/Brief 3.docx"_s)));
}

TEST_F(WordExport, WithoutLibreOfficeEachMemoIsLoggedWithTheReasonAndNothingIsWritten)
{
    formats.TextFormat = TextControl::FormatDoc;
    formats.TextExtension = u"doc"_s;
    // The program path was left empty. The reason is logged for each memo here, not once for the
    // run, and the folder Root is still made.
    const auto out = run(letters(2));
    EXPECT_EQ(out.ErrorCount, 2);
    EXPECT_EQ(out.Log,
              u"LibreOffice is not installed.\r\nRoot/Brief 1\r\n\r\n"
              u"LibreOffice is not installed.\r\nRoot/Brief 2\r\n\r\n"_s);
    EXPECT_EQ(filesBelow(), QStringList{u"Root"_s});
    EXPECT_TRUE(QDir(dir.filePath(u"Root"_s)).isEmpty());
}

TEST_F(WordExport, ThroughLibreOfficeTheMemosBecomeWordFiles)
{
    formats.OfficeProgram = platform::office::FindProgram();
    // The one Word test that needs a real installation; it is skipped on machines without one, so
    // a green run there says nothing about the real conversion.
    if (formats.OfficeProgram.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    formats.TextFormat = TextControl::FormatDocx;
    formats.TextExtension = u"docx"_s;
    const auto out = run(letters(2));
    EXPECT_EQ(out.ErrorCount, 0) << out.Log.toStdString();
    for (const QString &name : {u"Root/Brief 1.docx"_s, u"Root/Brief 2.docx"_s})
        EXPECT_TRUE(file(name).startsWith("PK\x03\x04")) << name.toStdString();
}
