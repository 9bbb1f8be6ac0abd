// The program asked to end (SIGTERM, as the update launcher and a session's end send it) while a
// dialog waits for a user who is not there: it takes its File, Exit road whatever is open, and
// loses no text on the way.
#include <controls/TWXLineHover.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <database/MemoSchema.h>
#include <features/options/frmEinstellungen.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/TerminationRoad.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerYes = 6 };

// As long as the program may take, from the request, to close what is open and end.
constexpr int EndsWithinMs = 2000;
const QString Typed = u"Grüße an Zoë's Büro"_s;

// The request as the launcher sends it, while the dialog waits: how long, from the request, the
// dialog stayed open (-1: the program never closed it).
qint64 requestEndWhileOpen(QDialog &dialog)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(::raise(SIGTERM), 0);
    return test::MsgBoxAnswers::waitUnanswered(dialog, 5000) ? clock.elapsed() : -1;
}

bool endsInTime(test::RunningProgram &program)
{
    return QTest::qWaitFor([&] { return program.mainWindow().isClosed(); }, EndsWithinMs);
}

} // namespace

TEST(AskedToEnd, AFirstStartEndsWithTheUpdateReminderOpenAndTheReminderClosedAsCancel)
{
    qint64 reminderOpen = -1;
    QElapsedTimer sinceRequest;
    test::RunningProgram::Start first;
    first.settings = {{u"UpdRemember"_s, 1}};
    test::RunningProgram program(first, [&](const QString &) {
        program.answers().answerWith([&](QDialog &reminder) {
            sinceRequest.start();
            reminderOpen = requestEndWhileOpen(reminder);
        });
    });
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown()[0].kind, u"taskdialog"_s);
    EXPECT_EQ(program.answers().shown()[0].title, u"Stay up to date."_s);
    EXPECT_GE(reminderOpen, 0) << "the reminder kept the program";
    EXPECT_TRUE(endsInTime(program));
    EXPECT_LT(sinceRequest.elapsed(), EndsWithinMs);
    // Closed, not answered: asked again in a month, and no update check started.
    const int today = Global::DateToDayNumber(QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(Global::ReadSetting(u"LastUpdateCheck"_s, {}).toInt(), today);
    EXPECT_EQ(Global::ReadSetting(u"UpdRemember"_s, {}).toInt(), 1);
}

// The options hold choices, not the user's text: even with a field typed into they close as
// Cancel, and nothing of them is applied.
TEST(AskedToEnd, AStartWithTheOptionsDialogOpenEndsAndAppliesNothing)
{
    test::RunningProgram program;
    const QString exportFolder = Global::ReadSetting(u"ExpPfad"_s, {}).toString();
    const int treeLines = Global::ReadSetting(u"Tree1Line"_s, 1).toInt();
    qint64 optionsOpen = -1;
    QElapsedTimer sinceRequest;
    program.answers().answerWith([&](QDialog &d) {
        auto &options = dynamic_cast<frmEinstellungen &>(d);
        options.chkTree1Line->setChecked(!options.chkTree1Line->isChecked());
        options.hovPfad[2]->setCaption(u"/nowhere/"_s);
        QLineEdit *field = nullptr;
        for (QLineEdit *edit : options.findChildren<QLineEdit *>())
            if (!field && !edit->isReadOnly() && edit->isEnabled())
                field = edit;
        ASSERT_TRUE(field);
        QTest::keyClicks(field, u"Zoe"_s);
        ASSERT_TRUE(field->isModified());
        sinceRequest.start();
        optionsOpen = requestEndWhileOpen(d);
    });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Options"_s);
    EXPECT_GE(optionsOpen, 0) << "the options dialog kept the program";
    EXPECT_TRUE(endsInTime(program));
    EXPECT_LT(sinceRequest.elapsed(), EndsWithinMs);
    EXPECT_EQ(program.answers().shown().size(), 1) << "no question on the way out";
    EXPECT_EQ(Global::ReadSetting(u"ExpPfad"_s, {}).toString(), exportFolder);
    EXPECT_EQ(Global::ReadSetting(u"Tree1Line"_s, 1).toInt(), treeLines);
}

// A changed memo's question open when the request comes: it closes as Cancel, and the closing
// asks its own question, which the user answers, or which nobody answers within the launcher's
// wait: then the memo goes to its recovery files, and the program ends without it saved.
TEST(AskedToEnd, AChangedMemoIsAskedAboutAndKeptInItsRecoveryFilesWhenNobodyAnswers)
{
    const struct
    {
        const char *name;
        bool answered;
    } cases[] = {{"the closing's question answered Yes", true}, {"nobody answers", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::RunningProgram::Start start;
        start.autoSave = false;
        test::RunningProgram program(start);
        qint64 now = 0;
        program.start().terminationRoad()->setClock([&] { return now; });
        const QString memo = program.newTextMemo();
        program.typeText(Typed);

        // The change prompt of a click on the root, waiting when the request comes.
        qint64 promptOpen = -1;
        program.answers().answerWith([&](QDialog &prompt) {
            promptOpen = requestEndWhileOpen(prompt);
        });
        if (c.answered) {
            program.answers().answer(AnswerYes);
        } else {
            program.answers().answerWith([&](QDialog &question) {
                now = TerminationRoad::AnswerWaitMs;
                EXPECT_TRUE(test::MsgBoxAnswers::waitUnanswered(question, 5000));
            });
        }
        program.clickNode(MemoSchema::RootID);
        EXPECT_GE(promptOpen, 0) << "the change prompt kept the program";
        EXPECT_TRUE(endsInTime(program));

        const QList<test::ShownBox> &shown = program.answers().shown();
        ASSERT_EQ(shown.size(), 2);
        for (const test::ShownBox &box : shown)
            EXPECT_TRUE(box.prompt.contains(u"Would you like to save the changes"_s));
        const QStringList kept = QDir(QFileInfo(program.databasePath()).absolutePath())
                                         .entryList({u"*recovered*"_s}, QDir::Files);
        if (c.answered) {
            EXPECT_EQ(program.storedText(memo).trimmed(), Typed);
            EXPECT_TRUE(kept.isEmpty());
        } else {
            EXPECT_TRUE(program.storedText(memo).isEmpty()) << "nobody said to save it";
            ASSERT_EQ(kept.size(), 2) << kept.join(u", "_s).toStdString();
            const QString page = QFileInfo(program.databasePath()).absolutePath() + u'/'
                                 + kept.filter(u".html"_s).value(0);
            QFile file(page);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(u"Zoë"_s));
            EXPECT_EQ(kept.filter(u".qxr"_s).size(), 1);
        }
    }
}
