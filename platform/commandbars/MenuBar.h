// The menu bar of a window: a QMenuBar whose corner widgets (the quick search bar) a screen
// reader reaches after its menus. Qt's own interface offers the menus alone.
#pragma once

#include <QMenuBar>

namespace qx::platform {

class MenuBar final : public QMenuBar
{
    Q_OBJECT
    Q_DISABLE_COPY(MenuBar)

public:
    explicit MenuBar(QWidget *parent = nullptr);
};

} // namespace qx::platform
