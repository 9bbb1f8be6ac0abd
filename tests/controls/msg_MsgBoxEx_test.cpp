/*
 * Opens message boxes through msg::MsgBoxEx and checks their look, their results and the signals
 * that follow. A modal call returns only once its box has ended, so each test first gives a
 * MsgBoxAnswers object a callback, which runs on the open dialog, copies what it sees into local
 * variables and then ends the box; the checks come after the call. Openers for links, mail and
 * help are replaced by recorders. These, the text measure and MsgBoxState are shared by the whole
 * process and must be reset for later tests.
 */
#include <controls/MsgBoxState.h>
#include <controls/TWXHTML.h>
#include <controls/frmMsgBoxIe.h>
#include <controls/msg.h>

#include <platform/runtime/Twips.h>
#include <platform/shell/Shell.h>
#include <platform/shell/ShellExecute.h>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <gtest/gtest-spi.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using qx::frmMsgBoxIe;
using qx::msg;
using qx::test::MsgBoxAnswers;

namespace {

// The cast is not checked at run time, so pass only dialogs that MsgBoxEx has opened.
frmMsgBoxIe &form(QDialog &dialog)
{
    return static_cast<frmMsgBoxIe &>(dialog);
}

// Lists the buttons on show as caption and result code, for example "OK=1". The code comes from
// the button's tag, and index 3 is the help button.
QStringList shownCaptions(QDialog &dialog)
{
    QStringList captions;
    for (int i = 0; i < 4; ++i) {
        const QPushButton *button = form(dialog).cmdSys(i);
        // isHidden asks for the button's own state and, unlike isVisible, does not depend on
        // whether the dialog is on the screen.
        if (!button->isHidden())
            captions << button->text() + u'=' + frmMsgBoxIe::Tag(button);
    }
    return captions;
}

// One colour throughout, so a single pixel is enough to tell which picture a box shows.
QPixmap solid(QColor colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return pixmap;
}

class MsgBoxEx : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A known position and size, which the test for centring on the owner compares with.
        host.setGeometry(100, 100, 800, 600);
        // The host is the parent and deletes the object, so TearDown does not.
        m = new msg(&host);
        // Mail goes to the mail program, detail links to the desktop: both land here.
        const auto record = [this](const QUrl &url) {
            opened.append(url);
            // Tells the caller that the address was opened.
            return true;
        };
        qx::platform::shell::SetUrlOpener(record);
        qx::platform::shell::SetDocumentOpener(record);
    }
    void TearDown() override
    {
        // The recorders hold a pointer to this fixture and must be gone before it is destroyed.
        qx::platform::shell::SetUrlOpener({});
        qx::platform::shell::SetDocumentOpener({});
        msg::SetHelpOpener({});
        // A modeless box is still there after MsgBoxEx has returned. Without one this deletes a
        // null pointer, which does nothing.
        delete msg::OpenModelessBox();
    }

    QWidget host;
    msg *m = nullptr;
    QList<QUrl> opened;
};

TEST_F(MsgBoxEx, StyleSelectsButtonsAndEveryButtonReturnsItsCode)
{
    const struct
    {
        int style;
        QStringList buttons;
    } cases[] = {
            {0, {u"OK=1"_s}},
            {1, {u"OK=1"_s, u"Abbrechen=2"_s}},
            {2, {u"&Abbrechen=3"_s, u"Wieder&holen=4"_s, u"&Ignorieren=5"_s}},
            {3, {u"&Ja=6"_s, u"&Nein=7"_s, u"Abbrechen=2"_s}},
            {4, {u"&Ja=6"_s, u"&Nein=7"_s}},
            {5, {u"Wieder&holen=4"_s, u"Abbrechen=2"_s}},
            {6, {u"OK=1"_s, u"Abbrechen=2"_s}}, // Retry/Cancel, then OK/Cancel over it
    };
    for (const auto &c : cases) {
        // Each button needs a box of its own, because pressing it ends the box. The code to press
        // is read from the expected text after the equals sign.
        for (const QString &button : c.buttons) {
            const int code = button.section(u'=', 1).toInt();
            SCOPED_TRACE(QString(u"style %1, button %2"_s.arg(c.style).arg(code)).toStdString());
            QStringList seen;
            MsgBoxAnswers answers;
            answers.answerWith([&](QDialog &d) {
                seen = shownCaptions(d);
                MsgBoxAnswers::clickResult(d, code);
            });
            EXPECT_EQ(m->MsgBoxEx(u"Question?"_s, c.style, u"Title"_s), code);
            EXPECT_EQ(seen, c.buttons);
            // value(0) yields an empty entry if no box was recorded, so the check fails instead of
            // reading past the end of the list.
            EXPECT_EQ(answers.shown().value(0).prompt, u"Question?"_s);
            EXPECT_EQ(answers.shown().value(0).title, u"Title"_s);
        }
    }
}

