// Conversions through a stand-in for LibreOffice: a script that answers as LibreOffice does,
// so that the checks of its output run without it.
#include <platform/office/OfficeConverter.h>

#include <support/FakeOffice.h>
#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::office;

namespace {

// The script gets LibreOffice's arguments; it writes its arguments to args.txt and, as the
// behaviour says, an output file into the --outdir folder.
QString fakeOffice(const QTemporaryDir &dir, const QByteArray &behaviour)
{
    const QString path = dir.filePath(u"soffice"_s);
    // The script prints each argument on a line of its own, which lets the tests split args.txt at
    // newlines. Its loop remembers the previous argument, so the one after --outdir ends up in
    // $out, where the behaviour part writes its file.
    qx::test::writeFile(path,
                        "#!/bin/sh\n"
                        "printf '%s\\n' \"$@\" > '"
                                + dir.filePath(u"args.txt"_s).toUtf8()
                                + "'\n"
                                  "out=''; prev=''\n"
                                  "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; "
                                  "prev=$a; done\n"
                                + behaviour);
    // A newly written file is not executable, and without this bit the script could not be
    // started.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

// The bytes PK\003\004 begin a ZIP archive, which is what a .docx file is. The echoed line
// imitates the report LibreOffice prints for a finished conversion.
const QByteArray Converts = "printf 'PK\\003\\004word' > \"$out/document.docx\"\n"
                            "echo 'convert in/document.rtf -> out/document.docx using filter'\n";

} // namespace

TEST(OfficeConverter, TheOutputCountsOnlyWhenLibreOfficeReportedItAndItIsOfItsKind)
{
    const struct
    {
        const char *name;
        QByteArray behaviour;
        bool ok;
    } cases[] = {
            {"converted", Converts, true},
            {"an error on its errors",
             Converts + "echo 'Error: source file could not be loaded' >&2\n",
             false},
            {"no convert line", "printf 'PK\\003\\004word' > \"$out/document.docx\"\n", false},
            {"a file of another kind",
             "echo '{\\rtf1}' > \"$out/document.docx\"\necho 'convert a -> b'\n",
             false},
            {"no file", "echo 'convert a -> b'\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const Converter converter(fakeOffice(dir, c.behaviour), dir.path());
        const ConversionResult result = converter.convert(RtfToDocx("{\\rtf1 Hallo}"));
        EXPECT_EQ(result.Ok, c.ok) << result.Error.toStdString();
        // Output and error exclude each other: a success has output and no error text, a failure
        // the reverse.
        EXPECT_EQ(result.Output.isEmpty(), !c.ok);
        EXPECT_EQ(result.Error.isEmpty(), c.ok);
        // Nothing of the job stays behind.
        EXPECT_TRUE(QDir(dir.path()).entryList({u"office-*"_s}, QDir::AllEntries).isEmpty());
    }
}

TEST(OfficeConverter, EachJobHasAProfileOfItsOwnAndTheDocumentAsAFile)
{
    QTemporaryDir dir;
    const Converter converter(fakeOffice(dir, Converts), dir.path());
    ASSERT_TRUE(converter.convert(RtfToDocx("{\\rtf1 eins}")).Ok);
    // The next run overwrites args.txt, so the arguments of the first have to be read before the
    // second starts.
    const QStringList first = QString::fromUtf8(qx::test::readFile(dir.filePath(u"args.txt"_s)))
                                      .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_TRUE(converter.convert(RtfToDocx("{\\rtf1 zwei}")).Ok);
    const QStringList second = QString::fromUtf8(qx::test::readFile(dir.filePath(u"args.txt"_s)))
                                       .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    // LibreOffice runs one instance per profile folder, so a job that shared a profile could be
    // handed to a program already running.
    EXPECT_TRUE(first.first().startsWith(u"-env:UserInstallation=file://"_s));
    // The profile lies below the working folder given to the converter, written as an encoded file
    // URL.
    EXPECT_TRUE(
            first.first().contains(QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded)));
    EXPECT_NE(first.first(), second.first());
    for (const QString &option : {u"--headless"_s,
                                  u"--norestore"_s,
                                  u"--infilter=Rich Text Format"_s,
                                  u"docx:MS Word 2007 XML"_s})
        EXPECT_TRUE(first.contains(option)) << option.toStdString();
    // The document is passed as a file and comes last, after the options.
    EXPECT_TRUE(first.last().endsWith(u"/in/document.rtf"_s));
}

TEST(OfficeConverter, AJobThatOverrunsItsTimeIsEndedAndSaysSo)
{
    QTemporaryDir dir;
    // The script would run for 30 seconds and writes no file; the limit below is 200 milliseconds.
    Converter converter(fakeOffice(dir, "sleep 30 & wait\n"), dir.path());
    converter.setTimeout(200);
    const ConversionResult result = converter.convert(RtfToDoc("{\\rtf1}"));
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.contains(u"did not finish"_s)) << result.Error.toStdString();
}

