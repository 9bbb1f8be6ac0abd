// The tip of a link in a text memo of the real window: the main window's shared balloon, after
// half a second, for eight seconds, gone at the second distinct mouse position.
#include <core/cTooltips.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/textcontrol/TextControl.h>

#include <support/ManualTipTimers.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QTest>
#include <QTextCursor>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

QPoint pointOf(platform::TextControl &editor, int position)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    const QRect left = editor.cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = editor.cursorRect(cursor);
    return QPoint((left.x() + right.x()) / 2, left.center().y());
}

TEST(TextMemoLinkTip, ShowsOnTheSharedBalloonAndGoesAtTheSecondPosition)
{
    struct Case
    {
        const char *name;
        QString kind, target, title, text;
    };
    const Case cases[] = {
            {"web address",
             u"LinkURL"_s,
             u"https://example.org/<b>"_s,
             u"Web address"_s,
             u"https://example.org/<b>"_s},
            {"e-mail address",
             u"LinkEMail"_s,
             u"mailto:anna@example.org"_s,
             u"E-mail Address"_s,
             u"anna@example.org"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::RunningProgram program;
        test::ManualTipTimers timers;
        cTooltips *tips = program.mainWindow().tooltips();
        ASSERT_TRUE(tips);
        tips->setTimers(timers.factory());
        program.newTextMemo();
        program.typeText(u"Hier: "_s);
        program.memoWindow().LinkInsert(c.kind, c.target, u"Beispielseite"_s, false);
        platform::TextControl &editor = program.editor();

        QTest::mouseMove(editor.viewport(), pointOf(editor, 9));
        EXPECT_FALSE(tips->isShown());
        EXPECT_EQ(timers.showDelay().ms, 500);
        ASSERT_TRUE(timers.passShowDelay());
        ASSERT_TRUE(tips->isShown());
        EXPECT_EQ(tips->shownTitle(), c.title);
        EXPECT_EQ(tips->shownText(), c.text);
        EXPECT_EQ(timers.autoHide().ms, 8000);
        EXPECT_FALSE(QToolTip::isVisible());

        // The position it was shown at is the first; the next one that differs ends it.
        QTest::mouseMove(editor.viewport(), pointOf(editor, 9));
        EXPECT_TRUE(tips->isShown());
        QTest::mouseMove(editor.viewport(), pointOf(editor, 1));
        EXPECT_FALSE(tips->isShown());
        program.answers().answer(7);
    }
}

} // namespace
