// The text print preview and its printing: the pages of the stored document, the page range and
// the selection chosen in the print dialog, on a printer that writes a PDF file; the preview's
// tools, its context menu and the tool and rulers it reopens with.
#include <features/printing/frmPrintPrev.h>

#include <core/FakeMainWindow.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <platform/icons/Icons.h>
#include <platform/print/PreviewPane.h>
#include <platform/runtime/ModalWait.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>

#include "PdfPages.h"

#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Holds a long stored text and the means to print it into a PDF file. The preview reads its tool
// and rulers from the program settings, so SetUp writes both before a test builds its first form.
class TextPrintPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Global::StorageFormat = TextControl::FormatStorageUnicode;
        QString text;
        // 300 numbered lines and a closing "Ende" make several pages. The numbers allow a test to
        // tell from the printed text which part came out, and "Ende" marks the last page.
        for (int line = 1; line <= 300; ++line)
            text += u"Zeile %1\n"_s.arg(line);
        source.setText(text + u"Ende"_s);
        bytes = source.saveToMemory(TextControl::FormatStorageUnicode);
        // Each case opens the preview as a first run does: hand tool, rulers shown.
        Global::WriteSetting(u"PrintVMode"_s, u"1"_s, /*isNumber*/ true);
        Global::WriteSetting(u"PrintLineal"_s, u"1"_s, /*isNumber*/ true);
    }

    // Answers the print dialog as a user who prints the range (0: all pages, -1: the
    // selection) into a PDF file.
    void printInto(int first, int last)
    {
        // The range is copied into the callback, because the dialog opens after printInto has
        // returned. The object is needed for the path and for offeredSelection.
        answers.answerWith([=, this](QDialog &dialog) {
            QPrinter &printer = *static_cast<QPrintDialog &>(dialog).printer();
            // Records whether the dialog offered to print a selection, which depends on the caller
            // having passed one. It is written anew at each print dialog answered here, so a value
            // from an earlier case does not linger.
            offeredSelection = static_cast<QPrintDialog &>(dialog).testOption(
                    QAbstractPrintDialog::PrintSelection);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath());
            // A negative first page stands for the selection, and the last page is then ignored.
            // With 0 neither branch runs and the range stays as the dialog offers it.
            if (first < 0) {
                printer.setPrintRange(QPrinter::Selection);
            } else if (first > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(first, last);
            }
            dialog.done(QDialog::Accepted);
        });
    }
    QString pdfPath() const { return dir.filePath(u"printed.pdf"_s); }

    // The widget in the preview that receives the mouse on the pages. With the text tool the
    // clicks go to the viewport of txDruck instead.
    static QWidget &pages(frmPrintPrev &form)
    {
        return *form.pane().view().findChild<QGraphicsView *>()->viewport();
    }
    // Looks the menu entry up by its object name. The name must exist, because the result is
    // dereferenced unchecked.
    static QAction &entry(frmPrintPrev &form, const QString &key)
    {
        return *form.ktxMenu().findChild<QAction *>(key);
    }

    test::FakeMainWindow mainWindow;
    test::ProgramSettings settings;
    test::MsgBoxAnswers answers;
    QTemporaryDir dir;
    TextControl source;
    QByteArray bytes;
    bool offeredSelection = false;
};

} // namespace

