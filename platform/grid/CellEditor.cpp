/*
 * Runs a line edit over one cell and sorts each key press into one of three ways: a hook of the
 * owner, the date calendar, or the line edit itself. The keyDown hook comes first and can swallow
 * any key; then come the keys that open the calendar, the keys that end editing, and last the
 * character filter of the cell type. The editor doesn't write to the cell: it reports finish,
 * cancel or lost focus and leaves the rest to the owner. The calendar likewise only replaces the
 * editor's text.
 */
#include "CellEditor.h"

#include "GridPainter.h"
#include "GridUnits.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <platform/runtime/VBDates.h>

namespace qx::platform::grid {

CellEditor::CellEditor(const CellFormat &format,
                       const GridLocale &locale,
                       Hooks hooks,
                       QWidget *parent)
    : QLineEdit(parent)
    , m_format(format)
    , m_locale(locale)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("cellEditor"));
    setFrame(false);
    setFont(GridPainter::fontOf(format));
    // Any alignment other than right or center opens the editor left-aligned.
    setAlignment(format.hAlign == AlignRight    ? Qt::AlignRight
                 : format.hAlign == AlignCenter ? Qt::AlignHCenter
                                                : Qt::AlignLeft);
    QPalette p = palette();
    p.setColor(QPalette::Base, colorOf(format.backColor, p));
    p.setColor(QPalette::Text, colorOf(format.foreColor, p));
    setPalette(p);
}

bool CellEditor::isEditable(CellType type)
{
    return type != CellType::CheckBox && type != CellType::StaticText && type != CellType::Picture;
}

// Judges one character by itself, not the text it would lead to, so a number editor takes a second
// minus sign as readily as the first.
bool CellEditor::accepts(QChar c, const CellFormat &format, const GridLocale &locale)
{
    if (c.isDigit())
        return true;
    switch (format.type) {
    case CellType::Number:
    case CellType::Float:
    case CellType::Currency:
    case CellType::Percent:
        return c == u'-' || c == u'+' || c == locale.decimal || c == locale.group
               || c == format.thousandsSeparator || c == u'e' || c == u'E' || c == u'%' || c == u' '
               || locale.currencySymbol.contains(c);
    case CellType::Date:
        // Letters are only let in for the date order that spells out the month.
        return c == u'.' || c == u'/' || c == u'-' || c == u' ' || c == u','
               || c == locale.dateSeparator
               || (format.dateOrder == DateDayMonthName && c.isLetter());
    case CellType::Time:
        // With a 12-hour format "p" is taken, with a 24-hour format it is refused.
        return c == u':' || c == u' '
               || (!format.time24Hour
                   && (locale.amText + locale.pmText + QStringLiteral("AMPamp")).contains(c));
    case CellType::CheckBox:
    case CellType::StaticText:
    case CellType::Picture:
        return false;
    default:
        return true;
    }
}

bool CellEditor::event(QEvent *event)
{
    // Tab ends editing and moves to the next cell rather than to the next widget.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // QWidget::event() would use these two keys to move the focus before keyPressEvent() saw
        // them.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CellEditor::keyPressEvent(QKeyEvent *event)
{
    if (m_hooks.keyDown && m_hooks.keyDown(event))
        return;
    // Tested before the switch below, where Alt+Down would count as a plain Down and finish
    // editing.
    if (m_format.type == CellType::Date
        && (event->key() == Qt::Key_F4
            || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier))) {
        openCalendar();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_hooks.cancel)
            m_hooks.cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down carry no text, so they skip the keyPress hook and go straight to finish.
        if (m_hooks.keyPress && !event->text().isEmpty() && m_hooks.keyPress(event))
            return;
        if (m_hooks.finish)
            m_hooks.finish(event->key(), event->modifiers());
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Control codes below 32, such as Backspace (8), and keys without text bypass both the hook
    // and the filter and reach the line edit.
    if (!text.isEmpty() && text.at(0).unicode() >= 32) {
        if (m_hooks.keyPress && m_hooks.keyPress(event))
            return;
        if (!accepts(text.at(0), m_format, m_locale))
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void CellEditor::openCalendar()
{
    // Built on first use, then only hidden and shown again; as a child of the editor it is deleted
    // with it.
    if (!m_calendar) {
        m_calendar = new QWidget(this, Qt::Popup);
        m_calendar->setObjectName(QStringLiteral("cellCalendar"));
        auto *layout = new QVBoxLayout(m_calendar);
        auto *calendar = new QCalendarWidget(m_calendar);
        calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        auto *buttons = new QDialogButtonBox(m_calendar);
        buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
        layout->addWidget(calendar);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, [this, calendar] {
            // The date is written in the cell's own format and locale, the same pair that reads
            // the text back when the calendar opens next.
            const Value day = Value::number(vb::OleDayNumber(calendar->selectedDate()));
            setText(CellText::display(day, m_format, m_locale));
            m_calendar->hide();
            setFocus();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, [this] {
            m_calendar->hide();
            setFocus();
        });
    }
    auto *calendar = m_calendar->findChild<QCalendarWidget *>();
    const Value current = CellText::parse(text(), m_format, m_locale);
    // The time of day is cut off: 45000.75 selects day 45000. Text that doesn't read as a number
    // starts the calendar at today.
    calendar->setSelectedDate(current.isNumber() ? vb::FromOleDayNumber(int(current.asNumber()))
                                                 : QDate::currentDate());
    m_calendar->adjustSize();
    // A popup is a window of its own and is placed in screen coordinates, here right under the
    // editor's lower left corner.
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    calendar->setFocus();
}

void CellEditor::keyReleaseEvent(QKeyEvent *event)
{
    if (m_hooks.keyUp)
        m_hooks.keyUp(event);
    QLineEdit::keyReleaseEvent(event);
}

void CellEditor::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Opening a popup, such as the calendar, takes the focus for that reason; reporting it would
    // tell the owner that the user had left the editor.
    if (m_hooks.focusLost && event->reason() != Qt::PopupFocusReason)
        m_hooks.focusLost();
}

} // namespace qx::platform::grid
