// The memo tab bar on its own: a host that stands in for the window opens elements by id and
// says which may be left, pinned or are gone.
#include <memowindow/MemoTabBar.h>

#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/TabBar.h>

#include <support/QtGtest.h>

#include <functional>

#include <QSet>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Keeps one current element and a set of ids that can no longer be opened. Tests change mayLeave
// and gone between clicks to steer the answers that the tab bar gets.
class FakeWindow final : public MemoTabBar::Host
{
public:
    FakeWindow()
        : commandHost(&page)
        , tabs(*this, &page)
    {}

    // Opens an element as the window does: it becomes current, then the bar follows it.
    void show(const QString &id)
    {
        // SyncMemoTab() gets no id; the bar asks for the element through currentElement(). It must
        // therefore be set before the call, or the bar would follow the previous one.
        current.Key = current.DataKey = current.Text = id;
        tabs.SyncMemoTab();
    }

    // The tabs from left to right as their tags. The first character is 1 for a pinned and 0 for
    // an unpinned element, followed by its id; "?" is the empty tab and "*" the one that opens a
    // new tab.
    QStringList tags() const
    {
        QStringList all;
        for (int i = 0; i < tabs.bar()->count(); ++i)
            all << tabs.bar()->tabTag(i);
        return all;
    }
    QString selectedTag() const { return tabs.bar()->tabTag(tabs.bar()->currentIndex()); }
    // Finds the tab whether it is pinned or not, looking for the unpinned tag first. With the tags
    // 1A, 0C and *, A gives 0 and C gives 1; an id without a tab gives -1.
    int tabOf(const QString &id) const
    {
        const QStringList all = tags();
        return int(all.contains(u'0' + id) ? all.indexOf(u'0' + id) : all.indexOf(u'1' + id));
    }

    const MemoNode &currentElement() const override { return current; }
    // Counts the questions, so that a test can tell a click that asked from one that did not.
    bool leaveCurrentElement() override
    {
        ++leaveQuestions;
        return mayLeave;
    }
    // False leaves the current element as it was. On success show() calls back into the bar while
    // it is still handling the click, as the bar must be able to bear.
    bool jumpToElement(const QString &elementId) override
    {
        if (gone.contains(elementId))
            return false;
        show(elementId);
        return true;
    }
    void reopenCurrentElement() override {}
    bool inRecycleBin(const MemoNode &) const override { return false; }
    bool mayPin(const MemoNode &) const override { return true; }
    void showChoicePanel() override { ++choicePanels; }
    platform::CommandBars &commands() override { return commandHost; }

    QWidget page;
    platform::CommandBars commandHost;
    MemoNode current;
    bool mayLeave = true;
    QSet<QString> gone;
    int leaveQuestions = 0;
    int choicePanels = 0;
    // Declared after the page, the command bars and the current element, which it reaches through
    // the host, so it is built after them and destroyed before them.
    MemoTabBar tabs;
};

} // namespace