TEST_F(TextPrintPreview, PrintingAtOncePrintsAllPagesOrTheRangeChosen)
{
    // Counts the pages in a form of its own, loaded with the same bytes. The lambda ends the
    // form's life before the first print starts.
    const int pages = [&] {
        frmPrintPrev form;
        form.load(bytes, 0xFFFFFF, 0, 0);
        return form.txDruck().printedPageCount();
    }();
    // With at least four pages, the range 2 to 3 holds neither the first nor the last page, so
    // both "Zeile 1" and "Ende" must be missing from it.
    ASSERT_GE(pages, 4);
    const struct
    {
        const char *name;
        int first, last, expectedPages;
        const char16_t *firstLine;
    } cases[] = {
            {"all pages", 0, 0, pages, u"Zeile 1\n"},
            {"pages 2 and 3", 2, 3, 2, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the file of the first case would still be there and would hide a second
        // print that wrote nothing.
        QFile::remove(pdfPath());
        printInto(c.first, c.last);
        frmPrintPrev::TXPrintOrPreview(bytes, true, 0xFFFFFF, 0, 0);
        ASSERT_TRUE(QFile::exists(pdfPath()));
        EXPECT_EQ(test::pdfPageCount(pdfPath()), c.expectedPages);
        EXPECT_FALSE(offeredSelection);
        const QString text = test::pdfText(pdfPath());
        EXPECT_EQ(text.contains(u"Zeile 1\n"_s), c.first == 0) << text.left(80).toStdString();
        EXPECT_EQ(text.contains(u"Ende"_s), c.first == 0);
    }
}

TEST_F(TextPrintPreview, ThePrintOfTheSelectionPrintsTheCallersSelection)
{
    const QString all = source.text();
    const int start = int(all.indexOf(u"Zeile 42"_s));
    printInto(-1, 0);
    frmPrintPrev::TXPrintOrPreview(bytes, true, 0xFFFFFF, start, 8);
    EXPECT_TRUE(offeredSelection);
    // Just the eight selected characters are printed, so one page is enough although the document
    // has several.
    EXPECT_EQ(test::pdfPageCount(pdfPath()), 1);
    EXPECT_EQ(test::pdfText(pdfPath()).trimmed(), u"Zeile 42"_s);
}

TEST_F(TextPrintPreview, ThePreviewShowsThePagesOfTheStoredDocumentReadOnly)
{
    answers.answerWith([&](QDialog &dialog) {
        auto &form = static_cast<frmPrintPrev &>(dialog);
        EXPECT_EQ(form.windowTitle(), u"Print Preview"_s);
        EXPECT_EQ(form.txDruck().text(), source.text());
        EXPECT_EQ(form.txDruck().editMode(), TextControl::ReadOnly);
        // The caller's selection, start 5 and length 3, arrives in the preview's own text control.
        EXPECT_EQ(form.txDruck().selStart(), 5);
        EXPECT_EQ(form.txDruck().selLength(), 3);
        EXPECT_EQ(form.pane().view().pageCount(), form.txDruck().printedPageCount());
        EXPECT_EQ(form.pane().pageText(), u"Page 1 of %1"_s.arg(form.txDruck().printedPageCount()));
        dialog.reject();
    });
    frmPrintPrev::TXPrintOrPreview(bytes, false, 0xE5F1F3, 5, 3);
    // The checks above run inside the dialog. Had no dialog opened they would be skipped in
    // silence, and this count would notice it.
    EXPECT_EQ(answers.shown().size(), 1);
}

TEST_F(TextPrintPreview, TheBarHoldsTheToolsInTheirOrder)
{
    frmPrintPrev form;
    QStringList keys;
    // Actions without an object name are skipped, so the order of the named commands is compared
    // and nothing else on the bar.
    for (const QAction *action : form.pane().toolBar().actions())
        if (!action->objectName().isEmpty())
            keys << action->objectName();
    EXPECT_EQ(keys,
              (QStringList{u"Printing"_s,
                           u"Copy"_s,
                           u"ToWord"_s,
                           u"Search"_s,
                           u"ModeText"_s,
                           u"ModeHand"_s,
                           u"ModeLupe"_s,
                           u"ZoomOut"_s,
                           u"ZoomIn"_s,
                           u"Ruler"_s,
                           u"Backw"_s,
                           u"Forw"_s,
                           u"Close"_s}));
}

TEST_F(TextPrintPreview, AFittedWidthStaysWithinTheLimitsAndTheZoomToolStepsToAHundred)
{
    // The fitted width is held between 25 and 200 percent. From 25 a left click steps up and from
    // 200 a right click steps down, and both land on 100% straight from the fitted zoom.
    const struct
    {
        const char *name;
        int windowWidth;
        int fittedPercent;
        Qt::MouseButton click;
    } cases[] = {
            {"a narrow window fits below the smallest zoom", 120, 25, Qt::LeftButton},
            {"a wide window fits above the largest zoom", 4000, 200, Qt::RightButton},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmPrintPrev form;
        // Lifts the minimum size, which would otherwise keep the window from shrinking to a width
        // of 120.
        form.setMinimumSize(0, 0);
        form.resize(c.windowWidth, 700);
        form.show();
        form.load(bytes, 0xFFFFFF, 0, 0);
        form.commandClick(u"ModeLupe"_s);
        form.pane().applyZoom(u"Page Width"_s);
        EXPECT_EQ(form.pane().zoomPercent(), c.fittedPercent);
        EXPECT_FALSE(form.pane().command(u"ZoomIn"_s)->isEnabled());
        EXPECT_FALSE(form.pane().command(u"ZoomOut"_s)->isEnabled());
        QTest::mouseClick(&pages(form), c.click, {}, QPoint(30, 30));
        EXPECT_EQ(form.pane().zoomEntry(), u"100%"_s);
        EXPECT_EQ(form.pane().zoomPercent(), 100);
    }
}

TEST_F(TextPrintPreview, TheRightButtonZoomsOutDoesNothingOrOpensTheMenuByTool)
{
    // The main window registers the bars' pictures; here one stands in for them.
    QPixmap thesaurus(16, 16);
    thesaurus.fill(Qt::darkGreen);
    platform::Icons::addPicture(u"ThesCom"_s, QIcon(thesaurus));
    // Clears the registered pictures on every way out, also when an ASSERT below ends the test
    // early, so the picture does not reach the tests that follow.
    const auto forgetPictures = qScopeGuard([] { platform::Icons::reset(); });
    frmPrintPrev form;
    form.resize(900, 700);
    form.show();
    form.load(bytes, 0xFFFFFF, 0, 0);

    form.commandClick(u"ModeLupe"_s);
    QTest::mouseClick(&pages(form), Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(form.pane().zoomEntry(), u"75%"_s);

    // The zoom of 75% comes from the click before. It has to stay as it is, because the hand tool
    // neither zooms nor opens the menu on the right button.
    form.commandClick(u"ModeHand"_s);
    QTest::mouseClick(&pages(form), Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(form.pane().zoomEntry(), u"75%"_s);
    EXPECT_FALSE(form.ktxMenu().isVisible());

    form.commandClick(u"ModeText"_s);
    EXPECT_TRUE(form.txDruck().isVisible());
    EXPECT_EQ(form.txDruck().editMode(), TextControl::ReadAndSelect);
    // Selecting all makes sense until everything is selected; copying, deselecting and the three
    // look-ups need a selection. The middle case, with part of the text selected, has both kinds
    // enabled.
    const struct
    {
        const char *name;
        int selLength; // -1: the whole text
        bool selectAll, selectionEntries;
    } cases[] = {
            {"nothing selected", 0, true, false},
            {"a word selected", 5, true, true},
            {"all selected", -1, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form.txDruck().setSelStart(0);
        form.txDruck().setSelLength(c.selLength < 0 ? form.txDruck().textLength() : c.selLength);
        QTest::mouseClick(form.txDruck().viewport(), Qt::RightButton, {}, QPoint(40, 40));
        ASSERT_TRUE(form.ktxMenu().isVisible());
        EXPECT_EQ(entry(form, u"ktxAllSel"_s).isEnabled(), c.selectAll);
        for (const QString &key : {u"ktxCopy"_s,
                                   u"ktxDeSel"_s,
                                   u"ktxGoogleSuche"_s,
                                   u"ktxWikiSuche"_s,
                                   u"ktxWoertbSuche"_s})
            EXPECT_EQ(entry(form, key).isEnabled(), c.selectionEntries) << key.toStdString();
        // The menu is hidden again, so that its being visible in the next case is the result of
        // that case's own click.
        form.ktxMenu().hide();
    }

    // Only the thesaurus look-up carries a picture, the bars' "ThesCom".
    EXPECT_FALSE(entry(form, u"ktxWoertbSuche"_s).icon().isNull());
    EXPECT_TRUE(entry(form, u"ktxGoogleSuche"_s).icon().isNull());

    // The last case has left the whole text selected, so this entry is enabled and has something
    // to undo.
    entry(form, u"ktxDeSel"_s).trigger();
    EXPECT_EQ(form.txDruck().selLength(), 0);
    // The menu was last opened with everything selected, when "ktxAllSel" was disabled, and
    // QAction ignores trigger() on a disabled action. Opening it again with nothing selected
    // enables the entry.
    QTest::mouseClick(form.txDruck().viewport(), Qt::RightButton, {}, QPoint(40, 40));
    entry(form, u"ktxAllSel"_s).trigger();
    EXPECT_EQ(form.txDruck().selLength(), form.txDruck().textLength());
}

TEST_F(TextPrintPreview, CopyPutsTheWholeTextOnTheClipboardAndLeavesNoSelection)
{
    frmPrintPrev form;
    // A short selection is passed in, so the test can show that the copy takes the whole text and
    // not these three characters.
    form.load(bytes, 0xFFFFFF, 5, 3);
    // Emptied first, so the text found afterwards comes from this copy.
    QApplication::clipboard()->clear();
    form.pane().command(u"Copy"_s)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), source.text());
    // Neither the selection made for copying nor the one passed to load is left behind.
    EXPECT_EQ(form.txDruck().selLength(), 0);
    EXPECT_EQ(form.txDruck().editMode(), TextControl::ReadOnly);
}

TEST_F(TextPrintPreview, TheToolAndTheRulersReopenAsTheyWereLeft)
{
    // The cases build on each other through the stored settings: the first hides the rulers, the
    // second shows them again, and the third leaves them alone. Their order therefore matters.
    const struct
    {
        const char *name;
        QString tool;
        int toolMode;
        bool rulerClicked;
    } cases[] = {
            {"zoom tool, rulers hidden", u"ModeLupe"_s, frmPrintPrev::ModeLupe, true},
            {"selection tool, rulers shown again", u"ModeText"_s, frmPrintPrev::ModeText, true},
            {"hand tool, rulers as they were", u"ModeHand"_s, frmPrintPrev::ModeHand, false},
    };
    // Keeps the expected state of the rulers across the cases. It starts from what a new form
    // reads from the settings of SetUp and is turned over with each click on "Ruler".
    bool rulers = frmPrintPrev().rulersShown();
    EXPECT_TRUE(rulers);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            frmPrintPrev form;
            form.pane().command(c.tool)->trigger();
            if (c.rulerClicked) {
                form.pane().command(u"Ruler"_s)->trigger();
                rulers = !rulers;
            }
        }
        // The form of the inner block is gone by now, so what is read here is what it left in the
        // settings. The default of -1 makes a missing ruler setting fail, since that one is 0 or
        // 1.
        EXPECT_EQ(Global::ReadSetting(u"PrintVMode"_s, -1).toInt(), c.toolMode);
        EXPECT_EQ(Global::ReadSetting(u"PrintLineal"_s, -1).toInt(), rulers ? 1 : 0);
        // A second form, built after the first has gone, can know the tool and the rulers from the
        // settings alone.
        frmPrintPrev reopened;
        EXPECT_EQ(reopened.toolMode(), c.toolMode);
        EXPECT_TRUE(reopened.pane().command(c.tool)->isChecked());
        EXPECT_EQ(reopened.rulersShown(), rulers);
        EXPECT_EQ(reopened.pane().command(u"Ruler"_s)->isChecked(), rulers);
        const auto *ruler = reopened.findChild<platform::TextRuler *>(u"TXRuler"_s);
        EXPECT_EQ(ruler->isEnabled(), rulers);
    }
}

