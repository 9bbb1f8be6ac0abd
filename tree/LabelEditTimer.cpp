/*
 * Counts timer ticks in Tag and parks the drag insertion line of the last tree that started it.
 */
#include "LabelEditTimer.h"

#include "NodeDragDrop.h"

#include <QTimer>

namespace qx {

namespace {
constexpr int TickMs = 100;
constexpr int LastTick = 14;
} // namespace

LabelEditTimer::LabelEditTimer(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("tmrLabelEdit"));
    m_timer->setInterval(TickMs);
    connect(m_timer, &QTimer::timeout, this, &LabelEditTimer::tmrLabelEdit_Timer);
}

void LabelEditTimer::start(NodeDragDrop *line)
{
    m_line = line;
    // Tag is not reset here, so callers set it beforehand; a leftover 15 would end the run at the
    // first tick.
    m_timer->start();
}

void LabelEditTimer::stop()
{
    m_timer->stop();
}

bool LabelEditTimer::isActive() const
{
    return m_timer->isActive();
}

void LabelEditTimer::tmrLabelEdit_Timer()
{
    const int count = Tag.toInt() + 1;
    Tag = QString::number(count);
    if (count <= LastTick)
        return;
    m_timer->stop();
    // The pointer is null once the tree's object is destroyed.
    if (NodeDragDrop *line = m_line.data())
        line->DragDropLinePos(NodeDragDrop::ParkedLine);
}

} // namespace qx