TEST(OfficeConverter, WithoutLibreOfficeNothingRunsAndTheUserIsToldWhy)
{
    QTemporaryDir dir;
    // An empty program path is how the converter is told that LibreOffice is absent; it then
    // answers with an error and starts nothing.
    const ConversionResult result = Converter({}, dir.path()).convert(RtfToDoc("{\\rtf1}"));
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, u"LibreOffice is not installed."_s);
    // A path given explicitly is checked as well: a missing file gives an empty string, an
    // existing program comes back unchanged.
    EXPECT_EQ(FindProgram(dir.filePath(u"no-such-program"_s)), QString());
    const QString fake = fakeOffice(dir, {});
    EXPECT_EQ(FindProgram(fake), fake);
}

TEST(OfficeConverter, TellsWhetherTheSpreadsheetPartIsBesideTheProgram)
{
    QTemporaryDir dir;
    // Builds LibreOffice's folder layout with empty files, as the check goes by which files are
    // there and not by running the program.
    const QString folder = dir.filePath(u"lib/libreoffice/program"_s);
    qx::test::writeFile(folder + u"/soffice"_s, "#!/bin/sh\n");
    qx::test::writeFile(folder + u"/soffice.bin"_s, {});
    qx::test::writeFile(dir.filePath(u"elsewhere/soffice"_s), "#!/bin/sh\n");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"bin"_s)));
    // Debian links the program from bin into LibreOffice's own folder.
    ASSERT_TRUE(QFile::link(folder + u"/soffice"_s, dir.filePath(u"bin/soffice"_s)));

    // The link in bin has no library beside it, so the answer depends on following it to the real
    // folder.
    EXPECT_FALSE(HasSpreadsheetPart(dir.filePath(u"bin/soffice"_s)));
    // Adding this one file turns the answer for the same path from false to true, so an earlier
    // answer must not be remembered.
    qx::test::writeFile(folder + u"/libsclo.so"_s, {});
    EXPECT_TRUE(HasSpreadsheetPart(dir.filePath(u"bin/soffice"_s)));
    // A layout that is not LibreOffice's own: the conversion tries and says what went wrong.
    EXPECT_TRUE(HasSpreadsheetPart(dir.filePath(u"elsewhere/soffice"_s)));
    // Without a program there is no spreadsheet part either, unlike the unknown layout above,
    // which gets the benefit of the doubt.
    EXPECT_FALSE(HasSpreadsheetPart(QString()));
}

