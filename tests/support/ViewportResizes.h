// The widths a text editor's viewport took while its document was shown: a new width under a
// document that is already laid out lays it out again, and a table is laid out as a whole.
#pragma once

#include <platform/textcontrol/TextControl.h>

#include <QEvent>
#include <QList>
#include <QObject>
#include <QResizeEvent>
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

    // Whether the width changed while the document was shown with the content it has now.
    bool changedUnder(const QTextDocument &document) const
    {
        for (const Shown &shown : m_shown) {
            if (shown.document == &document && shown.characters == document.characterCount())
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto *resize = static_cast<const QResizeEvent *>(event);
            if (resize->oldSize().width() != resize->size().width())
                m_shown.append({m_control.document(), m_control.document()->characterCount()});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Shown
    {
        const QTextDocument *document;
        int characters;
    };

    platform::TextControl &m_control;
    QList<Shown> m_shown;
};

} // namespace qx::test
