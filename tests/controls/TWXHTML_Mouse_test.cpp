// The HTML view under the mouse: hover, pointer shapes, tooltips, the page mover and the
// activation of links on release.
#include <controls/TWXHTML.h>

#include <support/QtGtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using qx::TWXHTML;
using qx::html::tHtmlElement;

namespace {

// Pixel counts look for exactly this colour. The tests set no hover colour, so it has to match the
// one the view starts with.
const QColor HoverPurple(128, 0, 128);

QString lines(int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << u"line %1"_s.arg(i);
    return rows.join(u"<BR>"_s);
}

// Gives each test a shown view with links switched on. Mouse input goes to the inner view port,
// and points are taken from the engine's records after layout, so most tests need no fixed
// positions for links.
class HtmlMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<TWXHTML>();
        // Fixed metrics keep the layout independent of the installed fonts. They are set before a
        // text is loaded, because the records get their areas from the layout.
        view->setTextMetrics(std::make_shared<qx::html::FixedTextMetrics>());
        view->resize(300, 200);
        view->setEnabled(true);
        view->setEnableAnchors(true);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QWidget *port() const { return view->picViewPort(); }

    // The n-th A record of the document, with or without a target.
    const tHtmlElement &anchor(int n) const
    {
        // The counter rises only for anchor records, as the second half of the condition is not
        // evaluated for others. A missing one fails the test but still returns a reference, which
        // needs a page with at least one record. The result points into the engine's list, so copy
        // it if it has to outlive the page.
        int seen = 0;
        for (const tHtmlElement &rec : view->engine().mElements())
            if (rec.lngTagCode == qx::html::Anchor && seen++ == n)
                return rec;
        ADD_FAILURE() << "no anchor " << n;
        return view->engine().mElements().front();
    }

    // The middle of a record's area, in view port pixels.
    QPoint middle(const tHtmlElement &a) const
    {
        // Records are in page coordinates, and taking off the scroll positions gives the point in
        // the port: with the page scrolled by 40, a middle at 100 is hit at 60.
        return QPoint((a.lngLeft + a.lngRight) / 2 - view->hscScroll()->value(),
                      (a.lngTop + a.lngBottom) / 2 - view->vscScroll()->value());
    }

    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        // Built by hand because QTest::mouseMove cannot state held buttons, which the dragging
        // tests need. It is handled by the time move returns.
        QMouseEvent event(QEvent::MouseMove,
                          QPointF(at),
                          QPointF(port()->mapToGlobal(at)),
                          Qt::NoButton,
                          held,
                          Qt::NoModifier);
        QApplication::sendEvent(port(), &event);
    }

    Qt::CursorShape pointer() const { return port()->cursor().shape(); }

    int purplePixels() const
    {
        // Smoothed edge pixels that mix the colour do not count, so tests ask for none or more
        // than none, not for a certain number.
        const QImage page = view->picHTML();
        int count = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                count += page.pixelColor(x, y) == HoverPurple;
        return count;
    }

    std::unique_ptr<TWXHTML> view;
};

// The target reported with a move or release: sID and Href.
QStringList reported(const QSignalSpy &spy, int at = -1)
{
    // Without an index the latest event is taken, so at least one must have been recorded.
    const QList<QVariant> &event = spy.at(at < 0 ? spy.count() - 1 : at);
    return {event.at(0).toString(), event.at(1).toString()};
}

// Both strings are -1 when no link is reported. A link without an id differs from this: its id
// comes as an empty string.
const QStringList NoLink = {u"-1"_s, u"-1"_s};