TEST_F(MsgBoxEx, CloseBoxAndEscapeGiveTheSetsCloseResultOrAreRefused)
{
    const struct
    {
        int style;
        // 0 means that closing is refused. This holds for sets 2 and 4, which have no Cancel
        // button, while a lone OK counts as the answer 1.
        int closeResult;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 2}, {4, 0}, {5, 2}, {6, 2}};
    for (const auto &c : cases) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(QString(u"style %1, %2"_s.arg(c.style).arg(escape ? u"Escape"_s
                                                                           : u"close box"_s))
                                 .toStdString());
            bool stayedOpen = false;
            bool closeButtonOffered = true;
            MsgBoxAnswers answers;
            answers.answerWith([&](QDialog &d) {
                closeButtonOffered = d.windowFlags().testFlag(Qt::WindowCloseButtonHint);
                if (escape)
                    QTest::keyClick(&d, Qt::Key_Escape);
                else
                    d.close();
                stayedOpen = d.isVisible();
                // A box that refused to close must still be ended, or MsgBoxEx would not return:
                // No ends set 4, and where that button does not exist Abbrechen with code 3 ends
                // set 2.
                if (stayedOpen && !MsgBoxAnswers::clickResult(d, 7))
                    MsgBoxAnswers::clickResult(d, 3);
            });
            const int result = m->MsgBoxEx(u"Close me"_s, c.style);
            EXPECT_EQ(stayedOpen, c.closeResult == 0);
            EXPECT_EQ(closeButtonOffered, c.closeResult != 0);
            // For a refused close the result only reflects the button pressed to get out, so it is
            // not compared.
            if (c.closeResult != 0) {
                EXPECT_EQ(result, c.closeResult);
            }
        }
    }
}

TEST_F(MsgBoxEx, DefaultButtonHasTheFocus)
{
    const struct
    {
        int style;
        int focused;
    } cases[] = {{1, 0}, {256 + 1, 1}, {512 + 3, 2}, {768 + 16384 + 1, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        QWidget *focused = nullptr;
        QPushButton *expected = nullptr;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            focused = d.focusWidget();
            expected = form(d).cmdSys(c.focused);
            // Cancel, the one result that both sets used here offer.
            MsgBoxAnswers::clickResult(d, 2);
        });
        m->MsgBoxEx(u"Which?"_s, c.style);
        // Only the addresses are compared; the widgets belonged to the box and must not be used
        // any more.
        EXPECT_EQ(focused, expected);
    }
}

TEST_F(MsgBoxEx, HelpButtonOpensTheTopicAndLeavesTheBoxOpen)
{
    // A different file from the one passed to the box, to show that the box's own file is used and
    // the application's entry is left as it was.
    qx::MsgBoxState::AppHelpFile = u"app.qch"_s;
    QList<std::pair<QString, int>> requests;
    msg::SetHelpOpener([&](const QString &file, int context) { requests.append({file, context}); });
    bool openAfterHelp = false;
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        // Help is no answer: the box stays open and needs another button to end it.
        form(d).cmdSys(3)->click();
        openAfterHelp = d.isVisible();
        MsgBoxAnswers::clickResult(d, 1);
    });
    EXPECT_EQ(m->MsgBoxEx(u"Help?"_s, 16384 + 1, u"T"_s, u"box.qch"_s, 4711), 1);
    EXPECT_TRUE(openAfterHelp);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0], std::make_pair(u"box.qch"_s, 4711));
    EXPECT_EQ(qx::MsgBoxState::AppHelpFile, u"app.qch"_s);
    qx::MsgBoxState::AppHelpFile.clear();
}

