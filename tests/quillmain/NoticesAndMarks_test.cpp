// The library's decorative controls where the running program shows them: the "Please wait..."
// panel while a memo database is compacted, and the blinking frame around copied cells.
#include <controls/SprSel.h>
#include <controls/TWXInfoPanel.h>
#include <editors/calc/CalcMemoEditor.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/Workbook.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The numbers are the Windows message box results for OK and No.
enum { AnswerOk = 1, AnswerNo = 7 };

// What the compaction notice showed when it appeared.
class NoticeWatch final : public QObject
{
public:
    // A filter on the application sees the events of all widgets. It is needed because the panel
    // comes and goes while clickMenuItem is still running, when the test itself cannot look.
    NoticeWatch() { qApp->installEventFilter(this); }
    ~NoticeWatch() override { qApp->removeEventFilter(this); }

    int shows = 0;
    QString caption, heading, body;
    bool bodyShown = false;
    // Once set it stays set, so re-enabling the window afterwards does not erase the finding.
    bool disabledBehindThePanel = false;
    QRect geometry;

protected:
    // Returns false on each path, so the watched events reach their receivers unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"pnlCompact") {
            auto *panel = qobject_cast<TWXInfoPanel *>(watched);
            if (!panel)
                return false;
            ++shows;
            // The texts and the geometry are copied at the moment of showing, because the panel is
            // hidden again by the time the test compares them.
            caption = panel->Caption();
            heading = panel->lblHead->text();
            body = panel->lblTip->text();
            // isVisibleTo asks whether the label shows whenever the panel does, whatever the state
            // of the windows above.
            bodyShown = panel->lblTip->isVisibleTo(panel);
            geometry = panel->geometry();
        }
        if (event->type() == QEvent::EnabledChange) {
            auto *window = qobject_cast<QWidget *>(watched);
            // Disabling a window also sends EnabledChange to its children. Looking among direct
            // children only singles out the widget that holds the panel itself.
            auto *panel = window ? window->findChild<TWXInfoPanel *>(u"pnlCompact"_s,
                                                                     Qt::FindDirectChildrenOnly)
                                 : nullptr;
            // The event also comes on enabling, hence the check of isEnabled(). The panel must
            // already be visible, so showing it has to come before disabling the window.
            if (panel && panel->isVisible() && !window->isEnabled())
                disabledBehindThePanel = true;
        }
        return false;
    }
};

} // namespace

TEST(NoticesAndMarks, CompactingShowsThePleaseWaitPanelCentredOverTheWindow)
{
    test::RunningProgram program;
    // Installed after the start, so panels shown during the opening are not counted.
    NoticeWatch watch;
    program.answers().answer(AnswerOk); // "compressed successfully": OK opens it again
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Reorg"_s);

    EXPECT_EQ(watch.shows, 1);
    EXPECT_EQ(watch.caption, u"Please wait..."_s);
    EXPECT_EQ(watch.heading, u"Please wait..."_s);
    EXPECT_EQ(watch.body, u"Database will be compressed and repaired..."_s);
    EXPECT_TRUE(watch.bodyShown);
    frmMDI &window = program.mainWindow();
    // Twips turned into pixels at 15 to the pixel: 4455 / 15 = 297 wide and 690 / 15 = 46 high.
    EXPECT_EQ(watch.geometry.size(), QSize(4455 / 15, 690 / 15));
    // Half of 297 is 148 in whole numbers. The centring is horizontal; the top edge lies at half
    // the window's height, so a window of 1000 by 600 puts the panel at (352, 300).
    EXPECT_EQ(watch.geometry.topLeft(), QPoint(window.width() / 2 - 148, window.height() / 2));
    EXPECT_TRUE(watch.disabledBehindThePanel);

    auto *panel = window.findChild<TWXInfoPanel *>(u"pnlCompact"_s);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(window.isEnabled());
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().title,
              u"The Memo Database has been compressed successfully"_s);
    EXPECT_TRUE(program.hasMemoWindow());
}

TEST(NoticesAndMarks, CopiedCellsBlinkInTheirFrameUntilTheMarkEnds)
{
    test::RunningProgram program;
    program.newCalcMemo(u"Kosten für Öl"_s);
    program.typeIntoCell(2, 3, u"Öl"_s);
    program.clickCell(2, 3);
    program.pressKey(QKeySequence::Copy);

    const SprSel &frame = *program.memoWindow().calc().SprSel;
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.isBlinking());
    EXPECT_EQ(frame.Color(), 0x6400); // green: copied, not cut
    EXPECT_EQ(std::pair(frame.Col, frame.Row), std::pair(2, 3));
    const std::optional<QRect> cell = program.grid().cellRect(2, 3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(frame.position().size(), cell->size());
    // The inner outline lies 30 twips beyond the block, the outer 15 outside it.
    EXPECT_EQ(frame.Shp(0).Bounds, QRect(frame.position().topLeft(), cell->size() + QSize(30, 30)));
    // For a block of 1000 by 300 at (500, 400) the inner outline is 1030 by 330 at the same
    // corner, and the outer one 1060 by 360 at (485, 385), which leaves 15 between them on every
    // side.
    EXPECT_EQ(frame.Shp(1).Bounds,
              QRect(frame.position().topLeft() - QPoint(15, 15), cell->size() + QSize(60, 60)));
    EXPECT_TRUE(frame.Shp(0).Visible && frame.Shp(1).Visible);
    auto *tick = frame.findChild<QTimer *>(u"Tmr"_s);
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->interval(), 200);
    EXPECT_FALSE(frame.isEnabled()); // the grid under it keeps the clicks and keys
    // The focus may sit on the grid or on a widget inside it; either will do.
    EXPECT_TRUE(program.grid().hasFocus()
                || program.grid().isAncestorOf(QApplication::focusWidget()));

    program.clickCell(4, 6);
    program.pressKey(QKeySequence::Paste);
    EXPECT_EQ(program.grid().sheet().text(4, 6), u"Öl"_s);

    program.pressKey(QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(frame.isVisible());
    // Checked apart from visibility, since a hidden frame could still have its timer running.
    EXPECT_FALSE(frame.isBlinking());

    // If the changes are still unsaved, a No is queued for the question about saving them.
    if (program.saveEnabled())
        program.answers().answer(AnswerNo);
}
