// " Headers and Footers Properties" from the toolbar while a header or footer is edited: the
// distances in millimetres of the pair being edited, "First page different", and what OK keeps
// with the memo.
#include <features/printing/frmHeaderFooterOptions.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Accepted and Rejected have the values of QDialog's own result codes, so the tests can both hand
// them to clickResult and compare them with d.result(). Yes and No answer the question box that
// follows.
enum { Accepted = 1, Rejected = 0, Yes = 6, No = 7 };

QLineEdit &field(QDialog &d, const QString &name)
{
    // The name has to be the objectName of a QLineEdit below the dialog; findChild gives null for
    // any other, and there would be nothing to refer to.
    return *d.findChild<QLineEdit *>(name);
}

QCheckBox &firstPageDifferent(QDialog &d)
{
    return *d.findChild<QCheckBox *>(u"chkFirstPageDifferent"_s);
}

// A new text memo whose header (or the given part) is being edited in the page view.
TextControl &editingPart(test::RunningProgram &program, int kinds, int active)
{
    program.newTextMemo();
    TextControl &editor = program.editor();
    program.clickMenuItem(program.mainBars(), u"mnuAnsicht"_s, u"HeadFoot"_s);
    // kinds is a bit set of TextControl's parts: 5 is header and footer, 15 adds the two of the
    // first page. It has to include active, because the next line expects that part to open for
    // editing.
    editor.setHeaderFooter(kinds);
    EXPECT_TRUE(editor.activateHeaderFooter(active));
    return editor;
}

// The dialog is answered while this click is still running, so a test queues its answers before
// the call and can check what they recorded right after it.
void openFromTheToolbar(test::RunningProgram &program)
{
    program.click(program.mainBars(), u"HeadFootProp"_s);
}

// The top of the word's box on the first printed page, in points from the sheet's top edge, as
// pdftotext reads the PDF; -1 when the word is not on it.
double printedTop(const TextControl &document, const QString &word)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"printed.pdf"_s);
    {
        // The writer has a block of its own because QPdfWriter completes the file when it is
        // destroyed; pdftotext must not read it earlier.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        EXPECT_TRUE(document.print(writer));
    }
    QProcess boxes;
    // With -bbox the tool writes one tag with coordinates per word, -f 1 -l 1 keeps it to the
    // first page, and the final dash sends the result to standard output. If the tool cannot be
    // started, the output stays empty and the function returns -1 after the failed expectation.
    boxes.start(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    EXPECT_TRUE(boxes.waitForFinished(10000));
    const QString html = QString::fromUtf8(boxes.readAllStandardOutput());
    // [^>]*> runs to the end of the same tag, so the number belongs to the word right behind it:
    // yMin="28.35" in the tag before Kopf gives 28.35. The word goes into the pattern unescaped
    // and must hold no characters special to regular expressions.
    const QRegularExpressionMatch match
            = QRegularExpression(u"yMin=\"([0-9.]+)\"[^>]*>"_s + word + u"<"_s).match(html);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// Saves what the test changed, so that closing asks nothing.
void saveChanges(test::RunningProgram &program)
{
    if (program.saveEnabled())
        program.click(program.memoBars(), u"Save"_s);
}

} // namespace

