/*
 * Checks the keyboard of the memo window in two stages. The table tests call DecideMemoKey with a
 * key, a modifier state and a context, and compare the decision without any window or database.
 * The window tests then press real keys in an open memo window, on both kinds of database, and
 * look at what changes: focus, selection, tool states and the tray hook. The hook and several
 * settings are global, so TearDown puts them back after each window test.
 */
#include "MemoSessionFixture.h"

#include <core/Global.h>
#include <memowindow/MemoKeyboard.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/treeview/TreeView.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

// One row of the decision table. The shift value is a bit mask: 2 is Ctrl and 3 is Ctrl with
// Shift. The expected decision pairs an action with a flag that is false where the key still goes
// on to the control.
struct KeyCase
{
    const char *name;
    int keyCode;
    int shift;
    MemoKeyContext context;
    MemoKeyDecision expected;
};

// Context for an element with the given picture number. The tag is the key code of the last search
// choice, 84 for Ctrl+T or 70 for Ctrl+F; 0 means that none was made.
MemoKeyContext on(int picture, int tag = 0)
{
    MemoKeyContext c;
    c.picture = picture;
    c.searchBoxTag = tag;
    return c;
}

MemoKeyContext listOpen()
{
    MemoKeyContext c;
    c.formatListOpen = true;
    return c;
}

MemoKeyContext trayOnF12()
{
    MemoKeyContext c;
    c.minimizeOnEsc = true;
    return c;
}

class MemoKeys : public testing::TestWithParam<KeyCase>
{};

// The order of the rules matters: Ctrl+F chooses the memo search on a text memo, but with a format
// list open the same key types ahead, because the list is looked at first.
TEST_P(MemoKeys, TheFirstMatchingRowDecides)
{
    EXPECT_EQ(DecideMemoKey(GetParam().keyCode, GetParam().shift, GetParam().context),
              GetParam().expected);
}

