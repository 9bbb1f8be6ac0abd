// The markup panels of the memo window, in the real program: what they show and where their
// links go.
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/runtime/LinkLabel.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/treeview/TreeView.h>

#include "MemoTabClicks.h"
#include <support/RunningProgram.h>

#include <QApplication>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Clicks in the middle of the label's single link, in the label's own coordinates. A failed ASSERT
// here leaves this helper but not the calling test, which then notices the missing click by its
// result.
void clickLink(platform::LinkLabel &link)
{
    const QList<platform::LinkLabel::Link> links = link.links();
    ASSERT_EQ(links.size(), 1);
    QTest::mouseClick(&link, Qt::LeftButton, {}, links[0].area.center());
}

} // namespace

TEST(MarkupPanels, TheChoicePanelOffersEveryNewMemoAndItsLinksReachTheMainWindow)
{
    test::RunningProgram program;
    program.newTextMemo();
    test::clickNewTab(program.memoWindow());
    platform::MarkupLabel *panel = program.memoWindow().NoAccess;
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->plainText().contains(u"Please make your choice:"_s));
    EXPECT_TRUE(panel->plainText().contains(u"...or select a tree node!"_s));

    QStringList reached;
    // The real handler is kept, because the last part of the test needs it again. Until then a
    // recorder takes its place, so the four clicks make no memo and the panel stays open for the
    // next link.
    const auto real = MemoWindowHooks::MarkupClick.function();
    MemoWindowHooks::MarkupClick = [&](const QString &tag) {
        reached << tag;
    };
    const QStringList tags{u"NeuMemo"_s, u"NeuMemoGrid"_s, u"NeuMemoCode"_s, u"NeuMemoAusDok"_s};
    for (const QString &tag : tags) {
        SCOPED_TRACE(tag.toStdString());
        platform::LinkLabel *link = panel->hyperlink(tag);
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->isVisible());
        clickLink(*link);
    }
    // Put back before the last click, and before the list that the recorder refers to goes out of
    // scope.
    MemoWindowHooks::MarkupClick = real;
    EXPECT_EQ(reached, tags);

    // Through the main window's handler, the link makes that memo.
    platform::LinkLabel *code = panel->hyperlink(u"NeuMemoCode"_s);
    ASSERT_NE(code, nullptr);
    clickLink(*code);
    // A new element may come up with its name open for editing in the tree; Return ends that, so
    // the checks see the finished state.
    if (program.tree().labelEditing())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(program.codeEditor().isVisible());
    EXPECT_FALSE(panel->isVisible());
}
