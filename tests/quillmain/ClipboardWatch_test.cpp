// The clipboard watch as a user switches it from the Tools menu and the toolbar: the questions
// before it starts, texts copied while it runs becoming new memos in the database, and its end.
#include <core/GlobalSettings.h>
#include <mainwindow/ClipboardWatch.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The tests play both sides of the watch: they put data on the clipboard as a foreign program
// would, and they answer the message boxes that follow. Answers are queued before the click or
// copy that raises the question, since the box is dealt with while that call is still running.
// Starting the watch may ask about unsaved changes, then for confirmation; after that, copied text
// brings up an offer. The number of boxes shown so far tells whether a question was asked, and the
// check mark of the tool tells whether the watch runs.
enum { AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

const QString WatchKey = u"ClipboardWatch"_s;
const QString ConfirmTitle = u"Monitor the clipboard?"_s;
const QString OfferTitle = u"Would you like to create a new Memo?"_s;

// Another program puts this on the clipboard.
void copyElsewhere(QMimeData *data)
{
    // The clipboard takes ownership of data, so the caller must neither delete nor reuse it.
    QApplication::clipboard()->setMimeData(data);
    // Lets the watch react to the change before the caller looks at the result; an answer to the
    // offer must already be queued by now.
    QApplication::processEvents();
}

void copyTextElsewhere(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    copyElsewhere(data);
}

// The confirmation with its check box ticked ("do not show again"), answered with code.
test::MsgBoxAnswers::Action tickAndAnswer(int code)
{
    return [code](QDialog &box) {
        auto *check = box.findChild<QCheckBox *>(u"chkMsg"_s);
        // A failed ASSERT leaves only this lambda, not the test, and the box then stays
        // unanswered.
        ASSERT_NE(check, nullptr);
        // The tick has to come before the result, which ends the box.
        check->click();
        test::MsgBoxAnswers::clickResult(box, code);
    };
}

// Counts the rows in the database itself. Tests compare it with a count taken beforehand, so they
// don't depend on how many memos the database starts with.
int memoCount(test::RunningProgram &program)
{
    const platform::ado::Recordset rs = program.database().Execute(
            u"SELECT COUNT(*) FROM Memos WHERE Typ=10"_s);
    return rs.Value(0).toInt();
}

// The new memo's label edit keeps its proposed title.
void keepProposedTitle(test::RunningProgram &program)
{
    // Does nothing when no label is being edited, so it can be called after any offer.
    if (program.tree().labelEditing())
        program.tree().endLabelEdit();
}

} // namespace

TEST(ClipboardWatch, CopiedTextBecomesAStoredMemoUntilTheWatchIsSwitchedOff)
{
    test::RunningProgram program;
    // Puts something on the clipboard before the start, so that the check for an empty clipboard
    // below means something.
    QApplication::clipboard()->setText(u"vorher kopiert"_s);
    program.answers().answer(AnswerYes);
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, WatchKey);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown()[0].title, ConfirmTitle);
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 1);
    // What was copied before is not offered.
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    // The box was answered without ticking it, so the setting stays at 1: ask again next time.
    EXPECT_EQ(Global::ReadSetting(u"ClpAskDisplayAgain"_s, {}).toInt(), 1);

    const int before = memoCount(program);
    program.answers().answer(AnswerYes);
    copyTextElsewhere(u"Grüße aus Zoës Programm"_s);
    keepProposedTitle(program);
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown()[1].title, OfferTitle);
    EXPECT_EQ(memoCount(program), before + 1);
    // The new memo is the one now open, so its window supplies the ID for the look into the
    // database.
    const QString id = program.memoWindow().aktNode.DataKey;
    EXPECT_EQ(program.storedText(id), u"Grüße aus Zoës Programm"_s);
    EXPECT_EQ(program.editor().text(), u"Grüße aus Zoës Programm"_s);

    // No: nothing is stored, the watch goes on.
    program.answers().answer(AnswerNo);
    copyTextElsewhere(u"nicht gewollt"_s);
    EXPECT_EQ(memoCount(program), before + 1);
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 1);

    program.click(program.mainBars(), WatchKey);
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 0);
    // Switching off leaves the clipboard as it was.
    EXPECT_EQ(QApplication::clipboard()->text(), u"nicht gewollt"_s);
    copyTextElsewhere(u"nach dem Ende"_s);
    // Still three boxes: the confirmation, the accepted offer and the declined one. The last copy
    // added none.
    EXPECT_EQ(program.answers().shown().size(), 3);
    EXPECT_EQ(memoCount(program), before + 1);
}

