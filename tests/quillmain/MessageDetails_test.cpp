// The details pane of the program's error report, shown and copied as a user does it.
#include <controls/TWXHTML.h>
#include <controls/frmMsgBoxIe.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <platform/runtime/ComError.h>
#include <platform/shell/Shell.h>

#include <support/OpenedAddresses.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

// Makes the running program report errors and messages, and works the box that comes up with mouse
// and keys. Since the box holds up the call that shows it, each test first hands answerWith() a
// function, then calls Global::Trap() or Global::ShowMsg(); the function runs on the open box and
// closes it with done(). What it sees goes into local variables captured by reference, most of
// which are checked after the call has returned.
TEST(MessageDetails, AnErrorReportShowsItsDetailsAndCopiesThemAsLines)
{
    test::RunningProgram program;
    QList<QUrl> mails;
    platform::shell::SetUrlOpener([&](const QUrl &url) {
        mails << url;
        return true;
    });
    QString shownDetails;
    QString documentTitle;
    int scrollRange = 0;
    // No scroll position is negative, so a function that did not run cannot pass for one that
    // scrolled back to 0.
    int scrolledToEnd = -1;
    int scrolledBack = -1;
    program.answers().answerWith([&](QDialog &d) {
        // The cast to a reference throws if a different dialog came up.
        auto &box = dynamic_cast<frmMsgBoxIe &>(d);
        QTest::mouseClick(box.cmdDetail(), Qt::LeftButton);
        EXPECT_TRUE(box.txtDetail()->isVisible());
        shownDetails = box.txtDetail()->shownText();
        TWXHTML *pane = box.txtDetail();
        QWidget *port = pane->picViewPort();
        // The keys below go to whichever widget has the focus, so the pane is clicked first, two
        // pixels inside its top right corner.
        QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(port->width() - 2, 2));
        EXPECT_TRUE(port->hasFocus());
        // Above 0 when the text is taller than the pane, which makes the two jumps below
        // meaningful.
        scrollRange = pane->vscScroll()->maximum();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        scrolledToEnd = pane->vscScroll()->value();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        scrolledBack = pane->vscScroll()->value();
        documentTitle = box.txtDetail()->DocumentTitle();
        ASSERT_TRUE(box.cmdCopier()->isVisible());
        QTest::mouseClick(box.cmdCopier(), Qt::LeftButton);
        d.done(1);
    });
    // Trap() takes up the exception, shows the report and returns false, so the test goes on after
    // the box is closed.
    const bool ran = Global::Trap(u"frmMemo.SaveMemo"_s, [] {
        // Long enough that the details need their vertical bar.
        throw platform::ComError(int(0x80040E23u),
                                 u"Row <handle> deleted: "_s
                                         + u"another session changed the row. "_s.repeated(40));
    });
    // Removed while the local list that the opener refers to still exists.
    platform::shell::SetUrlOpener({});
    EXPECT_FALSE(ran);
    EXPECT_TRUE(shownDetails.contains(u"Row <handle> deleted"_s)) << shownDetails.toStdString();
    EXPECT_EQ(documentTitle, u"Unknown"_s);
    EXPECT_GT(scrollRange, 0) << "the report is longer than the pane";
    EXPECT_EQ(scrolledToEnd, scrollRange);
    EXPECT_EQ(scrolledBack, 0);
    const QString copied = QGuiApplication::clipboard()->text();
    // 0x80040E23 read as a signed 32-bit number: 2147749411 - 4294967296 = -2147217885.
    EXPECT_TRUE(copied.startsWith(u"!> Error -2147217885"_s)) << copied.toStdString();
    EXPECT_TRUE(copied.contains(u"\r\n"_s));
    EXPECT_FALSE(copied.contains(u"<BR>"_s, Qt::CaseInsensitive)) << "line breaks as lines";
    EXPECT_FALSE(copied.contains(u"<HTML>"_s, Qt::CaseInsensitive));
    // 60 and 62 are the character codes of < and >, so the copy keeps the escaped form, while the
    // pane's shown text has the plain characters.
    EXPECT_TRUE(copied.contains(u"Row &#060;handle&#062; deleted"_s))
            << "the stored form of the escaped text: " << copied.toStdString();
}