TEST_F(MsgBoxEx, IconsFollowStyleCallerAndDeleteTitle)
{
    m->setImgQuestion(solid(Qt::blue));
    m->setImgCritical(solid(Qt::red));
    m->setImDelete(solid(Qt::black));
    // Style 36 is 4 for Yes/No plus 32 for the question icon, and 16 is the critical icon. A
    // picture from the caller wins over the style's icon, and the delete picture, chosen by the
    // title, wins over both.
    const struct
    {
        int style;
        QString title;
        QPixmap icon;
        QColor shown;
    } cases[] = {
            {36, u"Q"_s, {}, Qt::blue},
            {16, u"Q"_s, solid(Qt::green), Qt::green},
            {16, m->strDelText(), solid(Qt::green), Qt::black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        // Stays an invalid colour if the icon is hidden, and so fails the comparison.
        QColor shown;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            const QLabel *icon = form(d).ImIco();
            if (!icon->isHidden())
                shown = icon->pixmap().toImage().pixelColor(0, 0);
            // Ends the box without a button, since only its look matters here.
            d.done(1);
        });
        m->MsgBoxEx(u"Icon"_s, c.style, c.title, {}, 0, 0, {}, false, c.icon);
        EXPECT_EQ(shown, c.shown);
    }
    // Without a delete picture the style's icon stays.
    m->setImDelete(std::nullopt);
    QColor shown;
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        shown = form(d).ImIco()->pixmap().toImage().pixelColor(0, 0);
        d.done(1);
    });
    m->MsgBoxEx(u"Icon"_s, 16, m->strDelText());
    EXPECT_EQ(shown, QColor(Qt::red));
}

TEST_F(MsgBoxEx, AppTitleStandsForTheApplicationName)
{
    QGuiApplication::setApplicationDisplayName(u"Quillbox"_s);
    QSignalSpy closed(m, &msg::Closed);
    MsgBoxAnswers answers;
    // One answer for each of the two boxes, in the order in which they open.
    answers.answer(1).answer(1);
    m->MsgBoxEx(u"Hi"_s);
    m->MsgBoxEx(u"Hi"_s, 0, u"app.title"_s);
    ASSERT_EQ(closed.count(), 2);
    // A box without a title reports the application's display name in Closed, while the text
    // app.title comes back just as it was passed.
    EXPECT_EQ(closed[0][0].toString(), u"Quillbox"_s);
    EXPECT_EQ(closed[1][0].toString(), u"app.title"_s);
    EXPECT_EQ(answers.shown()[0].title, u"Quillbox"_s);
}

TEST_F(MsgBoxEx, ModelessBoxReturnsAtOnce)
{
    QSignalSpy closed(m, &msg::Closed);
    QSignalSpy sent(m, &msg::SendClick);
    m->setSendMethode(msg::exSendManual);
    MsgBoxAnswers answers; // a modeless box is no modal wait: nothing may be asked
    // The call returns 0 while the box is still open, and Closed has already been emitted by then.
    EXPECT_EQ(m->MsgBoxEx(u"Working"_s, 4, u"T"_s, {}, 0, msg::exNoModal, u"d"_s, true), 0);
    EXPECT_EQ(closed.count(), 1);
    frmMsgBoxIe *box = msg::OpenModelessBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    box->cmdCopier()->click();
    box->cmdSys(0)->click();
    EXPECT_FALSE(box->isVisible());
    // There is no caller left to take a result, so the button's code is found in the shared state.
    // The earlier press on the send button emitted no SendClick, although the manual mode is set.
    EXPECT_EQ(qx::MsgBoxState::MsgResult, 6);
    EXPECT_EQ(sent.count(), 0);
}

