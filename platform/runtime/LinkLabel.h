// A label whose links a screen reader reaches: each link of its text is a child of the label's
// accessible object, read by its text and followed as a click follows it (linkActivated).
#pragma once

#include <QLabel>
#include <QList>
#include <QRect>

namespace qx::platform {

class LinkLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(LinkLabel)

public:
    struct Link
    {
        QString text;
        QString href;
        QRect area; // in the label's coordinates
    };

    explicit LinkLabel(QWidget *parent = nullptr);

    // The links of the text in reading order, where the label shows them; none for plain text.
    QList<Link> links() const;
    // Follows a link as a click on it does: nothing while the label is disabled.
    void activateLink(const QString &href);
};

} // namespace qx::platform
