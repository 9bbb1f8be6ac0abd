// The panes of the real memo window and the layout of its client area: the details pane that
// starts auto-hidden, slides out from its strip and docks again, panes the user cannot close,
// the navigation column that collapses and comes back with the pane that was in front, the
// search box and the Save tool that follow the room there is, and all of it after a restart.
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoPaneLayout.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::MemoWindowPanes;
using platform::pixelsToTwips;

namespace {

struct Program
{
    explicit Program(QList<std::pair<QString, QVariant>> settings = {})
        : program(test::RunningProgram::Start{true, std::move(settings), {}, {}})
    {}
    frmMemo &memo() const { return program.memoWindow(); }
    platform::Pane &pane(int id) const { return *memo().Panes->FindPane(id); }
    void click(QWidget *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }
    QWidget *searchBox() const
    {
        platform::CommandBars &bars = *memo().DockFormat;
        return bars.widgetOf(bars.bar(u"tbSuche"_s)->entry(u"cboSuch"_s));
    }
    // The user drags the splitter beside the navigation column to this width.
    void resizeNavigation(int pixels)
    {
        memo().resizeDocks({&pane(TreePaneId)}, {pixels}, Qt::Horizontal);
        QCoreApplication::processEvents();
    }
    QString userSetting()
    {
        platform::ado::Command read(program.database(), u"SELECT Setting FROM Benutzer"_s);
        return read.Execute().Value(0).toString();
    }

    mutable test::RunningProgram program;
};

} // namespace

TEST(MemoPanes, WithoutTheSettingTheDetailsPaneStartsAutoHiddenAndSlidesOutAt3000Twips)
{
    Program p;
    frmMemo &memo = p.memo();
    platform::Pane &details = p.pane(DetailsPaneId);
    EXPECT_TRUE(details.IsAutoHidden());
    EXPECT_FALSE(details.isVisible());
    EXPECT_TRUE(memo.SideChoiceDock->isVisible());
    EXPECT_TRUE(memo.SideChoice->isVisible());
    EXPECT_EQ(memo.SideChoiceDock->toolTip(), u"Expand Memo-Details"_s);

    p.click(memo.SideChoice);
    EXPECT_TRUE(details.IsSlidOut());
    ASSERT_TRUE(memo.fDetails->isVisible());
    // 3000 twips, or the width that shows all its tabs where that is more.
    QWidget *frame = memo.fDetails->parentWidget();
    EXPECT_EQ(frame->width(),
              std::max(platform::twipsToPixels(3000), frame->minimumSizeHint().width()));
    EXPECT_TRUE(memo.SideChoice->isChecked());
    // It lies over the editors, against the strip.
    EXPECT_EQ(memo.fDetails->parentWidget()->geometry().right() + 1,
              memo.SideChoiceDock->mapTo(&memo, QPoint()).x());

    // Working in the tree slides it back.
    memo.treMemo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(details.IsSlidOut());
    EXPECT_FALSE(memo.SideChoice->isChecked());
    EXPECT_TRUE(details.IsAutoHidden());

    // The strip's button slides it out and in again.
    p.click(memo.SideChoice);
    EXPECT_TRUE(details.IsSlidOut());
    p.click(memo.SideChoice);
    EXPECT_FALSE(details.IsSlidOut());
}

TEST(MemoPanes, TheDetailsPaneDocksAgainAndTheLayoutComesBackAfterARestart)
{
    Program p;
    p.click(p.memo().SideChoiceDock);
    platform::Pane &details = p.pane(DetailsPaneId);
    EXPECT_FALSE(details.IsAutoHidden());
    EXPECT_TRUE(details.isVisible());
    EXPECT_FALSE(p.memo().SideChoiceDock->isVisible());
    // 200 pixels, or the width that shows all its tabs where that is more.
    const int docked = details.width();
    EXPECT_GE(docked, std::max(200, details.minimumSizeHint().width()));
    p.resizeNavigation(300);
    EXPECT_EQ(p.memo().TreeWidth, pixelsToTwips(p.pane(TreePaneId).width()));

    p.program.restart();
    EXPECT_FALSE(p.pane(DetailsPaneId).IsAutoHidden());
    EXPECT_TRUE(p.pane(DetailsPaneId).isVisible());
    EXPECT_NEAR(p.pane(DetailsPaneId).width(), docked, 2);
    EXPECT_NEAR(p.pane(TreePaneId).width(), 300, 2);
    EXPECT_TRUE(p.userSetting().startsWith(QString::number(p.memo().TreeWidth)));

    // The panel's own button hides the docked pane: auto-hidden, also the next time.
    QWidget *hide = p.memo().fDetails->findChild<QWidget *>(u"SideChoiceDock"_s);
    ASSERT_NE(hide, nullptr);
    p.click(hide);
    EXPECT_TRUE(p.pane(DetailsPaneId).IsAutoHidden());
    p.program.restart();
    EXPECT_TRUE(p.pane(DetailsPaneId).IsAutoHidden());
    EXPECT_TRUE(p.memo().SideChoice->isVisible());
}