TEST(OfficeConverter, ManyDocumentsAreConvertedByOneStartAndEachIsCheckedOnItsOwn)
{
    const struct
    {
        const char *name;
        // Entry i of ok is the expected outcome for input i, so both lists must have the same
        // length.
        QList<QByteArray> inputs;
        QList<bool> ok;
    } cases[] = {
            {"all convert", {"{\\rtf1 eins}", "{\\rtf1 zwei}", "{\\rtf1 drei}"}, {true, true, true}},
            {"the second fails",
             {"{\\rtf1 eins}", "{\\rtf1 broken}", "{\\rtf1 drei}"},
             {true, false, true}},
            {"the only one fails", {"{\\rtf1 broken}"}, {false}},
            {"eleven: the first is not taken for the eleventh",
             QList<QByteArray>(10, "{\\rtf1 gut}") << "{\\rtf1 broken}",
             QList<bool>(10, true) << false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const Converter converter(qx::test::fakeBatchOffice(QDir(dir.path())), dir.path());
        QList<Conversion> conversions;
        for (const QByteArray &input : c.inputs)
            conversions.append(RtfToDocx(input));
        const QList<ConversionResult> results = converter.convertAll(conversions);
        // One start serves the whole batch, whether it holds one document or eleven.
        EXPECT_EQ(qx::test::fakeOfficeStarts(QDir(dir.path())), 1);
        // Stops the test on a wrong count, because the loop below indexes ok and inputs by the
        // position of the result.
        ASSERT_EQ(results.size(), c.inputs.size());
        for (qsizetype i = 0; i < results.size(); ++i) {
            SCOPED_TRACE(i);
            // A failed document must not spoil its neighbours: in the second case the results are
            // true, false, true.
            EXPECT_EQ(results.at(i).Ok, c.ok.at(i)) << results.at(i).Error.toStdString();
            if (c.ok.at(i))
                EXPECT_EQ(results.at(i).Output, "PK\x03\x04" + c.inputs.at(i));
            else
                EXPECT_TRUE(results.at(i).Error.startsWith(
                        u"LibreOffice could not convert the document."_s));
        }
        // The job folders are removed after a batch with failures, too.
        EXPECT_TRUE(QDir(dir.path()).entryList({u"office-*"_s}, QDir::AllEntries).isEmpty());
    }
}

TEST(OfficeConverter, ABatchWithoutLibreOfficeOrThatOverrunsFailsForEachDocument)
{
    QTemporaryDir dir;
    const QList<Conversion> two{RtfToDoc("{\\rtf1 a}"), RtfToDoc("{\\rtf1 b}")};
    // The same error is repeated for each document, so a caller can treat the results of a batch
    // like those of single conversions.
    for (const ConversionResult &r : Converter({}, dir.path()).convertAll(two))
        EXPECT_EQ(r.Error, u"LibreOffice is not installed."_s);
    Converter hanging(fakeOffice(dir, "sleep 30 & wait\n"), dir.path());
    hanging.setTimeout(200);
    const QList<ConversionResult> results = hanging.convertAll(two);
    // The two documents share one process, yet its timeout has to be reported for both of them.
    ASSERT_EQ(results.size(), 2);
    for (const ConversionResult &r : results) {
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Error.contains(u"did not finish"_s)) << r.Error.toStdString();
    }
    // An empty batch gives an empty list and no error, even without a program.
    EXPECT_TRUE(Converter({}, dir.path()).convertAll({}).isEmpty());
}

TEST(OfficeConverter, ABatchThroughLibreOfficeGivesAWordFileOfEachDocument)
{
    // Called without a path, FindProgram looks for an installed LibreOffice; this test runs the
    // real program and is skipped where there is none.
    const QString program = FindProgram();
    if (program.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QList<ConversionResult> results = Converter(program, dir.path())
                                                    .convertAll({RtfToDocx("{\\rtf1 eins\\par}"),
                                                                 RtfToDocx("{\\rtf1 zwei\\par}"),
                                                                 RtfToDocx("{\\rtf1 drei\\par}")});
    ASSERT_EQ(results.size(), 3);
    for (const ConversionResult &r : results) {
        EXPECT_TRUE(r.Ok) << r.Error.toStdString();
        // Looks only at the ZIP signature, since the rest of the file is up to the installed
        // LibreOffice.
        EXPECT_TRUE(r.Output.startsWith("PK\x03\x04"));
    }
}
