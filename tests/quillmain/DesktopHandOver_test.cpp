// What the program hands to the desktop's opener and mailer (xdg-open, xdg-email) from its
// menus and keys: the help page of the window, the web site, the support address and the mails,
// and what the user is told when the desktop has no program for them.
#include <core/Global.h>
#include <core/HelpSystem.h>
#include <mainwindow/frmMDI.h>

#include <support/DesktopHelpers.h>
#include <support/MsgBoxAnswers.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The button numbers handed to the prepared answers, the same as those of a Windows message box: 1
// for OK, 7 for No.
enum { AnswerOk = 1, AnswerNo = 7 };
// An upper limit, not a fixed delay: qWaitFor returns as soon as its condition holds.
constexpr int WaitMs = 5000;

// The last message, once one is there.
std::optional<test::ShownBox> messageAfter(test::RunningProgram &program, qsizetype before)
{
    // "before" is the number of boxes counted ahead of the action. The wait keeps events running
    // so that a late box can still arrive; after the time limit the result is empty and the
    // caller's ASSERT reports it.
    if (!QTest::qWaitFor([&] { return program.answers().shown().size() > before; }, WaitMs))
        return std::nullopt;
    return program.answers().shown().last();
}

} // namespace

TEST(DesktopHandOver, F1AndShowHelpOpenTheMainWindowsPageInTheBrowser)
{
    test::RunningProgram program;
    const test::DesktopHelpers desktop(test::DesktopHelpers::Opens);
    const QString page = test::binDir() + u"/res/help/frmMDI.html"_s;
    // Checked first, so that a manual that was not built is told apart from a key that does
    // nothing.
    ASSERT_TRUE(QFileInfo(page).isFile()) << "the manual is built into bin/res/help";

    program.pressKey(QKeySequence(Qt::Key_F1));
    // Waiting for exactly one call here and two after the menu entry makes each way prove its own
    // call; one of them opening the page twice would not do.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.calls(u"xdg-open"_s).size() == 1; }, WaitMs));
    program.clickMenuItem(program.mainBars(), u"mnuHilfe"_s, u"Help"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.calls(u"xdg-open"_s).size() == 2; }, WaitMs));
    for (const QStringList &call : desktop.calls(u"xdg-open"_s))
        EXPECT_EQ(call, QStringList{page});
    // Gives a message box that comes late the time to appear before the list is checked for being
    // empty.
    QTest::qWait(50);
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

// F1 in a dialog opens the dialog's page: when the dialog is the active window, and when the
// main window stays the active one (no window manager activated the dialog) and its F1
// shortcut meets the key.
struct DialogHelpCase
{
    // Serves as the last part of the test's name and as its printed form, so it must be unique and
    // may hold only letters, digits and underscores.
    const char *name;
    const char *menu;
    const char *tool;
    const char *page;
    // When set, the handler makes the main window the active one before it sends the key.
    bool mainWindowActive;
    bool textMemoOpen = false; // the page setup of a text memo
    // GoogleTest finds this function through the type of its argument and prints the case by name
    // instead of as raw bytes.
    friend void PrintTo(const DialogHelpCase &c, std::ostream *os) { *os << c.name; }
};

class DialogHelp : public ::testing::TestWithParam<DialogHelpCase>
{};

TEST_P(DialogHelp, F1OpensTheDialogsOwnPage)
{
    const DialogHelpCase &c = GetParam();
    test::RunningProgram program;
    if (c.textMemoOpen)
        program.newTextMemo();
    const test::DesktopHelpers desktop(test::DesktopHelpers::Opens);
    bool opened = false;
    // Runs while the dialog is open, so the key press, the wait and the closing all have to happen
    // in here; the click on the menu entry comes after this registration.
    program.answers().answerWith([&](QDialog &dialog) {
        if (c.mainWindowActive)
            QApplication::setActiveWindow(&program.mainWindow());
        // focusWidget() is null when no child of the dialog has had the focus; the key then goes
        // to the dialog itself.
        QWidget *focus = dialog.focusWidget();
        QTest::keyClick(focus ? focus : &dialog, Qt::Key_F1);
        // Waits before the dialog is rejected, so the call must come while it is still open.
        opened = QTest::qWaitFor([&] { return !desktop.calls(u"xdg-open"_s).isEmpty(); }, WaitMs);
        dialog.reject();
    });
    program.clickMenuItem(program.mainBars(),
                          QString::fromLatin1(c.menu),
                          QString::fromLatin1(c.tool));
    // Stays false when no dialog appeared as well as when no call came within the time limit.
    EXPECT_TRUE(opened);
    // Compares the whole list: exactly one call with the page as its single argument. A second
    // page, such as the main window's, would fail it.
    EXPECT_EQ(desktop.calls(u"xdg-open"_s),
              QList<QStringList>{{test::binDir() + u"/res/help/"_s + QString::fromLatin1(c.page)}});
}

