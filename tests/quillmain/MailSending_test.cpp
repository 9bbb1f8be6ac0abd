// The mail menu from the window: the current memo handed to the desktop's mail program (a fake
// that records its arguments) as message text or with its attachment in the temp folder.
#include <core/Global.h>
#include <mainwindow/MemoMailSending.h>
#include <memowindow/frmMemo.h>
#include <platform/mail/MailComposer.h>
#include <platform/textcontrol/TextControl.h>
#include <support/MsgBoxAnswers.h>
#include <support/RunningProgram.h>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

constexpr int AnswerCancel = 2;
constexpr int AnswerNo = 7;
// The tool whose drop-down holds the SendMemoAsMail entries; clickMenuItem needs it together with
// the entry's own name.
const QString MailMenu = u"SendMemoAsMailMSG"_s;

// Stands in for the start of the mail program, so that no test launches one. The tests create it
// after the program, so it is destroyed first, and the count of calls starts at zero with it.
class ComposerCalls final
{
public:
    ComposerCalls()
    {
        // The handler keeps a pointer to this object, which is why copying is forbidden below and
        // why the destructor has to replace it. Returning true tells the sender that the mail
        // program started.
        platform::mail::SetComposerStart([this](const QString &, const QStringList &arguments) {
            calls.append(arguments);
            return true;
        });
    }
    // An empty function takes the recorder out, since a later call would otherwise write into a
    // destroyed list.
    ~ComposerCalls() { platform::mail::SetComposerStart({}); }
    ComposerCalls(const ComposerCalls &) = delete;
    ComposerCalls &operator=(const ComposerCalls &) = delete;

    // The value after the option in the last call; "" when it has none.
    QString last(const QString &option) const
    {
        // constLast() must not be called on an empty list, and a test may ask before a mail was
        // sent.
        if (calls.isEmpty())
            return {};
        const QStringList &arguments = calls.constLast();
        const qsizetype at = arguments.indexOf(option);
        // With the arguments "--subject", "Plan" the option is at 0 and the value at 1. An option
        // that is missing or stands last gives an empty string instead of reading past the end.
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    }

    QList<QStringList> calls;
};

// Five bytes are enough to compare with "%PDF-", the mark at the start of a PDF. A file that can't
// be opened gives an empty array, so the comparison fails without a separate check.
QByteArray fileStart(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(5) : QByteArray();
}

} // namespace

// The memo is not saved before sending, so the body has to come from the editor. The umlaut, the
// angle brackets and the ampersand must arrive as typed, neither escaped nor taken for markup.
TEST(MailSending, ATextMemoGoesAsTheMessageText)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"Grüße <an> & alle"_s);
    ComposerCalls composer;
    program.clickMenuItem(program.mainBars(), MailMenu, u"SendMemoAsMailTXT"_s);
    ASSERT_EQ(composer.calls.size(), 1);
    EXPECT_EQ(composer.last(u"--subject"_s), u"New Text Memo"_s);
    // Trimmed because the check is about the words, not about line ends around them.
    EXPECT_EQ(composer.last(u"--body"_s).trimmed(), u"Grüße <an> & alle"_s);
    EXPECT_FALSE(composer.calls.at(0).contains(u"--attach"_s));
    program.answers().answer(AnswerNo); // the closing's save question
}

TEST(MailSending, APdfIsWrittenOnlyAfterTheProtectionQuestion)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"Vertraulich"_s);
    program.click(program.memoBars(), u"Save"_s);
    ComposerCalls composer;
    // Joined without a separator because TempFolder already ends with a slash. The same path
    // serves both halves of the test: it must not exist after Cancel and must be the attachment
    // after No.
    const QString pdf = Global::TempFolder + u"New Text Memo.pdf"_s;

    program.answers().answer(AnswerCancel);
    program.clickMenuItem(program.mainBars(), MailMenu, u"SendMemoAsMailPDF"_s);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().at(0).title, u"Would you like to send a secure PDF?"_s);
    // Cancel has to stop both steps, the writing of the file and the call of the mail program, so
    // both are checked.
    EXPECT_TRUE(composer.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf)) << "Cancel writes nothing";

    // No answers the question about protection and not the sending itself, so this time the mail
    // goes out with its PDF.
    program.answers().answer(AnswerNo);
    program.clickMenuItem(program.mainBars(), MailMenu, u"SendMemoAsMailPDF"_s);
    ASSERT_EQ(composer.calls.size(), 1);
    EXPECT_EQ(composer.last(u"--attach"_s), pdf);
    EXPECT_EQ(fileStart(pdf), QByteArray("%PDF-"));
}

TEST(MailSending, MemoLinkFilesAreNamedByTheKindOfElement)
{
    test::RunningProgram program;
    ComposerCalls composer;
    // Sends the element that is current at the moment, so it must be called right after the
    // element is made. For a text memo it expects "Quillbox Text Memo.qxkit" in the temp folder:
    // the name comes from the kind of element and not from titles such as "Zahlen".
    const auto linkFileOf = [&](const QString &kindWord) {
        program.clickMenuItem(program.mainBars(), MailMenu, u"SendMemoAsMailQXL"_s);
        const QString attached = composer.last(u"--attach"_s);
        EXPECT_EQ(attached, Global::TempFolder + u"Quillbox "_s + kindWord + u".qxkit"_s);
        EXPECT_TRUE(QFileInfo(attached).size() > 0) << kindWord.toStdString();
    };
    program.newTextMemo();
    linkFileOf(u"Text Memo"_s);
    program.newCalcMemo(u"Zahlen"_s);
    linkFileOf(u"Calculation"_s);
    program.newCodeMemo(u"Skript"_s);
    linkFileOf(u"Code"_s);
    program.newFolder();
    linkFileOf(u"Folder"_s);
    // One call for each of the four elements; a send that started the mail program twice would
    // pass the name checks but not this one.
    EXPECT_EQ(composer.calls.size(), 4);
}