TEST(MemoTabBarPart, TheUnpinnedTabFollowsTheElementShownAndPinnedTabsStay)
{
    FakeWindow w;
    // The steps run on one window and build on each other, so their order is part of the test.
    const struct
    {
        const char *step;
        std::function<void(FakeWindow &)> act;
        QStringList tags;
    } steps[] = {
            {"first element", [](FakeWindow &f) { f.show(u"A"_s); }, {u"0A"_s, u"*"_s}},
            {"another one takes its tab", [](FakeWindow &f) { f.show(u"B"_s); }, {u"0B"_s, u"*"_s}},
            {"pinned", [](FakeWindow &f) { f.tabs.pinButton()->click(); }, {u"1B"_s, u"*"_s}},
            {"next one beside the pin",
             [](FakeWindow &f) { f.show(u"C"_s); },
             {u"1B"_s, u"0C"_s, u"*"_s}},
            {"back to the pinned one drops the unpinned tab",
             [](FakeWindow &f) { f.show(u"b"_s); },
             {u"1B"_s, u"*"_s}},
            {"unpinned again",
             [](FakeWindow &f) { f.tabs.pinButton()->click(); },
             {u"0b"_s, u"*"_s}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.act(w);
        EXPECT_EQ(w.tags(), s.tags);
        // The tag's first character is the pin mark and is cut off. Case is ignored because the
        // fifth step shows b while the pinned tab keeps its tag 1B; unpinning it in the last step
        // then gives 0b.
        EXPECT_EQ(w.selectedTag().mid(1).toUpper(), w.current.DataKey.toUpper());
        EXPECT_EQ(w.tabs.pinButton()->isChecked(), w.selectedTag().startsWith(u'1'));
    }
}

TEST(MemoTabBarPart, AClickOnATabLeavesTheElementFirstAndATabWhoseElementIsGoneGoes)
{
    FakeWindow w;
    w.show(u"A"_s);
    // A pinned tab is not reused, so each element shown after a pin gets a tab of its own: A and B
    // stay pinned and C is the unpinned one.
    w.tabs.pinButton()->click();
    w.show(u"B"_s);
    w.tabs.pinButton()->click();
    w.show(u"C"_s);
    ASSERT_EQ(w.tags(), (QStringList{u"1A"_s, u"1B"_s, u"0C"_s, u"*"_s}));

    w.mayLeave = false;
    w.tabs.bar()->chooseTab(w.tabOf(u"A"_s));
    // The question came once and was refused, so the selection has to return to C although the
    // click was on A.
    EXPECT_EQ(w.leaveQuestions, 1);
    EXPECT_EQ(w.current.DataKey, u"C"_s) << "the element that may not be left stays";
    EXPECT_EQ(w.selectedTag(), u"0C"_s);

    w.mayLeave = true;
    w.tabs.bar()->chooseTab(w.tabOf(u"A"_s));
    EXPECT_EQ(w.current.DataKey, u"A"_s);
    // A has a pinned tab, so the unpinned tab of C is no longer needed and goes.
    EXPECT_EQ(w.tags(), (QStringList{u"1A"_s, u"1B"_s, u"*"_s}));

    w.gone.insert(u"B"_s);
    // The jump to B fails, which removes its tab. A remains the current element.
    w.tabs.bar()->chooseTab(w.tabOf(u"B"_s));
    EXPECT_EQ(w.tags(), (QStringList{u"1A"_s, u"*"_s}));

    // A click on the tab of the element shown asks nothing.
    const int questions = w.leaveQuestions;
    w.tabs.bar()->chooseTab(w.tabOf(u"A"_s));
    EXPECT_EQ(w.leaveQuestions, questions);
    EXPECT_EQ(w.current.DataKey, u"A"_s);
}

TEST(MemoTabBarPart, TheNewTabTabOpensOneEmptyTabAndPinsTheOthers)
{
    FakeWindow w;
    w.show(u"A"_s);
    w.tabs.bar()->chooseTab(w.tags().indexOf(u"*"_s));
    // A is pinned on the way, or the next element opened would take over its tab.
    EXPECT_EQ(w.tags(), (QStringList{u"1A"_s, u"?"_s, u"*"_s}));
    EXPECT_TRUE(w.tabs.emptyTabSelected());
    EXPECT_EQ(w.choicePanels, 1);
    // The empty tab has no element that could be pinned.
    EXPECT_FALSE(w.tabs.pinButton()->isEnabled());

    // A second one while the empty tab stands makes none.
    w.tabs.bar()->chooseTab(w.tags().indexOf(u"*"_s));
    EXPECT_EQ(w.choicePanels, 1);

    // The element opened from the choice panel takes the empty tab.
    w.show(u"B"_s);
    EXPECT_EQ(w.tags(), (QStringList{u"1A"_s, u"0B"_s, u"*"_s}));
    EXPECT_TRUE(w.tabs.pinButton()->isEnabled());
}

TEST(MemoTabBarPart, TabsOfElementsThatLeftTheTreeGoButTheRootsStays)
{
    FakeWindow w;
    // Three pinned tabs, and then C as the unpinned one: the root, A, B, C.
    for (const QString &id : {MemoSchema::RootID, u"A"_s, u"B"_s}) {
        w.show(id);
        w.tabs.pinButton()->click();
    }
    w.show(u"C"_s);
    QStringList asked;
    // The callback agrees to every id, so what remains is what the bar keeps by itself.
    w.tabs.dropTabsOf([&](const QString &id) {
        asked << id;
        return true;
    });
    EXPECT_EQ(w.tags(), (QStringList{u'1' + MemoSchema::RootID, u"*"_s}));
    // Asked from right to left, so that removing a tab does not shift those still to be checked.
    // The root is not asked about at all.
    EXPECT_EQ(asked, (QStringList{u"C"_s, u"B"_s, u"A"_s}));
}
