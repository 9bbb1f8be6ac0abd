/*
 * Builds the two tool bars of a side pane from a table of tools and places them above a list.
 * Build first registers tools and bar entries with the dock, then has the dock create the widgets
 * from them, and returns these in the order in which Stack puts them into the pane. The dock must
 * know a tool "cboGrpTyp" by the end of the table, since Build fills it with the groupings.
 */
#include "SidePaneBars.h"

#include "GlobalStyling.h"
#include "GlobalWindows.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>

#include <QComboBox>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::SidePaneBars {

QList<QToolBar *> Build(QWidget &pane,
                        platform::CommandBars &dock,
                        const QString &iconPrefix,
                        const QString &commandsBar,
                        const QString &orderBar,
                        std::span<const Tool> tools,
                        const QStringList &groupings,
                        QObject *filter)
{
    // Two bars: a narrow side pane shows every tool without an overflow menu.
    platform::CommandBar *commands = dock.addBar(commandsBar, platform::BarKind::ToolBar);
    platform::CommandBar *order = dock.addBar(orderBar, platform::BarKind::ToolBar);
    for (const Tool &t : tools) {
        const QString key = QString::fromUtf16(t.key);
        platform::CommandTool *tool = dock.addTool(key, t.kind);
        // Tests the first character, so a tool without a picture needs an empty string, not a null
        // pointer.
        if (*t.themeIcon) {
            platform::Icons::mapToTheme(iconPrefix + key, QString::fromUtf16(t.themeIcon));
            tool->setPicture(iconPrefix + key, platform::Icons::picture(iconPrefix + key));
        }
        (t.orderBar ? order : commands)->addEntry(tool);
    }
    platform::CommandTool *grouping = dock.tool(u"cboGrpTyp"_s);
    grouping->setComboItems(groupings);
    grouping->setComboEditable(false);
    QList<QToolBar *> bars;
    for (const QString &key : {commandsBar, orderBar}) {
        QToolBar *bar = dock.createToolBar(key, &pane);
        bar->setObjectName(key);
        bar->setIconSize(QSize(16, 16));
        if (filter)
            bar->installEventFilter(filter);
        bars.append(bar);
    }
    // The box is looked up only now, after createToolBar has run. If the entry's widget is no
    // combo box, the cast gives null and the sizing is skipped.
    if (auto *box = qobject_cast<QComboBox *>(dock.widgetOf(order->entry(u"cboGrpTyp"_s)))) {
        box->setMinimumContentsLength(8);
        // Ties the width to the eight characters set above instead of the longest grouping, so a
        // long name does not widen the pane.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // The pane is the connection's context object: the connection ends with it, and the captured
    // reference is not used afterwards.
    QObject::connect(&dock,
                     &platform::CommandBars::ToolHover,
                     &pane,
                     [&pane](platform::CommandTool *tool) {
                         Global::ShowToolHintInPaneTitle(tool, &pane, 1);
                     });
    return bars;
}

void Stack(QWidget &pane, platform::CommandBars &dock, const QList<QToolBar *> &bars, QWidget &list)
{
    // The layout installs itself on the pane, which must not have one yet.
    auto *layout = new QVBoxLayout(&pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    GlobalStyling::StyleDockBar(dock, GlobalStyling::DesignStyle);
    for (QToolBar *bar : bars)
        layout->addWidget(bar);
    layout->addWidget(&list, 1);
}

} // namespace qx::SidePaneBars
