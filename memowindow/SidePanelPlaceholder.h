// Stands in the side-panel pane for a side panel whose hook the start-up left unset (a fault of
// the program; a memo window that a test builds without its panels shows it), and says what the
// panel shows. It answers the panels' Init (and the search panel's Suchen) by name.
#pragma once

#include <QWidget>

namespace qx {

class SidePanelPlaceholder final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(SidePanelPlaceholder)

public:
    // caption: the panel's caption (the pane's title); feature: the panel that is missing;
    // shows: what the panel lists.
    SidePanelPlaceholder(const QString &caption,
                         const QString &feature,
                         const QString &shows,
                         QWidget *parent = nullptr);

    // Nothing to refresh.
    Q_INVOKABLE void Init() {}
    // The search run of the search panel: reports the missing panel as the program's error.
    Q_INVOKABLE void Suchen();

private:
    QString m_feature;
};

} // namespace qx
