/*
 * Gives the bar the program's accessible interface and, whenever the tab layout changes, passes
 * each tab's close button, on the side the style puts it, to NameCloseButton.
 */
#include "DocumentTabBar.h"

#include "TabBarAccessible.h"

#include <QStyle>

namespace qx::platform {

DocumentTabBar::DocumentTabBar(QWidget *parent)
    : QTabBar(parent)
{
    UseTabBarAccessible();
}

void DocumentTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    // Texts changed, tabs came, went or moved.
    const auto side = QTabBar::ButtonPosition(
            style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, this));
    for (int i = 0; i < count(); ++i) {
        if (QWidget *button = tabButton(i, side))
            NameCloseButton(*this, i, *button);
    }
}

} // namespace qx::platform
