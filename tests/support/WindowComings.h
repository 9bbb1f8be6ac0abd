// What X11 delivers to the program around its own windows, for tests of the roads that follow:
// the pointer over a widget again when a window above it goes away, and keys that go to
// whichever control has the focus.
#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QWidget>

namespace qx::test {

// The enter event that comes when the window above the pointer closes, before the window under
// it is active again.
inline void pointerBackOver(QWidget &widget)
{
    const QPointF at = widget.rect().center();
    QEnterEvent enter(at, widget.mapTo(widget.window(), at), widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &enter);
}

// Typed characters as the keyboard sends them: each to the focused control; false when none has
// the focus.
inline bool typeWhereTheFocusIs(const QString &text)
{
    for (const QChar c : text) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return false;
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QCoreApplication::processEvents();
    return true;
}

} // namespace qx::test