TEST(MailSending, AttachmentsAreNamedAfterTheTitleOrDocument)
{
    test::RunningProgram program;
    // The colon is there on purpose: it can't stand in a Windows file name, so "Plan: Q1" becomes
    // "Plan_ Q1.qxo" while the subject keeps the title unchanged.
    program.newCodeMemo(u"Plan: Q1"_s);
    program.typeCode(u"print(1)"_s);
    ComposerCalls composer;
    program.clickMenuItem(program.mainBars(), MailMenu, u"SendMemoAsMailQXO"_s);
    ASSERT_EQ(composer.calls.size(), 1);
    const QString attached = composer.last(u"--attach"_s);
    EXPECT_EQ(QFileInfo(attached).fileName(), u"Plan_ Q1.qxo"_s);
    // path() drops the trailing slash that TempFolder carries, so it is put back before comparing.
    EXPECT_EQ(QFileInfo(attached).path() + u'/', Global::TempFolder);
    EXPECT_EQ(composer.last(u"--subject"_s), u"Plan: Q1"_s);

    program.newTextMemo();
    // This document belongs to no memo. The attachment therefore gets the general name "Document",
    // while the subject still comes from the current memo of the window that is passed in.
    platform::TextControl assembled;
    assembled.setText(u"Alle Memos des Ordners"_s);
    EXPECT_TRUE(MemoMailSending::SendAssembledDocument(program.memoWindow(), u"RTF"_s, assembled));
    EXPECT_EQ(QFileInfo(composer.last(u"--attach"_s)).fileName(), u"Document.rtf"_s);
    EXPECT_EQ(composer.last(u"--subject"_s), u"New Text Memo"_s);
}

// "Show Grid when Sending Calculation Memo E-mail" decides whether the page draws the cell lines.
TEST(MailSending, ACalculationMemosPageShowsTheGridOnlyWhenTheOptionAsksForIt)
{
    // The option is given in the start settings, so each value gets a program and a recorder of
    // its own, and the count of calls begins at zero in both rounds.
    for (const int showGrid : {0, 1}) {
        SCOPED_TRACE(showGrid);
        test::RunningProgram::Start start;
        start.settings = {{u"XLSMailGrid"_s, showGrid}};
        test::RunningProgram program(start);
        ComposerCalls composer;
        program.newCalcMemo(u"Zahlen"_s);
        program.typeIntoCell(1, 1, u"Preisliste"_s);
        program.typeIntoCell(2, 2, u"12"_s);
        program.clickMenuItem(program.mainBars(), MailMenu, u"SendMemoAsMailTXT"_s);
        ASSERT_EQ(composer.calls.size(), 1);
        QFile page(composer.last(u"--attach"_s));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray html = page.readAll();
        EXPECT_TRUE(html.contains("Preisliste"));
        // One comparison covers both rounds: with 0 the line colour must be missing from the page,
        // with 1 it must be there.
        EXPECT_EQ(html.contains("BGCOLOR=\"#666666\""), showGrid == 1);
        program.answers().answer(AnswerNo); // the closing's save question
    }
}

TEST(MailSending, CalculationAndCodeMemosHaveTheirOwnMails)
{
    test::RunningProgram program;
    ComposerCalls composer;
    program.newCalcMemo(u"Zahlen"_s);
    program.typeIntoCell(1, 1, u"Preisliste"_s);
    program.clickMenuItem(program.mainBars(), MailMenu, u"SendMemoAsMailTXT"_s);
    ASSERT_EQ(composer.calls.size(), 1);
    const QString table = composer.last(u"--attach"_s);
    // The page goes as an attachment named after the title with the ending .txt, although the same
    // menu entry puts a text memo into the message body.
    EXPECT_EQ(table, Global::TempFolder + u"Zahlen.txt"_s) << "the grid as a web page";
    QFile page(table);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("Preisliste"));

    program.newCodeMemo(u"Skript"_s);
    program.typeCode(u"print(42)"_s);
    program.clickMenuItem(program.mainBars(), MailMenu, u"SendMemoAsMailTXT"_s);
    ASSERT_EQ(composer.calls.size(), 2);
    // Code goes as the message text and is compared without trimming, so nothing may be added
    // around it.
    EXPECT_EQ(composer.last(u"--body"_s), u"print(42)"_s);
    // The menu offers no PDF for code memos; the sender still makes one afresh.
    EXPECT_TRUE(MemoMailSending::SendCodeMemoAsMail(program.memoWindow(), u"PDF"_s));
    ASSERT_EQ(composer.calls.size(), 3);
    EXPECT_EQ(fileStart(composer.last(u"--attach"_s)), QByteArray("%PDF-"))
            << "made afresh from the code";
    program.answers().answer(AnswerNo); // the closing's save question
}
