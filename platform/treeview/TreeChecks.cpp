/*
 * Keeps check marks consistent over a branch of the tree by storing a picture number as each
 * node's tag picture. A toggle first writes the new mark down the branch, then works out the
 * ancestors from the bottom up, reading the marks just written. The static half draws the check
 * boxes and finds them by number, so both halves need the same numbers.
 */
#include "TreeChecks.h"

#include "TreeView.h"

#include <platform/icons/Icons.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

namespace qx::platform {

int TreeChecks::state(const TreeNode &node) const
{
    const int picture = node.tagPicture();
    return picture == m_pictures.Partly || picture == m_pictures.Checked ? picture
                                                                         : m_pictures.Unchecked;
}

void TreeChecks::setStateDeep(const TreeNode &node, int picture) const
{
    if (!node)
        return;
    node.setTagPicture(picture);
    for (TreeNode child = node.firstChild(); child; child = child.next())
        setStateDeep(child, picture);
}

void TreeChecks::toggle(const TreeNode &node) const
{
    if (!node)
        return;
    const int now = state(node) == m_pictures.Checked ? m_pictures.Unchecked : m_pictures.Checked;
    setStateDeep(node, now);
    updateAncestors(node, now);
}

void TreeChecks::updateAncestors(const TreeNode &node, int picture) const
{
    // Each parent must be set before its own parent is looked at, because the next round reads it
    // as a child. With the default numbers, checking the second of two children at 22 and 20 makes
    // the parent 22; unchecking one of two at 22 makes it 21, which matches neither 20 nor 22 and
    // so carries on up to the top.
    for (TreeNode parent = node.parent(); parent; parent = parent.parent()) {
        bool all = true;
        for (TreeNode child = parent.firstChild(); child && all; child = child.next())
            all = state(child) == picture;
        parent.setTagPicture(all ? picture : m_pictures.Partly);
    }
}

QIcon TreeChecks::Picture(Qt::CheckState state)
{
    QStyle *style = QApplication::style();
    QStyleOptionButton option;
    const int extent = style->pixelMetric(QStyle::PM_IndicatorWidth);
    option.rect = QRect(0, 0, extent, extent);
    option.state = QStyle::State_Enabled;
    option.state |= state == Qt::Checked            ? QStyle::State_On
                    : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                    : QStyle::State_Off;
    QPixmap pixmap(extent, extent);
    // A new pixmap holds undefined pixels, and the style may leave some unpainted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    painter.end();
    return QIcon(pixmap);
}

TreePictureSource TreeChecks::PictureSource(Pictures pictures)
{
    return [pictures](int number) {
        if (number == pictures.Unchecked)
            return Picture(Qt::Unchecked);
        if (number == pictures.Partly)
            return Picture(Qt::PartiallyChecked);
        if (number == pictures.Checked)
            return Picture(Qt::Checked);
        return Icons::picture(QStringLiteral("Img") + QString::number(number));
    };
}

} // namespace qx::platform