TEST_F(TextPrintPreview, TheRulersAreOnScreenWithEveryToolWhileTheSettingIsOn)
{
    frmPrintPrev form;
    // isVisible is true just for widgets whose window is shown, so the form has to be on screen
    // for the checks below.
    form.show();
    const auto *across = form.findChild<platform::TextRuler *>(u"TXRuler"_s);
    const auto *down = form.findChild<platform::TextRuler *>(u"TXRulerV"_s);
    ASSERT_TRUE(across && down);
    for (const QString &tool : {u"ModeHand"_s, u"ModeLupe"_s, u"ModeText"_s}) {
        SCOPED_TRACE(tool.toStdString());
        form.pane().command(tool)->trigger();
        EXPECT_TRUE(across->isVisible());
        EXPECT_TRUE(down->isVisible());
    }
    form.pane().command(u"Ruler"_s)->trigger();
    // Choosing a tool must not bring the rulers back once the setting is off, so one is clicked
    // after "Ruler".
    form.pane().command(u"ModeHand"_s)->trigger();
    EXPECT_FALSE(across->isVisible());
    EXPECT_FALSE(down->isVisible());
}

TEST_F(TextPrintPreview, ADirectPrintCancelledInItsDialogPrintsNothing)
{
    answers.answerWith([](QDialog &dialog) { dialog.reject(); });
    frmPrintPrev::TXPrintOrPreview(bytes, true, 0xFFFFFF, 0, 0);
    // Shows that the dialog did appear, so the missing file is the result of cancelling.
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

// The printer is kept between two separate calls of TXPrintOrPreview. The second dialog offers the
// file name given in the first and is then cancelled, so nothing more is printed.
TEST_F(TextPrintPreview, APrinterChosenOnceStaysForTheNextPrint)
{
    printInto(0, 0);
    frmPrintPrev::TXPrintOrPreview(bytes, true, 0xFFFFFF, 0, 0);
    ASSERT_TRUE(QFile::exists(pdfPath()));

    QString offeredFile;
    answers.answerWith([&](QDialog &dialog) {
        offeredFile = static_cast<QPrintDialog &>(dialog).printer()->outputFileName();
        dialog.reject();
    });
    frmPrintPrev::TXPrintOrPreview(bytes, true, 0xFFFFFF, 0, 0);
    EXPECT_EQ(offeredFile, pdfPath());
}

TEST_F(TextPrintPreview, AFailingPrinterReportsTheWholeRangeOfAFivePageMemo)
{
    // Lines until the memo prints on five pages.
    QString text;
    TextControl five;
    // Adds one line at a time and lays the text out again, stopping at the first text that needs
    // five pages. That makes the test independent of how many lines fit on a page with the fonts
    // at hand.
    for (int line = 1; five.printedPageCount() < 5; ++line) {
        text += u"Zeile %1\n"_s.arg(line);
        five.setText(text);
    }
    ASSERT_EQ(five.printedPageCount(), 5);
    const QByteArray fivePages = five.saveToMemory(TextControl::FormatStorageUnicode);

    answers.answerWith([&](QDialog &dialog) {
        QPrinter &printer = *static_cast<QPrintDialog &>(dialog).printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the PDF file cannot be created and printing fails after
        // the dialog was accepted.
        printer.setOutputFileName(dir.filePath(u"no such folder/printed.pdf"_s));
        dialog.done(QDialog::Accepted);
    });
    QString report;
    // The second answer is for the message box that follows the print dialog, so it is queued
    // after the first. If no box appears, the report stays empty and the check at the end fails.
    answers.answerWith([&](QDialog &dialog) {
        report = test::MsgBoxAnswers::promptOf(dialog);
        test::MsgBoxAnswers::endHarmlessly(dialog);
    });
    frmPrintPrev::TXPrintOrPreview(fivePages, true, 0xFFFFFF, 0, 0);
    // No range was chosen in the dialog, yet the message names the pages as 1 to 5 and not as the
    // 0 of an unset range.
    EXPECT_TRUE(report.contains(u"Page from/to: 1-5"_s)) << report.toStdString();
}

TEST_F(TextPrintPreview, TheSearchFindsInTheShownTextAndSaysWhenItIsCompleted)
{
    frmPrintPrev form;
    form.show();
    form.load(bytes, 0xFFFFFF, 0, 0);
    form.pane().command(u"Search"_s)->trigger();
    // The matches show as selections, in the text's own view.
    EXPECT_EQ(form.toolMode(), frmPrintPrev::ModeText);
    EXPECT_TRUE(form.txDruck().isVisible());
    // The search dialog is a child of the form and does not block, so the test finds it by name
    // and works in it directly. The message at the end of the search is queued as an answer.
    auto *dialog = form.findChild<QDialog *>(u"dlgFindReplace"_s);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit *>(u"txtFind"_s)->setText(u"Zeile 29"_s); // 29 and 290 to 299
    auto *findNext = dialog->findChild<QPushButton *>(u"cmdFindNext"_s);

    const struct
    {
        const char *name;
        QString selected; // empty: the search ended
    } steps[] = {
            {"the first match", u"Zeile 29"_s},
            {"the next match", u"Zeile 29"_s},
            {"none left before the end", {}},
    };
    // Starts below any valid position, so that the first match passes the check for moving
    // forward.
    int lastStart = -1;
    // From just before "Zeile 298" on, two matches are left: in "Zeile 298" and "Zeile 299".
    form.txDruck().setSelStart(int(form.txDruck().text().indexOf(u"Zeile 298"_s)) - 1);
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        const qsizetype boxes = answers.shown().size();
        // The closing message is modal and blocks the click below, so its answer has to be queued
        // before the click.
        if (step.selected.isEmpty())
            answers.answer(1);
        QTest::mouseClick(findNext, Qt::LeftButton);
        if (step.selected.isEmpty()) {
            // Exactly one more box than before this step: the search reports its end once.
            ASSERT_EQ(answers.shown().size(), boxes + 1);
            EXPECT_EQ(answers.shown().last().prompt, u"The search is completed."_s);
            EXPECT_EQ(form.txDruck().selStart(), lastStart); // no start over at the top
        } else {
            EXPECT_EQ(form.txDruck().selText(), step.selected);
            // The selected text is the same for both matches, so the greater start is what shows
            // that the search went on from "Zeile 298" to "Zeile 299".
            EXPECT_GT(form.txDruck().selStart(), lastStart);
            lastStart = form.txDruck().selStart();
        }
    }
    dialog->close();
}

