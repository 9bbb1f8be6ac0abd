// The export wizard as a user reaches it: the root selected in the tree, "Export Wizard" from
// File, Export, the pages worked with clicks and keys, and the files that come out.
#include <database/MemoSchema.h>
#include <features/exchange/wizExport.h>
#include <platform/treeview/TreeView.h>

#include <controls/TWXLineHover.h>
#include <core/GlobalSettings.h>

#include <platform/office/OfficeConverter.h>

#include <support/FakeOffice.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QProcess>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Works the export wizard inside a running program and checks the files it leaves in a temporary
// folder. Each test queues answers for the coming dialogs with program.answers() and only then
// clicks the menu item, because the wizard is worked from inside the queued callback while that
// click is still going on. What the wizard showed is copied into fixture members or captured
// locals and checked after the click has returned. ExportWizard starts with two saved memos,
// ExportWizardTree adds none of its own, and the RTF test builds its program itself.
enum { AnswerNo = 7, AnswerCancel = 2 };

test::MsgBoxAnswers::Action saveAs(const QString &path);

// The export folder goes in as a start setting, so the folder must exist before the program is
// constructed.
test::RunningProgram::Start startWith(const QString &exportFolder)
{
    test::RunningProgram::Start start;
    start.settings = {{u"ExpPfad"_s, exportFolder}, {u"ExportInfo"_s, 0}};
    return start;
}

class ExportWizard : public ::testing::Test
{
protected:
    // Neither memo is given a title, so both get the same proposed one, which the numbering test
    // relies on. Saving leaves a memo as the current one, so the root is clicked last to make the
    // export start from it.
    void SetUp() override
    {
        for (const QString &text : {u"Erster Brief"_s, u"Zweiter Brief"_s}) {
            program.newTextMemo();
            program.typeText(text);
            program.click(program.memoBars(), u"Save"_s);
        }
        program.clickNode(MemoSchema::RootID);
    }

    // Works the wizard: the type, every memo ticked with Space on the first node, the text
    // format, then Finish. What the summary showed is kept.
    test::MsgBoxAnswers::Action workWizard(int type, int textFormat, bool chooseFile = false)
    {
        // The callback runs long after workWizard has returned, so the arguments are captured by
        // value; only the fixture is held by pointer, and it outlives the menu click.
        return [=, this](QDialog &dialog) {
            // The cast is unchecked: this callback has to be queued first, so that the dialog it
            // receives is the wizard.
            auto &wizard = static_cast<wizExport &>(dialog);
            wizard.show();
            // Read before the first click, since cmdAction[2] moves on to another page.
            startPage = wizard.page();
            // Type 0 is the report export, one document for all memos; type 1 is the structured
            // export, one file for each memo.
            wizard.optTyp[size_t(type)]->click();
            wizard.cmdAction[2]->click();
            wizard.treTree->setFocus();
            QTest::keyClick(wizard.treTree, Qt::Key_Space);
            wizard.cmdAction[2]->click();
            // Button 1 is plain text and button 5 the .docx format, as the tests below confirm
            // from the summary and the files.
            wizard.optTX[size_t(textFormat)]->click();
            // This click opens the file dialog, which takes the next queued answer while this
            // callback is still running. A test passing true must therefore queue saveAs directly
            // after workWizard.
            if (chooseFile)
                QTest::mouseClick(wizard.hovPfad, Qt::LeftButton);
            // Taken before the click, as afterwards the button's state belongs to the summary
            // page.
            nextOnDestination = wizard.cmdAction[2]->isEnabled();
            wizard.cmdAction[2]->click();
            for (QLabel *line : wizard.lblAssist)
                summary << line->text();
            // The export runs to its end within this click, including any question it asks, so the
            // caption read next is already the final one.
            wizard.cmdAction[3]->click();
            endCaption = wizard.lblProgressTitle->text();
        };
    }

