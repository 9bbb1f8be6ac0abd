// The zoom of the print previews: the entry each zoom command steps to, and which commands a
// chosen entry leaves enabled; the bar's texts and colours from its command host.
#include <platform/commandbars/CommandBars.h>
#include <platform/print/PreviewPane.h>

#include <support/QtGtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPrinter>
#include <QSignalSpy>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using qx::platform::CommandBars;
using qx::platform::print::PreviewPane;

TEST(PreviewZoom, EachCommandStepsTheEntryShownByItsTable)
{
    const struct
    {
        // The steps are 25, 50, 75, 100, 150 and 200 percent, and both ends stay where they are.
        // "Original Size" steps like 100%. The fitted entries go to 100% in both directions, and
        // an entry outside the table, such as 87%, is returned unchanged.
        QString entry, in, out;
    } cases[] = {
            {u"200%"_s, u"200%"_s, u"150%"_s},
            {u"150%"_s, u"200%"_s, u"100%"_s},
            {u"100%"_s, u"150%"_s, u"75%"_s},
            {u"Original Size"_s, u"150%"_s, u"75%"_s},
            {u"75%"_s, u"100%"_s, u"50%"_s},
            {u"50%"_s, u"75%"_s, u"25%"_s},
            {u"25%"_s, u"50%"_s, u"25%"_s},
            {u"Page Width"_s, u"100%"_s, u"100%"_s},
            {u"Page Height"_s, u"100%"_s, u"100%"_s},
            {u"87%"_s, u"87%"_s, u"87%"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        EXPECT_EQ(PreviewPane::NextZoomEntry(c.entry, true), c.in);
        EXPECT_EQ(PreviewPane::NextZoomEntry(c.entry, false), c.out);
    }
}

TEST(PreviewZoom, PercentEntriesEnableTheCommandsWithinTheLimitsAndFittedOnesNeither)
{
    QPrinter printer;
    // The pane is given the printer by reference, so the printer is declared first and destroyed
    // last.
    PreviewPane pane(printer);
    const struct
    {
        QString entry;
        int percent; // 0: fitted, whatever it comes to
        bool zoomIn, zoomOut;
    } cases[] = {
            {u"200%"_s, 200, false, true},
            {u"100%"_s, 100, true, true},
            {u"Original Size"_s, 100, true, true},
            {u"25%"_s, 25, true, false},
            {u"Page Width"_s, 0, false, false},
            {u"Page Height"_s, 0, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        pane.applyZoom(c.entry);
        EXPECT_EQ(pane.zoomEntry(), c.entry);
        // A fitted zoom depends on the size of page and pane, so its percentage has no fixed
        // number to compare with.
        if (c.percent > 0) {
            EXPECT_EQ(pane.zoomPercent(), c.percent);
        }
        // The commands are off for fitted entries even though NextZoomEntry() has a step for them.
        // At the limits one command is off: zooming in at 200%, zooming out at 25%.
        EXPECT_EQ(pane.command(u"ZoomIn"_s)->isEnabled(), c.zoomIn);
        EXPECT_EQ(pane.command(u"ZoomOut"_s)->isEnabled(), c.zoomOut);
    }
}

TEST(PreviewBar, ItsToolsShowTheTextsAndItsBarAndMenusTheColoursOfItsHost)
{
    QPrinter printer;
    PreviewPane pane(printer);
    QMenu menu;
    // The menu item and the tool below share a caption but have different keys, "ktxCopy" and
    // "Copy". The host finds them by key, so each can get its own text.
    QAction *item = pane.addMenuItem(menu, u"ktxCopy"_s, u"Copy"_s);
    QAction *owned = pane.addTool(PreviewPane::ToolPlace::AfterPrint, u"Copy"_s, u"Copy"_s, {});
    CommandBars &host = pane.commands();
    ASSERT_NE(host.tool(u"Page"_s), nullptr);
    ASSERT_NE(host.tool(u"Zoom"_s), nullptr);

    // The action keeps the mnemonic's `&`, while the tooltip made from the caption loses it. In
    // the tooltip set on the next line `&&` stands for one real `&`.
    host.tool(u"Backw"_s)->setCaption(u"&Previous Page"_s);
    host.tool(u"Copy"_s)->setToolTip(u"Copy && Keep"_s);
    host.tool(u"ktxCopy"_s)->setCaption(u"Copy to Clipboard"_s);
    // The whole list is replaced with one entry translated. "Seitenbreite" is the seventh, hence
    // index 6 in the check on the combo box.
    host.tool(u"Zoom"_s)->setComboItems({u"200%"_s,
                                         u"150%"_s,
                                         u"100%"_s,
                                         u"75%"_s,
                                         u"50%"_s,
                                         u"25%"_s,
                                         u"Seitenbreite"_s,
                                         u"Page Height"_s,
                                         u"Original Size"_s});
    EXPECT_EQ(pane.command(u"Backw"_s)->text(), u"&Previous Page"_s);
    EXPECT_EQ(pane.command(u"Backw"_s)->toolTip(), u"Previous Page"_s);
    EXPECT_EQ(owned->toolTip(), u"Copy & Keep"_s);
    EXPECT_EQ(item->text(), u"Copy to Clipboard"_s);
    auto *zoom = pane.toolBar().findChild<QComboBox *>(u"Zoom"_s);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->itemText(6), u"Seitenbreite"_s);

    // OLE colours are 0x00BBGGRR, so reading this value as RGB would give red. The green on the
    // next line is the same in both orders and only tells the menu's colour from the bar's.
    host.appearance().BarA(1) = 0x00FF0000; // blue, as OLE colours have it
    host.appearance().BarD(1) = 0x0000FF00;
    // Called once after both colours are set. The palettes of the bar and of the menu added
    // earlier are compared after it.
    host.appearanceChanged();
    EXPECT_EQ(pane.toolBar().palette().color(QPalette::Window), QColor(Qt::blue));
    EXPECT_EQ(menu.palette().color(QPalette::Window), QColor(Qt::green));

    // Made after the setup, so the one signal counted comes from the trigger below.
    QSignalSpy clicks(&pane, &PreviewPane::CommandClick);
    item->trigger();
    ASSERT_EQ(clicks.size(), 1);
    // The signal carries the key, not the caption, which was changed above. Callers can tell
    // commands apart whatever language they are shown in.
    EXPECT_EQ(clicks.first().first().toString(), u"ktxCopy"_s);
}
