// The two tool bars of a side pane's list: its commands, and the order bar with the grouping
// box and the sort buttons.
#pragma once

#include <platform/commandbars/CommandTool.h>

#include <QList>
#include <QStringList>

#include <span>

QT_BEGIN_NAMESPACE
class QObject;
class QToolBar;
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
}

namespace qx::SidePaneBars {

struct Tool
{
    const char16_t *key;
    platform::ToolKind kind;
    const char16_t *themeIcon; // empty: no picture
    bool orderBar;
};

// Adds the tools to dock on the bars commandsBar and orderBar; pictures are registered as
// iconPrefix + key. The grouping box "cboGrpTyp" offers groupings. The tool bars come back in
// that order, made for pane, with filter watching them; a hovered tool's hint shows in the
// pane's title.
QList<QToolBar *> Build(QWidget &pane,
                        platform::CommandBars &dock,
                        const QString &iconPrefix,
                        const QString &commandsBar,
                        const QString &orderBar,
                        std::span<const Tool> tools,
                        const QStringList &groupings,
                        QObject *filter);

// The pane's column: the bars at the top in the program's design style, the list below them
// taking the rest.
void Stack(QWidget &pane, platform::CommandBars &dock, const QList<QToolBar *> &bars, QWidget &list);

} // namespace qx::SidePaneBars
