// Outside documents into the memo database from the window: a new memo from the file menu's
// import, and a document inserted into the open text memo.
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/textcontrol/TextControl.h>
#include <support/CpuClock.h>
#include <support/MsgBoxAnswers.h>
#include <support/OfficeSpreadsheet.h>
#include <support/RunningProgram.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

constexpr int AnswerOk = 1;
constexpr int AnswerNo = 7;

// Writes the bytes under the given name and returns the full path. The local QFile closes on
// return, so the content is on disk before the program opens it. WriteOnly truncates, so a second
// call with the same name replaces the file.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(DocumentImport, AFileBecomesANewMemoTitledByItsName)
{
    // The umlauts check the decoding of the bytes as well. The title is the file name without its
    // extension: "Notizen März.log" gives "Notizen März". In the HTML case the tags have to vanish
    // while the words around them stay.
    const struct
    {
        const char *name;
        QString file;
        QByteArray bytes;
        QString title;
        QString text;
    } cases[] = {
            {"plain text of any extension",
             u"Notizen März.log"_s,
             "Grüße aus Köln",
             u"Notizen März"_s,
             u"Grüße aus Köln"_s},
            {"HTML page",
             u"Seite.html"_s,
             "<html><body><p>Zoë <b>fett</b></p></body></html>",
             u"Seite"_s,
             u"Zoë fett"_s},
    };
    // Declared before the program and so destroyed after it: the files outlast the window that
    // reads them.
    QTemporaryDir dir;
    test::RunningProgram program;
    program.newTextMemo();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program.answers().chooseFile(writeFile(dir, c.file, c.bytes));
        program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportDoc"_s);
        // Taken after the click, when the window's current node is the imported memo; the stored
        // text is then looked up by that node's key.
        const MemoNode &made = program.memoWindow().aktNode;
        EXPECT_EQ(made.Text, c.title);
        EXPECT_EQ(program.storedText(made.DataKey).trimmed(), c.text);
        // A disabled Save shows that the import has stored the memo itself and left nothing
        // pending.
        EXPECT_FALSE(program.saveEnabled());
    }
}

// Qt lays out a paragraph as a whole: a text file of one endless line would freeze the window
// for minutes, and one of more lines than a memo holds could never be saved.
TEST(DocumentImport, ALongLineGoesOnInNewParagraphsAndATextBeyondAMemoIsRefused)
{
    QTemporaryDir dir;
    test::RunningProgram program;
    const QString current = program.newTextMemo();
    const auto elements = [&] {
        return platform::ado::Command(program.database(), u"SELECT COUNT(*) FROM Memos"_s)
                .Execute()
                .Value(0)
                .toInt();
    };

    const QByteArray line(1'000'000, 'a');
    const struct
    {
        const char *name;
        QString file;
        QByteArray bytes;
    } longLines[] = {{"text file", u"Eine Zeile.txt"_s, line + "\nEnde"},
                     {"web page", u"Eine Zeile.html"_s, "<p>" + line + "</p><p>Ende</p>"}};
    for (const auto &c : longLines) {
        SCOPED_TRACE(c.name);
        program.answers().chooseFile(writeFile(dir, c.file, c.bytes));
        // Started after the file is written, so that just the import counts against the limit.
        const test::CpuClock clock;
        program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportDoc"_s);
        EXPECT_LT(clock.elapsed(), 5000);
        const MemoNode &made = program.memoWindow().aktNode;
        ASSERT_EQ(made.Text, u"Eine Zeile"_s);
        const QString stored = program.storedText(made.DataKey);
        // "Ende" adds no further a, so exactly 1,000,000 must be found: fewer would mean text lost
        // where the line is cut, more would mean text repeated.
        EXPECT_EQ(stored.count(u'a'), line.size());
        EXPECT_TRUE(stored.trimmed().endsWith(u"Ende"_s));
        // With one paragraph for "Ende", at least 30 are left for the 1,000,000 characters, about
        // 33,333 each on average at most.
        EXPECT_GE(program.editor().document()->blockCount(), 31);
        EXPECT_FALSE(program.saveEnabled());
    }

    // Back to the first memo, to see that the refusal leaves it open. The count is taken after the
    // switch, so that it covers nothing but the refused import.
    program.clickNode(current);
    const int before = elements();
    QByteArray lines;
    // 60,000 lines of 6 bytes are 360,000 bytes, well below the 1,000,005 of the text file
    // accepted above: it is the number of lines that gets refused, not the size in bytes.
    for (int i = 0; i < 60'000; ++i)
        lines += "Zeile\n";
    const QString path = writeFile(dir, u"Viele Zeilen.txt"_s, lines);
    // Both answers are queued before the click, which runs the import through its dialogs: first
    // the file choice, then OK for the refusal.
    program.answers().chooseFile(path).answer(AnswerOk);
    program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportDoc"_s);
    // Two file choices from the loop, the third one here and the refusal make four.
    ASSERT_EQ(program.answers().shown().size(), 4);
    EXPECT_EQ(program.answers().shown().last().title, u"Document Import"_s);
    EXPECT_EQ(program.answers().shown().last().prompt,
              u"The file is too large to be imported:\r"_s + path);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, current);
    EXPECT_EQ(elements(), before);
}

