// The design styles and the English bar texts in the real program: every window that has bars
// styles them at its load, with no report from any bar's text table, and a start with another
// "DesignStyle" shows another look.
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <database/popOpenPinMenu.h>
#include <features/printing/frmPrintPrev.h>
#include <features/printing/frmPrintPrevSpr.h>
#include <features/templates/frmVorlagenDetails.h>
#include <mainwindow/frmMDI.h>
#include <mainwindow/mdXpThemeSupport.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/PaneHost.h>
#include <platform/print/PreviewPane.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::CommandBars;

namespace {

// The lowest byte is red, then green, then blue, the reverse of the usual RGB notation. 0x00E4D5CB
// gives red 0xCB (203), green 0xD5 (213) and blue 0xE4 (228).
QColor fromOle(quint32 ole)
{
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

// The side panel of a navigation tab, chosen as a user clicks its tab.
QWidget *openSideTab(frmMemo &memo, int tab)
{
    QTabBar *strip = memo.tabNav;
    // The click goes to the centre of the tab's rectangle, and the events it queued are worked off
    // before the panel is fetched.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab).center());
    QCoreApplication::processEvents();
    // Tab numbers are one ahead of the panel list: tab 1 has panel 0. Tab 0 has no panel and must
    // not be passed.
    return memo.SidePanels()[tab - 1].data();
}

// Finds bars at any depth below the form. A missing form or missing bars both give null, which the
// callers catch with ASSERT_NE before they use the result.
CommandBars *barsOf(QWidget *form, const QString &name)
{
    return form ? form->findChild<CommandBars *>(name) : nullptr;
}

// The theme number the style "Office 2003 Layout" reads, for one test.
struct ThemeNumber
{
    // Set on construction and put back to -1 on destruction, which also happens when a failed
    // ASSERT leaves the test early, so the number does not leak into the next test.
    explicit ThemeNumber(int number) { mdXpThemeSupport::SetThemeNumberForTest(number); }
    ~ThemeNumber() { mdXpThemeSupport::SetThemeNumberForTest(-1); }
};

} // namespace

TEST(DesignStyles, EveryWindowStylesItsBarsAtItsLoadWithoutAReport)
{
    const struct
    {
        int style;
        quint32 frame;
        quint32 lookNumber;
        // Empty for a style that sets no menu background. The comparison with BarD(1) then demands
        // that the bars have no value there either, and the palette check of the recent list is
        // skipped.
        std::optional<quint32> menuBack;
    } cases[] = {{0, 0x00A9A9A9, 0, {}},
                 {2, 0x00A9A9A9, 1, {}},
                 {6, 0x00644532, 0, 0x00EBE7E3},
                 {7, 0x00E4D5CB, 0, 0x00FCFCFC}};
    // Each style gets its own program start, because the bars are styled while their windows load.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        // Must stand before the program: the number is then in place when the windows load, and is
        // reset after the program has been torn down.
        const ThemeNumber theme(3);
        // A report of any table is a message box that this program does not expect.
        test::RunningProgram program({true, {{u"DesignStyle"_s, c.style}}, {}, {}});
        frmMDI &mdi = program.mainWindow();
        EXPECT_EQ(GlobalStyling::DesignStyle, c.style);
        EXPECT_EQ(mdi.Dock->appearance().FrameColor, c.frame);
        EXPECT_EQ(mdi.Dock->appearance().LookNumber, c.lookNumber);
        EXPECT_EQ(mdi.Dock->appearance().BarD(1), c.menuBack);
        EXPECT_EQ(mdi.DockSuch->appearance().FrameColor, c.frame);

        // The texts of the tables, where the user sees them.
        EXPECT_EQ(program.mainBars().tool(u"AutostartUp"_s)->Caption(),
                  u"Move Up One Position in Startup"_s);
        auto *rExp = mdi.statusBar()->findChild<QLabel *>(u"rExp"_s);
        ASSERT_NE(rExp, nullptr);
        EXPECT_EQ(rExp->toolTip(), u"Permission: Drag & Drop/Export/Print"_s);
        EXPECT_EQ(mdi.DockSuch->tool(u"Hitlist"_s)->Caption(), u"Match List"_s);
        // The caption is compared raw, with its blanks and the ampersand that marks the shortcut
        // letter.
        EXPECT_EQ(program.memoBars().tool(u"Save"_s)->Caption(), u" &Save "_s);
        EXPECT_EQ(program.memoBars().tool(u"cboGrpTyp"_s)->Label(), u"Sorting: "_s);

        // The recent list of "Open" takes the menu background of the style.
        auto *recent = mdi.findChild<popOpenPinMenu *>();
        ASSERT_NE(recent, nullptr);
        if (c.menuBack) {
            EXPECT_EQ(recent->palette().color(QPalette::Window), fromOle(*c.menuBack));
        }

        // The pane managers: the main window's and the memo window's.
        EXPECT_EQ(mdi.Panes->appearance().Options(4), std::optional<quint32>(0));
        // The two pane managers are expected to differ in this option, 0 against 1060, so a mix-up
        // of their settings would show. The frame colour below is the one the bars have.
        EXPECT_EQ(program.memoWindow().Panes->appearance().Options(4), std::optional<quint32>(1060));
        EXPECT_EQ(mdi.Panes->appearance().Paint(5), std::optional<quint32>(c.frame));

        // The function bar of a calculation memo.
        program.newCalcMemo(u"Kosten"_s);
        // Looked up after the calculation memo has been made, as the function bar is the bar of
        // such a memo.
        CommandBars *func = barsOf(&program.memoWindow(), u"DockFunc"_s);
        ASSERT_NE(func, nullptr);
        // Only the start of the caption is compared; the rest of the argument list is left open.
        EXPECT_TRUE(func->tool(u"f1"_s)->Caption().startsWith(u"SUM  (number1"_s));
        EXPECT_EQ(func->tool(u"cboGoTo"_s)->ToolTip(), u"Name Field"_s);

        // The side panels: the search panel styles its panes too; the tags panel keeps its
        // designed colours.
        QWidget *search = openSideTab(program.memoWindow(), MemoWindowPanes::SearchTab);
        CommandBars *searchBars = barsOf(search, u"Dock"_s);
        ASSERT_NE(searchBars, nullptr);
        EXPECT_EQ(searchBars->tool(u"cboSuchIn"_s)->Label(), u"Search in:"_s);
        auto *panes = search->findChild<platform::PaneHost *>(u"Panes"_s);
        ASSERT_NE(panes, nullptr);
        EXPECT_EQ(panes->appearance().Options(4), std::optional<quint32>(1060));
        CommandBars *tagBars = barsOf(openSideTab(program.memoWindow(), MemoWindowPanes::TagsTab),
                                      u"Dock"_s);
        ASSERT_NE(tagBars, nullptr);
        EXPECT_EQ(tagBars->tool(u"Edit"_s)->Caption(), u"Customize"_s);
        // Equal to a default-constructed appearance, so no style value at all may have reached
        // this panel, whichever style is running.
        EXPECT_EQ(tagBars->appearance(), platform::BarAppearance{});
        EXPECT_TRUE(tagBars->Redraw());
        CommandBars *favBars = barsOf(openSideTab(program.memoWindow(),
                                                  MemoWindowPanes::FavouritesTab),
                                      u"Dock"_s);
        ASSERT_NE(favBars, nullptr);
        EXPECT_EQ(favBars->tool(u"Add"_s)->Caption(), u"Add Current Element as Favorite"_s);
        CommandBars *templateBars = barsOf(openSideTab(program.memoWindow(),
                                                       MemoWindowPanes::TemplatesTab),
                                           u"Dock"_s);
        ASSERT_NE(templateBars, nullptr);
        EXPECT_EQ(templateBars->tool(u"Add"_s)->Caption(), u"Add Current Memo as Template"_s);
        EXPECT_EQ(templateBars->tool(u"Insert"_s)->Caption(), u"Use Template"_s);
        EXPECT_EQ(templateBars->tool(u"cboGrpTyp"_s)->Label(), u"Sorting: "_s);
        // Built directly and never shown, so its texts and colours must be in place once the
        // constructor has returned.
        frmVorlagenDetails details;
        EXPECT_EQ(details.Dock->tool(u"NeuAusVorlage"_s)->Caption(),
                  u"New Memo from this Template"_s);
        EXPECT_EQ(details.Dock->appearance().FrameColor, c.frame);
        // Covers the whole pass, from the program's start to the details window: one message box
        // anywhere on the way fails the style.
        EXPECT_TRUE(program.answers().shown().isEmpty());
    }
}