TEST_F(MsgBoxEx, WaitingCountdownKeepsTheButtonsDisabledAndTheBoxOpen)
{
    QStringList captions;
    bool disabledAtStart = false;
    bool helpUsable = false;
    bool closedBeforeChoice = true;
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        frmMsgBoxIe &f = form(d);
        disabledAtStart = !f.cmdSys(0)->isEnabled();
        // Only the choices wait for the countdown; help can be used from the start.
        helpUsable = f.cmdSys(3)->isEnabled();
        captions << d.windowTitle();
        // One tick at a time, so that the caption of each second is caught. The timer stops by
        // itself when the time is up.
        while (f.Timer1()->isActive()) {
            MsgBoxAnswers::tickCountdown(d, 1);
            captions << d.windowTitle();
        }
        // Closing is still refused after the countdown has run out, although a plain OK box
        // accepts it; only the button ends this one.
        d.close();
        closedBeforeChoice = !d.isVisible();
        MsgBoxAnswers::clickResult(d, 1);
    });
    EXPECT_EQ(m->MsgBoxEx(u"Wait"_s, 16384, u"Note"_s, {}, 0, msg::exWaitTime), 1);
    EXPECT_TRUE(disabledAtStart);
    EXPECT_TRUE(helpUsable);
    EXPECT_FALSE(closedBeforeChoice);
    EXPECT_EQ(captions, (QStringList{u" Note 3"_s, u"  Note 2"_s, u"  Note 1"_s, u"  Note"_s}));
}

TEST_F(MsgBoxEx, AutoCloseCountdownPressesTheDefaultButton)
{
    // 256 + 3 makes the second button, No, the default, so the result is 7. The caption of that
    // button carries the seconds left.
    const struct
    {
        int style;
        int delay;
        int result;
        QString firstCaption;
    } cases[] = {
            {256 + 3, 3, 7, u"&Nein 3"_s},
            {0, 1, 1, u"OK 1"_s},
            {768 + 3, 3, 2, {}}, // no button of the set is the default: the set's close result
            {256 + 3, 0, 7, u"&Nein 1"_s}, // below one second: one second
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        m->setDelaySec(c.delay);
        QString firstCaption;
        int ticks = 0;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            // Read before the first tick, since the caption changes with each one.
            if (!c.firstCaption.isEmpty())
                firstCaption = form(d).cmdSys(c.style == 0 ? 0 : 1)->text();
            // Allows up to 10 ticks and returns how many ran before the box ended, which must
            // equal the delay, or 1 for a delay of 0.
            ticks = MsgBoxAnswers::tickCountdown(d, 10);
        });
        EXPECT_EQ(m->MsgBoxEx(u"Going"_s, c.style, u"T"_s, {}, 0, msg::exAutoClose), c.result);
        EXPECT_EQ(firstCaption, c.firstCaption);
        EXPECT_EQ(ticks, std::max(c.delay, 1));
    }
}

TEST_F(MsgBoxEx, CountdownEndsTheBoxThroughTheAnswerHelper)
{
    MsgBoxAnswers answers;
    answers.runCountdown();
    EXPECT_EQ(m->MsgBoxEx(u"Saved."_s, 1, u"T"_s, {}, 0, msg::exAutoClose), 1);
}

TEST_F(MsgBoxEx, CustomCaptionsRenameButtonsOfTheSetOnly)
{
    m->setTempButtonsText1(u"Später"_s);
    // A Yes/No box has two buttons, so a caption for the third must not bring another one up.
    m->setTempButtonsText3(u"Never shown"_s);
    m->setTempButtonsWidth(2010);
    // The texts and the width stay set on the control; only the last argument decides whether a
    // box uses them. The second round must therefore show the standard captions and the standard
    // width of 1200 twips.
    for (const bool custom : {true, false}) {
        QStringList seen;
        int width = 0;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            seen = shownCaptions(d);
            width = form(d).cmdSys(0)->width();
            MsgBoxAnswers::clickResult(d, 6);
        });
        EXPECT_EQ(m->MsgBoxEx(u"Now?"_s, 4, u"T"_s, {}, 0, 0, {}, false, {}, custom), 6);
        const QStringList expected = custom ? QStringList{u"Später=6"_s, u"&Nein=7"_s}
                                            : QStringList{u"&Ja=6"_s, u"&Nein=7"_s};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(width, qx::platform::twipsToPixels(custom ? 2010 : 1200));
    }
    // A width of 0 must not give a button without width: the standard width applies, even with
    // custom buttons switched on.
    m->setTempButtonsWidth(0); // as on a control made in code
    int width = 0;
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        width = form(d).cmdSys(0)->width();
        MsgBoxAnswers::clickResult(d, 6);
    });
    m->MsgBoxEx(u"Now?"_s, 4, u"T"_s, {}, 0, 0, {}, false, {}, true);
    EXPECT_EQ(width, qx::platform::twipsToPixels(1200));
}

