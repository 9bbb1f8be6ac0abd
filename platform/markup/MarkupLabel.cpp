/*
 * Rebuilds its child widgets from markup each time setMarkup is called, and keeps the plain text
 * beside them for accessibility.
 */
#include "MarkupLabel.h"

#include <platform/runtime/LinkLabel.h>

#include <QVBoxLayout>

namespace qx::platform {

MarkupLabel::MarkupLabel(QWidget *parent)
    : QLabel(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
}

void MarkupLabel::setMarkup(const QString &markup)
{
    // Deleting the old content also takes it out of the layout and removes its links, so
    // hyperlink() finds only current ones.
    delete m_content;
    m_markup = markup;
    const MarkupNode root = ParseMarkup(markup);
    m_plainText = root.plainText();
    setAccessibleName(m_plainText.simplified());
    MarkupContext context;
    context.image = m_imageSource;
    context.click = [this](const QString &tag) {
        // Tested at the moment of the click, so enabling or disabling the label needs no rebuild.
        if (isEnabled())
            Q_EMIT linkActivated(tag);
    };
    m_content = BuildMarkupWidget(root, context, this);
    layout()->addWidget(m_content);
}

LinkLabel *MarkupLabel::hyperlink(const QString &tag) const
{
    for (LinkLabel *link : findChildren<LinkLabel *>())
        if (link->property("markupTag").toString() == tag)
            return link;
    return nullptr;
}

} // namespace qx::platform
