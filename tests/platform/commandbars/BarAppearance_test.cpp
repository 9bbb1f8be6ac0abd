// What the widgets of a command host show of its appearance record and of the tools' labels
// and tooltips.
#include <platform/commandbars/CommandBars.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

#include <support/QtGtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// Red sits in the lowest byte, then green, then blue, so 0x000098FF gives red 255, green 152 and
// blue 0. The top byte is ignored.
QColor fromOle(quint32 ole)
{
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

} // namespace

TEST(BarAppearance, ATooltipShowsADoubledAmpersandOnce)
{
    // An explicit tooltip only has && reduced to &, and a lone & stays. With a null tooltip the
    // caption is used instead, and there a single & is a mnemonic mark that disappears: "Compact
    // && &Repair" shows as "Compact & Repair".
    const struct
    {
        const char *name;
        QString toolTip, shown;
    } cases[] = {{"doubled",
                  u"Permission: Drag && Drop/Export/Print"_s,
                  u"Permission: Drag & Drop/Export/Print"_s},
                 {"single", u"Fish & Chips"_s, u"Fish & Chips"_s},
                 {"none: the caption without its marks", {}, u"Compact & Repair"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CommandBars bars;
        CommandTool *tool = bars.addTool(u"Reorg"_s, ToolKind::Button);
        tool->setCaption(u"Compact && &Repair"_s);
        tool->setToolTip(c.toolTip);
        bars.addBar(u"tb"_s, BarKind::ToolBar)->addEntry(tool);
        // The toolbar has no parent, so the test owns it. Being declared after bars, it is
        // destroyed first.
        std::unique_ptr<QToolBar> bar(bars.createToolBar(u"tb"_s, nullptr));
        EXPECT_EQ(bars.actionOf(bars.bar(u"tb"_s)->entry(u"Reorg"_s))->toolTip(), c.shown);
    }
}

TEST(BarAppearance, AComboShowsItsLabelBeforeItWhileItHasOne)
{
    CommandBars bars;
    CommandTool *grouping = bars.addTool(u"cboGrpTyp"_s, ToolKind::Combo);
    bars.addBar(u"tb"_s, BarKind::ToolBar)->addEntry(grouping);
    std::unique_ptr<QToolBar> bar(bars.createToolBar(u"tb"_s, nullptr));
    // isVisible() is true only when the ancestors are shown too, so without this the label would
    // count as hidden even with a text.
    bar->show();
    auto *label = bar->findChild<QLabel *>(u"cboGrpTypLabel"_s);
    ASSERT_NE(label, nullptr);
    // The toolbar lays its widgets out once its layout request has come.
    const auto shown = [label] {
        QCoreApplication::processEvents();
        return label->isVisible();
    };
    // The label widget exists from the start but stays hidden while its text is empty.
    EXPECT_FALSE(shown());
    grouping->setLabel(u"<b>Sorting: </b>"_s);
    EXPECT_TRUE(shown());
    EXPECT_EQ(label->text(), u"<b>Sorting: </b>"_s);
    // Plain text keeps the tags as literal characters instead of rendering them as bold.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // Hiding the tool must take its label along, although the label text is still set.
    grouping->setVisible(false);
    EXPECT_FALSE(shown());
}

TEST(BarAppearance, BarsAndMenusTakeTheirBackgroundsWhenTheRedrawIsOn)
{
    CommandBars bars;
    CommandTool *popup = bars.addTool(u"mnuDatei"_s, ToolKind::Popup);
    popup->addItem(bars.addTool(u"NewDB"_s, ToolKind::Button));
    bars.addBar(u"tb"_s, BarKind::ToolBar)->addEntry(popup);
    std::unique_ptr<QToolBar> bar(bars.createToolBar(u"tb"_s, nullptr));
    const QColor before = bar->palette().color(QPalette::Window);

    // While the redraw is off, appearanceChanged() leaves the palette alone. Switching it on again
    // applies the record without a second call.
    bars.setRedraw(false);
    bars.appearance().BarA(1) = 0x00F6EBE3;
    bars.appearance().BarD(1) = 0x00FCFCFC;
    bars.appearance().ToolA(2) = 0x000098FF;
    bars.appearanceChanged();
    EXPECT_EQ(bar->palette().color(QPalette::Window), before);
    bars.setRedraw(true);

    // BarA(1) becomes the bar's window colour and ToolA(2) its highlight, while the popup menu
    // takes its window colour from BarD(1).
    EXPECT_EQ(bar->palette().color(QPalette::Window), fromOle(0x00F6EBE3));
    EXPECT_EQ(bar->palette().color(QPalette::Highlight), fromOle(0x000098FF));
    EXPECT_EQ(bar->palette().color(QPalette::HighlightedText), QColor(Qt::black));
    QMenu *menu = bars.popupMenu(u"mnuDatei"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->palette().color(QPalette::Window), fromOle(0x00FCFCFC));
    // A bar made later takes them at once.
    bars.addBar(u"tb2"_s, BarKind::ToolBar)->addEntry(bars.tool(u"NewDB"_s));
    std::unique_ptr<QToolBar> later(bars.createToolBar(u"tb2"_s, nullptr));
    EXPECT_EQ(later->palette().color(QPalette::Window), fromOle(0x00F6EBE3));
}

TEST(BarAppearance, AnUnsetRecordLeavesTheWidgetsAsTheStyleDrawsThem)
{
    CommandBars bars;
    bars.addBar(u"tb"_s, BarKind::ToolBar)->addEntry(bars.addTool(u"NewDB"_s, ToolKind::Button));
    std::unique_ptr<QToolBar> bar(bars.createToolBar(u"tb"_s, nullptr));
    // Only a frame colour and a look number are set here, no background colour, so even an
    // announced change must not make the bar fill its own background.
    bars.appearance().FrameColor = 0x00A9A9A9;
    bars.appearance().LookNumber = 1;
    bars.appearanceChanged();
    EXPECT_FALSE(bar->autoFillBackground());
}
