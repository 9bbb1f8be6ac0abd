// The documents a text editor's viewport changed its width under: a new width under a document
// that is already set lays it out again, and a table is laid out as a whole.
#pragma once

#include <platform/textcontrol/TextControl.h>

#include <QEvent>
#include <QList>
#include <QResizeEvent>
#include <QObject>
#include <QTextDocument>

namespace qx::test {

class ViewportResizes final : public QObject
{
public:
    explicit ViewportResizes(platform::TextControl &control)
        : m_control(control)
    {
        control.viewport()->installEventFilter(this);
    }

    // One entry a change of width: the document shown at the time.
    QList<const QTextDocument *> under;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto *resize = static_cast<const QResizeEvent *>(event);
            if (resize->oldSize().width() != resize->size().width())
                under.append(m_control.document());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    platform::TextControl &m_control;
};

} // namespace qx::test