    QStringList exportedFiles() const
    {
        // Paths are relative to the export folder and sorted, because QDirIterator promises no
        // order and the tests address files by index. An export that wrote nothing gives an empty
        // list.
        QStringList files;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(dir.path()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // Must stay above program: members are built in this order and program's initializer uses
    // dir.path(). Destruction runs in reverse, so the program is gone before its export folder is
    // removed.
    QTemporaryDir dir;
    test::RunningProgram program{startWith(dir.path())};
    int startPage = -1;
    bool nextOnDestination = false;
    QStringList summary;
    QString endCaption;
};

// Answers Qt's own file dialog, whose name field is called fileNameEdit. Ending it with done()
// bypasses the checks accept() makes, such as the question about an existing file.
test::MsgBoxAnswers::Action saveAs(const QString &path)
{
    return [path](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        dialog.done(QDialog::Accepted);
    };
}

// A file that can't be opened reads as empty. Checks for a text then fail as they should, but a
// check that something is absent would pass, so such a test first has to assert that the file
// exists.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ExportWizard, AStructuredExportWritesEachMemoIntoTheRootsFolder)
{
    program.answers().answerWith(workWizard(1, 1));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);
    // workWizard clicks a type straight away, which fits only while the wizard opens on this page
    // and not on Welcome.
    EXPECT_EQ(startPage, wizExport::Type);
    EXPECT_TRUE(nextOnDestination);
    EXPECT_TRUE(summary.contains(u"• Export Type: Structured Export"_s))
            << summary.join(u'|').toStdString();
    EXPECT_TRUE(summary.contains(u"• Export format for Text Memos: 'Plain Text (*.txt)'"_s));
    EXPECT_EQ(endCaption, u"The export is completed."_s);

    const QStringList files = exportedFiles();
    ASSERT_EQ(files.size(), 2) << files.join(u'|').toStdString();
    // Both memos carry the proposed title: the second file is numbered.
    EXPECT_TRUE(files.at(0).endsWith(u" (2).txt"_s)) << files.join(u'|').toStdString();
    // The numbered file sorts first because a space comes before a dot. Its ending " (2).txt" is 8
    // characters long, so "Title (2).txt" is cut to "Title" and must match "Title.txt".
    EXPECT_EQ(files.at(1), files.at(0).chopped(8) + u".txt"_s);
    // The contents are joined since it doesn't matter which of the two memos received the number.
    QByteArray both;
    for (const QString &f : files)
        both += contentOf(dir.filePath(f));
    EXPECT_TRUE(both.contains("Erster Brief"));
    EXPECT_TRUE(both.contains("Zweiter Brief"));
}

TEST_F(ExportWizard, AStructuredExportAsWordFilesGoesThroughLibreOfficeOnce)
{
    QTemporaryDir office;
    Global::WriteSetting(u"LibreOfficePath"_s, test::fakeBatchOffice(QDir(office.path())));
    program.answers().answerWith(workWizard(1, 5));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);
    // Cleared directly after the export and ahead of the assertions, so a failing ASSERT can't
    // leave the setting pointing into a deleted folder.
    Global::WriteSetting(u"LibreOfficePath"_s, QString());
    EXPECT_EQ(endCaption, u"The export is completed."_s);
    // Two memos but one start: the files are converted together in a single run.
    EXPECT_EQ(test::fakeOfficeStarts(QDir(office.path())), 1);
    const QStringList files = exportedFiles();
    ASSERT_EQ(files.size(), 2) << files.join(u'|').toStdString();
    QByteArray both;
    for (const QString &f : files) {
        EXPECT_TRUE(f.endsWith(u".docx"_s)) << f.toStdString();
        const QByteArray bytes = contentOf(dir.filePath(f));
        // A .docx is a zip package, and these four bytes open a zip's first entry. Finding the
        // memo text in the raw bytes below works with the fake's output; a real .docx normally
        // compresses its parts.
        EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
        both += bytes;
    }
    EXPECT_TRUE(both.contains("Erster Brief"));
    EXPECT_TRUE(both.contains("Zweiter Brief"));
}