TEST(MemoPanes, ClosingTheSidePanelPaneIsRefusedAndShowsTheTree)
{
    Program p;
    frmMemo &memo = p.memo();
    QTest::mouseClick(memo.tabNav, Qt::LeftButton, {}, memo.tabNav->tabRect(TagsTab).center());
    platform::Pane &side = p.pane(SidePaneId);
    ASSERT_TRUE(side.isVisible());
    auto *close = side.findChild<QAbstractButton *>(u"qt_dockwidget_closebutton"_s);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible());
    p.click(close);
    EXPECT_FALSE(side.IsClosed());
    EXPECT_EQ(memo.tabNav->currentIndex(), int(TreeTab));
    EXPECT_EQ(memo.NavPane(), &p.pane(TreePaneId));
    EXPECT_TRUE(memo.treMemo->isVisible());
}

TEST(MemoPanes, TheCollapsedColumnComesBackWithThePaneThatWasInFront)
{
    Program p;
    frmMemo &memo = p.memo();
    QTest::mouseClick(memo.tabNav, Qt::LeftButton, {}, memo.tabNav->tabRect(TagsTab).center());
    ASSERT_TRUE(memo.butSplitV->isVisible());
    p.click(memo.butSplitV);
    EXPECT_TRUE(p.pane(TreePaneId).IsClosed());
    EXPECT_TRUE(p.pane(SidePaneId).IsClosed());
    EXPECT_FALSE(memo.tabNav->isVisible());
    ASSERT_TRUE(memo.butSplitVR->isVisible());
    // The search box over the missing column is the narrow one.
    EXPECT_EQ(pixelsToTwips(p.searchBox()->width()), 1050);

    p.click(memo.butSplitVR);
    EXPECT_FALSE(memo.butSplitVR->isVisible());
    EXPECT_FALSE(p.pane(TreePaneId).IsClosed());
    EXPECT_FALSE(p.pane(SidePaneId).IsClosed());
    EXPECT_EQ(memo.NavPane(), &p.pane(SidePaneId));
    EXPECT_TRUE(p.pane(SidePaneId).isVisible());
    EXPECT_EQ(memo.tabNav->currentIndex(), int(TagsTab));
    EXPECT_TRUE(memo.butSplitV->isVisible());
    EXPECT_TRUE(p.pane(SidePaneId).isAncestorOf(memo.tabNav));
}

TEST(MemoPanes, TheSearchBoxFollowsTheWidthOfTheNavigationColumn)
{
    Program p;
    for (const int column : {100, 230, 400}) {
        SCOPED_TRACE(column);
        p.resizeNavigation(column);
        const int a = pixelsToTwips(p.memo().Panes->ClientRect().left());
        EXPECT_EQ(p.searchBox()->width(),
                  platform::twipsToPixels(MemoPaneLayout::SearchBoxWidth(a)));
    }
    // A wide column gives a box that reaches to its right edge, less the bar's two tools.
    EXPECT_GT(p.searchBox()->width(), 300);
}

TEST(MemoPanes, TheSaveToolNarrowsWhereTheBarsDoNotFitUnlessTheTextIsLocked)
{
    Program p;
    p.program.newTextMemo();
    frmMDI &main = p.program.mainWindow();
    platform::CommandTool &save = *p.memo().DockFormat->tool(u"Save"_s);
    const struct
    {
        int windowWidth;
        int dokLockMode;
        platform::ToolStyle style;
    } cases[] = {{900, 0, platform::ToolStyle::Automatic},
                 {900, 1, platform::ToolStyle::IconAndCaption},
                 {2400, 0, platform::ToolStyle::IconAndCaption}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << " locked " << c.dokLockMode);
        main.resize(c.windowWidth, main.height());
        QCoreApplication::processEvents();
        // As the document lock's command does after locking.
        p.memo().DokLockMode = c.dokLockMode;
        p.memo().PaneResizeErzwingen();
        EXPECT_EQ(save.Style(), c.style);
    }
}

TEST(MemoPanes, TheTextEditorIsNeverWiderThanTheTextControlAllows)
{
    Program p;
    p.program.newTextMemo();
    frmMDI &main = p.program.mainWindow();
    main.resize(3200, main.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(p.memo().rtfText->width(),
              MemoPaneLayout::TextEditorMaxWidth / platform::TwipsPerPixel);
}
