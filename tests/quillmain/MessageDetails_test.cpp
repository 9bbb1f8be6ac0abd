// The details pane of the program's error report, shown and copied as a user does it.
#include <controls/TWXHTML.h>
#include <controls/frmMsgBoxIe.h>
#include <core/Global.h>
#include <platform/runtime/ComError.h>
#include <platform/shell/Shell.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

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
    program.answers().answerWith([&](QDialog &d) {
        auto &box = dynamic_cast<frmMsgBoxIe &>(d);
        QTest::mouseClick(box.cmdDetail(), Qt::LeftButton);
        EXPECT_TRUE(box.txtDetail()->isVisible());
        shownDetails = box.txtDetail()->shownText();
        documentTitle = box.txtDetail()->DocumentTitle();
        ASSERT_TRUE(box.cmdCopier()->isVisible());
        QTest::mouseClick(box.cmdCopier(), Qt::LeftButton);
        d.done(1);
    });
    const bool ran = Global::Trap(u"frmMemo.SaveMemo"_s, [] {
        throw platform::ComError(int(0x80040E23u), u"Row <handle> deleted"_s);
    });
    platform::shell::SetUrlOpener({});
    EXPECT_FALSE(ran);
    EXPECT_TRUE(shownDetails.contains(u"Row <handle> deleted"_s)) << shownDetails.toStdString();
    EXPECT_EQ(documentTitle, u"Unknown"_s);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(u"!> Error -2147217885"_s)) << copied.toStdString();
    EXPECT_TRUE(copied.contains(u"\r\n"_s));
    EXPECT_FALSE(copied.contains(u"<BR>"_s, Qt::CaseInsensitive)) << "line breaks as lines";
    EXPECT_FALSE(copied.contains(u"<HTML>"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(copied.contains(u"Row &#060;handle&#062; deleted"_s))
            << "the stored form of the escaped text: " << copied.toStdString();
}
