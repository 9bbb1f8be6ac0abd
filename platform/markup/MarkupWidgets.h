// Widgets for a markup node tree: Border, StackPanel, Grid, ScrollViewer, TextBlock with Run,
// Hyperlink, Image and LineBreak. Text always reaches the widgets as plain text.
#pragma once

#include "MarkupNode.h"

#include <QPixmap>

#include <functional>

class QWidget;

namespace qx::platform {

struct MarkupContext
{
    // The picture of an Image's Source number; a null picture leaves the place empty.
    std::function<QPixmap(int)> image;
    // A Hyperlink with Click='MarkupClick' was followed: its Tag.
    std::function<void(const QString &)> click;
};

// The widget of the root's content under parent; the caller owns it through parent.
QWidget *BuildMarkupWidget(const MarkupNode &root, const MarkupContext &context, QWidget *parent);

} // namespace qx::platform