TEST(MessageDetails, ALinkInTheDetailsGoesToTheDesktopAfterItsRelease)
{
    test::RunningProgram program;
    test::OpenedAddresses desktop;
    QStringList openedAtRelease;
    QStringList reportedAtRelease;
    bool hovered = false;
    program.answers().answerWith([&](QDialog &d) {
        auto &box = dynamic_cast<frmMsgBoxIe &>(d);
        QTest::mouseClick(box.cmdDetail(), Qt::LeftButton);
        TWXHTML *pane = box.txtDetail();
        QList<QPoint> links;
        // Takes the middle of each anchor's rectangle in the laid out page: edges at 10 and 50
        // give 30. The details must be open by then.
        for (const auto &rec : pane->engine().mElements())
            if (rec.lngTagCode == html::Anchor)
                links << QPoint((rec.lngLeft + rec.lngRight) / 2, (rec.lngTop + rec.lngBottom) / 2);
        ASSERT_EQ(links.size(), 3);
        QWidget *port = pane->picViewPort();
        // Runs within the release. At the first link it copies the list of opened addresses, which
        // shows later whether the opening had already happened at that moment.
        QObject::connect(pane, &TWXHTML::MouseUp, pane, [&](const QString &, const QString &href) {
            reportedAtRelease << href;
            if (reportedAtRelease.size() == 1)
                openedAtRelease = desktop.opened;
        });
        for (const QPoint &at : links) {
            QMouseEvent move(QEvent::MouseMove,
                             QPointF(at),
                             QPointF(port->mapToGlobal(at)),
                             Qt::NoButton,
                             Qt::NoButton,
                             Qt::NoModifier);
            // Delivered directly, so the pane has handled the move by the time the hover index is
            // read.
            QApplication::sendEvent(port, &move);
            // One hit among the three links is enough; a later miss does not undo it.
            hovered = hovered || pane->mintHoverIdx() != 0;
            QTest::mouseClick(port, Qt::LeftButton, {}, at);
            // The opening follows the release, so the event loop gets 150 ms to carry it out
            // before the next click or the closing of the box.
            QTest::qWait(150);
        }
        EXPECT_TRUE(d.isVisible()) << "the box stays open";
        d.done(1);
    });
    // The last argument is the markup for the details, with one link each of web, call and file
    // kind.
    Global::ShowMsg(u"Could not reach the server."_s,
                    0,
                    u"Sync"_s,
                    {},
                    0,
                    0,
                    u"See <a href='https://example.org/help'>the help page</a>, "
                    u"<a href='VB:Close'>close</a> or <a href='file:///bin/sh'>run</a>."_s);
    EXPECT_TRUE(hovered);
    // All three releases are reported in the order of the clicks, including those of the links
    // that open nothing.
    EXPECT_EQ(reportedAtRelease,
              (QStringList{u"https://example.org/help"_s, u"VB:Close"_s, u"file:///bin/sh"_s}));
    EXPECT_TRUE(openedAtRelease.isEmpty()) << "opened a moment after the release, not in it";
    EXPECT_EQ(desktop.opened, QStringList{u"https://example.org/help"_s})
            << "no call links in the box, and only web and mail addresses";
}

// Measures the box inside the answering function, before and after its details open, because the
// geometry is of use just while the box is up. The frame rectangles include title bar and borders,
// and the available area leaves out space reserved by the desktop, such as panels.
TEST(MessageDetails, AVeryLongErrorKeepsTheBoxWithItsOpenDetailsOnTheScreenAndScrollsItsText)
{
    test::RunningProgram program;
    QRect closedFrame;
    QRect openedFrame;
    QRect screenArea;
    bool detailsShown = false;
    bool messageScrolls = false;
    program.answers().answerWith([&](QDialog &d) {
        auto &box = dynamic_cast<frmMsgBoxIe &>(d);
        screenArea = box.screen()->availableGeometry();
        closedFrame = box.frameGeometry();
        QTest::mouseClick(box.cmdDetail(), Qt::LeftButton);
        detailsShown = box.txtDetail()->isVisible();
        openedFrame = box.frameGeometry();
        // The label is taller than the area that shows it: the area scrolls.
        messageScrolls = box.lblMsg()->height() > box.lblMsg()->parentWidget()->height();
        d.done(1);
    });
    const bool ran = Global::Trap(u"frmMemo.SaveMemo"_s, [&] {
        // The repeated sentence has 33 characters, so the description runs to about 19,800, far
        // more than fits on a screen at once.
        throw platform::ComError(3021,
                                 u"Die Datenbank von Zoë meldet: "_s
                                         + u"another session changed the row. "_s.repeated(600));
    });
    EXPECT_FALSE(ran);
    // Stops here if the details stayed closed, as the comparison of the two frames would then say
    // nothing.
    ASSERT_TRUE(detailsShown);
    // A rectangle left at its default is null and lies in no area, so this also fails if the box
    // was not measured.
    EXPECT_TRUE(screenArea.contains(closedFrame)) << "closed details";
    EXPECT_TRUE(screenArea.contains(openedFrame)) << "open details";
    EXPECT_GT(openedFrame.height(), closedFrame.height());
    EXPECT_TRUE(messageScrolls);
}
