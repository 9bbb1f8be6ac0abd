#include "ArchiveWaitNotice.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

ArchiveWaitNotice::ArchiveWaitNotice(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmWaitInfo"_s);
    auto *text = new QLabel(u"Please wait..."_s, this);
    text->setTextFormat(Qt::PlainText);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_bar);
    setFixedWidth(320);
}

void ArchiveWaitNotice::setProgress(int percent)
{
    if (percent == m_bar->value())
        return;
    m_bar->setValue(percent);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace qx