TEST(DocumentImport, ADocumentInsertedIntoTheOpenMemoLeavesItChangedAndUnsaved)
{
    QTemporaryDir dir;
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Anfang "_s);
    // Saved first, so that an enabled Save button afterwards comes from the insertion and not from
    // the typing.
    program.click(program.memoBars(), u"Save"_s);
    program.answers().chooseFile(writeFile(dir, u"Teil.htm"_s, "<p>eingefügt</p>"));
    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"ImportMNU"_s);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, id);
    EXPECT_TRUE(program.editor().text().contains(u"eingefügt"_s));
    EXPECT_TRUE(program.saveEnabled());
    EXPECT_FALSE(program.storedText(id).contains(u"eingefügt"_s));
    program.answers().answer(AnswerNo); // the closing asks to save the inserted document
}

TEST(DocumentImport, APdfWithoutTextWarnsAndMakesNoMemo)
{
    // The order counts. The first road leaves the memo and so stores "Getippt". What is typed at
    // the end of that pass is still unsaved when the second road runs, and the stored text must
    // still be "Getippt" then, since inserting saves nothing.
    const struct
    {
        const char *name;
        QString menu;
        QString command;
    } roads[] = {{"a new memo", u"SubImport"_s, u"ImportDoc"_s},
                 {"inserted into the changed memo", u"mnuInsert"_s, u"ImportMNU"_s}};
    QTemporaryDir dir;
    test::RunningProgram program;
    const QString current = program.newTextMemo();
    program.typeText(u"Getippt"_s);
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        // Starts with the PDF signature but holds no page or text object.
        program.answers().chooseFile(writeFile(dir, u"Scan.pdf"_s, "%PDF-1.4 no text in here"));
        program.answers().answer(AnswerOk);
        program.clickMenuItem(program.mainBars(), road.menu, road.command);
        EXPECT_EQ(program.answers().shown().last().title, u"PDF import is not possible."_s);
        EXPECT_EQ(program.memoWindow().aktNode.DataKey, current);
        EXPECT_EQ(program.storedText(current), u"Getippt"_s) << "saved on leaving for the import";
        program.typeText(u" und mehr"_s);
    }
    // The insertion left the memo with what was typed after the first road, changed and unsaved.
    EXPECT_EQ(program.editor().text().count(u" und mehr"_s), 2);
    EXPECT_TRUE(program.saveEnabled());
    program.answers().answer(AnswerNo); // the closing asks to save it
}

