// A label that shows XAML-like markup as widgets; its hyperlinks arrive as linkActivated with
// their Tag, while the label is enabled.
#pragma once

#include "MarkupWidgets.h"

#include <QLabel>

namespace qx::platform {

class LinkLabel;

class MarkupLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(MarkupLabel)

public:
    explicit MarkupLabel(QWidget *parent = nullptr);

    void setMarkup(const QString &markup);
    QString markup() const { return m_markup; }
    // What the markup says, as a reader reads it.
    QString plainText() const { return m_plainText; }
    // The pictures of Image Source numbers; set before setMarkup.
    void setImageSource(std::function<QPixmap(int)> source) { m_imageSource = std::move(source); }
    QWidget *content() const { return m_content; }
    // The shown hyperlink with that Tag, or none.
    LinkLabel *hyperlink(const QString &tag) const;

private:
    QString m_markup;
    QString m_plainText;
    std::function<QPixmap(int)> m_imageSource;
    QWidget *m_content = nullptr;
};

} // namespace qx::platform