TEST_F(HtmlMouse, AMoveOverALinkShowsTheHandTheHoverColourAndReportsIt)
{
    view->setEnableTooltips(true);
    view->setText(u"<a id=k1 href='https://example.org/'>link</a> plain text"_s);
    QSignalSpy moves(view.get(), &TWXHTML::MouseMove);
    ASSERT_EQ(purplePixels(), 0);
    move(middle(anchor(0)));
    EXPECT_EQ(pointer(), Qt::PointingHandCursor);
    EXPECT_EQ(port()->toolTip(), u"https://example.org/"_s);
    EXPECT_EQ(view->mintHoverIdx(), anchor(0).intIndex);
    EXPECT_GT(purplePixels(), 0) << "the link is drawn in the hover colour";
    EXPECT_EQ(reported(moves), (QStringList{u"k1"_s, u"https://example.org/"_s}));

    // Plain text lies 60 pixels right of the link on the same line. All traces of the hover have
    // to go; index 0 stands for no hovered record.
    move(QPoint(anchor(0).lngRight + 60, middle(anchor(0)).y()));
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    EXPECT_EQ(port()->toolTip(), QString());
    EXPECT_EQ(view->mintHoverIdx(), 0);
    EXPECT_EQ(purplePixels(), 0);
    EXPECT_EQ(reported(moves), NoLink);
}

// The hovered index names a record of the page it was found on: a new page starts unhovered,
// or a link of it that happens to hold that index would show in the hover colour.
TEST_F(HtmlMouse, ANewPageShowsNoLinkInTheHoverColour)
{
    const QString page = u"<a id=k1 href='https://example.org/'>link</a> plain text"_s;
    view->setText(page);
    move(middle(anchor(0)));
    ASSERT_NE(view->mintHoverIdx(), 0);
    // The new page begins with the same link, so an index left over from the old page would colour
    // it at once.
    view->setText(page + u" and more"_s);
    EXPECT_EQ(view->mintHoverIdx(), 0);
    EXPECT_EQ(purplePixels(), 0);
}

TEST_F(HtmlMouse, WithoutAnchorsThereIsNoHandNoTooltipNoHoverAndNoLink)
{
    view->setEnableTooltips(true);
    view->setText(u"<a href='https://example.org/'>link</a>"_s);
    // Worked out while anchors are still on, so the point is known to lie on the link before they
    // are switched off.
    const QPoint inside = middle(anchor(0));
    view->setEnableAnchors(false);
    QSignalSpy moves(view.get(), &TWXHTML::MouseMove);
    QSignalSpy ups(view.get(), &TWXHTML::MouseUp);
    QSignalSpy links(view.get(), &TWXHTML::HyperlinkClick);
    move(inside);
    QTest::mouseClick(port(), Qt::LeftButton, {}, inside);
    EXPECT_NE(pointer(), Qt::PointingHandCursor);
    EXPECT_EQ(port()->toolTip(), QString());
    EXPECT_EQ(view->mintHoverIdx(), 0);
    EXPECT_EQ(reported(moves), NoLink);
    EXPECT_EQ(reported(ups), NoLink);
    // HyperlinkClick comes 100 ms after the release, so a count taken at once would prove nothing.
    // 200 ms give an unwanted one time to arrive.
    QTest::qWait(200);
    EXPECT_EQ(links.count(), 0);
}

