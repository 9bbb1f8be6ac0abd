// Dropped mails in the window: new text memos after the current element, the first mail into
// the open text memo at the drop point, the buffer limit, the progress bar and what is no mail.
#include <controls/TWXProgress.h>
#include <memowindow/frmMemo.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeNode.h>
#include <platform/treeview/TreeView.h>
#include <support/MsgBoxAnswers.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// These numbers are the standard Windows message box results (1 OK, 2 Cancel, 7 No), and the tests
// hand them to answers() before the step that brings up the box.
constexpr int AnswerOk = 1;
constexpr int AnswerNo = 7;
constexpr int AnswerCancel = 2;

// Puts together a raw mail as a drop delivers it. The received flag changes nothing but the
// Delivered-To line, and that line alone makes the first test expect tag picture 104 instead of
// 108. The subject goes in as plain UTF-8 without encoding, so it must not hold a line break.
QByteArray mail(const QString &subject, const QByteArray &body, bool received = true)
{
    QByteArray data = "From: Jo Sender <jo@example.org>\r\nTo: Anna <anna@example.org>\r\n"
                      "Date: Sat, 19 Dec 2026 10:15:00 +0000\r\n";
    if (received)
        data += "Delivered-To: anna@example.org\r\n";
    // The doubled line end closes the header block; without the empty line the body would be read
    // as further header lines.
    data += "Subject: " + subject.toUtf8() + "\r\n\r\n" + body + "\r\n";
    return data;
}

int childCount(test::RunningProgram &program, const QString &key)
{
    return program.tree().node(key).children();
}

// Counts the progress bars that showed while it lived.
class ProgressShows final : public QObject
{
public:
    // A filter on the application object sees the events of the widgets in the main thread, so the
    // bar needs no name and no pointer to be found. The destructor takes the filter off again,
    // which lets two counters follow one another in one test.
    ProgressShows() { qApp->installEventFilter(this); }
    ~ProgressShows() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show events are counted, not bars: one bar shown twice adds two. That is why the test
        // for two mails asks for at least 1 and not for exactly 1.
        if (event->type() == QEvent::Show && qobject_cast<TWXProgress *>(watched))
            ++count;
        // False lets the event go on to the bar, so counting doesn't change what the program does.
        return false;
    }
};

} // namespace

// The last mail ends up as the current element, so the test starts there and walks back through
// the siblings: "Sent two", then "Received <one> & more", then the memo that was open before. This
// order shows that the mails go in after the current element in the order of the list.
TEST(MailImport, DroppedMailsBecomeMemosAfterTheCurrentOneTaggedByHowTheyCame)
{
    test::RunningProgram program;
    const QString first = program.newTextMemo();
    frmMemo &window = program.memoWindow();
    window.ImportOutlookMails({mail(u"Received <one> & more"_s, "Erste"),
                               mail(u"Sent two"_s, "Zweite", false)},
                              1,
                              1,
                              false);
    const MemoNode &last = window.aktNode;
    EXPECT_EQ(last.Text, u"Sent two"_s);
    EXPECT_EQ(program.tree().node(last.Key).tagPicture(), 108);
    const QString text = program.storedText(last.DataKey);
    EXPECT_TRUE(text.contains(u"Subject"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Jo Sender"_s));
    EXPECT_TRUE(text.contains(u"Zweite"_s));
    EXPECT_FALSE(program.saveEnabled()) << "each new memo is saved";

    platform::TreeNode received = program.tree().node(last.Key).previous();
    ASSERT_TRUE(received.isValid());
    EXPECT_EQ(received.text(), u"Received <one> & more"_s);
    EXPECT_EQ(received.tagPicture(), 104);
    // Angle brackets and the ampersand would get lost or changed if the header were put into
    // markup unescaped, hence this subject.
    EXPECT_TRUE(program.storedText(received.dataKey()).contains(u"Received <one> & more"_s))
            << "shown as typed in the header";
    EXPECT_EQ(received.previous().key(), first);
}

TEST(MailImport, AMailDroppedOnTheTextGoesInAtThePointAndLeavesTheMemoChanged)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"Anfang Ende"_s);
    // Saving first makes sure that the enabled Save button at the end comes from the dropped mail
    // and not from the typing.
    program.click(program.memoBars(), u"Save"_s);
    platform::TextControl &editor = program.editor();
    QTextCursor at(editor.document());
    // "Anfang " has seven characters, so position 7 lies just before the E of "Ende". The mail has
    // to split the text there, which the startsWith and endsWith checks confirm.
    at.setPosition(7);
    const QRect caret = editor.cursorRect(at);
    program.memoWindow().ImportOutlookMails({mail(u"Mitte"_s, "Body text"),
                                             mail(u"never"_s, "Second")},
                                            float(platform::pixelsToTwips(caret.left() + 1)),
                                            float(platform::pixelsToTwips(caret.center().y())),
                                            true);
    const QString text = editor.text();
    EXPECT_TRUE(text.startsWith(u"Anfang "_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"Ende"_s)) << text.toStdString();
    EXPECT_LT(text.indexOf(u"Mitte"_s), text.indexOf(u"Body text"_s));
    EXPECT_FALSE(text.contains(u"Second"_s)) << "only the first mail goes in";
    EXPECT_TRUE(program.saveEnabled());
    // The database still holds the old text: a mail dropped into an open memo is a change like
    // typing, and it stays unsaved until the user saves.
    EXPECT_EQ(program.storedText(program.memoWindow().aktNode.DataKey).trimmed(), u"Anfang Ende"_s);
    program.answers().answer(AnswerNo); // the closing's save question
}