TEST_F(MsgBoxEx, MessageAlignmentFollowsOptionsAndStyle)
{
    // The last case sets right alignment in the style and centring in the options, and the style
    // wins.
    const struct
    {
        int style;
        int options;
        Qt::Alignment horizontal;
    } cases[] = {
            {0, 0, Qt::AlignLeft},
            {0, msg::exMsgBoxCenter, Qt::AlignHCenter},
            {524288, msg::exMsgBoxCenter, Qt::AlignRight},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        Qt::Alignment alignment;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            // The vertical part is masked out, so that only the horizontal alignment is compared.
            alignment = form(d).lblMsg()->alignment() & Qt::AlignHorizontal_Mask;
            d.done(1);
        });
        m->MsgBoxEx(u"Line one\r\nline two, longer"_s, c.style, u"T"_s, {}, 0, c.options);
        EXPECT_EQ(alignment, c.horizontal);
    }
}

TEST_F(MsgBoxEx, EveryKindOfLineBreakShowsALineOfItsOwn)
{
    // A lone CR, a CR LF pair and a lone LF each count as one break, so all three texts end up
    // with the same empty line between the words.
    for (const QString &text : {u"Eins\r\rZwei"_s, u"Eins\r\n\r\nZwei"_s, u"Eins\n\nZwei"_s}) {
        SCOPED_TRACE(text.toStdString());
        QString shown;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            shown = form(d).lblMsg()->text();
            d.done(1);
        });
        m->MsgBoxEx(text, 0, u"T"_s);
        EXPECT_EQ(shown, u"Eins\n\nZwei"_s);
    }
}

TEST_F(MsgBoxEx, ManualSendReportsTheBoxAfterItClosed)
{
    m->setSendMethode(msg::exSendManual);
    QStringList events;
    // Both signals write into one list, which makes their order visible: SendClick comes before
    // Closed, and neither while the box is open.
    QObject::connect(m,
                     &msg::SendClick,
                     m,
                     [&](const QString &t, const QString &p, const QString &d) {
                         events << u"SendClick %1|%2|%3"_s.arg(t, p, d);
                     });
    QObject::connect(m, &msg::Closed, m, [&](const QString &t) { events << u"Closed "_s + t; });
    bool openAfterSend = false;
    QString copierCaption;
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        copierCaption = form(d).cmdCopier()->text();
        form(d).cmdCopier()->click();
        openAfterSend = d.isVisible();
        MsgBoxAnswers::clickResult(d, 1);
    });
    // The send button does not end the box, so the result is still that of OK.
    EXPECT_EQ(m->MsgBoxEx(u"Failed"_s, 0, u"Err"_s, {}, 0, 0, u"at line 5"_s, true), 1);
    EXPECT_TRUE(openAfterSend);
    EXPECT_EQ(copierCaption, m->strSend());
    EXPECT_EQ(events, (QStringList{u"SendClick Err|Failed|at line 5"_s, u"Closed Err"_s}));
    // In manual mode the host handles the report, so no mail is opened.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MsgBoxEx, CopyPutsTheReportOnTheClipboard)
{
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        form(d).cmdCopier()->click();
        MsgBoxAnswers::clickResult(d, 1);
    });
    m->MsgBoxEx(u"Text"_s, 0, u"Note"_s, {}, 0, 0, u"<b>Path</b><BR>C:\\x <B>kept</B>"_s, true);
    const QString copied = QGuiApplication::clipboard()->text();
    // The report is the title after "!>", the message, a line in angle brackets with a slash in
    // it, and the details, all with CR LF. Lower-case b tags are removed and BR becomes a line
    // break, while the upper-case B tags stay as text.
    const QRegularExpression expected(
            uR"(^!> Note\r\n\r\nText\r\n\r\n<[^/<>]+/[^/<>]+>\r\nPath\r\nC:\\x <B>kept</B>$)"_s);
    EXPECT_TRUE(expected.match(copied).hasMatch()) << copied.toStdString();
    EXPECT_TRUE(opened.isEmpty()); // no send mode: copy only
}

