// The tree control's pictures: asked once per number from the picture source, and a node's
// picture drawn together with its tag picture.
#include "TreeView.h"

#include "TreeNodeItem.h"

#include <QPainter>

namespace qx::platform {

namespace {

constexpr int tagPictureGap = 2;

} // namespace

void TreeView::setPictureSource(TreePictureSource source)
{
    m_pictureSource = std::move(source);
    m_pictures.clear();
    m_tagDecorations.clear();
    viewport()->update();
}

QIcon TreeView::picture(int number) const
{
    if (number <= 0 || !m_pictureSource)
        return {};
    auto found = m_pictures.constFind(number);
    if (found == m_pictures.cend())
        found = m_pictures.insert(number, m_pictureSource(number));
    return found.value();
}

int TreeView::pictureExtent() const
{
    const QSize size = iconSize();
    return size.isValid() ? size.height()
                          : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
}

QSize TreeView::tagDecorationSize() const
{
    const int extent = pictureExtent();
    return {2 * extent + tagPictureGap, extent};
}

// The picture of the node's state, with the tag picture drawn beside it when there is one.
QIcon TreeView::decoration(const TreeNodeItem &item) const
{
    const int number = item.currentPicture();
    if (item.tagPicture <= 0)
        return picture(number);
    const quint64 cacheKey = (quint64(quint32(number)) << 32) | quint32(item.tagPicture);
    auto found = m_tagDecorations.constFind(cacheKey);
    if (found != m_tagDecorations.cend())
        return found.value();

    const int extent = pictureExtent();
    QPixmap both(tagDecorationSize());
    both.fill(Qt::transparent);
    {
        QPainter painter(&both);
        picture(number).paint(&painter, QRect(0, 0, extent, extent));
        picture(item.tagPicture).paint(&painter, QRect(extent + tagPictureGap, 0, extent, extent));
    }
    return m_tagDecorations.insert(cacheKey, QIcon(both)).value();
}

} // namespace qx::platform
