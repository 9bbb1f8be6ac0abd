// The tall button of an auto-hide strip: it shows its caption along the strip, read from the
// top down, and stays pressed while its pane is slid out.
#pragma once

#include <QToolButton>

namespace qx::platform {

class StripButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY(StripButton)

public:
    explicit StripButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qx::platform