using A = MemoKeyAction;
// Each row becomes a test named after its first field, so the names must be unique and may hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
        Keys,
        MemoKeys,
        testing::Values(
                KeyCase{"EscEndsMouseModesAndGoesOn", 27, 0, on(10), {A::EndMouseModes, false}},
                KeyCase{"F12GoesToTheTrayWhenAsked", 123, 0, trayOnF12(), {A::SystemTray, true}},
                KeyCase{"F12OtherwiseReachesTheControl", 123, 0, on(10), {A::None, false}},
                KeyCase{"F1OpensTheHelp", 112, 2, on(2), {A::Help, true}},
                KeyCase{"F9RepaintsATextMemo", 120, 0, on(10), {A::RepaintText, false}},
                KeyCase{"F9RecalculatesACalculationMemo", 120, 0, on(15), {A::RecalcGrid, false}},
                KeyCase{"F9DoesNothingOnAFolder", 120, 0, on(2), {A::None, false}},
                KeyCase{"F9DoesNothingOnACodeMemo", 120, 0, on(21), {A::None, false}},
                KeyCase{"ALetterInAnOpenListTypesAhead", 67, 0, listOpen(), {A::TypeAhead, false}},
                KeyCase{"CtrlFInAnOpenListTypesAhead", 70, 2, listOpen(), {A::TypeAhead, false}},
                KeyCase{"CtrlTChoosesTheQuickSearch", 84, 2, on(10), {A::ChooseQuickSearch, true}},
                KeyCase{"CtrlFChoosesTheMemoSearch", 70, 2, on(10), {A::ChooseMemoSearch, true}},
                KeyCase{"CtrlShiftFGoesOnUnchanged", 70, 3, on(10), {A::None, false}},
                KeyCase{"CtrlQAfterCtrlTGoesToTheQuickSearch",
                        81,
                        2,
                        on(10, 84),
                        {A::FocusQuickSearch, true}},
                KeyCase{"CtrlQAfterCtrlFGoesToTheMemoSearch",
                        81,
                        2,
                        on(10, 70),
                        {A::FocusMemoSearch, true}},
                KeyCase{"CtrlQWithoutAChoiceGoesToTheMemoSearch",
                        81,
                        2,
                        on(10),
                        {A::FocusMemoSearch, true}},
                KeyCase{"APlainLetterReachesTheControl", 65, 0, on(10), {A::None, false}}),
        [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST(MemoKeyTypeAhead, FindsTheFirstEntryOfTheLetterIgnoringCase)
{
    const QStringList fonts{u"Arial"_s, u"courier"_s, u"Cambria"_s};
    // The first match in list order wins, whatever its case: "courier" at 1 comes before "Cambria"
    // at 2, although the latter has the capital C. No match gives -1.
    EXPECT_EQ(TypeAheadIndex(fonts, u'C'), 1);
    EXPECT_EQ(TypeAheadIndex(fonts, u'a'), 0);
    EXPECT_EQ(TypeAheadIndex(fonts, u'Z'), -1);
}

class MemoWindowKeys : public MemoSessionTest
{
protected:
    void TearDown() override
    {
        // The hook and the format painter pointer refer to locals of the test body, which are gone
        // by now, so both are cleared before anything can use them.
        MemoKeyboardHooks::SystemTray = {};
        Global::CurrentMemoWindow = nullptr;
        Global::FormatPainterTool = nullptr;
        Global::MinimizeOnEsc = 0;
        MemoSessionTest::TearDown();
    }

    std::unique_ptr<frmMemo> open()
    {
        SqlSessionNumber = 0;
        auto w = std::make_unique<frmMemo>();
        EXPECT_TRUE(w->Init(openedDatabase(conn(), isSQL(), aktDBID)));
        w->resize(900, 600);
        w->show();
        w->activateWindow();
        // Qt gives a widget the focus only in an active window, so the focus checks would fail
        // without this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Searches all bars for the entry and returns its widget; the result is null if there is no
    // such entry or its widget is no combo box.
    QComboBox *searchBox(frmMemo &w)
    {
        for (platform::CommandBar *bar : w.DockFormat->bars())
            if (auto *entry = bar->entry(u"cboSuch"_s))
                return qobject_cast<QComboBox *>(w.DockFormat->widgetOf(entry));
        return nullptr;
    }
};

TEST_P(MemoWindowKeys, CtrlFPutsTheFocusIntoTheSearchBoxWithItsTextSelected)
{
    const auto w = open();
    QComboBox *box = searchBox(*w);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->lineEdit(), nullptr);
    box->lineEdit()->setText(u"Straße"_s);
    // The focus starts in the tree, so finding it in the search box later proves that the key
    // moved it.
    w->treMemo->setFocus();

    QTest::keyClick(w->treMemo, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(box->hasFocus() || box->lineEdit()->hasFocus());
    EXPECT_EQ(box->lineEdit()->selectedText(), u"Straße"_s);
    // The tool remembers the key code of F, which is 70. This is the tag by which Ctrl+Q in the
    // table above returns to the memo search.
    EXPECT_EQ(w->DockFormat->tool(u"cboSuch"_s)->Tag().toInt(), 70);
}

TEST_P(MemoWindowKeys, F12HidesTheProgramOnlyWhenAskedAndEscReleasesTheFormatPainter)
{
    const auto w = open();
    QList<bool> tray;
    MemoKeyboardHooks::SystemTray = [&](bool hide) {
        tray << hide;
    };
    // The setting is still 0, so this first press must not call the hook.
    QTest::keyClick(w->treMemo, Qt::Key_F12);
    EXPECT_TRUE(tray.isEmpty());
    Global::MinimizeOnEsc = 1;
    QTest::keyClick(w->treMemo, Qt::Key_F12);
    // Exactly one entry: the second press asked to hide, and the first left nothing behind.
    EXPECT_EQ(tray, QList<bool>{true});

    // This local object owns the tool that the global points to until the test ends.
    platform::CommandBars host;
    Global::FormatPainterTool = host.addTool(u"FormatUE"_s, platform::ToolKind::Button);
    Global::FormatPainterTool->setCheckable(true);
    Global::FormatPainterTool->setChecked(1);
    // Two mouse modes are on at once, the format painter and the drawing of a frame; a single Esc
    // has to end both.
    w->DrawingFrame = true;
    QTest::keyClick(w->treMemo, Qt::Key_Escape);
    EXPECT_EQ(Global::FormatPainterTool->Checked(), 0);
    EXPECT_FALSE(w->DrawingFrame);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MemoWindowKeys);

} // namespace