TEST_F(MsgBoxEx, AutomaticSendComposesTheReportMail)
{
    m->setSendMethode(msg::exSendAuto);
    // Blank, #, &, % and quotes have a meaning in a URL, so the subject survives only if it is
    // encoded. Left as it is, # would start a fragment and & another query item.
    m->setStrMailSubject(u"Fehler #12 & 100% \"kaputt\""_s);
    QSignalSpy sent(m, &msg::SendClick);
    for (const QString &address : {u"support@example.org"_s, QString()}) {
        m->setStrMailAdress(address);
        opened.clear();
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            form(d).cmdCopier()->click();
            MsgBoxAnswers::clickResult(d, 1);
        });
        m->MsgBoxEx(u"Text & more"_s, 0, u"Note"_s, {}, 0, 0, u"detail"_s, true);
        // Without an address the press opens no mail at all.
        if (address.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1);
        const QUrl url = opened[0];
        EXPECT_EQ(url.scheme(), u"mailto"_s);
        EXPECT_EQ(url.path(), address);
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), m->strMailSubject());
        const QString body = query.queryItemValue(u"body"_s, QUrl::FullyDecoded);
        // A request for a description comes first, then room for the user's text, a row of 67
        // asterisks and the same report that goes to the clipboard.
        EXPECT_TRUE(body.startsWith(u"Bitte eine möglichst genaue Fehlerbeschreibung angeben:"_s
                                    + u"\r\n"_s.repeated(7) + QString(67, u'*')
                                    + u"\r\n!> Note\r\n\r\nText & more"_s))
                << body.toStdString();
        EXPECT_TRUE(body.endsWith(u"\r\ndetail"_s));
    }
    // In automatic mode the box composes the mail itself, and the host gets no SendClick.
    EXPECT_EQ(sent.count(), 0);

    // A body of the host's own goes out unchanged instead.
    m->setStrMailAdress(u"support@example.org"_s);
    m->setStrMailBody(u"Fixed body"_s);
    opened.clear();
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        form(d).cmdCopier()->click();
        MsgBoxAnswers::clickResult(d, 1);
    });
    m->MsgBoxEx(u"Text"_s, 0, u"Note"_s, {}, 0, 0, u"detail"_s, true);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(u"body"_s, QUrl::FullyDecoded), u"Fixed body"_s);
}

TEST_F(MsgBoxEx, DetailsButtonOpensAndClosesThePane)
{
    for (const bool withCopier : {false, true}) {
        SCOPED_TRACE(withCopier);
        QList<int> heights;
        QStringList captions;
        // Starts with the opposite of what is expected, so that a callback that never ran makes
        // the test fail.
        bool copierShown = !withCopier;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            frmMsgBoxIe &f = form(d);
            copierShown = !f.cmdCopier()->isHidden();
            // Notes height and caption before each press: closed, open, closed again. The third
            // press only leaves the pane open for the end of the box.
            for (int press = 0; press < 3; ++press) {
                heights << d.height();
                captions << f.cmdDetail()->text();
                f.cmdDetail()->click();
            }
            MsgBoxAnswers::clickResult(d, 1);
        });
        m->MsgBoxEx(u"Text"_s, 0, u"T"_s, {}, 0, 0, u"the details"_s, withCopier);
        EXPECT_EQ(copierShown, withCopier);
        // At 15 twips to a pixel the pane adds 2190 twips, or 146 pixels, and with the copy button
        // 2610 twips, or 174. The check allows one pixel for rounding.
        const int grow = qx::platform::twipsToPixels(withCopier ? 2070 + 120 + 360 + 60
                                                                : 2070 + 120);
        ASSERT_EQ(heights.size(), 3);
        EXPECT_NEAR(heights[1] - heights[0], grow, 1);
        EXPECT_EQ(heights[2], heights[0]);
        EXPECT_EQ(captions, (QStringList{m->strMoreOpen(), m->strMoreClose(), m->strMoreOpen()}));
    }
}

TEST_F(MsgBoxEx, CopySendButtonNeedsDetails)
{
    bool copierShown = true;
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        // True if either button is on show. Both depend on a detail text, so asking for the copy
        // button alone brings up neither.
        copierShown = !form(d).cmdCopier()->isHidden() || !form(d).cmdDetail()->isHidden();
        d.done(1);
    });
    m->MsgBoxEx(u"Text"_s, 0, u"T"_s, {}, 0, 0, {}, true);
    EXPECT_FALSE(copierShown);
}