namespace {

// An office document made from another by LibreOffice, as a user would have it.
QByteArray converted(const QString &program,
                     const QByteArray &source,
                     const QString &from,
                     const QString &fromFilter,
                     const QString &to,
                     const QString &toFilter)
{
    // The directory goes when the function returns, so the result is handed back as bytes and not
    // as a path.
    QTemporaryDir work;
    const platform::office::ConversionResult made
            = platform::office::Converter(program, work.path())
                      .convert({source, from, fromFilter, to, toFilter});
    EXPECT_TRUE(made.Ok) << made.Error.toStdString();
    return made.Output;
}

} // namespace

TEST(DocumentImport, AWordDocumentComesInWithItsBoldTextAndTable)
{
    QX_REQUIRE_OFFICE_SPREADSHEET(office);
    QTemporaryDir dir;
    const QByteArray docx
            = converted(office,
                        "<html><body><p>Umsatz <b>gestiegen</b></p>"
                        "<table border=1><tr><td>Nord</td><td>12</td></tr></table></body></html>",
                        u"html"_s,
                        u"HTML (StarWriter)"_s,
                        u"docx"_s,
                        u"MS Word 2007 XML"_s);
    test::RunningProgram program;
    program.newTextMemo();
    program.answers().chooseFile(writeFile(dir, u"Report.docx"_s, docx));
    program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportDoc"_s);
    const MemoNode &made = program.memoWindow().aktNode;
    EXPECT_EQ(made.Text, u"Report"_s);
    const std::unique_ptr<platform::TextControl> stored = program.storedDocument(made.DataKey);
    // The stored document is written out as HTML so that bold and table can be looked for as
    // markup; plain text would show neither.
    const QString html = QString::fromUtf8(stored->saveToMemory(platform::TextControl::FormatHtml));
    EXPECT_TRUE(html.contains(u"gestiegen"_s));
    EXPECT_TRUE(html.contains(u"<table"_s));
    EXPECT_TRUE(html.contains(u"font-weight:700"_s) || html.contains(u"font-weight:600"_s)
                || html.contains(u"<b>"_s));
}

TEST(DocumentImport, WorkbooksBecomeCalculationMemosWithTheirValues)
{
    QX_REQUIRE_OFFICE_SPREADSHEET(office);
    const struct
    {
        const char *name;
        QString file;
        QString filter;
    } cases[] = {
            {"Excel 97-2003", u"Kasse.xls"_s, u"MS Excel 97"_s},
            {"Excel 2007", u"Kasse.xlsx"_s, u"Calc MS Excel 2007 XML"_s},
    };
    QTemporaryDir dir;
    test::RunningProgram program;
    program.newTextMemo();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both workbooks come from the same two CSV lines; the suffix of the case's file name
        // gives the target format, xls or xlsx, and the filter has to match it.
        const QByteArray workbook = converted(office,
                                              "Posten,Betrag\nMiete,750\n",
                                              u"csv"_s,
                                              u"Text - txt - csv (StarCalc)"_s,
                                              QFileInfo(c.file).suffix(),
                                              c.filter);
        const QString path = writeFile(dir, c.file, workbook);
        program.answers().chooseFile(path);
        program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportDoc"_s);
        const MemoNode &made = program.memoWindow().aktNode;
        EXPECT_EQ(made.Text, u"Kasse"_s);
        EXPECT_EQ(made.Picture, 15);
        // Column comes first, then row, both counted from 1: "Miete" is in column 1 of the second
        // CSV line, 750 in column 2.
        EXPECT_EQ(program.grid().sheet().text(1, 2), u"Miete"_s);
        EXPECT_EQ(program.grid().sheet().text(2, 2), u"750"_s);
        EXPECT_FALSE(program.saveEnabled()) << "stored with its values";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{c.file})
                << "nothing converted beside the workbook";
        // The directory is shared by both cases: with Kasse.xls left in it, the listing in the
        // second pass would hold two names and fail.
        QFile::remove(path);
    }
}
