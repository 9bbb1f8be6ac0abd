// The tab bar of the document host's groups. A class of its own only so that assistive
// technology is given the program's tab bar interface (Qt's plain one leaves out the close
// buttons); it behaves as Qt's bar does.
#pragma once

#include <QTabBar>

namespace qx::platform {

class DocumentTabBar final : public QTabBar
{
    Q_OBJECT
    Q_DISABLE_COPY(DocumentTabBar)

public:
    explicit DocumentTabBar(QWidget *parent = nullptr);

protected:
    void tabLayoutChange() override;
};

} // namespace qx::platform