TEST_F(MsgBoxEx, DisplayAgainFollowsTheCheckBoxOfTheLastBox)
{
    // Before the first box the answer is false.
    EXPECT_FALSE(m->DisplayAgain());
    const struct
    {
        int clicks;
        int options;
        bool displayAgain;
    } cases[] = {{1, msg::exShowCheck, false}, {2, msg::exShowCheck, true}, {0, 0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clicks);
        QString checkCaption;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            checkCaption = form(d).chkMsg()->text();
            for (int i = 0; i < c.clicks; ++i)
                form(d).chkMsg()->click();
            MsgBoxAnswers::clickResult(d, 1);
        });
        m->MsgBoxEx(u"Tip"_s, 0, u"T"_s, {}, 0, c.options);
        EXPECT_EQ(m->DisplayAgain(), c.displayAgain);
        if (c.options) {
            EXPECT_EQ(checkCaption, m->strCheck());
        }
    }
}

TEST_F(MsgBoxEx, DetailLinksOpenOnlyWebAndMailAddresses)
{
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        qx::TWXHTML *pane = form(d).txtDetail();
        // The signal is emitted directly, so the filter is tested without laying out the links.
        // Only the https and mailto addresses may reach the opener.
        for (const QString &href : {u"https://example.org/x"_s,
                                    u"mailto:a@example.org"_s,
                                    u"file:///bin/sh"_s,
                                    u"run.BAT"_s,
                                    u"javascript:alert(1)"_s})
            Q_EMIT pane->HyperlinkClick(QString(), href);
        EXPECT_TRUE(d.isVisible());
        d.done(1);
    });
    m->MsgBoxEx(u"Links"_s, 0, u"T"_s, {}, 0, 0, u"<a href='https://example.org/x'>x</a>"_s);
    EXPECT_EQ(opened,
              (QList<QUrl>{QUrl(u"https://example.org/x"_s), QUrl(u"mailto:a@example.org"_s)}));
}

TEST_F(MsgBoxEx, AClickOnADetailLinkOpensIt)
{
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        // Opens the details first, so that the pane is on show when it is clicked.
        QTest::mouseClick(form(d).cmdDetail(), Qt::LeftButton);
        qx::TWXHTML *pane = form(d).txtDetail();
        QPoint inside;
        // Looks up where the layout has put the link and takes the middle of its rectangle,
        // because the position depends on the font.
        for (const auto &rec : pane->engine().mElements())
            if (rec.lngTagCode == qx::html::Anchor)
                inside = QPoint((rec.lngLeft + rec.lngRight) / 2, (rec.lngTop + rec.lngBottom) / 2);
        QTest::mouseClick(pane->picViewPort(), Qt::LeftButton, {}, inside);
        // Waits up to a second, so the link may also be opened after the click has been handled.
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 1000);
        d.done(1);
    });
    m->MsgBoxEx(u"Links"_s,
                0,
                u"T"_s,
                {},
                0,
                0,
                u"See <a href='https://example.org/x'>the help page</a>."_s);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://example.org/x"_s)});
}

TEST_F(MsgBoxEx, PlacementKeepsTheBoxOnTheScreen)
{
    // The area without panels and task bars, in which the box has to stay.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        int options;
        int left;
        int top;
    } cases[] = {{msg::exManualPos, -200000, -200000},
                 {msg::exManualPos, 1000000, 1000000},
                 {msg::exManualPos, 1500, 3000},
                 {msg::exCenterOwner + msg::exManualPos, 1500, 3000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        m->setFormLeft(c.left);
        m->setFormTop(c.top);
        QRect shown;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            shown = QRect(d.pos(), d.size());
            d.done(1);
        });
        m->MsgBoxEx(u"Where?"_s, 0, u"T"_s, {}, 0, c.options);
        EXPECT_TRUE(work.contains(shown)) << shown.x() << "," << shown.y();
        if (c.options == msg::exManualPos && c.left == 1500) {
            EXPECT_EQ(shown.topLeft(), QPoint(100, 200));
        }
        if (c.options & msg::exCenterOwner) { // the host window's centre
            EXPECT_NEAR(shown.center().x(), host.geometry().center().x(), 1);
            EXPECT_NEAR(shown.center().y(), host.geometry().center().y(), 1);
        }
    }
}