TEST(HeaderFooterOptions, TheDistancesShowInMillimetresAndAreKeptWithTheMemo)
{
    test::RunningProgram program;
    TextControl &editor = editingPart(program,
                                      TextControl::Header | TextControl::Footer,
                                      TextControl::Header);
    // Taken while the new memo is the current node; the stored copy is looked up by it after the
    // save.
    const QString memoId = program.memoWindow().aktNode.DataKey;
    // Distances are kept in twips, 56.7 to the millimetre: 1134 is the 20 that the field has to
    // show, and the 10 typed below becomes 567.
    editor.setHeaderFooterDistance(TextControl::Header, 1134);
    editor.headerDocument()->setPlainText(u"Kopf"_s);

    QString shown;
    program.answers().answerWith([&](QDialog &d) {
        EXPECT_EQ(d.objectName(), u"frmHeaderFooterOptions"_s);
        shown = field(d, u"txtHeader"_s).text();
        field(d, u"txtHeader"_s).setText(u"10"_s);
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
    });
    openFromTheToolbar(program);

    EXPECT_EQ(shown, u"20"_s);
    EXPECT_EQ(editor.headerFooterDistance(TextControl::Header), 567);
    // Save being enabled shows that OK marked the memo as changed; without that the new distance
    // would not reach the database.
    ASSERT_TRUE(program.saveEnabled());
    program.click(program.memoBars(), u"Save"_s);
    const std::unique_ptr<TextControl> stored = program.storedDocument(memoId);
    EXPECT_EQ(stored->headerFooterDistance(TextControl::Header), 567);
    EXPECT_EQ(stored->headerDocument()->toPlainText(), u"Kopf"_s);
    // The printed header stands 10 mm (28.35 points) below the sheet's top edge.
    EXPECT_NEAR(printedTop(*stored, u"Kopf"_s), 28.35, 3);
}

// The title bar's font is the desktop's, whatever the program's own font: in a small one the
// dialog's fields take less room than its title.
TEST(HeaderFooterOptions, TheDialogIsAsWideAsItsTitleInTheTitleBarsFont)
{
    test::RunningProgram program;
    editingPart(program, TextControl::Header | TextControl::Footer, TextControl::Header);
    const QFont programFont = QApplication::font();
    // The application font holds for the whole process, so it is put back however the test ends,
    // or later tests would run in the small one.
    const auto restore = qScopeGuard([&] { QApplication::setFont(programFont); });
    QFont small = programFont;
    small.setPointSize(6);
    QApplication::setFont(small);
    int width = 0;
    int needed = -1;
    program.answers().answerWith([&](QDialog &d) {
        const QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        needed = QFontMetrics(titleFont).horizontalAdvance(d.windowTitle()) + 60;
        width = d.width();
        d.reject();
    });
    openFromTheToolbar(program);
    EXPECT_GE(width, needed) << "its title beside the title bar's buttons";
}

TEST(HeaderFooterOptions, OpenedOnAFirstPagePartTheFieldsShowAndSetTheFirstPagePair)
{
    test::RunningProgram program;
    TextControl &editor = editingPart(program, 15, TextControl::FirstFooter);
    // The two distances differ, so that fields filled the wrong way round would be noticed.
    editor.setHeaderFooterDistance(TextControl::FirstHeader, 567);
    editor.setHeaderFooterDistance(TextControl::FirstFooter, 1134);
    QString header;
    QString footer;
    program.answers().answerWith([&](QDialog &d) {
        header = field(d, u"txtHeader"_s).text();
        footer = field(d, u"txtFooter"_s).text();
        field(d, u"txtFooter"_s).setText(u"15"_s);
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
    });
    openFromTheToolbar(program);
    EXPECT_EQ(header, u"10"_s);
    EXPECT_EQ(footer, u"20"_s);
    // 15 x 56.7 is 850.5, and halves go to the even number.
    EXPECT_EQ(editor.headerFooterDistance(TextControl::FirstFooter), 850);
    // The ordinary footer keeps its standard distance: OK writes to the pair being edited, not to
    // the other one.
    EXPECT_EQ(editor.headerFooterDistance(TextControl::Footer),
              platform::HeaderFooterDistances::Standard);
    saveChanges(program);
}

