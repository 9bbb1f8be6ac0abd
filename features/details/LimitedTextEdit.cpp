#include "LimitedTextEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qx {

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_maxLength(maxLength)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The change is only noted while the document changes; it is cut once the change is done.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        m_lastPosition = position;
        m_lastAdded = added;
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        cutOverflow(m_lastPosition, m_lastAdded);
    });
}

void LimitedTextEdit::setText(const QString &text)
{
    setPlainText(text.left(m_maxLength));
    moveCursor(QTextCursor::End);
}

void LimitedTextEdit::cutOverflow(int position, int added)
{
    // The document counts a paragraph separator per line break, as the text has one "\n".
    const int overflow = int(toPlainText().size()) - m_maxLength;
    if (m_cutting || overflow <= 0 || added <= 0)
        return;
    m_cutting = true;
    QTextCursor cursor(document());
    const int keep = std::max(0, added - overflow);
    cursor.setPosition(position + keep);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_cutting = false;
}

void LimitedTextEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT focusEntered();
}

void LimitedTextEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusLeft();
}

} // namespace qx