TEST(ClipboardWatch, CopiedRichTextIsStoredWithItsFormats)
{
    test::RunningProgram program;
    // The first answer is for the confirmation, the second for the offer.
    program.answers().answer(AnswerYes).answer(AnswerYes);
    program.click(program.mainBars(), WatchKey);
    auto *data = new QMimeData;
    // Both forms carry the same words, so only the bold letters can show that the rich one was
    // stored.
    data->setHtml(u"<p>Gr<b>üß</b>e</p>"_s);
    data->setText(u"Grüße"_s);
    copyElsewhere(data);
    keepProposedTitle(program);

    const std::unique_ptr<platform::TextControl> stored
            = program.storedDocument(program.memoWindow().aktNode.DataKey);
    ASSERT_EQ(stored->text(), u"Grüße"_s);
    // Skips "Gr" and selects the two letters "üß", the only bold part of the HTML.
    stored->setSelStart(2);
    stored->setSelLength(2);
    EXPECT_EQ(stored->fontBold(), platform::TextControl::AttributeOn);
}

TEST(ClipboardWatch, CopiedRichTextNestedPastWhatAMemoHoldsIsStoredAsItsPlainText)
{
    test::RunningProgram program;
    program.answers().answer(AnswerYes).answer(AnswerYes);
    program.click(program.mainBars(), WatchKey);
    QString html;
    // Opens twenty tables, each inside the cell of the one before, and never closes them.
    for (int i = 0; i < 20; ++i)
        html += u"<table><tr><td>"_s;
    html += u"tief"_s;
    auto *data = new QMimeData;
    data->setHtml(html);
    // Differs from the "tief" in the HTML on purpose: the stored text shows which of the two forms
    // was used.
    data->setText(u"ganz tief"_s);
    copyElsewhere(data);
    keepProposedTitle(program);

    const QString id = program.memoWindow().aktNode.DataKey;
    EXPECT_EQ(program.storedText(id), u"ganz tief"_s);
    EXPECT_EQ(program.storedDocument(id)->text(), u"ganz tief"_s);
}

TEST(ClipboardWatch, CancelAtTheOfferEndsTheWatch)
{
    test::RunningProgram program;
    program.answers().answer(AnswerYes).answer(AnswerCancel);
    program.click(program.mainBars(), WatchKey);
    const int before = memoCount(program);
    copyTextElsewhere(u"abbrechen"_s);
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 0);
    // The watch is off by now, so this copy must not bring a third box; no answer is queued for
    // it.
    copyTextElsewhere(u"nichts mehr"_s);
    EXPECT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(memoCount(program), before);
}

TEST(ClipboardWatch, NoWithTheQuestionTurnedOffStoresThatAndTheNextStartAsksNothing)
{
    test::RunningProgram program;
    // The tick counts even though the answer is No: the watch stays off, but the setting goes to
    // 0.
    program.answers().answerWith(tickAndAnswer(AnswerNo));
    program.click(program.mainBars(), WatchKey);
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 0);
    EXPECT_EQ(Global::ReadSetting(u"ClpAskDisplayAgain"_s, {}).toInt(), 0);

    program.click(program.mainBars(), WatchKey);
    // The count is still one, from the first click: this time the watch started without asking.
    EXPECT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 1);
}

TEST(ClipboardWatch, TheQuestionBreaksItsLinesOnlyBetweenSentences)
{
    test::RunningProgram program;
    QString shown;
    // The label's text is read while the box is open, and No then keeps the watch from starting.
    program.answers().answerWith([&](QDialog &box) {
        if (auto *label = box.findChild<QLabel *>(u"lblMsg"_s))
            shown = label->text();
        test::MsgBoxAnswers::clickResult(box, AnswerNo);
    });
    program.click(program.mainBars(), WatchKey);
    // "\r\n" stands first in the pattern so that such a pair counts as one break; split at "\r"
    // and "\n" singly it would add an empty line.
    const QStringList lines = shown.split(QRegularExpression(u"\r\n|\n|\r"_s));
    ASSERT_EQ(lines.size(), 3) << shown.toStdString();
    for (const QString &line : lines) {
        // Spaces left beside a break would hide the full stop or question mark at the end.
        const QString sentence = line.trimmed();
        EXPECT_TRUE(sentence.endsWith(u'.') || sentence.endsWith(u'?')) << line.toStdString();
    }
}

TEST(ClipboardWatch, CancelAtTheSaveQuestionLeavesTheWatchOffAndYesSavesFirst)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"ungespeichert"_s);
    ASSERT_TRUE(program.saveEnabled());
    program.answers().answer(AnswerCancel);
    program.click(program.mainBars(), WatchKey);
    // One box only: after Cancel at the save question the confirmation isn't reached.
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_TRUE(program.answers().shown()[0].title.startsWith(u"Changes in "_s));
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 0);
    EXPECT_TRUE(program.saveEnabled());

    // The memo is still unsaved, so the first Yes goes to the save question and the second to the
    // confirmation.
    program.answers().answer(AnswerYes).answer(AnswerYes);
    program.click(program.mainBars(), WatchKey);
    EXPECT_EQ(program.storedText(id), u"ungespeichert"_s);
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 1);
}