TEST_F(HtmlMouse, AnEdgeIsNotHoveredButAReleaseThereActivates)
{
    view->setText(u"say <a id=e href='edge'>link</a> here"_s);
    // Each probe sits on one boundary, with its other coordinate in the middle. Hover leaves the
    // boundary out and a release counts it in, so the same point is no link to a move but a link
    // to a release.
    const tHtmlElement a = anchor(0);
    const QPoint mid = middle(a);
    const struct
    {
        const char *edge;
        QPoint at;
    } cases[] = {
            {"left", {a.lngLeft, mid.y()}},
            {"right", {a.lngRight, mid.y()}},
            {"top", {mid.x(), a.lngTop}},
            {"bottom", {mid.x(), a.lngBottom}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edge);
        QSignalSpy moves(view.get(), &TWXHTML::MouseMove);
        QSignalSpy ups(view.get(), &TWXHTML::MouseUp);
        move(c.at);
        EXPECT_EQ(reported(moves), NoLink);
        EXPECT_NE(pointer(), Qt::PointingHandCursor);
        // The release comes without a press before it; the view reports the link all the same.
        QTest::mouseRelease(port(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(reported(ups), (QStringList{u"e"_s, u"edge"_s}));
    }
}

TEST_F(HtmlMouse, OfOverlappingAreasTheEarlierLinkIsReported)
{
    // A line's link area reaches into the next line by the spacing.
    view->setText(u"<a href='first'>aaaa bbbb</a><br><a href='second'>cccc dddd</a>"_s);
    const tHtmlElement first = anchor(0);
    const tHtmlElement second = anchor(1);
    // Without this overlap the probe would lie in the second link alone and the order of the
    // records would not matter.
    ASSERT_GT(first.lngBottom, second.lngTop + 1);
    // One row below the second link's top and 3 pixels in from the larger left edge, because hover
    // does not count the boundaries.
    const QPoint both(qMax(first.lngLeft, second.lngLeft) + 3, second.lngTop + 1);
    QSignalSpy moves(view.get(), &TWXHTML::MouseMove);
    QSignalSpy ups(view.get(), &TWXHTML::MouseUp);
    move(both);
    QTest::mouseRelease(port(), Qt::LeftButton, {}, both);
    EXPECT_EQ(reported(moves).at(1), u"first"_s);
    EXPECT_EQ(reported(ups).at(1), u"first"_s);
}

TEST_F(HtmlMouse, ANamedTargetIsNeverHovered)
{
    view->setText(u"<a name=top>Target text</a>"_s);
    QSignalSpy moves(view.get(), &TWXHTML::MouseMove);
    // A named anchor is an A record too, so anchor(0) finds it, but without a href it has nothing
    // to report.
    move(middle(anchor(0)));
    EXPECT_EQ(reported(moves), NoLink);
    EXPECT_NE(pointer(), Qt::PointingHandCursor);
    EXPECT_EQ(view->mintHoverIdx(), 0);
}

TEST_F(HtmlMouse, TheTooltipShowsTheTitleElseTheTarget)
{
    view->setEnableTooltips(true);
    view->setText(u"<a href='with' title='Open the page'>one</a> and <a href='plain'>two</a>"_s);
    move(middle(anchor(0)));
    EXPECT_EQ(port()->toolTip(), u"Open the page"_s);
    move(middle(anchor(1)));
    EXPECT_EQ(port()->toolTip(), u"plain"_s);

    view->setEnableTooltips(false);
    // Leaves the link first, so that the next move is a new hover and the tooltip is decided with
    // the switch off.
    move(QPoint(250, 150));
    move(middle(anchor(0)));
    EXPECT_EQ(port()->toolTip(), QString()) << "no tooltip while they are switched off";
}

TEST_F(HtmlMouse, LeavingTheViewPortClearsTheHoverColour)
{
    view->setText(u"<a href='x'>a link</a>"_s);
    move(middle(anchor(0)));
    ASSERT_GT(purplePixels(), 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(port(), &leave);
    EXPECT_EQ(view->mintHoverIdx(), 0);
    EXPECT_EQ(purplePixels(), 0);
}

TEST_F(HtmlMouse, FrozenUpdatesStillRedrawTheHover)
{
    view->setText(u"<a href='x'>a link</a>"_s);
    // Frozen after loading, so the page is already drawn; the hover still has to redraw it, both
    // on entering and on leaving the link.
    view->setFreezeUpdates(true);
    move(middle(anchor(0)));
    EXPECT_GT(purplePixels(), 0);
    move(QPoint(250, 150));
    EXPECT_EQ(purplePixels(), 0);
}

TEST_F(HtmlMouse, ADisabledViewRaisesNoMouseEvents)
{
    view->setText(u"<a href='x'>a link</a>"_s);
    view->setEnabled(false);
    QSignalSpy downs(view.get(), &TWXHTML::MouseDown);
    QSignalSpy moves(view.get(), &TWXHTML::MouseMove);
    QSignalSpy ups(view.get(), &TWXHTML::MouseUp);
    QSignalSpy clicks(view.get(), &TWXHTML::Click);
    QSignalSpy links(view.get(), &TWXHTML::HyperlinkClick);
    move(middle(anchor(0)));
    QTest::mouseClick(port(), Qt::LeftButton, {}, middle(anchor(0)));
    QTest::qWait(200);
    // Counts cannot be negative, so a sum of 0 means that each of the five signals stayed silent.
    EXPECT_EQ(downs.count() + moves.count() + ups.count() + clicks.count() + links.count(), 0);
    EXPECT_EQ(view->mintHoverIdx(), 0);
}

// --- page mover ------------------------------------------------------------------------------

TEST_F(HtmlMouse, WithBothBarsHiddenThePageMoverDoesNothing)
{
    view->setPageMover(true);
    view->setEnableScroll(TWXHTML::Beide);
    view->setText(u"short"_s);
    // Both bars are allowed, but one short line fits the port and neither shows. With nothing to
    // scroll, the pointer stays an arrow and the drag has no effect.
    ASSERT_TRUE(view->panV()->isHidden() && view->panH()->isHidden());
    move(QPoint(50, 50));
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    QTest::mousePress(port(), Qt::LeftButton, {}, QPoint(50, 50));
    move(QPoint(20, 10), Qt::LeftButton);
    QTest::mouseRelease(port(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(view->vscScroll()->value(), 0);
    EXPECT_EQ(view->hscScroll()->value(), 0);
}

TEST_F(HtmlMouse, ThePageFollowsThePointer)
{
    view->setPageMover(true);
    view->setEnableScroll(TWXHTML::Vertikal);
    view->setText(lines(60));
    ASSERT_FALSE(view->panV()->isHidden());
    move(QPoint(50, 100));
    EXPECT_EQ(pointer(), Qt::OpenHandCursor);
    QTest::mousePress(port(), Qt::LeftButton, {}, QPoint(50, 100));
    EXPECT_EQ(pointer(), Qt::ClosedHandCursor);
    move(QPoint(50, 60), Qt::LeftButton);
    // The pointer went from 100 to 60, so the page scrolls by 40. The anchor then moves to 60:
    // each step is measured from the last move, not from the press.
    EXPECT_EQ(view->vscScroll()->value(), 40) << "the content moves up with the pointer";
    EXPECT_EQ(view->moverAnchor(), QPoint(50, 60));
    EXPECT_EQ(pointer(), Qt::ClosedHandCursor);
}

TEST_F(HtmlMouse, StepsPastTheTopAreDroppedWhileTheAnchorMovesOn)
{
    view->setPageMover(true);
    view->setEnableScroll(TWXHTML::Vertikal);
    view->setText(lines(60));
    view->vscScroll()->setValue(10);
    QTest::mousePress(port(), Qt::LeftButton, {}, QPoint(50, 50));
    move(QPoint(50, 80), Qt::LeftButton);
    // The step would lead to 10 + (50 - 80) = -20. It is dropped as a whole, not cut off at 0.
    EXPECT_EQ(view->vscScroll()->value(), 10) << "a step to -20 is dropped";
    EXPECT_EQ(view->moverAnchor(), QPoint(50, 80));
    move(QPoint(50, 75), Qt::LeftButton);
    // Measured from the new anchor, 10 + (80 - 75) = 15. Had the anchor stayed at 50, this step
    // would lead to -15 and be dropped as well.
    EXPECT_EQ(view->vscScroll()->value(), 15);
}

TEST_F(HtmlMouse, WithOnlyTheHorizontalBarTheDragMovesBothWays)
{
    view->setPageMover(true);
    view->setEnableScroll(TWXHTML::horizontal);
    view->setText(u"<IMG WIDTH=600 HEIGHT=20><BR>"_s + lines(40));
    ASSERT_TRUE(view->panV()->isHidden());
    // The vertical bar is hidden, yet its range still follows the page, so a drag can use it. Both
    // ranges must exceed 50, or the first step would run past the end.
    ASSERT_GT(view->vscScroll()->maximum(), 50);
    ASSERT_GT(view->hscScroll()->maximum(), 50);
    QTest::mousePress(port(), Qt::LeftButton, {}, QPoint(150, 120));
    move(QPoint(100, 70), Qt::LeftButton);
    EXPECT_EQ(view->hscScroll()->value(), 50);
    EXPECT_EQ(view->vscScroll()->value(), 50);
    move(QPoint(120, 100), Qt::LeftButton);
    // From the anchor (100, 70) the steps are 100 - 120 = -20 and 70 - 100 = -30, so 50 becomes 30
    // across and 20 down.
    EXPECT_EQ(view->hscScroll()->value(), 30);
    EXPECT_EQ(view->vscScroll()->value(), 20);
}

TEST_F(HtmlMouse, APressOnALinkStartsNoDrag)
{
    view->setPageMover(true);
    view->setEnableScroll(TWXHTML::Vertikal);
    view->setText(u"<a href='x'>a link</a><BR>"_s + lines(60));
    move(middle(anchor(0)));
    QTest::mousePress(port(), Qt::LeftButton, {}, middle(anchor(0)));
    // An anchor still at (0, 0) shows that the press was taken for the link and not for a drag.
    EXPECT_EQ(view->moverAnchor(), QPoint(0, 0));
    EXPECT_EQ(pointer(), Qt::PointingHandCursor);
    move(QPoint(150, 150), Qt::LeftButton);
    EXPECT_EQ(view->vscScroll()->value(), 0) << "pulling off the link does not scroll";
    QTest::mouseRelease(port(), Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mousePress(port(), Qt::LeftButton, {}, QPoint(150, 150));
    move(QPoint(150, 140), Qt::LeftButton);
    EXPECT_EQ(view->vscScroll()->value(), 10) << "the next press outside a link drags";
}

// --- activation --------------------------------------------------------------------------------

class HtmlJump : public HtmlMouse
{
protected:
    // A link at the top, targets far down the page and in the middle.
    void load(qint32 bars)
    {
        view->setEnableScroll(bars);
        // The target top stands near the end, so a jump to it has to stop at the maximum. The name
        // dup occurs twice, D1 on the line of M and D2 three lines below, so the scroll position
        // tells which of them was chosen.
        view->setText(u"<a href='#top'>far</a> <a href='#mid'>mid</a> <a href='#dup'>dup</a><BR>"_s
                      + lines(8) + u"<BR><a name=mid>M</a> <a name=dup>D1</a><BR>"_s + lines(2)
                      + u"<BR><a name=dup>D2</a><BR>"_s + lines(40) + u"<BR><a name=top>T</a><BR>"_s
                      + lines(2));
    }
    const tHtmlElement &named(const QString &id, int n = 0) const
    {
        // Names of A tags are found in strID as well. The links of this page have no id, so they
        // do not get in the way. n counts matches from 0: 1 gives the second dup.
        int seen = 0;
        for (const tHtmlElement &rec : view->engine().mElements())
            if (rec.strID == id && seen++ == n)
                return rec;
        ADD_FAILURE() << "no element " << id.toStdString();
        return view->engine().mElements().front();
    }
};

TEST_F(HtmlJump, AJumpGoesToTheTargetWithinTheRangeAndTheLastMatchWins)
{
    load(TWXHTML::Vertikal);
    const int maximum = view->vscScroll()->maximum();
    // If the target lay within the range, the first case would not test the limit.
    ASSERT_GT(named(u"top"_s).lngTop, maximum);
    const struct
    {
        const char *what;
        int link;
        int position;
    } cases[] = {
            {"past the maximum", 0, maximum},
            {"inside the range", 1, named(u"mid"_s).lngTop},
            {"the last of two", 2, named(u"dup"_s, 1).lngTop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The links are in the first line and a jump scrolls them out of the port, so each case
        // starts from the top.
        view->vscScroll()->setValue(0);
        QSignalSpy ups(view.get(), &TWXHTML::MouseUp);
        QSignalSpy links(view.get(), &TWXHTML::HyperlinkClick);
        QTest::mouseClick(port(), Qt::LeftButton, {}, middle(anchor(c.link)));
        EXPECT_EQ(view->vscScroll()->value(), c.position);
        // The view deals with a jump by itself: the release reports no link, and no HyperlinkClick
        // follows even after the delay.
        EXPECT_EQ(reported(ups), NoLink);
        QTest::qWait(200);
        EXPECT_EQ(links.count(), 0);
    }
}

TEST_F(HtmlJump, WithoutTheVerticalBarAJumpLinkGoesToTheHost)
{
    load(TWXHTML::horizontal);
    QSignalSpy ups(view.get(), &TWXHTML::MouseUp);
    QSignalSpy links(view.get(), &TWXHTML::HyperlinkClick);
    QTest::mouseClick(port(), Qt::LeftButton, {}, middle(anchor(0)));
    // With just the horizontal bar allowed the view does not jump. It reports an ordinary link,
    // with an empty id and the target including its hash sign.
    EXPECT_EQ(reported(ups), (QStringList{QString(), u"#top"_s}));
    EXPECT_EQ(links.count(), 0) << "the host hears of it only after 100 ms";
    ASSERT_TRUE(links.wait(1000));
    EXPECT_EQ(reported(links), (QStringList{QString(), u"#top"_s}));
    EXPECT_EQ(view->vscScroll()->value(), 0);
}

TEST_F(HtmlMouse, ARightButtonReleaseActivatesALink)
{
    view->setText(u"<a id=r href='right'>link</a>"_s);
    QSignalSpy ups(view.get(), &TWXHTML::MouseUp);
    QSignalSpy links(view.get(), &TWXHTML::HyperlinkClick);
    QTest::mouseClick(port(), Qt::RightButton, {}, middle(anchor(0)));
    EXPECT_EQ(reported(ups), (QStringList{u"r"_s, u"right"_s}));
    EXPECT_EQ(ups.last().at(2).toInt(), 2) << "the right button's bit";
    ASSERT_TRUE(links.wait(1000));
    EXPECT_EQ(reported(links), (QStringList{u"r"_s, u"right"_s}));
}

TEST_F(HtmlMouse, OfTwoQuickReleasesOnlyTheSecondLinkIsActivated)
{
    view->setText(u"<a href='one'>one</a> and <a href='two'>two</a>"_s);
    QSignalSpy links(view.get(), &TWXHTML::HyperlinkClick);
    QTest::mouseClick(port(), Qt::LeftButton, {}, middle(anchor(0)));
    QTest::mouseClick(port(), Qt::LeftButton, {}, middle(anchor(1)));
    ASSERT_TRUE(links.wait(1000));
    // The second release takes the place of the first while that is still waiting. The extra time
    // would let a late first one through, and the count would show it.
    QTest::qWait(200);
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(reported(links).at(1), u"two"_s);
}

TEST_F(HtmlMouse, CallLinksReachOnlyHandlersTheHostRegistered)
{
    QList<QStringList> calls;
    view->linkHandlers().add(u"Show"_s, [&](const QStringList &arguments) { calls << arguments; });
    // Three cases: a name with a handler, a name nobody registered behind a lower case prefix, and
    // a prefix with no name at all.
    view->setText(u"<a href='VB:Show(12, Hello)'>a</a> <a href='vb:Format(c)'>b</a> "
                  u"<a href='VB:'>c</a>"_s);
    QSignalSpy links(view.get(), &TWXHTML::HyperlinkClick);
    for (int link = 0; link < 3; ++link) {
        QTest::mouseClick(port(), Qt::LeftButton, {}, middle(anchor(link)));
        // Waits out the delay after each click, because a release within it could take the place
        // of the one before.
        QTest::qWait(200);
    }
    // The arguments are split at the comma, and the blank after it does not reach the handler.
    EXPECT_EQ(calls, QList<QStringList>{(QStringList{u"12"_s, u"Hello"_s})});
    EXPECT_EQ(links.count(), 0) << "call links never reach the host as links";
}

TEST_F(HtmlMouse, ALinkWithoutTargetInFrontBlocksTheRelease)
{
    // The first area under the point decides, also one that has no target.
    view->setText(u"<a name=n>aaaa bbbb</a><br><a href='below'>cccc dddd</a>"_s);
    const tHtmlElement named = anchor(0);
    const tHtmlElement link = anchor(1);
    ASSERT_GT(named.lngBottom, link.lngTop + 1);
    QSignalSpy ups(view.get(), &TWXHTML::MouseUp);
    // One row below the link's top the named anchor's area still reaches in. It is the earlier
    // record, so it decides, and the release reports nothing although the link lies there too.
    QTest::mouseRelease(port(), Qt::LeftButton, {}, QPoint(link.lngLeft + 3, link.lngTop + 1));
    EXPECT_EQ(reported(ups), NoLink);
    // Just above the link's bottom edge the named area has ended, so the same link now gets the
    // release.
    QTest::mouseRelease(port(), Qt::LeftButton, {}, QPoint(link.lngLeft + 3, link.lngBottom - 1));
    EXPECT_EQ(reported(ups), (QStringList{QString(), u"below"_s}));
}

} // namespace