TEST_F(TextPrintPreview, PrintingFromThePreviewPrintsItsOwnSelectionBeforeTheCallers)
{
    const QString all = source.text();
    const int callers = int(all.indexOf(u"Zeile 42"_s));
    const int own = int(all.indexOf(u"Zeile 77"_s));
    const struct
    {
        const char *name;
        int ownStart, ownLength;
        QString printed;
    } cases[] = {
            {"a selection made in the preview", own, 8, u"Zeile 77"_s},
            {"none made in the preview", 0, 0, u"Zeile 42"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmPrintPrev form;
        form.load(bytes, 0xFFFFFF, callers, 8);
        // These two calls replace the selection that load has put into the preview, which stands
        // for the user selecting something else or clicking it away.
        form.txDruck().setSelStart(c.ownStart);
        form.txDruck().setSelLength(c.ownLength);
        QFile::remove(pdfPath());
        printInto(-1, 0);
        form.commandClick(u"Printing"_s);
        // The selection is offered in the second case too, where the preview has none of its own,
        // because the caller's still counts.
        EXPECT_TRUE(offeredSelection);
        EXPECT_EQ(test::pdfText(pdfPath()).trimmed(), c.printed);
        // Printing leaves the preview's selection as long as it was, 8 characters or none, even
        // when the caller's was printed.
        EXPECT_EQ(form.txDruck().selLength(), c.ownLength);
    }
}