// The function at the end turns each case's name into the test's name, as in
// Dialogs/DialogHelp.F1OpensTheDialogsOwnPage/TheExportWizard.
INSTANTIATE_TEST_SUITE_P(Dialogs,
                         DialogHelp,
                         ::testing::Values(DialogHelpCase{"TheExportWizard",
                                                          "SubExport",
                                                          "ExportAssist",
                                                          "wizExport.html",
                                                          false},
                                           DialogHelpCase{"TheExportWizardBehindTheMainWindow",
                                                          "SubExport",
                                                          "ExportAssist",
                                                          "wizExport.html",
                                                          true},
                                           DialogHelpCase{"TheOptionsBehindTheMainWindow",
                                                          "mnuExtras",
                                                          "Options",
                                                          "frmEinstellungen.html",
                                                          true},
                                           DialogHelpCase{"ThePageSetupBehindTheMainWindow",
                                                          "mnuDatei",
                                                          "PrintSetting",
                                                          "frmPageDlg.html",
                                                          true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopHandOver, TheWebSiteAndTheSupportAddressSayWhenNoProgramOpensThem)
{
    test::RunningProgram program;
    // The process's helpers answer as on a machine without browser and mail program.
    const struct
    {
        const char *key;
        QString address;
    } cases[] = {{"TarnwellOnline", u"https://www.tarnwell.com"_s}, {"Feedback", u"mailto:"_s}};
    // The answer is prepared before the click, since the box may open during it, and the boxes are
    // counted before that, so that messages of the previous round are not taken for this one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const qsizetype before = program.answers().shown().size();
        program.answers().answer(AnswerOk);
        program.clickMenuItem(program.mainBars(), u"mnuHilfe"_s, QString::fromLatin1(c.key));
        const std::optional<test::ShownBox> shown = messageAfter(program, before);
        ASSERT_TRUE(shown) << "the menu entry said nothing";
        EXPECT_EQ(shown->title, u"Error during file access"_s);
        // The address has to appear somewhere in the message; for "Feedback" just the start of a
        // mail address is looked for.
        EXPECT_TRUE(shown->prompt.contains(c.address)) << shown->prompt.toStdString();
    }
}

TEST(DesktopHandOver, AMailWithoutAMailProgramIsSaidNamingTheMail)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"Grüße"_s);
    program.click(program.memoBars(), u"Save"_s);
    const struct
    {
        const char *key;
        QString named;
        // True for the PDF mail, which first asks a question; that box needs its own answer and
        // counts as one more box.
        bool asksForProtection;
    } cases[] = {{"SendMemoAsMailTXT", u"mailto:?subject=New Text Memo"_s, false},
                 {"SendMemoAsMailPDF", u"&attach=New Text Memo.pdf"_s, true},
                 {"SendMemoAsMailQXL", u".qxkit"_s, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // The order matters: the question about protection comes first and gets No, then the error
        // message gets OK.
        if (c.asksForProtection)
            program.answers().answer(AnswerNo);
        program.answers().answer(AnswerOk);
        // Skips the question. With two boxes shown so far, the PDF case gives 3, so messageAfter
        // waits for a fourth box, the error; the other cases give 2 and take the third.
        const qsizetype before = program.answers().shown().size() + (c.asksForProtection ? 1 : 0);
        program.clickMenuItem(program.mainBars(),
                              u"SendMemoAsMailMSG"_s,
                              QString::fromLatin1(c.key));
        const std::optional<test::ShownBox> shown = messageAfter(program, before);
        ASSERT_TRUE(shown) << "the failed mail was not said";
        EXPECT_EQ(shown->title, u"Error during file access"_s);
        EXPECT_TRUE(shown->prompt.contains(c.named)) << shown->prompt.toStdString();
    }
}

TEST(DesktopHandOver, AMailProgramGetsTheMailAndNothingIsSaid)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"Grüße"_s);
    program.click(program.memoBars(), u"Save"_s);
    // Created after the memo has been saved, just ahead of the mail command. From here on the mail
    // program is there, unlike in the test above.
    const test::DesktopHelpers desktop(test::DesktopHelpers::Opens);
    program.clickMenuItem(program.mainBars(), u"SendMemoAsMailMSG"_s, u"SendMemoAsMailTXT"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.calls(u"xdg-email"_s).isEmpty(); }, WaitMs));
    const QStringList call = desktop.calls(u"xdg-email"_s).first();
    // The option and the subject are looked for separately, so their position among the arguments
    // is left open.
    EXPECT_TRUE(call.contains(u"--subject"_s));
    EXPECT_TRUE(call.contains(u"New Text Memo"_s));
    // A short wait after the call, so that an error message following it would be in the list.
    QTest::qWait(50);
    EXPECT_TRUE(program.answers().shown().isEmpty());
}