TEST_F(ExportWizard, AReportExportAsPdfSavesOneDocumentAndNoAtTheQuestionLeavesItOpen)
{
    const QString report = dir.filePath(u"Bericht.pdf"_s);
    // The answers are used in this order: the wizard, the file dialog its path field opens, then
    // the question asked during Finish. The wizard's callback is still running when the other two
    // are taken.
    program.answers().answerWith(workWizard(0, 1, true)).answerWith(saveAs(report)).answer(AnswerNo);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);
    EXPECT_TRUE(summary.contains(u"• Export Type: Report Export"_s))
            << summary.join(u'|').toStdString();
    ASSERT_TRUE(QFile::exists(report));
    const QString text = test::pdfText(report);
    EXPECT_TRUE(text.contains(u"Erster Brief"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Zweiter Brief"_s)) << text.toStdString();
    // An encrypted PDF names its encryption dictionary under this key, so its absence shows that
    // No left the document open.
    EXPECT_FALSE(contentOf(report).contains("/Encrypt"));
    EXPECT_EQ(endCaption, u"The export is completed."_s);
}

// The report's PDF is printed by the same page painter as a memo's: a paragraph that crosses
// pages has each of its lines once in the text.
TEST_F(ExportWizard, AReportPdfHoldsEachLineOfAParagraphThatCrossesPagesOnce)
{
    const QStringList words = test::numberedWords(1200);
    program.newTextMemo(u"Langer Brief"_s);
    program.typeText(u"Anfang "_s);
    // Joined with single spaces and pasted, the 1200 words form one paragraph that has to be
    // broken across pages.
    QApplication::clipboard()->setText(words.join(u' '));
    program.pressKey(QKeySequence::Paste);
    program.click(program.memoBars(), u"Save"_s);
    // Writing the new memo moved the selection away from the root that SetUp had chosen.
    program.clickNode(MemoSchema::RootID);

    const QString report = dir.filePath(u"Bericht.pdf"_s);
    program.answers().answerWith(workWizard(0, 1, true)).answerWith(saveAs(report)).answer(AnswerNo);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);
    const QString text = test::pdfText(report);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // words concerned.
    EXPECT_EQ(test::wordsNotOnce(text, words), QStringList());
    EXPECT_TRUE(text.contains(u"Zweiter Brief"_s)) << text.toStdString();
}

TEST_F(ExportWizard, AReportFileEndingInCapitalDOCXChoosesTheWordFormat)
{
    const QString report = dir.filePath(u"Bericht.DOCX"_s);
    bool wordChosen = false;
    QString shown;
    // workWizard isn't used here because the format button has to be read right after the file
    // dialog closes, and the wizard is then left without exporting. Capturing locals by reference
    // works since the menu click returns only after the wizard has ended.
    program.answers()
            .answerWith([&](QDialog &dialog) {
                auto &wizard = static_cast<wizExport &>(dialog);
                wizard.show();
                wizard.optTyp[0]->click();
                wizard.cmdAction[2]->click();
                wizard.treTree->setFocus();
                QTest::keyClick(wizard.treTree, Qt::Key_Space);
                wizard.cmdAction[2]->click();
                QTest::mouseClick(wizard.hovPfad, Qt::LeftButton);
                wordChosen = wizard.optTX[5]->isChecked();
                shown = wizard.hovPfad->Caption();
                wizard.reject();
            })
            .answerWith(saveAs(report));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);
    EXPECT_TRUE(wordChosen);
    EXPECT_EQ(shown, report);
}

TEST_F(ExportWizard, CancelAtThePdfQuestionSavesNothing)
{
    const QString report = dir.filePath(u"Bericht.pdf"_s);
    // Same steps as the PDF test above except for the last answer, so the answer to the question
    // alone decides whether a file appears.
    program.answers()
            .answerWith(workWizard(0, 1, true))
            .answerWith(saveAs(report))
            .answer(AnswerCancel);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);
    EXPECT_FALSE(QFile::exists(report));
}

namespace {

// Starts without memos of its own, so a test can lay out exactly the tree it needs; the empty root
// test depends on that.
class ExportWizardTree : public ::testing::Test
{
protected:
    // A new memo goes below the selected node, hence the click on the folder first. The returned
    // id also finds the memo's node in the wizard's tree. Callers must select the root again
    // before they add a folder there or export.
    QString memoIn(const QString &folder, const QString &text)
    {
        program.clickNode(folder);
        const QString id = program.newTextMemo();
        program.typeText(text);
        program.click(program.memoBars(), u"Save"_s);
        return id;
    }

    QTemporaryDir dir;
    test::RunningProgram program{startWith(dir.path())};
};

} // namespace

