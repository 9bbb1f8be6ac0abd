// Stands in the side-panel pane for a side panel whose feature is not built yet, and says what
// will be shown there. It answers the panels' Init (and the search panel's Suchen) by name.
#pragma once

#include <QWidget>

namespace qx {

class SidePanelPlaceholder final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(SidePanelPlaceholder)

public:
    // caption: the panel's caption (the pane's title); feature: what is not there yet;
    // shows: what the panel will list.
    SidePanelPlaceholder(const QString &caption,
                         const QString &feature,
                         const QString &shows,
                         QWidget *parent = nullptr);

    // Nothing to refresh.
    Q_INVOKABLE void Init() {}
    // The search run of the search panel: says that searching is not there yet.
    Q_INVOKABLE void Suchen();

private:
    QString m_feature;
};

} // namespace qx
