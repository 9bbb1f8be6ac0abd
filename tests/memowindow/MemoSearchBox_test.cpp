// The format bar's search box without its window: its keys, its picture while it is empty and
// has no focus, and the commands that start a search.
#include <memowindow/MemoSearchBox.h>

#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>

#include <support/QtGtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform;

namespace {

// The fixture is itself the box's host. It writes each request into one list, so a test can check
// the order of the calls as well as their number.
class SearchBox : public testing::Test, public MemoSearchBox::Host
{
protected:
    // The picture goes into the line edit of the combo box, so the tool bar with its widgets has
    // to be created before addPlaceholder(). The split button is left off the bar because the
    // tests just hand it to command().
    SearchBox()
    {
        box = bars.addTool(u"cboSuch"_s, ToolKind::Combo);
        font = bars.addTool(u"FontName"_s, ToolKind::Combo);
        split = bars.addTool(u"splSearch"_s, ToolKind::SplitButton);
        CommandBar *bar = bars.addBar(u"Format"_s, BarKind::ToolBar);
        bar->addEntry(box);
        bar->addEntry(font);
        bars.createToolBar(u"Format"_s, &window);
        searchBox.addPlaceholder();
    }

    MemoSession &session() override { return m_session; }
    QWidget &form() override { return window; }
    void startSearch() override { calls << u"search"_s; }
    void swallowEnterInHits() override { calls << u"hits"_s; }
    void focusTree() override { calls << u"tree"_s; }

    // The picture at the box's start; null when there is none.
    QAction *placeholder()
    {
        // Found by object name below the line edit. A bar without its combo box gives null here,
        // which the test reports instead of crashing.
        QComboBox *combo = bars.comboBox(u"cboSuch"_s);
        return combo && combo->lineEdit()
                       ? combo->lineEdit()->findChild<QAction *>(u"picCboFocus"_s)
                       : nullptr;
    }

    QWidget window;
    CommandBars bars;
    MemoSession m_session;
    CommandTool *box = nullptr;
    CommandTool *font = nullptr;
    CommandTool *split = nullptr;
    MemoSearchBox searchBox{*this, bars};
    QStringList calls;
};

} // namespace

TEST_F(SearchBox, KeysInTheBoxSearchOrGoBackToTheTreeAndOtherBoxesAreLeftAlone)
{
    // The key after the call tells whether it was used up: 0 means swallowed, an unchanged value
    // goes on to the box. Enter has two calls in a fixed order, first the search and then the word
    // to the hit list.
    const struct
    {
        const char *name;
        bool inSearchBox;
        int key;
        int keyAfter;
        QStringList calls;
    } cases[] = {
            {"Enter searches, the hit list does not see it", true, 13, 0, {u"search"_s, u"hits"_s}},
            {"Escape goes to the tree", true, 27, 0, {u"tree"_s}},
            {"a letter is typed", true, 'A', 'A', {}},
            {"Enter in the font box", false, 13, 13, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // A copy, because keyDown() takes the key by reference and may set it to 0.
        int key = c.key;
        searchBox.keyDown(c.inSearchBox ? *box : *font, key);
        EXPECT_EQ(key, c.keyAfter);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(SearchBox, ThePictureShowsOnlyWhileTheBoxIsEmptyAndUnfocused)
{
    QAction *picture = placeholder();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->isEnabled()); // a picture, not a button

    searchBox.gotFocus(*box);
    EXPECT_FALSE(picture->isVisible());
    searchBox.lostFocus(*box);
    EXPECT_TRUE(picture->isVisible());

    searchBox.gotFocus(*box);
    // The text is set while the box has the focus, so the picture is already hidden. Losing the
    // focus must then not bring it back, and neither must the bar losing it.
    box->setText(u"Grüße"_s);
    searchBox.lostFocus(*box);
    searchBox.barLostFocus();
    EXPECT_FALSE(picture->isVisible());

    // The focus of another box changes nothing.
    box->setText(QString());
    // The box is empty again here, yet the picture stays hidden: focus changes of the font box do
    // not make the search box look at its text. The bar losing the focus does, and the picture
    // returns.
    searchBox.gotFocus(*font);
    searchBox.lostFocus(*font);
    EXPECT_FALSE(picture->isVisible());
    searchBox.barLostFocus();
    EXPECT_TRUE(picture->isVisible());
}

TEST_F(SearchBox, TheBoxAndItsSplitButtonStartTheSearchOtherToolsAreNotTheBoxs)
{
    box->setText(u"Grüße"_s);
    // The result tells the caller whether the command belonged to the search box. Both of its
    // tools give true and start one search each.
    EXPECT_TRUE(searchBox.command(*split));
    EXPECT_FALSE(placeholder()->isVisible());
    EXPECT_TRUE(searchBox.command(*box));
    EXPECT_EQ(calls, (QStringList{u"search"_s, u"search"_s}));

    calls.clear();
    // False leaves the command to others, and no search may have been started on the way.
    EXPECT_FALSE(searchBox.command(*font));
    EXPECT_TRUE(calls.isEmpty());
}
