// The context menus of the text editor: the link menu "Links" when the caret stands on a link,
// else the text menu "ktxRTFPopup" prepared for the selection, and the picture menu
// "ktxBildattrib" for the selected picture.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QPoint;
QT_END_NAMESPACE

namespace qx {

class TextLinks;
class TextMemoHost;

class TextContextMenu final
{
public:
    explicit TextContextMenu(TextMemoHost &host);
    // The links of the text, which decide whether the link menu opens (set once by the editor).
    void setLinks(TextLinks &links) { m_links = &links; }

    // Right button pressed at (x, y), twips of the editor's window: without a selection the
    // caret moves to the clicked character, so that the menu acts on the clicked place.
    void rightButtonDown(int x, int y);
    // Right button released: the menu opens at the screen position, unless the document is
    // locked or the user may not edit it.
    void rightButtonUp(const QPoint &globalPos);
    void showPictureMenu(const QPoint &globalPos);

private:
    void prepareTextMenu();

    TextMemoHost &m_host;
    TextLinks *m_links = nullptr;
};

} // namespace qx