TEST(ClipboardWatch, OnlyTextThatNoPasswordManagerMarkedSecretIsOffered)
{
    using F = ClipboardWatch::Format;
    // Each case fills a fresh QMimeData and names the format the watch should offer for it; None
    // means that no question would come.
    const struct
    {
        const char *name;
        std::function<void(QMimeData &)> fill;
        F offered;
    } cases[] = {
            {"plain text", [](QMimeData &d) { d.setText(u"Zoë"_s); }, F::PlainText},
            {"rich text before plain",
             [](QMimeData &d) {
                 // Plain text goes in first and rich text is still expected, so the choice can't
                 // depend on the order in which the formats were set.
                 d.setText(u"Zoë"_s);
                 d.setHtml(u"<b>Zoë</b>"_s);
             },
             F::RichText},
            {"an image only", [](QMimeData &d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }, F::None},
            {"a password",
             [](QMimeData &d) {
                 d.setText(u"geheim"_s);
                 // The text alone would be offered, as the first case shows; this hint from the
                 // password manager is what rules it out.
                 d.setData(u"x-kde-passwordManagerHint"_s, "secret");
             },
             F::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        c.fill(data);
        // The choice needs nothing but the mime data, so neither a running program nor the
        // clipboard is involved.
        EXPECT_EQ(ClipboardWatch::offeredFormat(&data), c.offered);
    }
}

// On X11 a copy lives in the program that made it: when that program ends while the question
// shows, the clipboard is empty by the time the user answers.
TEST(ClipboardWatch, TheOfferKeepsTheCopyWhoseProgramEndedAndNeverStoresAnEmptyMemo)
{
    test::RunningProgram program;
    program.answers().answer(AnswerYes);
    program.click(program.mainBars(), WatchKey);
    const int before = memoCount(program);
    // Empties the clipboard while the offer is open and lets the program notice before Yes is
    // given. The memo can then only be filled from what was kept before the question.
    program.answers().answerWith([](QDialog &box) {
        QApplication::clipboard()->clear();
        QApplication::processEvents();
        test::MsgBoxAnswers::clickResult(box, AnswerYes);
    });
    copyTextElsewhere(u"Zoës letzte Notiz"_s);
    keepProposedTitle(program);
    // The confirmation and one offer: emptying the clipboard during the question raised no further
    // box.
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(memoCount(program), before + 1);
    EXPECT_EQ(program.storedText(program.memoWindow().aktNode.DataKey), u"Zoës letzte Notiz"_s);

    // Text of nothing but white space counts as empty, just like an empty string.
    for (const QString &blank : {u" \t\r\n"_s, QString()}) {
        copyTextElsewhere(blank);
        EXPECT_EQ(program.answers().shown().size(), 2) << "nothing to offer";
    }
    EXPECT_EQ(memoCount(program), before + 1);
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 1);
}

TEST(ClipboardWatch, ClosingTheMainWindowEndsTheWatchFirstAndACancelledClosingLeavesItOff)
{
    test::RunningProgram::Start start;
    start.autoSave = false; // the closing asks about the changed memo
    test::RunningProgram program(start);
    program.answers().answer(AnswerYes);
    program.click(program.mainBars(), WatchKey);
    ASSERT_EQ(program.mainBars().tool(WatchKey)->Checked(), 1);
    program.newTextMemo();
    program.typeText(u"noch nicht gespeichert"_s);

    // Starts as true, so the check below fails if the question never comes.
    bool watchingAtTheQuestion = true;
    program.answers().answerWith([&](QDialog &box) {
        // Read while the save question is open; after close() has returned, the state would no
        // longer tell which came first.
        watchingAtTheQuestion = ClipboardWatch::ForMainWindow(program.mainWindow()).isWatching();
        test::MsgBoxAnswers::clickResult(box, AnswerCancel);
    });
    program.mainWindow().close();
    ASSERT_EQ(program.answers().shown().size(), 2) << "the save question";
    EXPECT_FALSE(watchingAtTheQuestion);
    // Cancel at the save question keeps the window open, yet the watch that ended before it isn't
    // started again.
    EXPECT_TRUE(program.mainWindow().isVisible());
    EXPECT_EQ(program.mainBars().tool(WatchKey)->Checked(), 0);
    copyTextElsewhere(u"nach dem Abbruch"_s);
    EXPECT_EQ(program.answers().shown().size(), 2) << "no offer once the watch is off";
    EXPECT_TRUE(program.saveEnabled()) << "the typed text is still there";
    program.answers().answer(AnswerNo); // the closing at the test's end
}