TEST_F(ExportWizardTree, AnUncheckedFolderIsLeftOutAndAPartlyCheckedOneHoldsOnlyItsTickedMemos)
{
    program.clickNode(MemoSchema::RootID);
    const QString kept = program.newFolder();
    memoIn(kept, u"ticked memo"_s);
    const QString unticked = memoIn(kept, u"unticked memo"_s);
    program.clickNode(MemoSchema::RootID);
    const QString left = program.newFolder();
    memoIn(left, u"left out"_s);
    program.clickNode(MemoSchema::RootID);

    program.answers().answerWith([&](QDialog &dialog) {
        auto &wizard = static_cast<wizExport &>(dialog);
        wizard.show();
        wizard.optTyp[1]->click();
        wizard.cmdAction[2]->click();
        platform::TreeView &tree = *wizard.treTree;
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_Space); // the root, and all below it
        tree.node(kept).setExpanded(true);
        // Space toggles, and everything is ticked by now, so a second press clears. Clearing left
        // takes its memo along, while clearing one of the two memos in kept leaves that folder
        // partly checked.
        for (const QString &key : {left, unticked}) {
            tree.setSelectedNode(tree.node(key));
            QTest::keyClick(&tree, Qt::Key_Space);
        }
        wizard.cmdAction[2]->click();
        wizard.optTX[1]->click();
        wizard.cmdAction[2]->click();
        wizard.cmdAction[3]->click();
    });
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);

    QStringList files;
    QByteArray written;
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files << path;
        written += contentOf(path);
    }
    ASSERT_EQ(files.size(), 1) << files.join(u'|').toStdString();
    EXPECT_TRUE(written.contains("ticked memo"));
    // The folder of the left-out memo is not created either: one folder below the root's.
    QDirIterator folders(dir.path(),
                         QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    int count = 0;
    while (folders.hasNext()) {
        folders.next();
        ++count;
    }
    // The root's folder and the one for kept make 2; a folder for left would make 3.
    EXPECT_EQ(count, 2);
}

TEST_F(ExportWizardTree, AnEmptyRootEndsTheWizardWithItsMessage)
{
    bool closed = false;
    program.clickNode(MemoSchema::RootID);
    program.answers()
            .answerWith([&](QDialog &dialog) {
                auto &wizard = static_cast<wizExport &>(dialog);
                // Without this the wizard would count as invisible from the start and the check on
                // closed would prove nothing.
                wizard.show();
                wizard.optTyp[1]->click();
                wizard.cmdAction[2]->click();
                // The message box is answered within the click before, so the wizard has already
                // closed when this line runs.
                closed = !wizard.isVisible();
            })
            .answer(1);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

namespace {

// The text of a PDF as pdftotext lays it out, pages split at form feeds.
QStringList laidOutPages(const QString &pdf)
{
    // The "-" sends the text to standard output, and -layout keeps horizontal positions as spaces,
    // which indentOf measures. If pdftotext is missing or takes over 30 seconds the list is empty,
    // and the caller's page count fails.
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
}

// Gives the column of the entry in the first line that holds it: "    Exp: test?" gives 4. An
// entry that isn't found gives -1, which the caller has to rule out before comparing.
int indentOf(const QString &page, const QString &entry)
{
    for (const QString &line : page.split(u'\n')) {
        if (line.contains(entry))
            return int(line.indexOf(entry));
    }
    return -1;
}

} // namespace

// The report as a word processor shows it: LibreOffice reads the RTF, every page counts itself
// and the pages, the heading shows the titles as the tree has them and the contents indent a
// deeper entry further.
TEST(ExportWizardReport, AnRtfReportReadsInLibreOfficeWithPageNumbersHeadingsAndIndents)
{
    const QString office = platform::office::FindProgram();
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    test::RunningProgram program{startWith(dir.path())};
    program.clickNode(MemoSchema::RootID);
    // Folder and memo titles contain characters that Windows forbids in file names, to show that
    // the report prints titles unaltered instead of in a form fit for files.
    const QString folder = program.newFolder(u"Exp: test?"_s);
    program.clickNode(folder);
    program.newTextMemo(u"a:b?c<d>e"_s);
    program.typeText(u"Inhalt des Briefs"_s);
    program.click(program.memoBars(), u"Save"_s);
    const QString rootTitle = program.tree().node(MemoSchema::RootID).text();
    program.clickNode(MemoSchema::RootID);

    const QString report = dir.filePath(u"Bericht.rtf"_s);
    program.answers()
            .answerWith([&](QDialog &dialog) {
                auto &wizard = static_cast<wizExport &>(dialog);
                wizard.show();
                wizard.optTyp[0]->click();
                wizard.cmdAction[2]->click();
                wizard.treTree->setFocus();
                QTest::keyClick(wizard.treTree, Qt::Key_Space);
                wizard.cmdAction[2]->click();
                // No format button is clicked in this test; RTF is asked for only through the
                // ending of the chosen file name.
                QTest::mouseClick(wizard.hovPfad, Qt::LeftButton);
                wizard.cboVerzeichnis->setCurrentIndex(1); // "Table of Contents - Formal"
                wizard.chkPageNo->setChecked(true);
                wizard.chkPageBreak->setChecked(true);
                wizard.cmdAction[2]->click();
                wizard.cmdAction[3]->click();
            })
            .answerWith(saveAs(report));
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);
    ASSERT_TRUE(QFile::exists(report));

    QTemporaryDir work;
    const platform::office::ConversionResult pdf
            = platform::office::Converter(office, work.path())
                      .convert({contentOf(report),
                                u"rtf"_s,
                                u"Rich Text Format"_s,
                                u"pdf"_s,
                                u"writer_pdf_Export"_s});
    ASSERT_TRUE(pdf.Ok) << pdf.Error.toStdString();
    const QString pdfPath = work.filePath(u"Bericht.pdf"_s);
    QFile out(pdfPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf.Output);
    out.close();
    QStringList pages = laidOutPages(pdfPath);
    // pdftotext ends each page with a form feed, so splitting leaves an empty piece behind the
    // last page.
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // The contents take the first page and the only memo the second; the folder gets no page of
    // its own.
    ASSERT_EQ(pages.size(), 2) << pages.join(u"\n----\n"_s).toStdString();
    const QString &contents = pages.at(0);
    // The contents page is counted though it shows no number, so the memo's page reads 2 of 2.
    EXPECT_FALSE(contents.contains(u"Page 1 of"_s)) << "the contents page shows no number";
    EXPECT_TRUE(pages.at(1).contains(u"Page 2 of 2"_s)) << pages.at(1).toStdString();
    EXPECT_TRUE(pages.at(1).contains(rootTitle + u"\\Exp: test?\\a:b?c<d>e"_s))
            << pages.at(1).toStdString();
    const int folderIndent = indentOf(contents, u"Exp: test?"_s);
    const int memoIndent = indentOf(contents, u"a:b?c<d>e"_s);
    // Needed before the comparison: with a missing folder entry at -1, a memo at column 0 would
    // pass as indented.
    ASSERT_GE(folderIndent, 0) << contents.toStdString();
    EXPECT_GT(memoIndent, folderIndent) << contents.toStdString();
}

