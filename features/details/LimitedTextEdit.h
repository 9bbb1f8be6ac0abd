// A multi-line text box that takes at most a given number of characters, as the description
// and comment boxes do (their columns hold 255): typing or pasting beyond the limit keeps only
// what still fits.
#pragma once

#include <QPlainTextEdit>

namespace qx {

class LimitedTextEdit final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(LimitedTextEdit)

public:
    explicit LimitedTextEdit(int maxLength, QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    QString text() const { return toPlainText(); }
    // Replaces the text (cut to the limit), with the cursor at its end.
    void setText(const QString &text);

Q_SIGNALS:
    void focusEntered();
    void focusLeft();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void cutOverflow(int position, int added);

    int m_maxLength;
    int m_lastPosition = 0;
    int m_lastAdded = 0;
    bool m_cutting = false;
};

} // namespace qx
