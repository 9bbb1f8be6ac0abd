/*
 * A panel with a single wrapped message on a tinted background, which keeps the feature's name for
 * a later report.
 */
#include "SidePanelPlaceholder.h"

#include <core/GlobalMessages.h>

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

SidePanelPlaceholder::SidePanelPlaceholder(const QString &caption,
                                           const QString &feature,
                                           const QString &shows,
                                           QWidget *parent)
    : QWidget(parent)
    , m_feature(feature)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(Global::UnsetHookPrompt(feature) + u"\n\n"_s + shows, this);
    text->setObjectName(u"lblNotYet"_s);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Plain text keeps Qt from reading markup into the strings passed in.
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    layout->addStretch();
    // Without this a child widget does not paint its own background, and the palette colour set
    // below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 240));
    setPalette(p);
}

void SidePanelPlaceholder::Suchen()
{
    Global::ReportUnsetHook(m_feature);
}

} // namespace qx