TEST(DesignStyles, BothPrintPreviewsTakeTheTextsAndColoursOfTheirBars)
{
    // These two styles set a menu background, which the check of the preview's menu needs; in the
    // table of the first test, styles 0 and 2 have none.
    for (const int style : {6, 7}) {
        SCOPED_TRACE(style);
        test::RunningProgram program({true, {{u"DesignStyle"_s, style}}, {}, {}});
        const platform::BarAppearance &main = program.mainWindow().Dock->appearance();
        // Both values are dereferenced in the checks below, so an empty one has to end the test
        // here.
        ASSERT_TRUE(main.BarA(1) && main.BarD(1));
        // What a user sees on a preview's bar and in its menus, with the Zoom list's entries.
        const auto expectStyled = [&](platform::print::PreviewPane &pane, QMenu *menu) {
            EXPECT_EQ(pane.commands().appearance().FrameColor, main.FrameColor);
            EXPECT_EQ(pane.toolBar().palette().color(QPalette::Window), fromOle(*main.BarA(1)));
            // The calculation preview is passed without a menu, the text preview with its context
            // menu.
            if (menu) {
                EXPECT_EQ(menu->palette().color(QPalette::Window), fromOle(*main.BarD(1)));
            }
            // Skips the first six entries and compares all that follow, so the list must have
            // exactly nine, with these three at its end.
            EXPECT_EQ(pane.commands().tool(u"Zoom"_s)->ComboItems().mid(6),
                      (QStringList{u"Page Width"_s, u"Page Height"_s, u"Original Size"_s}));
            EXPECT_EQ(pane.command(u"Backw"_s)->text(), u"Previous Page"_s);
            EXPECT_TRUE(pane.commands().Redraw());
            // Comes last because it closes the preview whose bars are read above.
            pane.command(u"Close"_s)->trigger();
        };

        // Typing first: once a preview has closed, no window of this run has the focus.
        const QString text = program.newTextMemo();
        program.typeText(u"Vorschau"_s);
        program.newCalcMemo(u"Kosten"_s);
        program.typeIntoCell(1, 1, u"42"_s);
        // The checks sit inside the handler, so without this flag a preview that never opened
        // would let the test pass.
        bool calcPreview = false;
        // Registered before the click, because the preview is handled while it is open, during the
        // click that opens it.
        program.answers().answerWith([&](QDialog &dialog) {
            calcPreview = true;
            // The cast is unchecked. It relies on the calculation memo being the open one, so that
            // the command opens this class of preview.
            expectStyled(static_cast<frmPrintPrevSpr &>(dialog).pane(), nullptr);
        });
        program.click(program.mainBars(), u"PrintPreview"_s);
        EXPECT_TRUE(calcPreview);

        // With the text memo selected again, the same command now leads to the other preview
        // class.
        program.clickNode(text);
        bool textPreview = false;
        program.answers().answerWith([&](QDialog &dialog) {
            auto &preview = static_cast<frmPrintPrev &>(dialog);
            textPreview = true;
            expectStyled(preview.pane(), &preview.ktxMenu());
        });
        program.click(program.mainBars(), u"PrintPreview"_s);
        EXPECT_TRUE(textPreview);
        // The list is not expected to be empty here, unlike in the first test; just the entries of
        // the kind "msgbox" count as reports.
        for (const test::ShownBox &box : program.answers().shown())
            EXPECT_NE(box.kind, u"msgbox"_s)
                    << box.title.toStdString() << " " << box.prompt.toStdString();
    }
}

TEST(DesignStyles, ARestartWithAnotherStyleChangesTheLook)
{
    test::RunningProgram program({true, {{u"DesignStyle"_s, 7}}, {}, {}});
    QToolBar *standard = program.mainWindow().findChild<QToolBar *>(u"tbStandard"_s);
    ASSERT_NE(standard, nullptr);
    // As red, green and blue this is 227, 235, 246, taken from the bytes E3, EB and F6.
    EXPECT_EQ(standard->palette().color(QPalette::Window), fromOle(0x00F6EBE3));
    // Written while style 7 is still running; the new value is expected to show after the restart.
    Global::WriteSetting(u"DesignStyle"_s, u"6"_s, /*isNumber*/ true);
    program.restart();
    // Fetched again because the earlier pointer belongs to the window of the first run.
    standard = program.mainWindow().findChild<QToolBar *>(u"tbStandard"_s);
    ASSERT_NE(standard, nullptr);
    // The same frame colour that the first test expects for style 6.
    EXPECT_EQ(program.mainWindow().Dock->appearance().FrameColor, 0x00644532u);
    EXPECT_EQ(standard->palette().color(QPalette::Window), fromOle(0x00EEECE9));
}
