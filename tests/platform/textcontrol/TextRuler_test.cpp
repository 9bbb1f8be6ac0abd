// The rulers of the text control: what dragging their marks does to the document, and what
// they report.
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>

#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// An editor with both rulers, laid out as the memo window lays them out.
struct RulerFixture
{
    // The default locale is read here to choose the scale, so a test that needs inches must set it
    // before building the fixture.
    RulerFixture(int viewMode)
    {
        auto *grid = new QGridLayout(&window);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        editor = new TextControl;
        horizontal = new TextRuler(Qt::Horizontal);
        vertical = new TextRuler(Qt::Vertical);
        // The cases that set a US locale read their scale in inches.
        const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
        horizontal->setInches(inches);
        vertical->setInches(inches);
        // Adding the widgets to the layout makes them children of the window, which then deletes
        // them.
        grid->addWidget(horizontal, 0, 1);
        grid->addWidget(vertical, 1, 0);
        grid->addWidget(editor, 1, 1);
        horizontal->setTextControl(editor);
        vertical->setTextControl(editor);
        window.resize(1000, 700);
        editor->setText(u"Ein Absatz mit Text.\nNoch einer."_s);
        editor->setViewMode(viewMode);
        // The caret goes into the first paragraph, the one whose indents and tab stops the tests
        // read and change.
        editor->setSelStart(0);
        window.show();
        // Lets the pending show and layout events run; rulerX maps real widget positions, which
        // are not settled before that.
        QApplication::processEvents();
    }

    // Where a position of the text (twips from its left) is on the horizontal ruler.
    int rulerX(int twips) const
    {
        // The text area is in viewport coordinates, so it goes through global ones to reach the
        // ruler. currentPage counts from 1, textArea from 0.
        const qreal start = horizontal->mapFromGlobal(
                                              editor->viewport()->mapToGlobal(
                                                      editor->textArea(editor->currentPage() - 1)
                                                              .topLeft()
                                                              .toPoint()))
                                    .x();
        // Zoom is a percentage. At 100 percent and 15 twips to a pixel, 1440 twips lie 96 pixels
        // right of the text's left edge.
        return int(std::lround(start + twips * editor->zoom() / 100.0 / TwipsPerPixel));
    }

    void drag(TextRuler *ruler, QPoint from, QPoint to)
    {
        QTest::mousePress(ruler, Qt::LeftButton, {}, from);
        // QTest::mouseMove takes no button argument, so the move is built by hand with the left
        // button held; without it the ruler would see a plain hover, not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), ruler->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ruler, &move);
        QTest::mouseRelease(ruler, Qt::LeftButton, {}, to);
    }

    // Owns the three widgets below, which are plain pointers and must not be deleted separately.
    QWidget window;
    TextControl *editor = nullptr;
    TextRuler *horizontal = nullptr;
    TextRuler *vertical = nullptr;
};

// The height at which the ruler is pressed decides which mark is taken: near the lower edge the
// left indent, near the upper edge the first line.
constexpr int Bottom = TextRuler::Thickness - 2;
constexpr int Top = 4;

} // namespace