TEST(MailImport, TwoHundredMailsComeInAndOneMoreIsRefusedAsAWhole)
{
    test::RunningProgram program;
    program.newTextMemo();
    frmMemo &window = program.memoWindow();
    // The parent's key is taken before the import, because the import makes another element
    // current. The new memos are siblings of the open one, so they are counted under this parent.
    const QString parent = program.tree().node(window.aktNode.Key).parent().key();
    QList<QByteArray> mails;
    for (int i = 0; i < 201; ++i)
        mails.append(mail(u"Mail %1"_s.arg(i), "x"));
    const int before = childCount(program, parent);

    program.answers().answer(AnswerOk);
    window.ImportOutlookMails(mails, 1, 1, false);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().at(0).title,
              u"E-mail - Drag & Drop Buffer has been exceeded."_s);
    // An unchanged count shows that the limit is checked before the first memo is made, not when
    // the 201st is reached.
    EXPECT_EQ(childCount(program, parent), before);

    // Drops "Mail 200" and leaves "Mail 0" to "Mail 199", exactly the 200 that are still accepted,
    // so "Mail 199" must be current afterwards.
    mails.removeLast();
    window.ImportOutlookMails(mails, 1, 1, false);
    EXPECT_EQ(childCount(program, parent), before + 200);
    EXPECT_EQ(window.aktNode.Text, u"Mail 199"_s);
}

TEST(MailImport, OneMailShowsNoProgressBarTwoDo)
{
    test::RunningProgram program;
    program.newTextMemo();
    {
        // The inner block ends this counter before the next import, so the two counts can't mix.
        ProgressShows shows;
        program.memoWindow().ImportOutlookMails({mail(u"One"_s, "x")}, 1, 1, false);
        EXPECT_EQ(shows.count, 0);
    }
    ProgressShows shows;
    program.memoWindow().ImportOutlookMails({mail(u"A"_s, "x"), mail(u"B"_s, "y")}, 1, 1, false);
    EXPECT_GE(shows.count, 1);
}

TEST(MailImport, WhatIsNoMailAsksAndTheTickedBoxSkipsTheRestSilently)
{
    test::RunningProgram program;
    program.newTextMemo();
    frmMemo &window = program.memoWindow();
    program.answers().answerWith([](QDialog &box) {
        // The tick comes before the answer, since the answer ends the dialog.
        for (QCheckBox *check : box.findChildren<QCheckBox *>())
            check->click();
        test::MsgBoxAnswers::clickResult(box, AnswerNo);
    });
    window.ImportOutlookMails({"no mail at all", mail(u"Kept"_s, "x"), "nor this"}, 1, 1, false);
    // Two of the three items are no mail, but one box was shown: the tick given at the first
    // covers "nor this", while the real mail between them still comes in.
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().at(0).title, u"No E-mail Object."_s);
    EXPECT_EQ(window.aktNode.Text, u"Kept"_s);

    program.answers().answer(AnswerCancel);
    // The tick holds for one import call. Had it lasted, "no mail" would be skipped without a box
    // and "Not kept" would become the current memo.
    window.ImportOutlookMails({"no mail", mail(u"Not kept"_s, "x")}, 1, 1, false);
    EXPECT_EQ(window.aktNode.Text, u"Kept"_s) << "Cancel ends the import";
}

TEST(MailImport, ABodyTooLargeForTheEditorFallsBackToThePlainTextOrIsSaid)
{
    QByteArray html;
    // A line has 64 bytes, so the loop ends after 65536 rounds at exactly 4 MiB.
    while (html.size() < 4 * 1024 * 1024)
        html += "<p>Zeile mit <b>fettem</b> Text und mehr Inhalt 0123456789</p>\r\n";
    // The same large HTML comes with a short plain text part here, so the import has something to
    // fall back on and shows no box.
    const QByteArray alternative = "From: a@example.org\r\nSubject: Gross\r\nMIME-Version: 1.0\r\n"
                                   "Content-Type: multipart/alternative; boundary=\"A\"\r\n\r\n"
                                   "--A\r\nContent-Type: text/plain\r\n\r\nKurzfassung\r\n"
                                   "--A\r\nContent-Type: text/html\r\n\r\n"
                                   + html + "\r\n--A--\r\n";
    // Without a plain text part the body can't be replaced. The user is told, and the memo is
    // still made from the header, whose subject is looked for below.
    const QByteArray htmlOnly = "From: a@example.org\r\nSubject: Nur HTML\r\n"
                                "Content-Type: text/html\r\n\r\n"
                                + html;
    test::RunningProgram program;
    program.newTextMemo();
    frmMemo &window = program.memoWindow();
    window.ImportOutlookMails({alternative}, 1, 1, false);
    EXPECT_TRUE(program.storedText(window.aktNode.DataKey).contains(u"Kurzfassung"_s));
    EXPECT_TRUE(program.answers().shown().isEmpty());

    program.answers().answer(AnswerOk);
    window.ImportOutlookMails({htmlOnly}, 1, 1, false);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().at(0).title, u"E-mail import"_s);
    EXPECT_TRUE(program.storedText(window.aktNode.DataKey).contains(u"Nur HTML"_s))
            << "the header is kept";
}
