// The node tree of the XAML-like label markup: elements with attributes, and text.
#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace qx::platform {

struct MarkupNode
{
    QString element; // empty for a text node
    QHash<QString, QString> attributes;
    QString text; // the text of a text node, entities resolved
    std::vector<MarkupNode> children;

    bool isText() const { return element.isEmpty(); }
    QString attribute(const QString &name, const QString &fallback = {}) const
    {
        return attributes.value(name, fallback);
    }
    // The text of the node and all below it, in reading order; a Text attribute counts too.
    QString plainText() const;
};

// Reads markup tolerantly: missing blanks between attributes, unclosed or stray end tags and
// unknown entities are taken as they come. The root is the element "#document" holding the
// top-level nodes. Nesting deeper than a fixed limit is read as flat, so any input costs linear
// time.
MarkupNode ParseMarkup(const QString &markup);

} // namespace qx::platform