TEST(TextRuler, DraggingTheIndentMarksIndentsTheParagraphInOneUndoStep)
{
    const struct
    {
        const char *what;
        int y;
        // The first line counts from the left indent. For the hanging indent, 1440 and -1440 add
        // up to 0: the first line stays where it was while the others move in by an inch.
        TextControl::Indents expected; // left, right, first line (relative), twips
    } cases[] = {
            // An inch is 1440 twips; positions snap to the ruler's small ticks.
            {"left indent with the first line", Bottom, {1440, 0, 0}},
            {"first line alone", Top, {0, 0, 1440}},
            {"hanging indent", TextRuler::Thickness - 8, {1440, 0, -1440}},
    };
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RulerFixture f(TextControl::PageView);
        // Each case makes the same one-inch horizontal drag; only the height differs.
        f.drag(f.horizontal, QPoint(f.rulerX(0), c.y), QPoint(f.rulerX(1440), c.y));
        const TextControl::Indents indents = f.editor->paragraphIndents();
        EXPECT_EQ(indents.Left, c.expected.Left);
        EXPECT_EQ(indents.FirstLine, c.expected.FirstLine);
        // Dragging can change two values at once, as with the hanging indent, and one undo must
        // reset both.
        f.editor->undo();
        EXPECT_EQ(f.editor->paragraphIndents().Left, 0);
        EXPECT_EQ(f.editor->paragraphIndents().FirstLine, 0);
    }
    // The default locale is shared by the whole process, so it is set back to C for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST(TextRuler, AClickSetsATabStopAndDraggingItOffRemovesIt)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RulerFixture f(TextControl::NormalWrap);
    const QPoint at(f.rulerX(2 * 1440), Bottom);
    QTest::mouseClick(f.horizontal, Qt::LeftButton, {}, at);
    ASSERT_EQ(f.editor->tabStops().size(), 1);
    // Tab positions are asked for by a number that counts from 1.
    EXPECT_EQ(f.editor->tabPosition(1), 2 * 1440);
    // The press lands on the stop set by the click, so it moves that stop and doesn't add a
    // second.
    f.drag(f.horizontal, at, QPoint(f.rulerX(3 * 1440), Bottom));
    EXPECT_EQ(f.editor->tabPosition(1), 3 * 1440);
    // The horizontal position stays the same and only the height changes, to 80, so it is leaving
    // the ruler that removes the stop.
    f.drag(f.horizontal, QPoint(f.rulerX(3 * 1440), Bottom), QPoint(f.rulerX(3 * 1440), 80));
    EXPECT_TRUE(f.editor->tabStops().isEmpty());
    QLocale::setDefault(QLocale::c());
}

TEST(TextRuler, PageMarginsMoveOnlyInThePageViewAndNotUnderTheLock)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        RulerFixture f(TextControl::PageView);
        const PageSettings before = f.editor->pageSettings();
        // Pressed at mid-height, between the indent marks, the drag takes the edge of the page
        // margin. An eighth of an inch is 180 twips, so the expected 2160 is exactly 12 ticks from
        // the sheet's edge.
        f.drag(f.horizontal, QPoint(f.rulerX(0), TextRuler::Thickness / 2),
               QPoint(f.rulerX(720), TextRuler::Thickness / 2));
        // On the ruler's small ticks: eighths of an inch from the sheet's edge.
        EXPECT_EQ(f.editor->pageSettings().MarginLeft, 2160);
        EXPECT_TRUE(f.editor->canUndo());
        f.editor->undo();
        // All page settings are compared, so the undo must leave nothing else changed either.
        EXPECT_EQ(f.editor->pageSettings(), before);
    }
    {
        // A form: the text is locked, and so is the page.
        RulerFixture f(TextControl::PageView);
        f.editor->setEditMode(TextControl::ReadAndSelect);
        const PageSettings before = f.editor->pageSettings();
        // The same drag as above, so the edit mode alone accounts for the different result.
        f.drag(f.horizontal, QPoint(f.rulerX(0), TextRuler::Thickness / 2),
               QPoint(f.rulerX(720), TextRuler::Thickness / 2));
        EXPECT_EQ(f.editor->pageSettings(), before);
    }
    QLocale::setDefault(QLocale::c());
}

TEST(TextRuler, MouseEventsAreReportedInTwips)
{
    RulerFixture f(TextControl::PageView);
    // The spies must be connected before the press, as they record only what is emitted
    // afterwards.
    QSignalSpy down(f.vertical, &TextRuler::MouseDown);
    QSignalSpy up(f.vertical, &TextRuler::MouseUp);
    QTest::mousePress(f.vertical, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 100));
    QTest::mouseRelease(f.vertical, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 100));
    ASSERT_EQ(down.count(), 1);
    // The arguments are button, shift state, x and y: 2 for the right button, 1 for Shift, then 10
    // and 100 pixels at 15 twips each.
    EXPECT_EQ(down.at(0), (QVariantList{2, 1, 150, 1500}));
    ASSERT_EQ(up.count(), 1);
    // In the page view the text starts some way in from the ruler's own start, so the offset can't
    // be zero.
    EXPECT_GT(f.horizontal->textOffset(), 0);
}