TEST(HeaderFooterOptions, FirstPageDifferentKeepsOrCreatesBothFirstPagePartsAndOkSwitchesTheOthersOn)
{
    const struct
    {
        const char *name;
        int kinds;
        int active;
        // The tick expected as the dialog opens. One first-page part is enough for it, as the
        // first case shows with a first-page header alone.
        bool shownTicked;
        bool tick;
        // The parts expected after OK. A footer alone, left unticked, ends at 5 because OK adds
        // the header; ticked, it ends at 15.
        int kindsAfter;
    } cases[] = {
            {"a first-page header only, kept ticked",
             TextControl::Header | TextControl::FirstHeader,
             TextControl::FirstHeader,
             true,
             true,
             15},
            {"no first page, ticked", TextControl::Footer, TextControl::Footer, false, true, 15},
            {"a footer only, unticked", TextControl::Footer, TextControl::Footer, false, false, 5},
            {"empty first-page parts unticked", 15, TextControl::Header, true, false, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::RunningProgram program;
        TextControl &editor = editingPart(program, c.kinds, c.active);
        bool ticked = false;
        program.answers().answerWith([&](QDialog &d) {
            ticked = firstPageDifferent(d).isChecked();
            firstPageDifferent(d).setChecked(c.tick);
            EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
        });
        openFromTheToolbar(program);
        EXPECT_EQ(ticked, c.shownTicked);
        EXPECT_EQ(editor.headerFooter(), c.kindsAfter);
        // Empty parts go without a question.
        EXPECT_EQ(program.answers().shown().size(), 1);
        saveChanges(program);
    }
}

TEST(HeaderFooterOptions, UntickingFirstPageDifferentAsksBeforeItRemovesTheirText)
{
    for (const int answer : {Yes, No}) {
        SCOPED_TRACE(answer == Yes ? "Yes" : "No");
        test::RunningProgram program;
        TextControl &editor = editingPart(program, 15, TextControl::Header);
        // Text in a first-page part is what brings up the question; the empty parts of the test
        // above go without one.
        editor.firstHeaderDocument()->setPlainText(u"Nur auf Seite eins"_s);
        bool stayedOpen = false;
        program.answers()
                .answerWith([&](QDialog &d) {
                    firstPageDifferent(d).setChecked(false);
                    // The question appears during this click and takes the second queued answer.
                    // After No the dialog has not been accepted, and the handler has to cancel it
                    // itself so that the toolbar click can return.
                    EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
                    stayedOpen = d.result() != Accepted;
                    if (stayedOpen) {
                        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Rejected));
                    }
                })
                .answer(answer);
        openFromTheToolbar(program);
        EXPECT_EQ(stayedOpen, answer == No);
        EXPECT_EQ(editor.headerFooter(), answer == Yes ? 5 : 15);
        if (answer == No) {
            // The text must survive a No, which a part removed and created again would not show.
            EXPECT_EQ(editor.firstHeaderDocument()->toPlainText(), u"Nur auf Seite eins"_s);
        }
        saveChanges(program);
    }
}

TEST(HeaderFooterOptions, ADistanceThatIsNoNumberIsReportedAndTheDialogStaysOpen)
{
    test::RunningProgram program;
    TextControl &editor = editingPart(program, 5, TextControl::Header);
    bool stayedOpen = false;
    program.answers()
            .answerWith([&](QDialog &d) {
                field(d, u"txtFooter"_s).setText(u"zehn"_s);
                EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
                // The message about the bad number has been answered by now, and the dialog must
                // still be without an accepted result. Cancelling it then ends the toolbar click.
                stayedOpen = d.result() != Accepted;
                EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Rejected));
            })
            .answer(1);
    openFromTheToolbar(program);
    EXPECT_TRUE(stayedOpen);
    // Boxes are listed in the order they were shown: the dialog at 0, the message at 1, which has
    // to name the field at fault.
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_TRUE(program.answers().shown().at(1).prompt.contains(u"footer"_s));
    EXPECT_EQ(editor.headerFooterDistance(TextControl::Footer),
              platform::HeaderFooterDistances::Standard);
    // Neither the refused entry nor the setup in editingPart counts as a change, so nothing needs
    // saving before the program closes.
    EXPECT_FALSE(program.saveEnabled());
}