// The program's messages use CR CR between paragraphs: each paragraph shows on its own lines,
// and the label is as large as its text, so nothing is clipped at the box's edge.
TEST_F(MsgBoxEx, MultiParagraphMessageShowsItsWholeTextWithinTheScreen)
{
    // The run of 60 letters has no blank at which a line could be broken.
    const QString path = u"/home/müller/Dokumente/Quillbox/Archiv/"_s + QString(60, u'x')
                         + u"/Projekte mit sehr langen Namen/Notizen von Jürgen.qxr"_s;
    const QString prompts[] = {
            u"Unknown Memo-Database format:\r\r'"_s + path + u"'."_s,
            u"The database was created by using an earlier version of Quillbox.\r\rWould you "
            u"like to convert to the current format now?\r\rImportant: If you choose 'Yes', the "
            u"database may no longer be opened in an older version of Quillbox.\rBefore you "
            u"continue: We recommend to create a backup copy of this Memo database first."_s,
            QString(u"Zeile mit Text\r"_s).repeated(120),
    };
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString &prompt : prompts) {
        SCOPED_TRACE(prompt.left(40).toStdString());
        QString shown;
        QSize textSize;
        QRect labelArea;
        QRect box;
        MsgBoxAnswers answers;
        answers.answerWith([&](QDialog &d) {
            const QLabel *label = form(d).lblMsg();
            shown = label->text();
            // The space the label asks for, compared below with the space it has been given.
            textSize = label->sizeHint();
            labelArea = label->rect();
            box = d.frameGeometry();
            d.done(1);
        });
        m->MsgBoxEx(prompt, 4 + 32, u"Invalid database format."_s);
        EXPECT_FALSE(shown.contains(u'\r'));
        // Wrapping may change line breaks and blanks, so both are taken out before the comparison.
        // The remaining characters must be complete and in order.
        EXPECT_EQ(QString(shown).remove(u'\n').remove(u' '),
                  QString(prompt).remove(u'\r').remove(u' '));
        EXPECT_LE(textSize.width(), labelArea.width()) << "the text is wider than its label";
        EXPECT_LE(textSize.height(), labelArea.height()) << "the text is taller than its label";
        EXPECT_TRUE(work.contains(box)) << box.width() << "x" << box.height();
    }
}

TEST_F(MsgBoxEx, WindowTakesTheLayoutSizeFromTheInjectedMeasure)
{
    // A fixed measure in place of font metrics makes the layout the same on every machine: "Hello"
    // counts as 500 wide and 195 high.
    msg::SetTextMeasure([](const QString &text) { return QSizeF(100.0 * text.size(), 195); });
    QSize size;
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &d) {
        size = d.size();
        d.done(1);
    });
    m->MsgBoxEx(u"Hello"_s, 0, u"T"_s);
    // The measure is static and would otherwise apply to the boxes of later tests too.
    msg::SetTextMeasure({});
    using qx::platform::twipsToPixels;
    // The measured height of 195 goes into the sum of 1140 twips, which is 76 pixels, while the
    // width is 4330 although the text takes only 500.
    EXPECT_EQ(size, QSize(twipsToPixels(4330), twipsToPixels(165 + 195 + 255 + 360 + 165)));
}

} // namespace

namespace {

TEST(MsgBoxAnswersHelper, UnexpectedBoxFailsTheTestAndIsEndedAnyway)
{
    QWidget host;
    msg m(&host);
    int result = -1;
    // The macro expects exactly one failure with this text. The answers object lives inside the
    // statement, so that failures it reports up to its destruction are caught as well.
    EXPECT_NONFATAL_FAILURE(
            {
                MsgBoxAnswers answers;
                result = m.MsgBoxEx(u"Delete everything?"_s, 4, u"Careful"_s);
            },
            "unexpected msgbox \"Careful\": \"Delete everything?\"");
    EXPECT_EQ(result, 7); // No, the harmless answer
}

TEST(MsgBoxAnswersHelper, AnswerWithoutSuchButtonFails)
{
    QWidget host;
    msg m(&host);
    // The first box has only OK, so the answer 6 fails once. The second box takes the answer 1 and
    // must add no failure.
    EXPECT_NONFATAL_FAILURE(
            {
                MsgBoxAnswers answers;
                answers.answer(6).answer(1);
                m.MsgBoxEx(u"Only OK here"_s);
                m.MsgBoxEx(u"And here"_s);
            },
            "has no enabled button for result 6");
}

} // namespace