// A click on a node's caption only selects it; one on its pictures, or Space, ticks it.
TEST_F(ExportWizardTree, ACaptionClickSelectsAndAPictureClickTicks)
{
    program.clickNode(MemoSchema::RootID);
    const QString memo = memoIn(MemoSchema::RootID, u"Brief"_s);
    program.clickNode(MemoSchema::RootID);
    int afterCaption = -1;
    int afterPicture = -1;
    bool captionSelected = false;
    program.answers().answerWith([&](QDialog &dialog) {
        auto &wizard = static_cast<wizExport &>(dialog);
        wizard.show();
        wizard.optTyp[1]->click();
        wizard.cmdAction[2]->click();
        platform::TreeView &tree = *wizard.treTree;
        const platform::TreeNode node = tree.node(memo);
        // The node gives no screen position, so its tree item is looked up by caption, recursively
        // because it lies below the root. The caption must be unique for the clicks to hit the
        // right row.
        const QList<QTreeWidgetItem *> items
                = tree.findItems(node.text(), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        const QRect row = tree.visualItemRect(items.first());
        // The two points lie 4 pixels inside the row's ends: the right end belongs to the caption,
        // the left end to the pictures.
        const QPoint caption(row.right() - 4, row.center().y());
        const QPoint picture(row.left() + 4, row.center().y());
        // Item rectangles are in viewport coordinates, and the viewport is also what receives an
        // item view's mouse events.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, caption);
        captionSelected = tree.selectedNode() == node;
        // Has to be read between the two clicks, since the second one changes the same state.
        afterCaption = node.tagPicture();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, picture);
        afterPicture = node.tagPicture();
        wizard.reject();
    });
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportAssist"_s);
    EXPECT_TRUE(captionSelected);
    EXPECT_EQ(afterCaption, wizExport::Unchecked);
    EXPECT_EQ(afterPicture, wizExport::Checked);
}
